#pragma once
// Page 6, "Build": output folder and name, output type, the progress bar and
// the Mail, Preview, Install and Build buttons (their actions are the main
// form's BuildActions).
#include "win32/composer/WizardSheet.h"

namespace glimmer {

class BuildPage : public WizardSheet {
 public:
  explicit BuildPage(TSaverForm& form) : WizardSheet(form, WizardPage::Build) {}
  ~BuildPage() override;
  void Sync(StateAspect aspect) override;
  HWND ProgressBar() const { return progressBar_; }
  SkinButton& PreviewButton() { return previewButton_; }
  SkinButton& InstallButton() { return installButton_; }

 protected:
  void CreateControls() override;
  void OnControl(int id, int code, HWND control) override;

 private:
  Panel pathPanel_, namePanel_;
  HWND outputFolderEdit_ = nullptr;  // edtOutPath
  HWND outputNameEdit_ = nullptr;    // edtOutputName
  HWND progressBar_ = nullptr;       // prgsBarBuilding
  SkinButton browseButton_;          // SpeedButton8
  RadioGroup outputTypeGroup_;       // RdoGpOutType
  // btnMail, btnPreview, btnSetup, scButBuild
  SkinButton mailButton_, previewButton_, installButton_, buildButton_;
  GdiFont editFont_;
};

}  // namespace glimmer

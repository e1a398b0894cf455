#pragma once
// Page 6, "Build": output folder and name, output type, the progress bar and
// the Mail, Preview, Install and Build buttons (their actions are hooks of
// the composer state that the build and output features fill).
#include "win32/composer/WizardSheet.h"

namespace glimmer {

class BuildPage : public WizardSheet {
 public:
  explicit BuildPage(TSaverForm& form) : WizardSheet(form, WizardPage::Build) {}
  ~BuildPage() override;
  void Sync(StateAspect aspect) override;
  HWND prgsBarBuilding() const { return prgsBarBuilding_; }
  SkinButton& btnPreview() { return btnPreview_; }
  SkinButton& btnSetup() { return btnSetup_; }

 protected:
  void CreateControls() override;
  void OnControl(int id, int code, HWND control) override;

 private:
  Panel pathPanel_, namePanel_;
  HWND edtOutPath_ = nullptr, edtOutputName_ = nullptr, prgsBarBuilding_ = nullptr;
  SkinButton SpeedButton8_;
  RadioGroup RdoGpOutType_;
  SkinButton btnMail_, btnPreview_, btnSetup_, scButBuild_;
  GdiFont editFont_;
};

}  // namespace glimmer

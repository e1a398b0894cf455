#pragma once
// Page 3, "Options": quit mode, the interval and the screen resolution.
#include "win32/composer/WizardSheet.h"

namespace glimmer {

class OptionsPage : public WizardSheet {
 public:
  explicit OptionsPage(TSaverForm& form) : WizardSheet(form, WizardPage::Options) {}
  void Sync(StateAspect aspect) override;

 protected:
  void CreateControls() override;
  void OnControl(int id, int code, HWND control) override;
  void OnScroll(HWND control, int code) override;

 private:
  RadioGroup RdoGpQuitMode_;
  Group grpInterval_, grpbScreenSolution_;
  HWND SpnDelayTime_ = nullptr, spinButtons_ = nullptr;
  HWND trkbScreenSize_ = nullptr, lblScreenSizeDisplay_ = nullptr;
  SkinButton chkFitScreen_;
};

}  // namespace glimmer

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
  RadioGroup quitModeGroup_;               // RdoGpQuitMode
  Group intervalGroup_, resolutionGroup_;  // grpInterval, grpbScreenSolution
  HWND delayEdit_ = nullptr;               // SpnDelayTime, with its spin buttons
  HWND spinButtons_ = nullptr;
  HWND screenSizeBar_ = nullptr;    // trkbScreenSize
  HWND screenSizeLabel_ = nullptr;  // lblScreenSizeDisplay
  SkinButton fitScreenCheck_;       // chkFitScreen
};

}  // namespace glimmer

#pragma once
// Page 3, "Options": quit mode, the interval, the screen resolution and the
// show options of picture savers (pan-and-zoom, random order, captions).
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
  // " Show ": greyed out with its choices kept while Flash is chosen, as the
  // interval is; animations play as their makers made them.
  Group showGroup_;             // grpShow
  SkinButton panZoomCheck_;     // chkPanZoom
  SkinButton shuffleCheck_;     // chkShuffle
  HWND captionList_ = nullptr;  // cmbCaption
  HWND positionLabel_ = nullptr;
  HWND positionList_ = nullptr;  // cmbCaptionPosition
  void SyncShowOptions();
};

}  // namespace glimmer

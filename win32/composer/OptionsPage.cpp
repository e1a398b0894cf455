#include "win32/composer/OptionsPage.h"

#include "win32/composer/mainUnit.h"

namespace glimmer {

namespace {
enum { kQuitMode = 1, kDelay, kSpin, kScreenSize, kFitScreen };
}

void OptionsPage::CreateControls() {
  quitModeGroup_.Create(
      hwnd(), kQuitMode, "Quit mode  (Wake up  on)",
      {"Mouse move", "Mouse click", "Key press", "Either one of the three", "None (Alt + F4)"}, 1,
      12, 8, 186, 138);
  intervalGroup_.Create(hwnd(), " Interval ", 12, 152, 186, 60);
  MakeLabel(intervalGroup_.hwnd(), "Interval between two images:", 10, 18, 170, 14);
  delayEdit_ = MakeEdit(intervalGroup_.hwnd(), kDelay, 10, 34, 72, 20);
  spinButtons_ = MakeUpDown(intervalGroup_.hwnd(), kSpin, delayEdit_, kMinInterval, kMaxInterval);
  MakeLabel(intervalGroup_.hwnd(), "seconds", 90, 37, 60, 14);

  resolutionGroup_.Create(hwnd(), "Best screen resolution:  ", 210, 8, 187, 138);
  // The table's sizes, then "Screen of this computer" at the top end.
  screenSizeBar_ =
      MakeTrackBar(resolutionGroup_.hwnd(), kScreenSize, 8, 24, 171, 30, 0, kScreenOfThisComputer);
  // Two lines: the screen choice names itself above its size.
  screenSizeLabel_ =
      MakeLabel(resolutionGroup_.hwnd(), "1024 x 768 Pixels", 8, 58, 171, 32, SS_CENTER);
  SendMessageW(screenSizeLabel_, WM_SETFONT, reinterpret_cast<WPARAM>(Skin::Current().BoldFont()),
               FALSE);
  fitScreenCheck_.Create(resolutionGroup_.hwnd(), kFitScreen, ButtonKind::Check,
                         "Always fit to screen", 10, 100, 165, 20);
  AddNextButton();
}

void OptionsPage::Sync(StateAspect aspect) {
  const ComposerState& s = state();
  if (aspect == StateAspect::Kind) {
    intervalGroup_.SetEnabledLook(s.intervalEnabled);
    return;
  }
  if (aspect != StateAspect::Options) return;
  quitModeGroup_.SetItemIndex(s.quitModeIndex);
  SetWindowTextUtf8(delayEdit_, s.delayTimeText);
  if (SendMessageW(screenSizeBar_, TBM_GETPOS, 0, 0) != s.screenSizePosition)
    SendMessageW(screenSizeBar_, TBM_SETPOS, TRUE, s.screenSizePosition);
  SetWindowTextUtf8(screenSizeLabel_, s.screenSizeLabel);
  fitScreenCheck_.SetChecked(s.fitScreenChecked);
}

void OptionsPage::OnControl(int id, int code, HWND) {
  ComposerState& s = state();
  switch (id) {
    case kQuitMode:
      if (code == BN_CLICKED) s.SetQuitModeIndex(quitModeGroup_.ItemIndex());
      break;
    case kDelay:
      if (code == EN_CHANGE) s.SetDelayTimeText(WindowText(delayEdit_));
      if (code == EN_KILLFOCUS) s.DelayTimeExit();
      break;
    case kFitScreen:
      if (code == BN_CLICKED) s.SetFitScreen(fitScreenCheck_.Checked());
      break;
  }
}

void OptionsPage::OnScroll(HWND control, int) {
  if (control == screenSizeBar_)
    state().SetScreenSizePosition(static_cast<int>(SendMessageW(screenSizeBar_, TBM_GETPOS, 0, 0)));
}

}  // namespace glimmer

#include "win32/composer/OptionsPage.h"

#include "win32/composer/mainUnit.h"

namespace glimmer {

namespace {
enum { kQuitMode = 1, kDelay, kSpin, kScreenSize, kFitScreen };
}

void OptionsPage::CreateControls() {
  RdoGpQuitMode_.Create(
      hwnd(), kQuitMode, "Quit mode  (Wake up  on)",
      {"Mouse move", "Mouse click", "Key press", "Either one of the three", "None (Alt + F4)"}, 1,
      12, 8, 186, 138);
  grpInterval_.Create(hwnd(), " Interval ", 12, 152, 186, 60);
  MakeLabel(grpInterval_.hwnd(), "Interval between two images:", 10, 18, 170, 14);
  SpnDelayTime_ = MakeEdit(grpInterval_.hwnd(), kDelay, 10, 34, 72, 20);
  spinButtons_ = MakeUpDown(grpInterval_.hwnd(), kSpin, SpnDelayTime_, kMinInterval, kMaxInterval);
  MakeLabel(grpInterval_.hwnd(), "seconds", 90, 37, 60, 14);

  grpbScreenSolution_.Create(hwnd(), "Best screen resolution:  ", 210, 8, 187, 138);
  // The table's sizes, then "Screen of this computer" at the top end.
  trkbScreenSize_ = MakeTrackBar(grpbScreenSolution_.hwnd(), kScreenSize, 8, 24, 171, 30, 0,
                                 kScreenOfThisComputer);
  // Two lines: the screen choice names itself above its size.
  lblScreenSizeDisplay_ =
      MakeLabel(grpbScreenSolution_.hwnd(), "1024 x 768 Pixels", 8, 58, 171, 32, SS_CENTER);
  SendMessageW(lblScreenSizeDisplay_, WM_SETFONT,
               reinterpret_cast<WPARAM>(Skin::Current().BoldFont()), FALSE);
  chkFitScreen_.Create(grpbScreenSolution_.hwnd(), kFitScreen, ButtonKind::Check,
                       "Always fit to screen", 10, 100, 165, 20);
  AddNextButton();
}

void OptionsPage::Sync(StateAspect aspect) {
  const ComposerState& s = state();
  if (aspect == StateAspect::Kind) {
    grpInterval_.SetEnabledLook(s.intervalEnabled);
    return;
  }
  if (aspect != StateAspect::Options) return;
  RdoGpQuitMode_.SetItemIndex(s.quitModeIndex);
  SetWindowTextUtf8(SpnDelayTime_, s.delayTimeText);
  if (SendMessageW(trkbScreenSize_, TBM_GETPOS, 0, 0) != s.screenSizePosition)
    SendMessageW(trkbScreenSize_, TBM_SETPOS, TRUE, s.screenSizePosition);
  SetWindowTextUtf8(lblScreenSizeDisplay_, s.screenSizeLabel);
  chkFitScreen_.SetChecked(s.fitScreenChecked);
}

void OptionsPage::OnControl(int id, int code, HWND) {
  ComposerState& s = state();
  switch (id) {
    case kQuitMode:
      if (code == BN_CLICKED) s.SetQuitModeIndex(RdoGpQuitMode_.ItemIndex());
      break;
    case kDelay:
      if (code == EN_CHANGE) s.SetDelayTimeText(WindowText(SpnDelayTime_));
      if (code == EN_KILLFOCUS) s.DelayTimeExit();
      break;
    case kFitScreen:
      if (code == BN_CLICKED) s.SetFitScreen(chkFitScreen_.Checked());
      break;
  }
}

void OptionsPage::OnScroll(HWND control, int) {
  if (control == trkbScreenSize_)
    state().SetScreenSizePosition(
        static_cast<int>(SendMessageW(trkbScreenSize_, TBM_GETPOS, 0, 0)));
}

}  // namespace glimmer

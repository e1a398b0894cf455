/*
 * Shows and edits the saver's general options: how it quits, the interval, the screen size and the
 * show settings. Values live in the composer state. OnControl and OnScroll pass each user change
 * to its setters, and Sync copies the state back into the controls, so the page keeps no option
 * values of its own.
 */
#include "win32/composer/OptionsPage.h"

#include "win32/composer/mainUnit.h"

namespace glimmer {

namespace {
// Counting starts at 1, and OnControl switches on these ids.
enum {
  kQuitMode = 1,
  kDelay,
  kSpin,
  kScreenSize,
  kFitScreen,
  kPanZoom,
  kShuffle,
  kCaption,
  kCaptionPosition
};
int Selection(HWND list) { return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)); }
// Leaves the list alone when it already shows the index. An empty selection reads as -1, so the
// first real index always gets through.
void Select(HWND list, int index) {
  if (Selection(list) != index) SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
}  // namespace

// Each group is created before its contents, because the controls inside take the group's window
// as their parent.
void OptionsPage::CreateControls() {
  quitModeGroup_.Create(
      hwnd(), kQuitMode, "Quit mode  (Wake up  on)",
      {"Mouse move", "Mouse click", "Key press", "Either one of the three", "None (Alt + F4)"}, 1,
      12, 8, 182, 138);
  // The bottom edge at 152 + 60 = 212 lines up with that of the Show group, 110 + 102.
  intervalGroup_.Create(hwnd(), " Interval ", 12, 152, 182, 60);
  MakeLabel(intervalGroup_.hwnd(), "Interval between two images:", 10, 18, 166, 14);
  delayEdit_ = MakeEdit(intervalGroup_.hwnd(), kDelay, 10, 34, 72, 20);
  // The spin buttons work on the edit field just made, so that field has to exist first.
  spinButtons_ = MakeUpDown(intervalGroup_.hwnd(), kSpin, delayEdit_, kMinInterval, kMaxInterval);
  MakeLabel(intervalGroup_.hwnd(), "seconds", 90, 37, 60, 14);

  resolutionGroup_.Create(hwnd(), "Best screen resolution:  ", 204, 8, 193, 98);
  // The table's sizes, then "Screen of this computer" at the top end.
  screenSizeBar_ =
      MakeTrackBar(resolutionGroup_.hwnd(), kScreenSize, 8, 16, 177, 26, 0, kScreenOfThisComputer);
  // Two lines: the screen choice names itself above its size.
  screenSizeLabel_ =
      MakeLabel(resolutionGroup_.hwnd(), "1024 x 768 Pixels", 8, 43, 177, 28, SS_CENTER);
  SendMessageW(screenSizeLabel_, WM_SETFONT, reinterpret_cast<WPARAM>(Skin::Current().BoldFont()),
               FALSE);
  fitScreenCheck_.Create(resolutionGroup_.hwnd(), kFitScreen, ButtonKind::Check,
                         "Always fit to screen", 10, 74, 165, 20);

  // Below the resolution, ending with the interval group on the left.
  showGroup_.Create(hwnd(), " Show ", 204, 110, 193, 102);
  panZoomCheck_.Create(showGroup_.hwnd(), kPanZoom, ButtonKind::Check, "Pan and zoom", 10, 16, 170,
                       18);
  shuffleCheck_.Create(showGroup_.hwnd(), kShuffle, ButtonKind::Check, "Random order", 10, 34, 170,
                       18);
  MakeLabel(showGroup_.hwnd(), "Caption:", 10, 58, 52, 14);
  captionList_ = MakeDropDownList(showGroup_.hwnd(), kCaption, 64, 54, 121, 100,
                                  {"None", "File name", "Date taken", "File name and date"});
  positionLabel_ = MakeLabel(showGroup_.hwnd(), "Position:", 10, 81, 52, 14);
  positionList_ = MakeDropDownList(showGroup_.hwnd(), kCaptionPosition, 64, 77, 121, 60,
                                   {"Bottom left", "Bottom right"});
  AddNextButton();
}

void OptionsPage::Sync(StateAspect aspect) {
  const ComposerState& s = state();
  // A change of kind affects which groups look enabled and the show options; the quit mode,
  // interval text and screen size are left untouched.
  if (aspect == StateAspect::Kind) {
    intervalGroup_.SetEnabledLook(s.intervalEnabled);
    showGroup_.SetEnabledLook(s.showOptionsEnabled);
    SyncShowOptions();
    return;
  }
  if (aspect != StateAspect::Options) return;
  quitModeGroup_.SetItemIndex(s.quitModeIndex);
  // Changing an edit field's text raises EN_CHANGE, so this write can come back through OnControl
  // to SetDelayTimeText.
  SetWindowTextUtf8(delayEdit_, s.delayTimeText);
  // While the user drags the bar, the state's position usually came from the bar itself, so it is
  // moved only when the two differ.
  if (SendMessageW(screenSizeBar_, TBM_GETPOS, 0, 0) != s.screenSizePosition)
    SendMessageW(screenSizeBar_, TBM_SETPOS, TRUE, s.screenSizePosition);
  SetWindowTextUtf8(screenSizeLabel_, s.screenSizeLabel);
  fitScreenCheck_.SetChecked(s.fitScreenChecked);
  SyncShowOptions();
}

// Shared by both branches of Sync, since these values are shown again on a change of kind as well
// as of options.
void OptionsPage::SyncShowOptions() {
  const ComposerState& s = state();
  panZoomCheck_.SetChecked(s.panZoomChecked);
  shuffleCheck_.SetChecked(s.shuffleChecked);
  Select(captionList_, s.captionModeIndex);
  Select(positionList_, s.captionPositionIndex);
  const bool position = s.CaptionPositionEnabled();
  // IsWindowEnabled returns a BOOL, so it is turned into a bool before comparing. The list and its
  // label switch together, and only on a real change, which avoids needless repainting.
  if ((IsWindowEnabled(positionList_) != FALSE) != position) {
    EnableWindow(positionList_, position);
    EnableWindow(positionLabel_, position);
  }
}

// Each case checks the notification code, because a control also reports events that change no
// value, such as gaining focus.
void OptionsPage::OnControl(int id, int code, HWND) {
  ComposerState& s = state();
  switch (id) {
    case kQuitMode:
      if (code == BN_CLICKED) s.SetQuitModeIndex(quitModeGroup_.ItemIndex());
      break;
    case kDelay:
      // Text goes to the state on every keystroke, so it may be half typed, such as "1" on the way
      // to "15". Leaving the field calls DelayTimeExit, the point at which the entry is finished.
      if (code == EN_CHANGE) s.SetDelayTimeText(WindowText(delayEdit_));
      if (code == EN_KILLFOCUS) s.DelayTimeExit();
      break;
    case kFitScreen:
      if (code == BN_CLICKED) s.SetFitScreen(fitScreenCheck_.Checked());
      break;
    case kPanZoom:
      if (code == BN_CLICKED) s.SetPanZoom(panZoomCheck_.Checked());
      break;
    case kShuffle:
      if (code == BN_CLICKED) s.SetShuffle(shuffleCheck_.Checked());
      break;
    case kCaption:
      if (code == CBN_SELCHANGE) s.SetCaptionModeIndex(Selection(captionList_));
      break;
    case kCaptionPosition:
      if (code == CBN_SELCHANGE) s.SetCaptionPositionIndex(Selection(positionList_));
      break;
  }
}

void OptionsPage::OnScroll(HWND control, int) {
  // The position is read from the bar itself instead of from the scroll notification, so dragging,
  // clicking and arrow keys all take the same path.
  if (control == screenSizeBar_)
    state().SetScreenSizePosition(static_cast<int>(SendMessageW(screenSizeBar_, TBM_GETPOS, 0, 0)));
}

}  // namespace glimmer

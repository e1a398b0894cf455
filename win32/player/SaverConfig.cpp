/*
 * Builds the settings dialog, fills it from the saver's stored configuration and writes the user's
 * choices back on Save. RunSettings drives it: FormCreate loads the skin, makes the controls and
 * opens the configuration, then ShowModal runs until done_ is set. Changes on the two tab pages
 * are copied into config_ as they happen, but they reach the registry only through SaveClicked.
 * The form's own message handler deals with the tabs, the two buttons and closing, while the pages
 * report to it through callbacks.
 */
#include "win32/player/SaverConfig.h"

#include "core/base/text.h"
#include "core/player/show_texts.h"
#include "win32/platform/text.h"
#include "win32/platform/win_platform.h"
#include "win32/player/player_modes.h"
#include "win32/ui/dpi.h"

namespace glimmer {

namespace {

// The bottom row is laid out from these: Save spans 257 to 345 (453 - 196, 88 wide) and Cancel 355
// to 443, which leaves 10 pixels between them and 10 at the right edge.
constexpr int kClientWidth = 453, kClientHeight = 312;
// kQuitMode has the value 2, the same as IDCANCEL. The two do not meet, because the quit mode
// group is a child of the options page and reports there, while IDCANCEL is tested in the form's
// own WM_COMMAND.
enum {
  kPageControl = 1,
  kQuitMode,
  kDelay,
  kSpin,
  kScreenSize,
  kUseFrame,
  kEveryMonitor,
  kPanZoom,
  kShuffle,
  kSave,
  kCancel,
};

// The box has no owner, so MB_TASKMODAL is what disables the thread's other top-level windows
// while it is open.
void Message(const char* text) {
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(ApplicationTitle()).c_str(), MB_OK | MB_TASKMODAL);
}

}  // namespace

void FramePicture::Paint(HDC dc, const RECT& r) {
  const Skin& s = Skin::Current();
  FillRect(dc, &r, s.Brush(SkinColor::Face));
  // Sky and hills, then either a wooden frame or a soft oval mask over them.
  RECT sky = r;
  InflateRect(&sky, -8, -8);
  s.Gradient(dc, sky, RGB(0x5B, 0x9B, 0xE0), RGB(0xD8, 0xEA, 0xF8));
  // Without the null pen each hill would get an outline.
  Selected noPen(dc, GetStockObject(NULL_PEN));
  {
    // The brush is declared before its selection, so the selection ends first and the brush is no
    // longer in use when it is deleted.
    GdiBrush hill(CreateSolidBrush(RGB(0x4C, 0x8C, 0x3A)));
    Selected brush(dc, hill.get());
    // For a 150 x 108 picture the sky is 134 x 92, so the first hill runs from 33 pixels left of
    // the sky to 100 pixels into it and starts 46 below its top. Only the upper part of each
    // ellipse shows as a hill.
    const int w = sky.right - sky.left, h = sky.bottom - sky.top;
    Ellipse(dc, sky.left - w / 4, sky.top + h / 2, sky.left + w * 3 / 4, sky.bottom + h / 2);
    Ellipse(dc, sky.left + w / 3, sky.top + h * 3 / 5, sky.right + w / 3, sky.bottom + h / 2);
  }
  if (masked_) {
    // Everything outside the oval takes the face colour.
    GdiRegion outside(CreateRectRgnIndirect(&r));
    GdiRegion oval(CreateEllipticRgn(sky.left, sky.top, sky.right, sky.bottom));
    // The rectangle minus the oval. Filling it also hides the parts of the hills that spill past
    // the sky.
    CombineRgn(outside.get(), outside.get(), oval.get(), RGN_DIFF);
    FillRgn(dc, outside.get(), s.Brush(SkinColor::Face));
  } else {
    GdiBrush wood(CreateSolidBrush(RGB(0x8B, 0x5A, 0x2B)));
    RECT band = r;
    InflateRect(&band, -2, -2);
    FrameRect(dc, &band, wood.get());
    // With the ring drawn above, this makes seven one-pixel rings, 2 to 8 pixels from the edge.
    // The innermost one covers the sky's outermost pixels.
    for (int k = 0; k < 6; ++k) {
      InflateRect(&band, -1, -1);
      FrameRect(dc, &band, wood.get());
    }
  }
}

// The order matters: the skin comes first because the controls take its fonts and colours, and the
// controls must exist before ShowControls fills them. programPath_ is kept because SaveClicked
// needs it again.
bool TSaverConfigForm::FormCreate() {
  WinSystemFolders folders;
  programPath_ = folders.ModuleFileName();
  // Without the skin file the dialog keeps the plain system look.
  Skin::Current().Load(ExtractFilePath(programPath_) + "swing.mskn");
  frame_.Create(*this, L"TSaverConfigForm", "Config", kClientWidth, kClientHeight, nullptr,
                SkinnedFrame::kClose);
  CreateControls();
  // A damaged package or stored value shows the error box; the dialog then
  // opens with the controls' defaults.
  ConfigLoad loaded = ConfigLoad::Loaded;
  bool ok = Guarded(nullptr, [&] {
    WinRegistry registry;
    loaded = config_.Open(registry, programPath_);
  });
  if (ok && loaded == ConfigLoad::NoPackage) {
    Message(kNoPackageText);
    return false;
  }
  if (ok && loaded == ConfigLoad::NoEffects) {
    Message(kNoEffectsText);
    return false;
  }
  ShowControls();
  return true;
}

void TSaverConfigForm::CreateControls() {
  pageTabs_ =
      MakeTabControl(hwnd(), kPageControl, 8, 8, kClientWidth - 16, 254, {"Options", "Decorate"});
  // The area is in the tab control's own coordinates, which suits the pages because they are its
  // children.
  const RECT area = TabPageArea(pageTabs_, kClientWidth - 16, 254);
  for (ConfigPage* page : {&options_, &decorate_}) {
    page->CreateChild(pageTabs_, area.left, area.top, area.right - area.left,
                      area.bottom - area.top);
    page->onCommand = [this](int id, int code) {
      if (id == kQuitMode && code == BN_CLICKED) config_.quitModeIndex = quitModeGroup_.ItemIndex();
      if (id == kDelay && code == EN_CHANGE) config_.delayTimeText = WindowText(delayEdit_);
      if (id == kUseFrame && code == BN_CLICKED) config_.useFrame = useFrameCheck_.Checked();
      if (id == kEveryMonitor && code == BN_CLICKED)
        config_.everyMonitor = everyMonitorCheck_.Checked();
      if (id == kPanZoom && code == BN_CLICKED) config_.panZoom = panZoomCheck_.Checked();
      if (id == kShuffle && code == BN_CLICKED) config_.shuffle = shuffleCheck_.Checked();
    };
    // Scroll notices carry the control's handle and no id, hence the comparison of handles.
    page->onScroll = [this](HWND control) {
      if (control == resolutionTrackBar_) ResolutionChanged();
    };
  }
  const HWND o = options_.hwnd();
  quitModeGroup_.Create(
      o, kQuitMode, "Quit mode  (Wake up  on)",
      {"Mouse move", "Mouse click", "Key press", "Either one of the three", "None (Alt + F4)"}, 1,
      12, 8, 196, 138);
  intervalGroup_.Create(o, " Interval ", 12, 152, 196, 64);
  MakeLabel(intervalGroup_.hwnd(), "Interval between two images:", 10, 18, 176, 14);
  delayEdit_ = MakeEdit(intervalGroup_.hwnd(), kDelay, 10, 36, 72, 20);
  // The composer's range: a picture stays at least a second, at most a day.
  spinButtons_ = MakeUpDown(intervalGroup_.hwnd(), kSpin, delayEdit_, SaverSettings::kMinInterval,
                            SaverSettings::kMaxInterval);
  MakeLabel(intervalGroup_.hwnd(), "seconds", 90, 39, 60, 14);

  resolutionGroup_.Create(o, "Screen resolution:  ", 220, 8, 196, 138);
  resolutionTrackBar_ =
      MakeTrackBar(resolutionGroup_.hwnd(), kScreenSize, 8, 28, 180, 30, 0, kResolutionCount - 1);
  resolutionLabel_ =
      MakeLabel(resolutionGroup_.hwnd(), "1024 x 768 Pixels", 8, 68, 180, 16, SS_CENTER);
  // The control does not take ownership of the font; it stays the skin's.
  SendMessageW(resolutionLabel_, WM_SETFONT, reinterpret_cast<WPARAM>(Skin::Current().BoldFont()),
               FALSE);
  everyMonitorCheck_.Create(o, kEveryMonitor, ButtonKind::Check, "Show on every monitor", 226, 156,
                            186, 20);
  panZoomCheck_.Create(o, kPanZoom, ButtonKind::Check, "Pan and zoom", 226, 178, 186, 20);
  shuffleCheck_.Create(o, kShuffle, ButtonKind::Check, "Random order", 226, 200, 186, 20);

  const HWND d = decorate_.hwnd();
  framesGroup_.Create(d, "Frames", 12, 8, 404, 200);
  const HWND g = framesGroup_.hwnd();
  useFrameCheck_.Create(g, kUseFrame, ButtonKind::Check, "Apply a frame on pictures ", 12, 22, 220,
                        20);
  framePicture_.CreateChild(g, 16, 56, 150, 108);
  maskPicture_.CreateChild(g, 186, 56, 150, 108);
  // Shown for the look only: they do nothing.
  EnableWindow(MakeLabel(g, "More frames ...", 16, 172, 120, 14), FALSE);
  EnableWindow(MakeLabel(g, "Preview ", 186, 172, 120, 14), FALSE);
  // Matches the tab control's initial choice, the first tab. From here on SelectPage switches the
  // pages.
  ShowWindow(d, SW_HIDE);

  // WS_GROUP on both buttons puts each in a group of its own, so in dialog keyboard handling the
  // arrow keys do not move between them.
  saveButton_.Create(hwnd(), kSave, ButtonKind::Push, "Save", kClientWidth - 196, 274, 88, 28,
                     Glyph::None, WS_GROUP);
  cancelButton_.Create(hwnd(), kCancel, ButtonKind::Push, "Cancel", kClientWidth - 98, 274, 88, 28,
                       Glyph::None, WS_GROUP);
}

// Copies config_ into the controls. TBM_SETPOS sends no scroll notice, so ResolutionChanged does
// not run and the label has to be set here as well.
void TSaverConfigForm::ShowControls() {
  quitModeGroup_.SetItemIndex(config_.quitModeIndex);
  SetWindowTextUtf8(delayEdit_, config_.delayTimeText);
  useFrameCheck_.SetChecked(config_.useFrame);
  everyMonitorCheck_.SetChecked(config_.everyMonitor);
  panZoomCheck_.SetChecked(config_.panZoom);
  shuffleCheck_.SetChecked(config_.shuffle);
  SendMessageW(resolutionTrackBar_, TBM_SETPOS, TRUE, config_.screenSizePosition);
  SetWindowTextUtf8(resolutionLabel_, config_.ScreenSizeText());
}

// The new position goes into config_ before the label is written, because the label's text comes
// from config_.
void TSaverConfigForm::ResolutionChanged() {
  config_.SetScreenSizePosition(
      static_cast<int>(SendMessageW(resolutionTrackBar_, TBM_GETPOS, 0, 0)));
  SetWindowTextUtf8(resolutionLabel_, config_.ScreenSizeText());
}

// Reads every control again instead of relying on the notifications, then stores the result. A
// negative quit mode index is saved as 0, the first entry, "Mouse move".
void TSaverConfigForm::SaveClicked() {
  config_.quitModeIndex = quitModeGroup_.ItemIndex() < 0 ? 0 : quitModeGroup_.ItemIndex();
  config_.delayTimeText = WindowText(delayEdit_);
  config_.useFrame = useFrameCheck_.Checked();
  config_.everyMonitor = everyMonitorCheck_.Checked();
  config_.panZoom = panZoomCheck_.Checked();
  config_.shuffle = shuffleCheck_.Checked();
  config_.screenSizePosition =
      static_cast<int>(SendMessageW(resolutionTrackBar_, TBM_GETPOS, 0, 0));
  WinRegistry registry;
  config_.Save(registry, programPath_);
  // Reached only when Save did not throw. After an error both flags stay false, so the dialog
  // remains open and the user can try again or cancel.
  saved_ = true;
  done_ = true;
}

// Page numbers follow the order of the tabs: 0 is Options, 1 is Decorate. Another value, such as
// the -1 of a tab control with no selection, hides both.
void TSaverConfigForm::SelectPage(int page) {
  ShowWindow(options_.hwnd(), page == 0 ? SW_SHOW : SW_HIDE);
  ShowWindow(decorate_.hwnd(), page == 1 ? SW_SHOW : SW_HIDE);
}

bool TSaverConfigForm::ShowModal() {
  frame_.Show();
  SetFocus(pageTabs_);
  RunModalLoop(hwnd(), nullptr, done_);
  // Closing and cancelling only set done_, so the window normally still exists here and is
  // destroyed now. The test covers one that went away by other means.
  if (IsWindow(hwnd())) DestroyWindow(hwnd());
  return saved_;
}

// Returning true tells Windows that the background is done, so the class brush is not painted over
// the skin's colour.
bool TSaverConfigForm::OnEraseBackground(HDC dc) {
  RECT r;
  GetClientRect(hwnd(), &r);
  FillRect(dc, &r, Skin::Current().Brush(SkinColor::Face));
  return true;
}

// The frame sees each message first, and what it handles never gets to the switch.
bool TSaverConfigForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (frame_.Handle(msg, wp, lp, result)) return true;
  switch (msg) {
    case WM_COMMAND:
      // The guard is given the form's window, unlike the one in FormCreate, which runs before the
      // dialog is shown.
      if (LOWORD(wp) == kSave && HIWORD(wp) == BN_CLICKED)
        Guarded(hwnd(), [&] { SaveClicked(); });
      else if (LOWORD(wp) == kCancel || LOWORD(wp) == IDCANCEL)
        done_ = true;
      result = 0;
      return true;
    case WM_NOTIFY: {
      auto* h = reinterpret_cast<NMHDR*>(lp);
      // TCN_SELCHANGE arrives after the selection has changed, so TCM_GETCURSEL already gives the
      // new page.
      if (h->hwndFrom == pageTabs_ && h->code == static_cast<UINT>(TCN_SELCHANGE))
        SelectPage(static_cast<int>(SendMessageW(pageTabs_, TCM_GETCURSEL, 0, 0)));
      result = 0;
      return true;
    }
    // Handled here so that the default processing does not destroy the window; ShowModal does that
    // once its loop ends.
    case WM_CLOSE:
      done_ = true;
      result = 0;
      return true;
  }
  return false;
}

// The result is 0 whether the user saved, cancelled or never saw the dialog.
int RunSettings() {
  INITCOMMONCONTROLSEX icc{
      sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
  // Registers the tab, track bar and up-down classes, without which creating those controls could
  // fail.
  InitCommonControlsEx(&icc);
  TSaverConfigForm form;
  if (!form.FormCreate()) return 0;
  form.ShowModal();
  return 0;
}

}  // namespace glimmer

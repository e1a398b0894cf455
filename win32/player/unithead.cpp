#include "win32/player/unithead.h"

#include <mmsystem.h>

#include <chrono>

#include "core/imaging/frameManagerUnit.h"
#include "core/player/monitor_layout.h"
#include "core/player/show_texts.h"
#include "core/player/stored_settings.h"
#include "core/player/unpacked_files.h"
#include "win32/platform/text.h"
#include "win32/ui/bitmaps.h"

namespace glimmer {

namespace {
constexpr UINT_PTR kSlidingTimer = 1;
constexpr UINT kSlidingTimerInterval = 1000;
constexpr int kFlashClickButtonId = 101;
const wchar_t* const kFormClass = L"TMainForm";
}  // namespace

namespace {
// The frame and black around the pictures, drawn as they are: real pixels.
void PaintBackground(HWND hwnd, HDC dc, const Bitmap& background) {
  if (background.empty()) {
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return;
  }
  DrawBitmap(dc, background, 0, 0);
}
}  // namespace

// A monitor besides the primary one: the slide show fitted to its own size
// and aspect, with the frame where one is chosen, or black when the show
// keeps to the primary monitor. Its input reaches the show's filter like any
// other message of the program.
class TMonitorForm : public Window {
 public:
  TMonitorForm(TMainForm& owner, const Rect& r) : owner_(owner) {
    Create(L"TMonitorForm", kPlayerTitle, WS_POPUP | WS_CLIPCHILDREN,
           WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, r.left, r.top, r.width(),
           r.height(), nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    PicShow.CreateIn(hwnd());
  }
  void Show() { ShowWindow(hwnd(), SW_SHOWNOACTIVATE); }

  TPicShow PicShow;
  Bitmap background;

 protected:
  void OnPaint(HDC dc, const RECT&) override { PaintBackground(hwnd(), dc, background); }
  bool OnEraseBackground(HDC) override { return true; }  // OnPaint covers it all
  bool OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) override {
    switch (msg) {
      case WM_SYSCOMMAND:
        if (!RefuseSystemCommand(uint32_t(wp))) return false;
        result = 0;
        return true;
      case WM_CLOSE:
        PostMessageW(owner_.hwnd(), WM_CLOSE, 0, 0);
        return true;
      default:
        return false;
    }
  }

 private:
  TMainForm& owner_;
};

TMainForm::TMainForm(TaskbarGuard& taskbar, const std::string& tempDir)
    : taskbar_(taskbar), tempDir_(tempDir) {}

TMainForm::~TMainForm() {
  if (filterId_) RemoveMessageFilter(filterId_);
  if (finerTimer_) timeEndPeriod(1);
}

void TMainForm::Message(const char* text) {
  // Before the window shows, the box stands on its own.
  HWND owner = IsWindowVisible(hwnd()) ? hwnd() : nullptr;
  MessageBoxW(owner, Wide(text).c_str(), Wide(ApplicationTitle()).c_str(), MB_OK | MB_TASKMODAL);
}

bool TMainForm::FormCreate() {
  // The show covers the primary monitor; the display mode is never changed.
  screenWidth_ = GetSystemMetrics(SM_CXSCREEN);
  screenHeight_ = GetSystemMetrics(SM_CYSCREEN);
  Create(kFormClass, kPlayerTitle, WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOPMOST, 0, 0, screenWidth_,
         screenHeight_, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  pictures_.CreateIn(hwnd());
  flash_.Create(hwnd(), false);
  flashClickButton_ =
      CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_PUSHBUTTON, 0, 0, 0, 0, hwnd(),
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFlashClickButtonId)),
                      GetModuleHandleW(nullptr), nullptr);
  StartUp next = StartUp::End;
  // An error stops the start-up where it happens and, once the user has
  // read it, ends the program: a black window that ignores the user must
  // never stay behind.
  if (!Guarded(nullptr, [&] { next = StartShow(); })) {
    KillTimer(hwnd(), kSlidingTimer);
    taskbar_.Show();
    return false;
  }
  return next == StartUp::Continue;
}

TMainForm::StartUp TMainForm::StartShow() {
  taskbar_.Hide();
  random_.seed(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // Park the cursor in the top-left corner: mouse moves count from there.
  SetCursorPos(-1, -1);
  POINT parked{0, 0};
  GetCursorPos(&parked);
  input_.OriginX = parked.x;
  input_.OriginY = parked.y;
  programPath_ = WinSystemFolders().ModuleFileName();
  musicPlayer_ = std::make_unique<WinMediaPlayer>(hwnd());
  music_ = std::make_unique<MusicPlaylist>(*musicPlayer_);
  music_->ArmNotify();
  input_.SyntheticKey = false;

  switch (LoadPackage(programPath_, tempDir_, kShowUnpack, package_, this)) {
    case LoadResult::NoPackage:
      Message(kNoPackageText);
      taskbar_.Show();
      return StartUp::End;
    case LoadResult::NoEffects:
      Message(kNoEffectsText);
      taskbar_.Show();
      return StartUp::End;
    case LoadResult::Loaded:
      break;
  }
  music_->Loaded(package_.MusicCount, package_.MusicFiles);
  // The first animation starts once the package is read: the sound wrapper
  // that silences it comes after the animations.
  if (!firstMovie_.empty() && flash_.player())
    StartFirstMovie(*flash_.player(), package_.ActiveSettings.RemoveFlashSound != 0, tempDir_,
                    firstMovie_);
  // The pictures were prepared at the package's resolution; a stored one only
  // sizes the area they are fitted into.
  // Animations are no prepared pictures: their control takes the whole area.
  if (package_.ActiveSettings.Kind == uint8_t(SaverKind::Pictures)) {
    pictureWidth_ = package_.ActiveSettings.ScreenWidth;
    pictureHeight_ = package_.ActiveSettings.ScreenHeight;
  }
  WinRegistry registry;
  ApplyStoredSettings(registry, programPath_, package_);
  if (auto stored = ReadStoredSettings(registry, programPath_))
    everyMonitor_ = StoredEveryMonitor(*stored);
  input_.QuitMode = package_.QuitMode;
  SetTimer(hwnd(), kSlidingTimer, kSlidingTimerInterval, nullptr);
  if (SetUpShow() == StartUp::End) return StartUp::End;
  filterId_ = AddMessageFilter([this](MSG& m) { return FilterInput(m); });
  return StartUp::Continue;
}

TMainForm::StartUp TMainForm::SetUpShow() {
  SaverSettings& active = package_.ActiveSettings;
  std::unique_ptr<TFrameManager> frames;
  if (active.UseFrame) frames = std::make_unique<TFrameManager>(FrameFileName(tempDir_));
  const int tw = frames ? frames->Tile().width() : 0;
  const int th = frames ? frames->Tile().height() : 0;
  layout_ =
      SetUpShowLayout(screenWidth_, screenHeight_, active, tw, th, pictureWidth_, pictureHeight_);
  if (layout_.screenTooSmall) {
    KillTimer(hwnd(), kSlidingTimer);
    Message(kScreenTooSmallText);
    taskbar_.Show();
    return StartUp::End;
  }
  if (active.Kind == uint8_t(SaverKind::Pictures)) {
    flash_.control().SetSize(0, 0);
    pictures_.SetBounds(layout_.picture.left, layout_.picture.top, layout_.picture.width(),
                        layout_.picture.height());
    pictures_.SetVisible(true);
  } else {
    // The movie draws at the PictureArea's own pixels, "show all".
    SetWindowPos(flash_.control().hwnd(), HWND_TOP, layout_.areaLeft, layout_.areaTop,
                 layout_.areaWidth, layout_.areaHeight, SWP_NOACTIVATE);
    ShowWindow(flash_.control().hwnd(), SW_SHOWNA);
    pictures_.SetVisible(false);
  }
  ShowCursor(FALSE);
  if (layout_.drawFrame) {
    background_ = Bitmap(screenWidth_, screenHeight_, PixelFormat::Bgr24);
    frames->DrawFrame(screenWidth_, screenHeight_, layout_.frameAreaWidth, layout_.frameAreaHeight,
                      background_);
  }
  frames_ = std::move(frames);
  show_ = std::make_unique<SlideShow>(MakeSlideShow(package_, tempDir_, [this](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random_);
  }));
  show_->RemoveFlashSound = active.RemoveFlashSound != 0;
  if (active.Kind == uint8_t(SaverKind::Pictures)) {
    pictures_.SetDressing(Dressing(screenHeight_));
    // Frames at the refresh rate need waits finer than the system's usual
    // 15.6 ms tick, or the motion judders.
    if (package_.Options.PanZoom && timeBeginPeriod(1) == TIMERR_NOERROR) finerTimer_ = true;
  }
  return StartUp::Continue;
}

ShowDressing TMainForm::Dressing(int screenHeight) const {
  ShowDressing d;
  d.panZoom = package_.Options.PanZoom;
  d.interval = package_.Interval;
  if (package_.Options.Caption != CaptionMode::None) d.captions = &package_.Options;
  d.screenHeight = screenHeight;
  return d;
}

void TMainForm::FirstMusicUnpacked(const std::string& path) { music_->StartFirst(path); }

void TMainForm::FirstMovieUnpacked(const std::string& path) { firstMovie_ = path; }

void TMainForm::FormResize() {
  if (!flashClickButton_) return;  // the window is still being made
  input_.SyntheticKey = true;
  SendMessageW(flashClickButton_, WM_KEYDOWN, VK_SPACE, 1);
  SendMessageW(flashClickButton_, WM_KEYUP, VK_SPACE, 1);
  if (flash_.control().hwnd()) InvalidateRect(flash_.control().hwnd(), nullptr, FALSE);
  input_.SyntheticKey = false;
}

void TMainForm::ClickFlashControl() {
  if (!flash_.control().hwnd()) return;
  SendMessageW(flash_.control().hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(0, 0));
  SendMessageW(flash_.control().hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
  InvalidateRect(flash_.control().hwnd(), nullptr, FALSE);
}

void TMainForm::CoverOtherMonitors() {
  struct Collect {
    static BOOL CALLBACK Monitor(HMONITOR m, HDC, LPRECT r, LPARAM lp) {
      MONITORINFO info{};
      info.cbSize = sizeof info;
      const bool primary = GetMonitorInfoW(m, &info) && (info.dwFlags & MONITORINFOF_PRIMARY);
      reinterpret_cast<std::vector<MonitorInfo>*>(lp)->push_back(
          MonitorInfo{Rect{r->left, r->top, r->right, r->bottom}, primary});
      return TRUE;
    }
  };
  std::vector<MonitorInfo> monitors;
  EnumDisplayMonitors(nullptr, nullptr, &Collect::Monitor, reinterpret_cast<LPARAM>(&monitors));
  const SaverSettings& active = package_.ActiveSettings;
  const bool pictures = active.Kind == uint8_t(SaverKind::Pictures) && show_;
  std::vector<TransitionView*> views{&pictures_};
  for (const ShowMonitor& m : LayOutMonitors(monitors, everyMonitor_ && pictures)) {
    if (m.primary) continue;  // the main window's
    auto form = std::make_unique<TMonitorForm>(*this, m.rect);
    if (m.slideShow) {
      // The saver's resolution where the monitor holds it, else the monitor.
      SaverSettings own = active;
      ShowLayout l = SetUpShowLayout(
          m.rect.width(), m.rect.height(), own, frames_ ? frames_->Tile().width() : 0,
          frames_ ? frames_->Tile().height() : 0, pictureWidth_, pictureHeight_);
      if (l.screenTooSmall) {
        own.FitToScreen = 1;
        l = SetUpShowLayout(m.rect.width(), m.rect.height(), own,
                            frames_ ? frames_->Tile().width() : 0,
                            frames_ ? frames_->Tile().height() : 0, pictureWidth_, pictureHeight_);
      }
      form->PicShow.SetBounds(l.picture.left, l.picture.top, l.picture.width(), l.picture.height());
      form->PicShow.SetDressing(Dressing(m.rect.height()));
      form->PicShow.SetVisible(true);
      if (l.drawFrame) {
        form->background = Bitmap(m.rect.width(), m.rect.height(), PixelFormat::Bgr24);
        frames_->DrawFrame(m.rect.width(), m.rect.height(), l.frameAreaWidth, l.frameAreaHeight,
                           form->background);
      }
      views.push_back(&form->PicShow);
    }
    form->Show();
    monitors_.push_back(std::move(form));
  }
  if (views.size() > 1) {
    transitions_ = std::make_unique<MonitorTransitions>(
        views, package_.ChosenEffects,
        [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); });
  }
}

int TMainForm::Run() {
  CoverOtherMonitors();
  ShowWindow(hwnd(), SW_SHOW);
  // The window had its full size before its controls were made: its first
  // resize, with the click it gives the Flash control, comes as it shows.
  FormResize();
  SetForegroundWindow(hwnd());
  UpdateWindow(hwnd());
  return RunMessageLoop();
}

bool TMainForm::FilterInput(const MSG& m) {
  InputMessage in;
  if (m.message == WM_KEYUP && flash_.control().hwnd()) {
    flash_.control().KeyInput(false, int(m.wParam));
    return false;
  }
  switch (m.message) {
    case WM_RBUTTONDOWN:
      in.kind = InputKind::RightButtonDown;
      break;
    case WM_LBUTTONDOWN:
      in.kind = InputKind::LeftButtonDown;
      break;
    case WM_MOUSEMOVE: {
      in.kind = InputKind::MouseMove;
      POINT p{0, 0};
      GetCursorPos(&p);
      in.cursorX = p.x;
      in.cursorY = p.y;
      break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      in.kind = InputKind::KeyDown;
      in.key = int(m.wParam);
      break;
    default:
      return false;
  }
  const FilterResult r = input_.FilterInput(in);
  if (r.endShow) {
    EndShow();
    return true;
  }
  // A key that does not end the show is the movie's too.
  if (in.kind == InputKind::KeyDown && m.message == WM_KEYDOWN && flash_.control().hwnd())
    flash_.control().KeyInput(true, int(m.wParam));
  return r.handled;
}

void TMainForm::SlidingTimerTimer() {
  // An error box of a tick runs its own message loop; the ticks that arrive
  // meanwhile must not stack more boxes on it.
  if (!show_ || inTick_ || ending_.ended()) return;
  inTick_ = true;
  TransitionView* pictures = transitions_ ? static_cast<TransitionView*>(transitions_.get())
                                          : static_cast<TransitionView*>(&pictures_);
  Guarded(hwnd(), [&] { show_->Tick(pictures, flash_.player()); });
  inTick_ = false;
}

void TMainForm::FormKeyPress() {
  // The form's QuitMode is known as soon as the settings chunk was read, even
  // when the start-up stopped after it.
  input_.QuitMode = package_.QuitMode;
  if (input_.FormKeyPress()) EndShow();
}

void TMainForm::EndShow() {
  if (!ending_.Request()) return;
  FormClose();
  DestroyWindow(hwnd());
}

void TMainForm::FormClose() {
  KillTimer(hwnd(), kSlidingTimer);
  taskbar_.Show();
  SetActiveWindow(GetActiveWindow());
  package_.MusicFiles.clear();
  package_.ExtractedFiles.clear();
}

void TMainForm::FormPaint(HDC dc) { PaintBackground(hwnd(), dc, background_); }

bool TMainForm::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  switch (msg) {
    case WM_TIMER:
      if (wp == kSlidingTimer) SlidingTimerTimer();
      return true;
    case MM_MCINOTIFY:
      if (music_)
        music_->mpBackNotify(package_.MusicCount, package_.MusicFiles, wp == MCI_NOTIFY_FAILURE);
      return true;
    case WM_CHAR:
      FormKeyPress();
      return true;
    case WM_SIZE:
      FormResize();
      return false;
    case WM_COMMAND:
      if (LOWORD(wp) == kFlashClickButtonId && HIWORD(wp) == BN_CLICKED) {
        ClickFlashControl();
        // The button took the focus with its key: the keys of the show go to the form.
        SetFocus(hwnd());
        return true;
      }
      return false;
    case WM_SYSCOMMAND:
      if (RefuseSystemCommand(uint32_t(wp))) {
        result = 0;
        return true;
      }
      return false;  // Alt+F4 among the rest
    case WM_CLOSE:
      EndShow();
      return true;
    case WM_ENDSESSION:
      // Windows is ending the session: the taskbar must not stay hidden.
      if (wp) taskbar_.Show();
      return false;
    case WM_DESTROY:
      PostQuitMessage(0);
      return false;
    default:
      return false;
  }
}

}  // namespace glimmer

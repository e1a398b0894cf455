#include "win32/ui/FlashControl.h"

#include <algorithm>
#include <cmath>

#include "core/base/file.h"
#include "core/swf/playback/movie_playback.h"
#include "core/swf/player.h"
#include "core/swf/sound/mixer.h"
#include "win32/platform/win_wave_output.h"
#include "win32/ui/bitmaps.h"
#include "win32/ui/dpi.h"

namespace glimmer {

namespace {

constexpr UINT_PTR kFrameTimer = 1;

double NowMs() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

}  // namespace

FlashControl::FlashControl() = default;
FlashControl::~FlashControl() = default;

void FlashControl::Create(HWND parent, int x, int y, int width, int height) {
  Window::Create(L"GlimmerFlash", "", WS_CHILD | (width > 0 && height > 0 ? WS_VISIBLE : 0), 0, x,
                 y, width, height, parent, nullptr);
}

void FlashControl::OnDestroy() { Unload(); }

void FlashControl::Unload() {
  if (timer_ && hwnd()) KillTimer(hwnd(), kFrameTimer);
  timer_ = false;
  player_.reset();
}

void FlashControl::SetMovie(const std::string& movie) {
  Unload();
  movie_ = movie;
  if (!silent_ && !mixer_) {
    // One device for the control's life; without one the movies play silent,
    // paced by their own clock.
    mixer_ = std::make_unique<swf::sound::SoundMixer>();
    output_ = std::make_unique<WinWaveOutput>();
    if (!output_->Open(swf::sound::SoundMixer::kRate, swf::sound::SoundMixer::kChannels, *mixer_))
      output_.reset();
  }
  player_ =
      std::make_unique<swf::MoviePlayback>(mixer_.get(), output_ ? output_->BlockFrames() : 0);
  try {
    if (player_->load(movie)) {
      TellView();              // the first frame's scripts see the view already
      player_->step(NowMs());  // the first frame shows at once
      if (hwnd()) {
        const double period = 1000.0 / player_->frameRate();
        SetTimer(hwnd(), kFrameTimer, std::max<UINT>(1, static_cast<UINT>(period / 2)), nullptr);
        timer_ = true;
      }
    }
  } catch (const std::exception&) {
    // A movie that breaks the engine at once: the stage stays empty, as for
    // a missing file.
    Unload();
  }
  if (player_) player_->setBackgroundColor(background_);
  Redraw();
}

void FlashControl::SetBackgroundColor(int color) {
  background_ = color;
  if (player_) player_->setBackgroundColor(color);
  Redraw();
}

void FlashControl::SetVariable(const std::string& name, const std::string& value) {
  if (player_) player_->setVariable(name, value);
}

std::string FlashControl::GetVariable(const std::string& name) const {
  return player_ ? player_->getVariable(name) : std::string();
}

void FlashControl::Play() {
  if (player_) player_->play();
}

void FlashControl::Stop() {
  if (player_) player_->stop();
}

bool FlashControl::Playing() const { return player_ && player_->playing(); }

int FlashControl::TotalFrames() const { return player_ ? player_->totalFrames() : 0; }

int FlashControl::CurrentFrame() const { return player_ ? player_->currentFrame() : 0; }

void FlashControl::SetSize(int width, int height) {
  SetWindowPos(hwnd(), HWND_TOP, 0, 0, width, height, SWP_NOMOVE | SWP_NOACTIVATE);
  ShowWindow(hwnd(), width > 0 && height > 0 ? SW_SHOWNA : SW_HIDE);
}

void FlashControl::KeyInput(bool down, int virtualKey) {
  swf::Player* p = player_ && player_->loaded() ? player_->player() : nullptr;
  if (!p) return;
  // The character the key types with the shift state of now.
  int ascii =
      static_cast<int>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR) & 0x7FFF);
  if (ascii >= 'A' && ascii <= 'Z' && !(GetKeyState(VK_SHIFT) & 0x8000)) ascii += 'a' - 'A';
  try {
    p->key(down, virtualKey, ascii > 0 && ascii < 128 ? ascii : 0);
  } catch (const std::exception&) {
    Unload();
    Redraw();
  }
}

void FlashControl::Tick() {
  if (!player_ || !player_->loaded()) return;
  const double before = player_->frameRate();
  if (player_->step(NowMs()) == 0) return;
  // A loader that now carries its movie plays at that movie's rate.
  if (player_->frameRate() != before && timer_)
    SetTimer(hwnd(), kFrameTimer,
             std::max<UINT>(1, static_cast<UINT>(500.0 / player_->frameRate())), nullptr);
  Redraw();
}

void FlashControl::TellView() {
  swf::Player* p = player_ && player_->loaded() ? player_->player() : nullptr;
  if (!p || !hwnd()) return;
  // The movie sees its monitor and that monitor's DPI scale: the saver runs
  // on each monitor at its own.
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  const bool monitor =
      GetMonitorInfoW(MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST), &mi) != 0;
  const int sw = mi.rcMonitor.right - mi.rcMonitor.left,
            sh = mi.rcMonitor.bottom - mi.rcMonitor.top;
  if (monitor) p->setScreenSize(sw, sh);
  RECT rc{};
  GetClientRect(hwnd(), &rc);
  // The show starts its first movie before it lays the control out over
  // the monitor: until then the monitor is the view.
  if (rc.right <= 0 || rc.bottom <= 0) rc = RECT{0, 0, monitor ? sw : 0, monitor ? sh : 0};
  if (rc.right > 0 && rc.bottom > 0) p->setViewSize(rc.right, rc.bottom, DpiOf(hwnd()) / 96.0);
}

void FlashControl::Redraw() {
  if (!hwnd()) return;
  RECT rc;
  GetClientRect(hwnd(), &rc);
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (w <= 0 || h <= 0) return;
  if (frame_.width() != w || frame_.height() != h) frame_ = Bitmap(w, h, PixelFormat::Bgra32);
  if (player_ && player_->loaded()) {
    TellView();
    player_->render(frame_);
  } else {
    int c = background_ >= 0 ? background_ : 0;
    frame_.fill(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                static_cast<uint8_t>(c));
  }
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void FlashControl::OnPaint(HDC dc, const RECT&) {
  if (frame_.empty()) Redraw();
  DrawBitmap(dc, frame_, 0, 0);
}

bool FlashControl::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  swf::Player* movie = player_ && player_->loaded() ? player_->player() : nullptr;
  // The pointer in the control's pixels, the bitmap the movie draws into.
  auto pointer = [&] {
    movie->mouseMove(static_cast<double>(static_cast<short>(LOWORD(lp))),
                     static_cast<double>(static_cast<short>(HIWORD(lp))));
  };
  switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      if (!movie) return false;
      try {
        pointer();
        if (msg == WM_LBUTTONDOWN) {
          SetCapture(hwnd());
          movie->mouseButton(true);
        } else if (msg == WM_LBUTTONUP) {
          if (GetCapture() == hwnd()) ReleaseCapture();
          movie->mouseButton(false);
        }
      } catch (const std::exception&) {
        Unload();
        Redraw();
      }
      result = 0;
      return true;
    case WM_SETCURSOR:
      // Over the movie: none when it hid the pointer, the hand over what
      // can be clicked.
      if (!movie || LOWORD(lp) != HTCLIENT) return false;
      SetCursor(movie->mouseHidden()  ? nullptr
                : movie->handCursor() ? LoadCursorW(nullptr, IDC_HAND)
                                      : LoadCursorW(nullptr, IDC_ARROW));
      result = TRUE;
      return true;
    case WM_TIMER:
      if (wp != kFrameTimer) return false;
      try {
        Tick();
      } catch (const std::exception&) {
        Unload();  // a movie that breaks the engine stops; the program goes on
        Redraw();
      }
      result = 0;
      return true;
    case WM_SIZE:
      Redraw();
      result = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace glimmer

#include "win32/ui/FlashControl.h"

#include <algorithm>
#include <cmath>

#include "core/platform/file.h"
#include "core/swf/local_loader.h"
#include "core/swf/player.h"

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
  try {
    if (FileExists(movie)) {
      auto def = std::make_shared<const swf::MovieDef>(ReadWholeFile(movie), movie);
      player_ = std::make_unique<swf::Player>(def);
      player_->loader = swf::LoadLocalMovie;
      // Rates outside what a display can show are brought into range.
      double fps = std::clamp(def->file().frameRate, 1.0, 120.0);
      framePeriodMs_ = 1000.0 / fps;
      startMs_ = NowMs();
      player_->setTimeMs(0);
      player_->advance();  // the first frame shows at once
      nextDueMs_ = startMs_ + framePeriodMs_;
      if (hwnd()) {
        SetTimer(hwnd(), kFrameTimer, std::max<UINT>(1, static_cast<UINT>(framePeriodMs_ / 2)),
                 nullptr);
        timer_ = true;
      }
    }
  } catch (const std::exception&) {
    // Not a movie we can read: the stage stays empty, as for a missing file.
    Unload();
  }
  Redraw();
}

void FlashControl::SetBackgroundColor(int color) {
  background_ = color;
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

int FlashControl::CurrentFrame() const {
  return player_ ? std::max(0, player_->currentFrame() - 1) : 0;
}

void FlashControl::SetSize(int width, int height) {
  SetWindowPos(hwnd(), HWND_TOP, 0, 0, width, height, SWP_NOMOVE | SWP_NOACTIVATE);
  ShowWindow(hwnd(), width > 0 && height > 0 ? SW_SHOWNA : SW_HIDE);
}

void FlashControl::Tick() {
  if (!player_) return;
  double now = NowMs();
  if (now < nextDueMs_) return;
  // A late timer catches up a few frames; a long stall does not replay them all.
  int due = static_cast<int>((now - nextDueMs_) / framePeriodMs_) + 1;
  if (due > 4) {
    nextDueMs_ = now;
    due = 1;
  }
  for (int i = 0; i < due && player_; ++i) {
    player_->setTimeMs(nextDueMs_ - startMs_);
    player_->advance();
    nextDueMs_ += framePeriodMs_;
  }
  Redraw();
}

void FlashControl::Redraw() {
  if (!hwnd()) return;
  RECT rc;
  GetClientRect(hwnd(), &rc);
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  if (w <= 0 || h <= 0) return;
  if (frame_.width() != w || frame_.height() != h) frame_ = Bitmap(w, h, PixelFormat::Bgra32);
  if (player_) {
    if (background_ >= 0)
      player_->setBackground({static_cast<uint8_t>(background_ >> 16),
                              static_cast<uint8_t>(background_ >> 8),
                              static_cast<uint8_t>(background_), 255});
    player_->render(frame_);
  } else {
    int c = background_ >= 0 ? background_ : 0;
    frame_.fill(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                static_cast<uint8_t>(c));
  }
  InvalidateRect(hwnd(), nullptr, FALSE);
}

bool FlashControl::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  switch (msg) {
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
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      if (frame_.empty()) Redraw();
      if (!frame_.empty()) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = frame_.width();
        bi.bmiHeader.biHeight = -frame_.height();  // top-down rows
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, frame_.width(), frame_.height(), 0, 0, 0, frame_.height(),
                          frame_.data(), &bi, DIB_RGB_COLORS);
      }
      EndPaint(hwnd(), &ps);
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace glimmer

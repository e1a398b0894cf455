#include "win32/player/pic_show.h"

#include "core/imaging/picture.h"
#include "core/transitions/layout.h"
#include "core/transitions/transition.h"

namespace glimmer {

namespace {
constexpr UINT_PTR kFrameTimer = 1;

Bitmap Black(int w, int h) {
  Bitmap b(w, h, PixelFormat::Bgra32);
  b.fill(0, 0, 0);
  return b;
}
}  // namespace

void TPicShow::CreateIn(HWND parent) {
  Create(L"TPicShow", "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, 0, parent,
         static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void TPicShow::SetBounds(int left, int top, int width, int height) {
  Stop();
  width_ = width;
  height_ = height;
  shown_ = Black(width, height);
  MoveWindow(hwnd(), left, top, width, height, TRUE);
}

void TPicShow::SetVisible(bool visible) { ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE); }

void TPicShow::LoadPicture(const std::string& path) { picture_ = glimmer::LoadPicture(path); }

void TPicShow::Stop() {
  if (!running_) return;
  KillTimer(hwnd(), kFrameTimer);
  running_ = false;
  shown_ = std::move(to_);
  from_ = Bitmap();
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void TPicShow::Execute() {
  Stop();
  if (width_ <= 0 || height_ <= 0) return;
  to_ = LayoutPicture(picture_, width_, height_, Stretch, Center);
  const StyleInfo* info = FindStyle(style_);
  if (!info || info->family == StyleFamily::Custom || Step <= 0) {
    // The custom style has no animation: the new picture shows at once.
    shown_ = std::move(to_);
    InvalidateRect(hwnd(), nullptr, FALSE);
    return;
  }
  from_ = std::move(shown_);
  if (frame_.width() != width_ || frame_.height() != height_)
    frame_ = Bitmap(width_, height_, PixelFormat::Bgra32);
  progress_ = 0;
  running_ = true;
  SetTimer(hwnd(), kFrameTimer, UINT(Delay > 0 ? Delay : 1), nullptr);
}

void TPicShow::Advance() {
  if (!running_) return;
  progress_ += Step;
  if (progress_ >= 100) {
    Stop();
  } else {
    // The engine composes straight into the frame the window blits.
    RenderTransition(style_, progress_ / 100.0, from_, to_, frame_);
    InvalidateRect(hwnd(), nullptr, FALSE);
  }
  UpdateWindow(hwnd());
}

void TPicShow::Paint(HDC dc) {
  const Bitmap& b = running_ ? frame_ : shown_;
  if (b.empty()) {
    RECT r;
    GetClientRect(hwnd(), &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return;
  }
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = b.width();
  bi.bmiHeader.biHeight = -b.height();  // top-down, as the bitmap's rows are
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, DWORD(b.width()), DWORD(b.height()), 0, 0, 0, UINT(b.height()),
                    b.data(), &bi, DIB_RGB_COLORS);
}

bool TPicShow::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  switch (msg) {
    case WM_TIMER:
      if (wp == kFrameTimer) Advance();
      return true;
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      Paint(dc);
      EndPaint(hwnd(), &ps);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace glimmer

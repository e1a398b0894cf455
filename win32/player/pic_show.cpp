#include "win32/player/pic_show.h"

#include "core/imaging/picture.h"

namespace glimmer {

TPicShow::TPicShow() {
  player_.setStretch(true);
  player_.setCenter(true);
}

void TPicShow::CreateIn(HWND parent) {
  Create(L"TPicShow", "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, 0, parent,
         static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HWND self = hwnd();
  // Runs on the animation thread: only ask for a repaint.
  player_.setFrameCallback([self](const Bitmap&) { InvalidateRect(self, nullptr, FALSE); });
}

void TPicShow::OnDestroy() { player_.setFrameCallback(nullptr); }

void TPicShow::SetBounds(int left, int top, int width, int height) {
  player_.setSize(width, height);
  MoveWindow(hwnd(), left, top, width, height, TRUE);
}

void TPicShow::SetVisible(bool visible) { ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE); }

void TPicShow::LoadPicture(const std::string& path) {
  player_.loadPicture(glimmer::LoadPicture(path));
}

void TPicShow::Paint(HDC dc) {
  bool drawn = false;
  player_.withFrame([&](const Bitmap& b) {
    if (b.empty()) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = b.width();
    bi.bmiHeader.biHeight = -b.height();  // top-down, as the bitmap's rows are
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = WORD(b.bytesPerPixel() * 8);
    bi.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, DWORD(b.width()), DWORD(b.height()), 0, 0, 0, UINT(b.height()),
                      b.data(), &bi, DIB_RGB_COLORS);
    drawn = true;
  });
  if (!drawn) {
    RECT r;
    GetClientRect(hwnd(), &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

bool TPicShow::OnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  switch (msg) {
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

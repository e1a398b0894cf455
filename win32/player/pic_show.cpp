#include "win32/player/pic_show.h"

#include "core/imaging/picture.h"
#include "win32/ui/bitmaps.h"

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

void TPicShow::OnPaint(HDC dc, const RECT& client) {
  bool drawn = false;
  player_.withFrame([&](const Bitmap& b) {
    if (b.empty()) return;
    DrawBitmap(dc, b, 0, 0);
    drawn = true;
  });
  if (!drawn) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

}  // namespace glimmer

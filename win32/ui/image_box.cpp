// ImageBox: a picture fitted into a box, proportions kept.
#include "core/imaging/resample.h"
#include "win32/ui/bitmaps.h"
#include "win32/ui/widgets.h"

namespace glimmer {

// ---- ImageBox ------------------------------------------------------------------------

void ImageBox::Create(HWND parent, int x, int y, int width, int height) {
  Window::Create(L"GlimmerImage", "", WS_CHILD | WS_VISIBLE, 0, Scale(x), Scale(y), Scale(width),
                 Scale(height), parent);
  RememberChild(hwnd(), x, y, width, height);
}

void ImageBox::SetPicture(const Bitmap* picture) {
  picture_ = picture ? picture->converted(PixelFormat::Bgra32) : Bitmap();
  InvalidateRect(hwnd(), nullptr, FALSE);
  UpdateWindow(hwnd());
}

void ImageBox::OnPaint(HDC dc, const RECT& client) {
  PaintBuffer p(dc, client);
  const RECT& r = p.rect();
  const Skin& s = Skin::Current();
  FillRect(p.dc(), &r, s.Brush(SkinColor::Face));
  if (picture_.empty() && s.Active()) {
    // An empty preview still shows where the picture will be.
    FillRect(p.dc(), &r, s.Brush(SkinColor::Window));
    GdiBrush b(CreateSolidBrush(s.Color(SkinColor::Border)));
    FrameRect(p.dc(), &r, b.get());
  }
  if (!picture_.empty()) {
    // Its proportions kept, centred on the face.
    const Rect f = FitRect(picture_.width(), picture_.height(), r.right, r.bottom);
    StretchBitmap(p.dc(), picture_, RECT{f.left, f.top, f.left + f.width(), f.top + f.height()});
  }
}

}  // namespace glimmer

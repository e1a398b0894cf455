#include "core/player/show_layout.h"

#include <algorithm>

namespace glimmer {

ShowLayout SetUpShowLayout(int W, int H, SaverSettings& active, int tw, int th, int pictureWidth,
                           int pictureHeight) {
  ShowLayout l;
  if (active.FitToScreen) {
    active.ScreenWidth = W;
    active.ScreenHeight = H;
  }
  if (W < active.ScreenWidth || H < active.ScreenHeight) {
    l.screenTooSmall = true;
    return l;
  }
  // The part of the resolution the pictures take: all of it when the aspects
  // agree, so savers built for the screen's own shape show as they always did.
  const Rect fitted = FitRect(pictureWidth, pictureHeight, active.ScreenWidth, active.ScreenHeight);
  const int AW = fitted.width(), AH = fitted.height();
  l.frameAreaWidth = AW;
  l.frameAreaHeight = AH;
  // Integer division truncates toward zero and the remainder keeps the sign of
  // the dividend, as the frame tiler computes the same ring.
  if (active.UseFrame && tw > 0 && th > 0) {
    l.drawFrame = true;
    l.tileWidth = tw;
    l.tileHeight = th;
    l.X0 = (W - AW) / 2;
    l.Y0 = (H - AH) / 2;
    l.hy = (AH % th) / 2;
    l.hx = (AW % tw) / 2;
    l.oy = (AH % th) % 2;
    l.ox = (AW % tw) % 2;
    l.MarginTop = th + l.hy + l.Y0;
    l.MarginBottom = l.MarginTop + l.oy;
    l.MarginLeft = tw + l.hx + l.X0;
    l.MarginRight = l.MarginLeft + l.ox;
  } else {
    l.MarginTop = l.MarginBottom = (H - AH) / 2;
    l.MarginLeft = l.MarginRight = (W - AW) / 2;
  }
  l.areaLeft = l.MarginLeft;
  l.areaTop = l.MarginTop;
  l.areaWidth = std::max(0, W - l.MarginLeft - l.MarginRight);
  l.areaHeight = std::max(0, H - l.MarginTop - l.MarginBottom);
  // Inside a frame the ring's inner edges need not keep the aspect exactly.
  Rect p = FitRect(pictureWidth, pictureHeight, l.areaWidth, l.areaHeight);
  l.picture =
      Rect{l.areaLeft + p.left, l.areaTop + p.top, l.areaLeft + p.right, l.areaTop + p.bottom};
  return l;
}

}  // namespace glimmer

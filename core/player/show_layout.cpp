#include "core/player/show_layout.h"

#include <algorithm>

namespace glimmer {

ShowLayout SetUpShowLayout(int W, int H, SaverSettings& active, int tw, int th) {
  ShowLayout l;
  if (active.FitToScreen) {
    active.ScreenWidth = W;
    active.ScreenHeight = H;
  }
  if (W < active.ScreenWidth || H < active.ScreenHeight) {
    l.screenTooSmall = true;
    return l;
  }
  // Integer division truncates toward zero and the remainder keeps the sign of
  // the dividend, as the frame tiler computes the same ring.
  if (active.UseFrame && tw > 0 && th > 0) {
    l.drawFrame = true;
    l.tileWidth = tw;
    l.tileHeight = th;
    l.X0 = (W - active.ScreenWidth) / 2;
    l.Y0 = (H - active.ScreenHeight) / 2;
    l.hy = (active.ScreenHeight % th) / 2;
    l.hx = (active.ScreenWidth % tw) / 2;
    l.oy = (active.ScreenHeight % th) % 2;
    l.ox = (active.ScreenWidth % tw) % 2;
    l.MarginTop = th + l.hy + l.Y0;
    l.MarginBottom = l.MarginTop + l.oy;
    l.MarginLeft = tw + l.hx + l.X0;
    l.MarginRight = l.MarginLeft + l.ox;
  } else {
    l.MarginTop = l.MarginBottom = (H - active.ScreenHeight) / 2;
    l.MarginLeft = l.MarginRight = (W - active.ScreenWidth) / 2;
  }
  l.areaLeft = l.MarginLeft;
  l.areaTop = l.MarginTop;
  l.areaWidth = std::max(0, W - l.MarginLeft - l.MarginRight);
  l.areaHeight = std::max(0, H - l.MarginTop - l.MarginBottom);
  return l;
}

}  // namespace glimmer

/*
 * Turns a screen height into caption sizes, and a text box inside an overlay into the overlay's
 * corner, in plain integer pixel arithmetic.
 */
#include "core/player/caption_layout.h"

#include <algorithm>

namespace glimmer {

CaptionMetrics CaptionMetricsFor(int screenHeight) {
  CaptionMetrics m;
  // 36 pixels on a 1080-line screen, 26 on 768; never too small to read.
  m.textHeight = std::max(12, screenHeight / 30);
  m.margin = std::max(6, screenHeight / 40);
  m.blur = std::max(2, m.textHeight / 6);
  return m;
}

CaptionPlace PlaceCaption(int pictureWidth, int pictureHeight, int textLeft, int textTop,
                          int textWidth, int textHeight, CaptionPosition position, int margin) {
  CaptionPlace p;
  // Subtracting textLeft puts the text itself, not the overlay around it, on the margin: margin 27
  // and textLeft 10 give x = 17.
  p.x = position == CaptionPosition::BottomRight ? pictureWidth - margin - textWidth - textLeft
                                                 : margin - textLeft;
  p.y = pictureHeight - margin - textHeight - textTop;
  return p;
}

int CaptionMaxWidth(int pictureWidth, int margin) { return std::max(0, pictureWidth - 2 * margin); }

}  // namespace glimmer

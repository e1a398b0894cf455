#pragma once
// A caption as the show draws it over a picture: white text with a soft dark
// shadow beneath (a blurred copy of the text, a little down and to the
// right), so it reads on bright and dark pictures alike. The font draws the
// text's coverage; everything after that is here, on the engine's bitmaps.
#include <cstdint>
#include <vector>

#include "core/imaging/bitmap.h"

namespace glimmer {

struct CaptionOverlay {
  // Premultiplied 32-bit pixels: colour bytes already scaled by alpha.
  Bitmap image;
  // Where the text itself lies inside the image (the shadow spreads beyond).
  int textLeft = 0, textTop = 0, textWidth = 0, textHeight = 0;
  bool empty() const { return image.empty(); }
};

// The overlay of a text whose coverage (0 to 255, width x height bytes, rows
// top-down) a font drew. `blur` is the shadow's softness in pixels.
CaptionOverlay MakeCaptionOverlay(const std::vector<uint8_t>& coverage, int width, int height,
                                  int blur);

// Draws a premultiplied overlay over `frame` (32-bit) with its top-left
// corner at (x, y); what falls outside is clipped.
void DrawOverlay(Bitmap& frame, const Bitmap& overlay, int x, int y);

}  // namespace glimmer

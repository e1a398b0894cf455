#pragma once
// Where the show puts a picture's caption: in the picture's rectangle, a
// margin in from its chosen bottom corner, the text's height a fixed share
// of the screen's height so it reads alike from the same distance on any
// screen.
#include "core/package/settings.h"

namespace glimmer {

struct CaptionMetrics {
  int textHeight = 0;  // the font's cell height, pixels
  int margin = 0;      // from the picture's edges to the text
  int blur = 0;        // the shadow's softness
};
CaptionMetrics CaptionMetricsFor(int screenHeight);

struct CaptionPlace {
  int x = 0, y = 0;  // the overlay's top-left corner in the picture's rectangle
};

// The overlay of w x h pixels whose text lies at (textLeft, textTop),
// textWidth x textHeight inside it, placed in a pictureWidth x pictureHeight
// rectangle: the text's bottom edge `margin` above the bottom, its left (or
// right) edge `margin` in from that side.
CaptionPlace PlaceCaption(int pictureWidth, int pictureHeight, int textLeft, int textTop,
                          int textWidth, int textHeight, CaptionPosition position, int margin);

// The widest the text may be in a picture of that width: it never reaches
// past the far margin.
int CaptionMaxWidth(int pictureWidth, int margin);

}  // namespace glimmer

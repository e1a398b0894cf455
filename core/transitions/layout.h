#pragma once
// How the transition component places a picture in its own rectangle:
// Stretch fills the rectangle (proportions not kept); otherwise the picture
// keeps its size, centred when Center is set, else at the top left, and is
// cropped where it is larger. Uncovered parts are black.
#include "core/imaging/bitmap.h"

namespace glimmer {

// A 32-bit bitmap of width x height holding `picture` (24- or 32-bit) laid out
// as above.
Bitmap LayoutPicture(const Bitmap& picture, int width, int height, bool stretch, bool center);

// Resamples a 32-bit bitmap to width x height: averaging when it shrinks,
// bilinear when it grows.
Bitmap ResampleBgra(const Bitmap& src, int width, int height);

}  // namespace glimmer

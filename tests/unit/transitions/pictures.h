#pragma once
// Small test pictures for the transition tests.
#include <cstdint>

#include "core/imaging/bitmap.h"

namespace glimmer::testing {

inline Bitmap Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  Bitmap bmp(w, h, PixelFormat::Bgra32);
  bmp.fill(r, g, b);
  return bmp;
}

// Every pixel differs from its neighbours, so moves and mirrors show.
inline Bitmap Pattern(int w, int h, int seed) {
  Bitmap bmp(w, h, PixelFormat::Bgra32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bmp.row(y) + x * 4;
      p[0] = static_cast<uint8_t>(x * 7 + seed * 31);
      p[1] = static_cast<uint8_t>(y * 11 + seed * 17);
      p[2] = static_cast<uint8_t>((x * 13) ^ (y * 5) ^ (seed * 71));
      p[3] = 255;
    }
  return bmp;
}

inline uint32_t PixelAt(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.row(y) + x * b.bytesPerPixel();
  return p[0] | p[1] << 8 | p[2] << 16 | (b.bytesPerPixel() == 4 ? uint32_t(p[3]) << 24 : 0u);
}

}  // namespace glimmer::testing

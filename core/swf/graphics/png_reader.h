// A PNG reader for the pictures movies carry, on zlib alone: every colour
// type and bit depth, tRNS, Adam7, all five filters. The player keeps no
// other PNG library; the composer's picture files still go through libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/imaging/decode.h"

namespace glimmer::swf::gfx {

struct PngPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;  // straight (not premultiplied) alpha, rows top down
};

// Stored values as they are: gAMA, cHRM, sRGB and iCCP are ignored, and
// 16-bit samples are rounded to the nearest 8-bit level. Throws DecodeError
// on a damaged file or one beyond `limits` (checked before anything is
// allocated).
PngPixels ReadPng(const uint8_t* data, std::size_t size, const DecodeLimits& limits);

}  // namespace glimmer::swf::gfx

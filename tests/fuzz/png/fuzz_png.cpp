// The PNG decoder on arbitrary bytes: the chunk walk for eXIf, the size
// checks and libpng's simplified reader with our compositing.
#include <cstddef>
#include <cstdint>

#include "core/imaging/picture_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  glimmer::DecodeLimits limits;
  limits.maxSide = 4096;
  limits.maxPixelBytes = 32 << 20;
  try {
    glimmer::DecodePng(data, size, limits);
  } catch (const glimmer::DecodeError&) {
  }
  return 0;
}

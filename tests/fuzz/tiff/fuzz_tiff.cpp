// The TIFF decoder on arbitrary bytes: libtiff over our memory source,
// the size checks and the RGBA conversion of the first page.
#include <cstddef>
#include <cstdint>

#include "core/imaging/picture_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  glimmer::DecodeLimits limits;
  limits.maxSide = 4096;
  limits.maxPixelBytes = 32 << 20;
  try {
    glimmer::DecodeTiff(data, size, limits);
  } catch (const glimmer::DecodeError&) {
  }
  return 0;
}

// The BMP reader on arbitrary bytes: it may refuse them, never crash, hang or
// allocate beyond its limits.
#include <cstddef>
#include <cstdint>

#include "core/imaging/bmp_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  glimmer::DecodeLimits limits;
  limits.maxSide = 4096;
  limits.maxPixelBytes = 32 << 20;
  try {
    glimmer::Bitmap b = glimmer::DecodeBmp(data, size, limits);
    glimmer::EncodeBmp24(b);
  } catch (const glimmer::DecodeError&) {
  }
  return 0;
}

// The HEIF decoder on arbitrary bytes: libheif's box parsing and
// libde265, with the size checks before decoding.
#include <cstddef>
#include <cstdint>

#include "core/imaging/picture_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  glimmer::DecodeLimits limits;
  limits.maxSide = 4096;
  limits.maxPixelBytes = 32 << 20;
  try {
    glimmer::DecodeHeif(data, size, limits);
  } catch (const glimmer::DecodeError&) {
  }
  return 0;
}

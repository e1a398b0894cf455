// The GIF path (giflib plus our compositing) on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "core/imaging/gif_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  glimmer::DecodeLimits limits;
  limits.maxSide = 4096;
  limits.maxPixelBytes = 32 << 20;
  try {
    glimmer::DecodeGif(data, size, limits);
  } catch (const glimmer::DecodeError&) {
  }
  return 0;
}

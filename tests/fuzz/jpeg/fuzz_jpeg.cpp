// The JPEG path on arbitrary bytes: the header check, the full decode and
// the decode shrunk by DCT scaling with EXIF orientation.
#include <cstddef>
#include <cstdint>

#include "core/imaging/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  glimmer::DecodeLimits limits;
  limits.maxSide = 4096;
  limits.maxPixelBytes = 32 << 20;
  try {
    glimmer::ReadJpegHeader(data, size);
    glimmer::DecodeJpeg(data, size, nullptr, limits);
    glimmer::DecodeJpeg(
        data, size, [](int w, int h) { return std::make_pair(w / 3, h / 3 + 1); }, limits);
  } catch (const glimmer::DecodeError&) {
  }
  return 0;
}

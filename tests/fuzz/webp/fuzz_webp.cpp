// The WebP decoder on arbitrary bytes: stills, the first frame of an
// animation, and the EXIF chunk found through the demuxer.
#include <cstddef>
#include <cstdint>

#include "core/imaging/exif.h"
#include "core/imaging/picture_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  glimmer::DecodeLimits limits;
  limits.maxSide = 4096;
  limits.maxPixelBytes = 32 << 20;
  try {
    glimmer::DecodeWebp(data, size, limits);
  } catch (const glimmer::DecodeError&) {
  }
  // The caption's date reads the same bytes another way.
  const std::vector<uint8_t> exif =
      glimmer::PictureExifBlock(data, size, glimmer::PictureFormat::Webp);
  glimmer::ExifDateTaken(exif.data(), exif.size());
  return 0;
}

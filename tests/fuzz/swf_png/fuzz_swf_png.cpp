// The movie PNG reader on arbitrary bytes: the chunk walk, the header and
// size checks, the row-by-row inflate with its exact length, the filters and
// every sample layout. Each input is read as it is, then once more with its
// chunk checksums made right, so mutations get past the checksum test.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/swf/graphics/png_reader.h"

namespace {

void Read(const uint8_t* data, std::size_t size) {
  glimmer::DecodeLimits limits;
  limits.maxSide = 4096;
  limits.maxPixelBytes = 32 << 20;
  try {
    glimmer::swf::gfx::PngPixels p = glimmer::swf::gfx::ReadPng(data, size, limits);
    // Every pixel the header promised is there.
    if (p.bgra.size() != static_cast<std::size_t>(p.width) * p.height * 4) __builtin_trap();
  } catch (const glimmer::DecodeError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Read(data, size);
  std::vector<uint8_t> fixed(data, data + size);
  for (std::size_t p = 8; p + 12 <= fixed.size();) {
    const std::size_t len =
        std::size_t(fixed[p]) << 24 | fixed[p + 1] << 16 | fixed[p + 2] << 8 | fixed[p + 3];
    if (len > fixed.size() - p - 12) break;
    const uLong crc = crc32(0, fixed.data() + p + 4, static_cast<uInt>(len + 4));
    for (int i = 0; i < 4; ++i) fixed[p + 8 + len + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    p += 12 + len;
  }
  Read(fixed.data(), fixed.size());
  return 0;
}

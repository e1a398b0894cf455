#include "core/imaging/exif_block.h"

#include <cstring>
#include <vector>

#include "core/imaging/exif.h"

namespace glimmer {

int ExifBlockOrientation(const uint8_t* data, std::size_t size) {
  if (size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0) return ExifOrientation(data, size);
  // The reader takes the block as a JPEG segment carries it: after the mark.
  std::vector<uint8_t> segment(size + 6);
  std::memcpy(segment.data(), "Exif\0\0", 6);
  if (size) std::memcpy(segment.data() + 6, data, size);
  return ExifOrientation(segment.data(), segment.size());
}

}  // namespace glimmer

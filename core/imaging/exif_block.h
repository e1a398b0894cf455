#pragma once
// The EXIF orientation as PNG's eXIf and WebP's EXIF chunks hold it.
#include <cstddef>
#include <cstdint>

namespace glimmer {

// Orientation (1..8) from an EXIF block that is the TIFF structure itself,
// or (as some writers still do) starts with "Exif\0\0"; 1 when it is
// damaged or has no valid tag.
int ExifBlockOrientation(const uint8_t* data, std::size_t size);

}  // namespace glimmer

#pragma once
// The one EXIF field we need: the orientation a camera stores when the photo
// was taken sideways. Everything else in the block is ignored.
#include <cstddef>
#include <cstdint>

namespace glimmer {

// Orientation (1..8) from the body of a JPEG APP1 segment that starts with
// "Exif\0\0"; 1 when the segment is not EXIF, is damaged or has no valid tag.
int ExifOrientation(const uint8_t* data, std::size_t size);

// The same from an EXIF block as PNG's eXIf and WebP's EXIF chunks hold it:
// the TIFF structure itself, or (as some writers still do) after "Exif\0\0".
int ExifBlockOrientation(const uint8_t* data, std::size_t size);

}  // namespace glimmer

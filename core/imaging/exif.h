#pragma once
// The one EXIF field we need: the orientation a camera stores when the photo
// was taken sideways. Everything else in the block is ignored.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/date.h"

namespace glimmer {

// Orientation (1..8) from the body of a JPEG APP1 segment that starts with
// "Exif\0\0"; 1 when the segment is not EXIF, is damaged or has no valid tag.
int ExifOrientation(const uint8_t* data, std::size_t size);

// The day a photo was taken: DateTimeOriginal (tag 0x9003 of the Exif IFD
// that IFD0 points to) of a TIFF-structured EXIF block, given from its
// byte-order mark ("II" or "MM") on. A JPEG's APP1 segment carries that
// block after "Exif\0\0"; other formats carry it in a chunk of their own.
// Nothing when the block is damaged, has no such tag, or names no real day
// ("0000:00:00 00:00:00", as cameras without a set clock write).
std::optional<CalendarDate> ExifDateTaken(const uint8_t* tiff, std::size_t size);

// The EXIF block of a JPEG file: the body of its first APP1 segment that
// starts with "Exif\0\0", without those six bytes. Only the segments before
// the first scan are looked at, and only that one is read whole. Empty when
// there is none, or the file is no JPEG or cannot be read.
std::vector<uint8_t> ReadJpegExifBlock(const std::string& path);

}  // namespace glimmer

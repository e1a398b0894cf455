#include "core/composer/captions.h"

#include "core/base/file.h"
#include "core/base/text.h"
#include "core/imaging/exif.h"
#include "core/imaging/picture.h"

namespace glimmer {

std::optional<CalendarDate> PictureDateTaken(const std::string& path) {
  if (PictureFormatOf(path) == PictureFormat::Jpeg) {
    const std::vector<uint8_t> exif = ReadJpegExifBlock(path);
    if (std::optional<CalendarDate> taken = ExifDateTaken(exif.data(), exif.size())) return taken;
  }
  const int64_t changed = FileModifiedTime(path);
  if (changed < 0) return std::nullopt;
  return LocalDateOf(changed);
}

PictureCaption PictureCaptionOf(const std::string& path, const ShortDateFormat& format) {
  PictureCaption caption;
  caption.fileName = ExtractFileName(path);
  if (const std::optional<CalendarDate> taken = PictureDateTaken(path))
    caption.dateTaken = format ? format(*taken) : IsoDate(*taken);
  return caption;
}

}  // namespace glimmer

#include "core/composer/captions.h"

#include "core/base/file.h"
#include "core/base/text.h"
#include "core/imaging/exif.h"
#include "core/imaging/picture.h"
#include "core/imaging/picture_formats.h"

namespace glimmer {

std::optional<CalendarDate> PictureDateTaken(const std::string& path) {
  const PictureFormat format = PictureFormatOf(path);
  std::vector<uint8_t> exif;
  if (format == PictureFormat::Jpeg) {
    exif = ReadJpegExifBlock(path);
  } else if (format != PictureFormat::Unsupported && format != PictureFormat::Bmp &&
             format != PictureFormat::Gif) {
    // These kinds keep the block anywhere in the file; the build reads the
    // whole file to decode it anyway. A file that cannot be read has no date
    // of its own here; its decoding reports it.
    try {
      const std::vector<uint8_t> file = ReadWholeFile(path);
      exif = PictureExifBlock(file.data(), file.size(), format);
    } catch (const std::exception&) {
    }
  }
  if (std::optional<CalendarDate> taken = ExifDateTaken(exif.data(), exif.size())) return taken;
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

#pragma once
// The caption strings a picture saver carries for each picture, so that the
// show can name the picture or the day it was taken.
#include <optional>
#include <string>

#include "core/base/date.h"
#include "core/package/settings.h"
#include "core/platform/platform.h"

namespace glimmer {

// The day the picture was taken: a JPEG's EXIF DateTimeOriginal, else the
// day the file was last changed (local time); nothing for a missing file.
std::optional<CalendarDate> PictureDateTaken(const std::string& path);

// The file's name without its folder, as the list shows it, and the day it
// was taken in `format` (IsoDate when empty); the date is empty when there
// is none.
PictureCaption PictureCaptionOf(const std::string& path, const ShortDateFormat& format);

}  // namespace glimmer

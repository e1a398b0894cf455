#pragma once
// Which files a saver can carry. The source and music lists refuse a file
// when it is added, and the build refuses it again before it writes
// anything (a project may list any path), with the same reasons: a saver
// that builds must also start.
#include <string>
#include <vector>

#include "core/package/settings.h"

namespace glimmer {

namespace file_rule_text {
constexpr const char* kPictures =
    "a screen saver can show only JPEG, BMP, GIF, PNG, WebP, TIFF and HEIF pictures (.jpg, "
    ".jpeg, .bmp, .gif, .png, .webp, .tif, .tiff, .heic, .heif)";
constexpr const char* kExtension =
    "its extension must be a dot and 1 to 7 letters or digits, such as .mp3, .mid or .swf";
constexpr const char* kFolder = "it is a folder, not a file";
}  // namespace file_rule_text

// Why the file cannot be an item of the source list of this kind, or empty
// when it can. Pictures go by the ending the build decodes by; animations
// by the extension rule the player unpacks by.
std::string SourceFileRefusal(SaverKind kind, const std::string& path);
// The same for the music list.
std::string MusicFileRefusal(const std::string& path);

struct RefusedFile {
  std::string path, reason;
};
// The message for files that were not added, each named; empty for none.
std::string NotAddedText(const std::vector<RefusedFile>& refused);
// The message for a file the build refuses.
std::string CannotBuildText(const RefusedFile& refused);

}  // namespace glimmer

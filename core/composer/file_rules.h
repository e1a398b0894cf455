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
constexpr const char* kUnreadableFolder = "the folder cannot be read";
constexpr const char* kAnimations = "a Flash screen saver can show only Flash animations (.swf)";
}  // namespace file_rule_text

// Why the file cannot be an item of the source list of this kind, or empty
// when it can. Pictures go by the ending the build decodes by; animations
// by the extension rule the player unpacks by and the ending the build
// takes for an animation. A folder walk takes the files this accepts.
std::string SourceFileRefusal(SaverKind kind, const std::string& path);
// The same for the music list.
std::string MusicFileRefusal(const std::string& path);

struct RefusedFile {
  std::string path, reason;
};
// The message for files that were not added, each named; empty for none.
std::string NotAddedText(const std::vector<RefusedFile>& refused);
// The reason a folder gives nothing: none of its files passes the rule above.
std::string EmptyFolderReason(SaverKind kind);
// The reason a file is not added to a full list (kMaxListItems).
std::string ListFullReason();
// The line for a folder of which only the first files were added.
std::string PartlyAddedText(const RefusedFile& folder);
// The message for a file the build refuses.
std::string CannotBuildText(const RefusedFile& refused);

}  // namespace glimmer

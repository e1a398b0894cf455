#include "core/composer/file_rules.h"

#include "core/base/text.h"
#include "core/imaging/picture.h"

namespace glimmer {

std::string SourceFileRefusal(SaverKind kind, const std::string& path) {
  if (kind == SaverKind::Pictures)
    return PictureFormatOf(path) == PictureFormat::Unsupported ? file_rule_text::kPictures : "";
  return MusicFileRefusal(path);
}

std::string MusicFileRefusal(const std::string& path) {
  return IsMediaExtension(ExtractFileExt(path)) ? "" : file_rule_text::kExtension;
}

std::string NotAddedText(const std::vector<RefusedFile>& refused) {
  if (refused.empty()) return std::string();
  if (refused.size() == 1)
    return "\"" + refused[0].path + "\" was not added: " + refused[0].reason + ".";
  // One box for a whole selection; a long one is cut, with the count left.
  constexpr std::size_t kListed = 10;
  std::string text = "These files were not added:";
  for (std::size_t i = 0; i < refused.size() && i < kListed; ++i)
    text += "\n\"" + refused[i].path + "\": " + refused[i].reason + ".";
  if (refused.size() > kListed)
    text += "\n... and " + std::to_string(refused.size() - kListed) + " more.";
  return text;
}

std::string CannotBuildText(const RefusedFile& refused) {
  return "\"" + refused.path + "\" cannot go into the screen saver: " + refused.reason + ".";
}

}  // namespace glimmer

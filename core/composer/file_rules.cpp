#include "core/composer/file_rules.h"

#include "core/base/text.h"
#include "core/composer/build.h"
#include "core/composer/file_list.h"
#include "core/imaging/picture.h"

namespace glimmer {

std::string SourceFileRefusal(SaverKind kind, const std::string& path) {
  if (kind == SaverKind::Pictures)
    return PictureFormatOf(path) == PictureFormat::Unsupported ? file_rule_text::kPictures : "";
  std::string reason = MusicFileRefusal(path);
  if (reason.empty() && !CheckSourceKinds(kind, {path})) reason = file_rule_text::kAnimations;
  return reason;
}

std::string EmptyFolderReason(SaverKind kind) {
  return std::string("none of the files in it or its subfolders can go in, as ") +
         (kind == SaverKind::Pictures ? file_rule_text::kPictures : file_rule_text::kAnimations);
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

std::string ListFullReason() {
  return "the list is full (it holds at most " + std::to_string(kMaxListItems) +
         " files, as many as a project keeps)";
}

std::string PartlyAddedText(const RefusedFile& folder) {
  return "Only the first files of \"" + folder.path + "\" were added: " + folder.reason + ".";
}

std::string CannotBuildText(const RefusedFile& refused) {
  return "\"" + refused.path + "\" cannot go into the screen saver: " + refused.reason + ".";
}

}  // namespace glimmer

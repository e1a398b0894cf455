#include "core/project/recent_list.h"

#include <cstdint>

#include "core/platform/file.h"
#include "core/project/text_codec.h"

namespace glimmer {

bool RecentList::Contains(const std::string& path) const {
  const std::string folded = FoldCase(path);
  for (const std::string& item : items_)
    if (FoldCase(item) == folded) return true;
  return false;
}

bool RecentList::Add(const std::string& path) {
  if (path.empty() || Contains(path)) return false;
  items_.push_back(path);
  return true;
}

void RecentList::LoadFromFile(const std::string& path) {
  items_.clear();
  if (!FileExists(path)) return;
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  const std::string text = DecodeTextFile(std::string(bytes.begin(), bytes.end()));
  std::size_t start = 0;
  while (start <= text.size()) {
    auto nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Add(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

void RecentList::SaveToFile(const std::string& path) const {
  std::string text;
  for (const std::string& item : items_) text += item + "\r\n";
  const std::string temp = path + ".tmp";
  try {
    WriteWholeFile(temp, text.data(), text.size());
    RenameFile(temp, path);
  } catch (...) {
    RemoveFile(temp);
    throw;
  }
}

}  // namespace glimmer

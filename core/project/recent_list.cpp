#include "core/project/recent_list.h"

#include <cstdint>

#include "core/base/file.h"
#include "core/project/text_codec.h"

namespace glimmer {

bool HasRecentProject(const std::vector<std::string>& list, const std::string& path) {
  const std::string folded = FoldCase(path);
  for (const std::string& item : list)
    if (FoldCase(item) == folded) return true;
  return false;
}

bool AddRecentProject(std::vector<std::string>& list, const std::string& path) {
  if (path.empty() || HasRecentProject(list, path)) return false;
  list.push_back(path);
  return true;
}

std::vector<std::string> LoadRecentList(const std::string& path) {
  std::vector<std::string> list;
  if (!FileExists(path)) return list;
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  const std::string text = DecodeTextFile(std::string(bytes.begin(), bytes.end()));
  std::size_t start = 0;
  while (start <= text.size()) {
    auto nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    AddRecentProject(list, line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return list;
}

void SaveRecentList(const std::string& path, const std::vector<std::string>& list) {
  std::string text;
  for (const std::string& item : list) text += item + "\r\n";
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

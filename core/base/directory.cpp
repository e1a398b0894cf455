// Renaming and listing through std::filesystem, in a file of their own:
// only the composer's side calls them, and the programs that do not are
// spared the C++ streams and locales std::filesystem brings.
#include <filesystem>

#include "core/base/file.h"
#include "core/base/text.h"

namespace glimmer {

namespace {

std::filesystem::path FsPath(const std::string& path) {
#ifdef _WIN32
  std::u16string w = Utf8ToUtf16(path);
  return std::filesystem::path(std::wstring(w.begin(), w.end()));
#else
  return std::filesystem::path(path);
#endif
}

std::string FsName(const std::filesystem::path& p) {
#ifdef _WIN32
  std::wstring w = p.wstring();
  return Utf16ToUtf8(std::u16string(w.begin(), w.end()));
#else
  return p.string();
#endif
}

}  // namespace

void RenameFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(FsPath(from), FsPath(to), ec);
  if (ec) throw FileError("Cannot create file \"" + to + "\": " + ec.message());
}

std::vector<std::string> ListDirectory(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(FsPath(folder), ec), end; !ec && it != end;
       it.increment(ec))
    names.push_back(FsName(it->path().filename()));
  return names;
}

}  // namespace glimmer

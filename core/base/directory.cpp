// Renaming and listing through std::filesystem, in a file of their own:
// only the composer's side calls them, and the programs that do not are
// spared the C++ streams and locales std::filesystem brings.
#include <filesystem>

#include "core/base/file.h"
#include "core/base/folder_walk.h"
#include "core/base/text.h"

#ifdef _WIN32
#include <io.h>
#endif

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

std::optional<std::vector<FolderEntry>> ReadFolder(const std::string& folder) {
  std::vector<FolderEntry> entries;
#ifdef _WIN32
  // The C library's search gives the attributes with the names; the
  // hidden and system ones (desktop.ini, Thumbs.db, $RECYCLE.BIN) are what
  // Explorer does not show.
  std::u16string pattern = Utf8ToUtf16(JoinPath(folder, "*"));
  struct _wfinddata64_t found {};
  const intptr_t search = _wfindfirst64(reinterpret_cast<const wchar_t*>(pattern.c_str()), &found);
  if (search == -1) return std::nullopt;
  do {
    const std::wstring w = found.name;
    if (w == L"." || w == L"..") continue;
    FolderEntry e;
    e.name = Utf16ToUtf8(std::u16string(w.begin(), w.end()));
    e.folder = (found.attrib & _A_SUBDIR) != 0;
    e.hidden = (found.attrib & (_A_HIDDEN | _A_SYSTEM)) != 0;
    entries.push_back(std::move(e));
  } while (_wfindnext64(search, &found) == 0);
  _findclose(search);
#else
  std::error_code ec;
  std::filesystem::directory_iterator it(FsPath(folder), ec), end;
  if (ec) return std::nullopt;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code st;
    // Through links: a link to a folder is walked as the folder (the walk
    // keeps it from looping), a link to nothing is left out.
    const std::filesystem::file_status s = it->status(st);
    if (st || !(std::filesystem::is_directory(s) || std::filesystem::is_regular_file(s))) continue;
    FolderEntry e;
    e.name = FsName(it->path().filename());
    e.folder = std::filesystem::is_directory(s);
    e.hidden = !e.name.empty() && e.name[0] == '.';
    entries.push_back(std::move(e));
  }
#endif
  return entries;
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  const bool same = std::filesystem::equivalent(FsPath(a), FsPath(b), ec);
  return !ec && same;
}

}  // namespace glimmer

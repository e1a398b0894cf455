#include "core/base/file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/text.h"

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

namespace glimmer {

namespace {

std::FILE* OpenUtf8(const std::string& path, const char* mode) {
#ifdef _WIN32
  std::u16string wpath = Utf8ToUtf16(path);
  std::u16string wmode;
  for (const char* m = mode; *m; ++m) wmode.push_back(static_cast<char16_t>(*m));
  return _wfopen(reinterpret_cast<const wchar_t*>(wpath.c_str()),
                 reinterpret_cast<const wchar_t*>(wmode.c_str()));
#else
  return std::fopen(path.c_str(), mode);
#endif
}

// The stat of a path; false when there is none.
#ifdef _WIN32
using Stat = struct _stat64;
bool StatPath(const std::string& path, Stat& st) {
  std::u16string w = Utf8ToUtf16(path);
  // The C library's stat refuses a folder named with a trailing separator,
  // except a root ("C:\\", "\\").
  const std::size_t n = w.size();
  if (n > 1 && (w[n - 1] == u'\\' || w[n - 1] == u'/') && !(n == 3 && w[1] == u':')) w.pop_back();
  return _wstat64(reinterpret_cast<const wchar_t*>(w.c_str()), &st) == 0;
}
#else
using Stat = struct stat;
bool StatPath(const std::string& path, Stat& st) { return ::stat(path.c_str(), &st) == 0; }
#endif

}  // namespace

File::File(const std::string& path, Mode mode) : path_(path) {
  const char* m = mode == Mode::Read ? "rb" : mode == Mode::Write ? "wb" : "r+b";
  f_.reset(OpenUtf8(path, m));
  if (!f_) {
    const char* why = errno == ENOENT ? "not found" : std::strerror(errno);
    throw FileError("Cannot open file \"" + path + "\": " + why);
  }
}

int64_t File::size() {
  int64_t here = tell();
#ifdef _WIN32
  _fseeki64(f_.get(), 0, SEEK_END);
  int64_t end = _ftelli64(f_.get());
#else
  fseeko(f_.get(), 0, SEEK_END);
  int64_t end = ftello(f_.get());
#endif
  seek(here);
  return end;
}

void File::seek(int64_t offset) {
  if (offset < 0) throw FileError("Seek before the start of file \"" + path_ + "\"");
#ifdef _WIN32
  int rc = _fseeki64(f_.get(), offset, SEEK_SET);
#else
  int rc = fseeko(f_.get(), offset, SEEK_SET);
#endif
  if (rc != 0) throw FileError("Cannot seek in file \"" + path_ + "\"");
}

int64_t File::tell() {
#ifdef _WIN32
  return _ftelli64(f_.get());
#else
  return ftello(f_.get());
#endif
}

void File::read(void* dst, std::size_t n) {
  if (readSome(dst, n) != n) throw FileError("Read beyond end of file");
}

std::size_t File::readSome(void* dst, std::size_t n) {
  if (n == 0) return 0;
  return std::fread(dst, 1, n, f_.get());
}

void File::write(const void* src, std::size_t n) {
  if (n && std::fwrite(src, 1, n, f_.get()) != n)
    throw FileError("Cannot write file \"" + path_ + "\"");
}

void File::close() {
  if (!f_) return;
  std::FILE* f = f_.release();
  bool ok = std::fflush(f) == 0;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) throw FileError("Cannot write file \"" + path_ + "\"");
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  File f(path, File::Mode::Read);
  int64_t n = f.size();
  if (n < 0 || n > (int64_t(1) << 31)) throw FileError("File too large: \"" + path + "\"");
  std::vector<uint8_t> bytes(static_cast<std::size_t>(n));
  f.read(bytes.data(), bytes.size());
  return bytes;
}

void WriteWholeFile(const std::string& path, const void* data, std::size_t n) {
  File f(path, File::Mode::Write);
  f.write(data, n);
  f.close();
}

// These use the C library rather than std::filesystem, which would bring
// the C++ streams and locales into every program (see directory.cpp).
bool FileExists(const std::string& path) {
  Stat st;
  return StatPath(path, st) && (st.st_mode & S_IFMT) == S_IFREG;
}

bool DirectoryExists(const std::string& path) {
  Stat st;
  return StatPath(path, st) && (st.st_mode & S_IFMT) == S_IFDIR;
}

bool MakeFolder(const std::string& path) {
#ifdef _WIN32
  std::u16string w = Utf8ToUtf16(path);
  _wmkdir(reinterpret_cast<const wchar_t*>(w.c_str()));
#else
  ::mkdir(path.c_str(), 0777);
#endif
  return DirectoryExists(path);  // made now, or there already
}

namespace {

// Removes an empty folder, or a link to a folder (never what it points to).
bool RemoveEmptyFolder(const std::string& path) {
#ifdef _WIN32
  std::u16string w = Utf8ToUtf16(path);
  return _wrmdir(reinterpret_cast<const wchar_t*>(w.c_str())) == 0;
#else
  return ::rmdir(path.c_str()) == 0;
#endif
}

void RemoveTree(const std::string& path) {
#ifdef _WIN32
  // A junction or folder link goes with the first try, its target untouched;
  // a real folder refuses while it holds anything.
  if (RemoveEmptyFolder(path)) return;
  struct Entry {
    std::string name;
    bool folder;
  };
  std::vector<Entry> entries;
  std::u16string pattern = Utf8ToUtf16(path + "\\*");
  _wfinddata64_t d;
  const intptr_t h = _wfindfirst64(reinterpret_cast<const wchar_t*>(pattern.c_str()), &d);
  if (h != -1) {
    do {
      const std::string name =
          Utf16ToUtf8(reinterpret_cast<const char16_t*>(static_cast<const wchar_t*>(d.name)));
      if (name != "." && name != "..") entries.push_back({name, (d.attrib & _A_SUBDIR) != 0});
    } while (_wfindnext64(h, &d) == 0);
    _findclose(h);
  }
  for (const Entry& e : entries) {
    const std::string child = path + "\\" + e.name;
    if (e.folder)
      RemoveTree(child);
    else
      RemoveFile(child);
  }
  RemoveEmptyFolder(path);
#else
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {  // a file, or a link (never followed)
    ::unlink(path.c_str());
    return;
  }
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(path.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  for (const std::string& name : names) RemoveTree(path + "/" + name);
  RemoveEmptyFolder(path);
#endif
}

}  // namespace

bool RemoveFolderTree(const std::string& path) {
  RemoveTree(path);
  Stat st;
  return !StatPath(path, st);
}

int64_t FileSize(const std::string& path) {
  Stat st;
  if (!StatPath(path, st) || (st.st_mode & S_IFMT) != S_IFREG) return -1;
  return static_cast<int64_t>(st.st_size);
}

int64_t FileModifiedTime(const std::string& path) {
  Stat st;
  if (!StatPath(path, st) || (st.st_mode & S_IFMT) != S_IFREG) return -1;
  return static_cast<int64_t>(st.st_mtime);
}

bool RemoveFile(const std::string& path) {
#ifdef _WIN32
  std::u16string w = Utf8ToUtf16(path);
  return _wremove(reinterpret_cast<const wchar_t*>(w.c_str())) == 0;
#else
  return std::remove(path.c_str()) == 0;
#endif
}

}  // namespace glimmer

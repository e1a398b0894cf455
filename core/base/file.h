#pragma once
// Files by UTF-8 path on every system (the wide C runtime calls on Windows).
// Errors throw FileError with a message the user can read.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace glimmer {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An open file; closes itself.
class File {
 public:
  enum class Mode { Read, Write, ReadWrite };
  File(const std::string& path, Mode mode);
  File(File&&) noexcept = default;
  File& operator=(File&&) noexcept = default;
  ~File() = default;

  int64_t size();
  void seek(int64_t offset);
  int64_t tell();
  // Reads exactly n bytes or throws ("Read beyond end of file").
  void read(void* dst, std::size_t n);
  // Reads up to n bytes, returns how many.
  std::size_t readSome(void* dst, std::size_t n);
  void write(const void* src, std::size_t n);
  void write(const std::vector<uint8_t>& bytes) { write(bytes.data(), bytes.size()); }
  // Flushes and closes, reporting a failed write (a full disk shows here).
  void close();
  const std::string& path() const { return path_; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::string path_;
  std::unique_ptr<std::FILE, Closer> f_;
};

std::vector<uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const void* data, std::size_t n);
inline void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteWholeFile(path, bytes.data(), bytes.size());
}
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Makes one folder (its parent must exist); false when it cannot.
bool MakeFolder(const std::string& path);
// Removes a folder and everything in it; false when something stays.
bool RemoveFolderTree(const std::string& path);
int64_t FileSize(const std::string& path);  // -1 when absent
// When the file was last written, in seconds since 1970 (UTC); -1 when absent.
int64_t FileModifiedTime(const std::string& path);
bool RemoveFile(const std::string& path);
// Replaces `to` by `from` (both in one folder); throws on failure.
void RenameFile(const std::string& from, const std::string& to);
// Entries of a folder in file-system order, names only.
std::vector<std::string> ListDirectory(const std::string& folder);

}  // namespace glimmer

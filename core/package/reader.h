#pragma once
// The one chunk walker that the show, the settings dialog and the preview
// share. It reads a package from the end of a saver file and never reads
// outside the package: every length is checked against the file before it is
// used, and a walk always ends (at End, or with an error).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/file.h"
#include "core/package/settings.h"

namespace glimmer {

// A package that cannot be walked. The message is shown to the user.
class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text an unknown chunk kind raises (UTF-8).
extern const char* const kInvalidTagIdText;

struct Chunk {
  uint8_t tagId = 0;
  int32_t length = 0;
  int64_t bodyOffset = 0;  // file offset of the first body byte
  ChunkKind kind() const { return static_cast<ChunkKind>(tagId); }
};

class ChunkWalker {
 public:
  // Opens the file (shared for reading and writing with others).
  explicit ChunkWalker(const std::string& path);

  // Reads the trailer. False when the file carries no package (the first
  // three magic bytes are not "GLM"); throws PackageError when the trailer
  // claims more than the file holds.
  bool Open();

  // The next chunk, or false after the End chunk has been returned. Throws
  // PackageError for an unknown kind, a negative length, a chunk that runs
  // past the package, a package without End, or one whose first chunk is not
  // the settings.
  bool Next(Chunk& chunk);

  // Typed reads of the current chunk's body; each checks the body is long
  // enough for what it reads.
  SaverSettings ReadSettings(const Chunk& c);
  MediaHeader ReadMediaHeader(const Chunk& c);
  EffectSelection ReadEffects(const Chunk& c);
  // Throws PackageError for a damaged or unknown record.
  ShowOptions ReadOptions(const Chunk& c);
  // The body bytes after `skip` (the media header, for media chunks).
  std::vector<uint8_t> ReadBody(const Chunk& c, int64_t skip = 0);
  // Copies the body bytes after `skip` into a file of its own, in blocks.
  void CopyBody(const Chunk& c, int64_t skip, const std::string& path);

  int64_t packageStart() const { return start_; }
  int64_t packageEnd() const { return end_; }
  File& file() { return file_; }

 private:
  void NeedBody(const Chunk& c, int64_t n, const char* what);

  File file_;
  int64_t size_ = 0;
  int64_t start_ = 0;
  int64_t end_ = 0;  // the trailer's offset
  int64_t next_ = 0;
  bool done_ = false;
};

}  // namespace glimmer

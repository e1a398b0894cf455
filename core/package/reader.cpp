#include "core/package/reader.h"

#include "core/package/writer.h"

namespace glimmer {

// "Invalid TagId", kept in the words the program has always used.
const char* const kInvalidTagIdText = "\xE6\x97\xA0\xE6\x95\x88\xE7\x9A\x84TagId";

namespace {
const char* const kDamaged = "The screen saver is damaged: ";
}

ChunkWalker::ChunkWalker(const std::string& path) : file_(path, File::Mode::Read) {}

bool ChunkWalker::Open() {
  size_ = file_.size();
  if (size_ < 8) return false;
  uint8_t t[8];
  file_.seek(size_ - 8);
  file_.read(t, 8);
  // The fourth magic byte has never been examined; keep it that way.
  if (t[0] != 'G' || t[1] != 'L' || t[2] != 'M') return false;
  const uint32_t length = GetU32(t + 4);
  if (int64_t(length) > size_ - 8)
    throw PackageError(std::string(kDamaged) + "its package is longer than the file.");
  end_ = size_ - 8;
  start_ = end_ - int64_t(length);
  next_ = start_;
  done_ = false;
  return true;
}

bool ChunkWalker::Next(Chunk& c) {
  if (done_) return false;
  if (next_ + 5 > end_) throw PackageError(std::string(kDamaged) + "its package has no end mark.");
  uint8_t h[5];
  file_.seek(next_);
  file_.read(h, 5);
  c.tagId = h[0];
  c.length = GetI32(h + 1);
  c.bodyOffset = next_ + 5;
  if (c.tagId > static_cast<uint8_t>(ChunkKind::Options)) throw PackageError(kInvalidTagIdText);
  if (c.length < 0 || c.bodyOffset + c.length > end_)
    throw PackageError(std::string(kDamaged) + "an item runs past the end of its package.");
  // Every mode reads the settings before anything else; a package that does
  // not open with them (a wrong length in the trailer lands on a later chunk)
  // has nothing to go by.
  if (next_ == start_ && c.kind() != ChunkKind::Settings)
    throw PackageError(std::string(kDamaged) + "its settings are missing.");
  next_ = c.bodyOffset + c.length;
  done_ = c.kind() == ChunkKind::End;
  return true;
}

void ChunkWalker::NeedBody(const Chunk& c, int64_t n, const char* what) {
  if (c.length < n) throw PackageError(std::string(kDamaged) + what + " is too short.");
  file_.seek(c.bodyOffset);
}

SaverSettings ChunkWalker::ReadSettings(const Chunk& c) {
  NeedBody(c, SaverSettings::kSize, "its settings record");
  uint8_t b[SaverSettings::kSize];
  file_.read(b, sizeof b);
  return SaverSettings::Decode(b, sizeof b);
}

MediaHeader ChunkWalker::ReadMediaHeader(const Chunk& c) {
  NeedBody(c, MediaHeader::kSize, "an item header");
  uint8_t b[MediaHeader::kSize];
  file_.read(b, sizeof b);
  return MediaHeader::Decode(b);
}

EffectSelection ChunkWalker::ReadEffects(const Chunk& c) {
  NeedBody(c, EffectSelection::kSize, "its effect list");
  EffectSelection e;
  file_.read(e.bytes.data(), e.bytes.size());
  return e;
}

ShowOptions ChunkWalker::ReadOptions(const Chunk& c) {
  // Far beyond any real list of captions; keeps a lying length from driving
  // the allocation.
  if (c.length > (32 << 20))
    throw PackageError(std::string(kDamaged) + "its show options are too long.");
  const std::vector<uint8_t> body = ReadBody(c);
  try {
    return ShowOptions::Decode(body.data(), body.size());
  } catch (const std::runtime_error& e) {
    throw PackageError(e.what());
  }
}

std::vector<uint8_t> ChunkWalker::ReadBody(const Chunk& c, int64_t skip) {
  NeedBody(c, skip, "an item");
  std::vector<uint8_t> bytes(static_cast<std::size_t>(c.length - skip));
  file_.seek(c.bodyOffset + skip);
  file_.read(bytes.data(), bytes.size());
  return bytes;
}

void ChunkWalker::CopyBody(const Chunk& c, int64_t skip, const std::string& path) {
  NeedBody(c, skip, "an item");
  file_.seek(c.bodyOffset + skip);
  File out(path, File::Mode::Write);
  CopyBytes(file_, out, c.length - skip);
  out.close();
}

}  // namespace glimmer

/*
 * Writes a saver package chunk by chunk into an open file, and wraps a finished saver into an
 * installer or takes it out again. Each Write method first calls Begin, which enforces the chunk
 * order through stage_, then Header, which checks the size limit and adds the chunk to total_, and
 * then writes exactly the number of body bytes it announced. Finish closes the sequence and
 * records total_ in the trailer. The installer functions stand apart from the writer and find the
 * saver by the length stored in the file's last 4 bytes.
 */
#include "core/package/writer.h"

#include <stdexcept>

#include "core/base/text.h"

namespace glimmer {

namespace {

// The largest signed 32-bit number. Chunk lengths are stored in that type, so a larger one would
// read back as negative.
constexpr int64_t kMaxPackage = 0x7FFFFFFF;

// Gives the place of a chunk kind in the package, which differs from its stored number: Music is
// stored as 2 and Flash as 3, yet Flash comes first.
int StageOf(ChunkKind k) {
  switch (k) {
    case ChunkKind::Settings:
      return 0;
    case ChunkKind::Image:
      return 1;
    case ChunkKind::Flash:
      return 2;
    case ChunkKind::Music:
      return 3;
    case ChunkKind::Effects:
      return 4;
    case ChunkKind::Options:
      return 5;
    case ChunkKind::Frame:
      return 6;
    case ChunkKind::End:
      return 7;
  }
  return 8;
}

}  // namespace

// Copies from the current position of both files. The buffer holds at most 1 MiB, so 2.5 MiB takes
// three steps of 1, 1 and 0.5 MiB.
void CopyBytes(File& in, File& out, int64_t n) {
  std::vector<uint8_t> buf(static_cast<std::size_t>(n < (1 << 20) ? n : (1 << 20)));
  while (n > 0) {
    const std::size_t step = static_cast<std::size_t>(n < int64_t(buf.size()) ? n : buf.size());
    in.read(buf.data(), step);
    out.write(buf.data(), step);
    n -= static_cast<int64_t>(step);
  }
}

void PackageWriter::Begin(ChunkKind kind) {
  const int stage = StageOf(kind);
  const bool repeatable =
      kind == ChunkKind::Image || kind == ChunkKind::Flash || kind == ChunkKind::Music;
  // Settings must come first. After that a stage may be skipped but not revisited, only the three
  // media kinds may repeat, and nothing may follow End.
  if (stage_ == -1 ? kind != ChunkKind::Settings
                   : (stage < stage_ || (stage == stage_ && !repeatable) ||
                      stage_ == StageOf(ChunkKind::End)))
    throw std::logic_error("package chunks written out of order");
  if (kind == ChunkKind::Flash && placeholderWritten_)
    throw std::logic_error("the placeholder ends the animations");
  stage_ = stage;
}

void PackageWriter::Header(ChunkKind kind, int64_t length) {
  // The negative test comes first because the conversion to uint64_t would turn such a length into
  // a huge number. A refused chunk leaves both the file and total_ untouched.
  if (length < 0 || length > kMaxPackage || total_ + 5 + uint64_t(length) > uint64_t(kMaxPackage))
    throw std::runtime_error("The screen saver would be larger than 2 GB.");
  uint8_t h[5];
  h[0] = static_cast<uint8_t>(kind);
  PutI32(h + 1, static_cast<int32_t>(length));
  out_.write(h, 5);
  total_ += 5 + uint64_t(length);
}

void PackageWriter::WriteSettings(const SaverSettings& s) {
  Begin(ChunkKind::Settings);
  Header(ChunkKind::Settings, SaverSettings::kSize);
  auto b = s.Encode();
  out_.write(b.data(), b.size());
}

void PackageWriter::WriteImage(int position, const std::vector<uint8_t>& jpeg) {
  Begin(ChunkKind::Image);
  Header(ChunkKind::Image, int64_t(MediaHeader::kSize) + int64_t(jpeg.size()));
  // Images store "jpg" without a dot, unlike music and animations. The index is one byte, so
  // position 256 is stored as 0.
  MediaHeader m{static_cast<uint8_t>(position & 0xFF), "jpg",
                static_cast<uint8_t>(MediaType::Image)};
  auto b = m.Encode();
  out_.write(b.data(), b.size());
  out_.write(jpeg);
}

// The caller must have called Begin. The extension is checked before the header goes out, so a
// refused file adds no bytes to the package.
void PackageWriter::WriteMedia(ChunkKind kind, uint8_t index, MediaType type,
                               const std::string& path) {
  // The player unpacks by this extension and refuses what breaks its rule.
  if (!IsMediaExtension(ExtractFileExt(ExtractFileName(path))))
    throw std::runtime_error("The file \"" + path +
                             "\" cannot go into a screen saver: its extension is not one the "
                             "screen saver can unpack.");
  File in(path, File::Mode::Read);
  // The length stands in front of the body, so the size must be known before copying starts.
  const int64_t n = in.size();
  Header(kind, int64_t(MediaHeader::kSize) + n);
  MediaHeader m{index, StoredExtension(ExtractFileName(path)), static_cast<uint8_t>(type)};
  auto b = m.Encode();
  out_.write(b.data(), b.size());
  CopyBytes(in, out_, n);
}

void PackageWriter::WriteFlash(int position, const std::string& path) {
  Begin(ChunkKind::Flash);
  // A negative position marks the placeholder. Once it is written, Begin refuses further Flash
  // chunks but still accepts the later kinds.
  const bool placeholder = position < 0;
  WriteMedia(ChunkKind::Flash,
             placeholder ? MediaHeader::kPlaceholderIndex : static_cast<uint8_t>(position & 0xFF),
             MediaType::Flash, path);
  placeholderWritten_ = placeholder;
}

void PackageWriter::WriteMusic(int position, const std::string& path) {
  Begin(ChunkKind::Music);
  WriteMedia(ChunkKind::Music, static_cast<uint8_t>(position & 0xFF), MediaType::Music, path);
}

void PackageWriter::WriteEffects(const EffectSelection& e) {
  Begin(ChunkKind::Effects);
  Header(ChunkKind::Effects, EffectSelection::kSize);
  out_.write(e.bytes.data(), e.bytes.size());
}

void PackageWriter::WriteOptions(const ShowOptions& o) {
  Begin(ChunkKind::Options);
  const std::vector<uint8_t> body = o.Encode();
  Header(ChunkKind::Options, int64_t(body.size()));
  out_.write(body);
}

void PackageWriter::WriteFrame(const std::string& path) {
  Begin(ChunkKind::Frame);
  File in(path, File::Mode::Read);
  const int64_t n = in.size();
  // A frame has no media header, so the chunk length is the plain file size.
  Header(ChunkKind::Frame, n);
  CopyBytes(in, out_, n);
}

uint32_t PackageWriter::Finish() {
  Begin(ChunkKind::End);
  Header(ChunkKind::End, 0);
  uint8_t t[8] = {'G', 'L', 'M', '1', 0, 0, 0, 0};
  // The total includes the End chunk's 5 bytes but not these 8. A package with nothing but
  // settings stores (5 + 33) + 5 = 43.
  PutI32(t + 4, static_cast<int32_t>(total_));
  out_.write(t, 8);
  return static_cast<uint32_t>(total_);
}

void WrapInstaller(const std::vector<uint8_t>& setupImage, const std::string& saverPath,
                   const std::string& installerPath) {
  File in(saverPath, File::Mode::Read);
  const int64_t n = in.size();
  // The length must fit the 4-byte field written at the end.
  if (n > 0x7FFFFFFF) throw std::runtime_error("The screen saver is larger than 2 GB.");
  File out(installerPath, File::Mode::Write);
  out.write(setupImage);
  CopyBytes(in, out, n);
  uint8_t len[4];
  PutI32(len, static_cast<int32_t>(n));
  out.write(len, 4);
  out.close();
}

InstallerPayload FindInstallerPayload(const std::string& installerPath) {
  File f(installerPath, File::Mode::Read);
  const int64_t size = f.size();
  if (size < 4) throw std::runtime_error("The installer is damaged: it carries no screen saver.");
  uint8_t len[4];
  f.seek(size - 4);
  f.read(len, 4);
  InstallerPayload p;
  p.length = GetU32(len);
  // This also guarantees that the offset below is not negative.
  if (p.length == 0 || int64_t(p.length) > size - 4)
    throw std::runtime_error("The installer is damaged: it carries no screen saver.");
  // Counts back from the end, so the setup image's size need not be known. With a 100-byte setup
  // image and a 50-byte saver the file has 154 bytes, and 154 - 4 - 50 = 100 is where the saver
  // starts.
  p.offset = size - 4 - int64_t(p.length);
  return p;
}

void ExtractInstallerPayload(const std::string& installerPath, const std::string& saverPath) {
  ExtractInstallerPayload(installerPath, FindInstallerPayload(installerPath), saverPath);
}

// Uses the offset and length as given, so they must come from FindInstallerPayload for this same
// installer file.
void ExtractInstallerPayload(const std::string& installerPath, const InstallerPayload& p,
                             const std::string& saverPath) {
  File in(installerPath, File::Mode::Read);
  in.seek(p.offset);
  File out(saverPath, File::Mode::Write);
  CopyBytes(in, out, p.length);
  out.close();
}

}  // namespace glimmer

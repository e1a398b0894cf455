#include "core/swf/movie_file.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace glimmer::swf {

namespace {

[[noreturn]] void Damaged(const std::string& why) {
  throw SwfError("The movie is damaged: " + why + ".");
}

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Inflates into out (already holding the header) up to `total` bytes. Returns
// false when the stream ends or breaks before that; what came out is kept.
bool InflateZlib(const uint8_t* in, std::size_t inSize, std::vector<uint8_t>& out,
                 std::size_t total) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw SwfError("Out of memory while reading the movie.");
  std::size_t have = out.size();
  out.resize(total);
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(std::min<std::size_t>(inSize, UINT32_MAX));
  z.next_out = out.data() + have;
  z.avail_out = static_cast<uInt>(total - have);
  int rc = Z_OK;
  while (z.avail_out > 0 && rc == Z_OK) rc = inflate(&z, Z_NO_FLUSH);
  std::size_t got = total - z.avail_out;
  inflateEnd(&z);
  out.resize(got);
  return got == total;
}

// "ZWS": UI32 compressed length at 8, five LZMA property bytes at 12, then a
// raw LZMA1 stream without the size field the .lzma format has.
bool InflateLzma(const uint8_t* in, std::size_t inSize, std::vector<uint8_t>& out,
                 std::size_t total) {
  if (inSize < 9) Damaged("the compressed header is cut short");
  const uint8_t* props = in + 4;
  // Rebuild the 13-byte .lzma header: properties, then an unknown size.
  uint8_t head[13];
  std::memcpy(head, props, 5);
  std::memset(head + 5, 0xFF, 8);
  lzma_stream s = LZMA_STREAM_INIT;
  if (lzma_alone_decoder(&s, 512u << 20) != LZMA_OK)
    throw SwfError("Out of memory while reading the movie.");
  std::size_t have = out.size();
  out.resize(total);
  s.next_out = out.data() + have;
  s.avail_out = total - have;
  s.next_in = head;
  s.avail_in = sizeof head;
  lzma_ret rc = lzma_code(&s, LZMA_RUN);
  if (rc == LZMA_OK) {
    s.next_in = in + 9;
    s.avail_in = inSize - 9;
    while (s.avail_out > 0 && rc == LZMA_OK && s.avail_in > 0) rc = lzma_code(&s, LZMA_RUN);
    if (rc == LZMA_OK && s.avail_out > 0) rc = lzma_code(&s, LZMA_FINISH);
  }
  std::size_t got = total - s.avail_out;
  lzma_end(&s);
  out.resize(got);
  if (rc == LZMA_OPTIONS_ERROR || rc == LZMA_FORMAT_ERROR)
    Damaged("its LZMA properties are not valid");
  return got == total;
}

}  // namespace

const char* CompressionName(Compression c) {
  switch (c) {
    case Compression::None:
      return "none";
    case Compression::Zlib:
      return "zlib";
    case Compression::Lzma:
      return "lzma";
  }
  return "none";
}

MovieFile ReadMovieFile(const std::vector<uint8_t>& bytes) {
  return ReadMovieFile(bytes.data(), bytes.size());
}

MovieFile ReadMovieFile(const uint8_t* bytes, std::size_t size) {
  if (size < 8) throw SwfError("This is not a Flash movie (the file is too short).");
  MovieFile m;
  if (bytes[1] != 'W' || bytes[2] != 'S' || (bytes[0] != 'F' && bytes[0] != 'C' && bytes[0] != 'Z'))
    throw SwfError("This is not a Flash movie (it does not start with FWS, CWS or ZWS).");
  m.compression = bytes[0] == 'F'   ? Compression::None
                  : bytes[0] == 'C' ? Compression::Zlib
                                    : Compression::Lzma;
  m.version = bytes[3];
  m.declaredLength = Le32(bytes + 4);
  if (m.declaredLength > kMaxUncompressedLength) Damaged("its header claims more than 256 MiB");
  if (m.declaredLength < 8 + 1 + 4) Damaged("its header gives a length too small for a movie");
  std::size_t total = m.declaredLength;
  m.data.assign(bytes, bytes + 8);
  bool complete = false;
  if (m.compression == Compression::None) {
    std::size_t n = std::min(size, total);
    m.data.assign(bytes, bytes + n);
    complete = n == total;
  } else if (m.compression == Compression::Zlib) {
    complete = InflateZlib(bytes + 8, size - 8, m.data, total);
  } else {
    complete = InflateLzma(bytes + 8, size - 8, m.data, total);
  }
  m.truncated = !complete;
  Reader r(m.data.data(), m.data.size());
  try {
    r.seek(8);
    m.stage = ReadRect(r);
    m.frameRate = r.u16() / 256.0;
    m.frameCount = r.u16();
  } catch (const SwfError&) {
    Damaged("its header is cut short");
  }
  m.tagsOffset = r.pos();
  return m;
}

bool TagWalker::next(TagHeader& tag) {
  if (end_ - pos_ < 2 || pos_ >= end_) return false;
  tag.offset = pos_;
  uint16_t v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
  tag.code = v >> 6;
  tag.length = v & 0x3F;
  tag.longHeader = tag.length == 0x3F;
  std::size_t p = pos_ + 2;
  if (tag.longHeader) {
    if (end_ - p < 4) {
      damaged_ = true;
      return false;
    }
    tag.length = Le32(data_ + p);
    p += 4;
  }
  if (tag.length > end_ - p) {
    damaged_ = true;
    return false;
  }
  tag.bodyOffset = p;
  pos_ = p + tag.length;
  return tag.code != 0;
}

const char* TagName(uint16_t code) {
  switch (code) {
    case 0:
      return "End";
    case 1:
      return "ShowFrame";
    case 2:
      return "DefineShape";
    case 3:
      return "FreeCharacter";
    case 4:
      return "PlaceObject";
    case 5:
      return "RemoveObject";
    case 6:
      return "DefineBits";
    case 7:
      return "DefineButton";
    case 8:
      return "JPEGTables";
    case 9:
      return "SetBackgroundColor";
    case 10:
      return "DefineFont";
    case 11:
      return "DefineText";
    case 12:
      return "DoAction";
    case 13:
      return "DefineFontInfo";
    case 14:
      return "DefineSound";
    case 15:
      return "StartSound";
    case 17:
      return "DefineButtonSound";
    case 18:
      return "SoundStreamHead";
    case 19:
      return "SoundStreamBlock";
    case 20:
      return "DefineBitsLossless";
    case 21:
      return "DefineBitsJPEG2";
    case 22:
      return "DefineShape2";
    case 23:
      return "DefineButtonCxform";
    case 24:
      return "Protect";
    case 25:
      return "PathsArePostScript";
    case 26:
      return "PlaceObject2";
    case 28:
      return "RemoveObject2";
    case 29:
      return "SyncFrame";
    case 31:
      return "FreeAll";
    case 32:
      return "DefineShape3";
    case 33:
      return "DefineText2";
    case 34:
      return "DefineButton2";
    case 35:
      return "DefineBitsJPEG3";
    case 36:
      return "DefineBitsLossless2";
    case 37:
      return "DefineEditText";
    case 38:
      return "DefineVideo";
    case 39:
      return "DefineSprite";
    case 40:
      return "NameCharacter";
    case 41:
      return "ProductInfo";
    case 42:
      return "DefineTextFormat";
    case 43:
      return "FrameLabel";
    case 45:
      return "SoundStreamHead2";
    case 46:
      return "DefineMorphShape";
    case 47:
      return "GenerateFrame";
    case 48:
      return "DefineFont2";
    case 49:
      return "GeneratorCommand";
    case 50:
      return "DefineCommandObject";
    case 51:
      return "CharacterSet";
    case 52:
      return "ExternalFont";
    case 56:
      return "ExportAssets";
    case 57:
      return "ImportAssets";
    case 58:
      return "EnableDebugger";
    case 59:
      return "DoInitAction";
    case 60:
      return "DefineVideoStream";
    case 61:
      return "VideoFrame";
    case 62:
      return "DefineFontInfo2";
    case 63:
      return "DebugID";
    case 64:
      return "EnableDebugger2";
    case 65:
      return "ScriptLimits";
    case 66:
      return "SetTabIndex";
    case 69:
      return "FileAttributes";
    case 70:
      return "PlaceObject3";
    case 71:
      return "ImportAssets2";
    case 72:
      return "DoABC";
    case 73:
      return "DefineFontAlignZones";
    case 74:
      return "CSMTextSettings";
    case 75:
      return "DefineFont3";
    case 76:
      return "SymbolClass";
    case 77:
      return "Metadata";
    case 78:
      return "DefineScalingGrid";
    case 82:
      return "DoABC2";
    case 83:
      return "DefineShape4";
    case 84:
      return "DefineMorphShape2";
    case 86:
      return "DefineSceneAndFrameLabelData";
    case 87:
      return "DefineBinaryData";
    case 88:
      return "DefineFontName";
    case 89:
      return "StartSound2";
    case 90:
      return "DefineBitsJPEG4";
    case 91:
      return "DefineFont4";
    case 93:
      return "EnableTelemetry";
    case 94:
      return "PlaceObject4";
    default:
      return "Unknown";
  }
}

}  // namespace glimmer::swf

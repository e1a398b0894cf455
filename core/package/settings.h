#pragma once
// The records that travel in a saver package: the 33-byte settings record,
// the chunk kinds, the media header, the effect selection and the table of
// screen sizes. Everything is little-endian and packed; records are read and
// written field by field, never by casting a struct over the bytes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace glimmer {

enum class SaverKind : uint8_t { Pictures = 0, Flash = 1 };

enum class QuitMode : int32_t {
  MouseMove = 1,
  MouseClick = 2,
  KeyPress = 3,
  AnyOfThree = 4,
  AltF4Only = 5,
};

enum class ChunkKind : uint8_t {
  Settings = 0,
  Image = 1,
  Music = 2,
  Flash = 3,
  Effects = 4,
  Frame = 5,
  End = 6,
  // Written after Effects, and only when one of the show options is on.
  Options = 7,
};

enum class MediaType : uint8_t { Flash = 0, Image = 1, Music = 2 };

struct SaverSettings {
  static constexpr std::size_t kSize = 33;
  static constexpr int32_t kMinInterval = 1;
  static constexpr int32_t kMaxInterval = 86400;

  uint8_t First = 1;  // always 1
  uint8_t UseFrame = 0;
  uint8_t RemoveFlashSound = 0;
  uint8_t FitToScreen = 1;
  uint8_t Kind = static_cast<uint8_t>(SaverKind::Pictures);
  int32_t MusicCount = 0;
  int32_t PictureCount = 0;
  int32_t FlashCount = 0;
  int32_t QuitMode = static_cast<int32_t>(glimmer::QuitMode::MouseMove);
  int32_t Interval = 8;  // seconds, kMinInterval to kMaxInterval
  int32_t ScreenWidth = 1024;
  int32_t ScreenHeight = 768;

  std::array<uint8_t, kSize> Encode() const;
  // Decodes up to 33 bytes; bytes the input does not cover read as 0.
  static SaverSettings Decode(const uint8_t* bytes, std::size_t n);
  // A record of zeros, as the player holds before it reads a package.
  static SaverSettings Zero() { return Decode(nullptr, 0); }

  bool operator==(const SaverSettings& o) const { return Encode() == o.Encode(); }
};

// Byte i is 1 when effect number i is chosen.
struct EffectSelection {
  static constexpr std::size_t kSize = 123;
  std::array<uint8_t, kSize> bytes{};

  // Chosen numbers in ascending order; only bytes exactly 1 count.
  std::vector<int> Chosen() const;
};

// The show options that came after the first savers: pan-and-zoom, captions
// and the random order. They travel in an Options chunk of their own, which
// the composer writes only when one of them is on, so a saver that uses none
// of them keeps the old layout byte for byte.
//
// Body (little-endian): u8 version (1), u8 flags (bit 0 pan-and-zoom, bit 1
// random order), u8 caption mode, u8 caption position, u32 caption count,
// then per picture in package order two strings, the file name and the date
// taken, each a u16 byte length and that many bytes of UTF-8.
//
// With pan-and-zoom on, the composer prepares each picture larger when it
// has the pixels: between ScreenWidth x ScreenHeight and 1.25 times that
// (each side truncated), of the same proportions to a pixel (PanZoomCanvas,
// core/imaging/prepare.h). The settings record keeps the chosen resolution.
enum class CaptionMode : uint8_t { None = 0, FileName = 1, DateTaken = 2, Both = 3 };
enum class CaptionPosition : uint8_t { BottomLeft = 0, BottomRight = 1 };

struct PictureCaption {
  std::string fileName;   // UTF-8, as the user named the file
  std::string dateTaken;  // UTF-8, already in the user's date format
  bool operator==(const PictureCaption& o) const {
    return fileName == o.fileName && dateTaken == o.dateTaken;
  }
};

struct ShowOptions {
  static constexpr uint8_t kVersion = 1;
  static constexpr std::size_t kMaxCaptionBytes = 1024;  // per string

  bool PanZoom = false;
  bool Shuffle = false;
  CaptionMode Caption = CaptionMode::None;
  CaptionPosition Position = CaptionPosition::BottomLeft;
  // One per picture when captions are on; may be empty otherwise.
  std::vector<PictureCaption> Captions;

  // Whether the package needs an Options chunk at all.
  bool AnyOn() const { return PanZoom || Shuffle || Caption != CaptionMode::None; }

  // The text the show draws under picture `index` (its place in the package)
  // for the chosen mode; empty when there is none.
  std::string CaptionText(int index) const;

  // Strings longer than kMaxCaptionBytes are cut at a character boundary.
  std::vector<uint8_t> Encode() const;
  // Throws std::runtime_error with the user's message for a damaged record.
  static ShowOptions Decode(const uint8_t* bytes, std::size_t n);

  bool operator==(const ShowOptions& o) const {
    return PanZoom == o.PanZoom && Shuffle == o.Shuffle && Caption == o.Caption &&
           Position == o.Position && Captions == o.Captions;
  }
};

// The MediaHeader: the first 11 bytes of every Image, Music and Flash body.
struct MediaHeader {
  static constexpr std::size_t kSize = 11;
  static constexpr uint8_t kPlaceholderIndex = 255;

  uint8_t Index = 0;
  std::string Extension;  // at most 8 characters
  uint8_t MediaType = 0;

  std::array<uint8_t, kSize> Encode() const;
  static MediaHeader Decode(const uint8_t* bytes);
};

// The extension a Music or Flash chunk stores: the file name's extension with
// its dot, cut to 8 characters.
std::string StoredExtension(const std::string& fileName);

// The one rule for the extension of a Music or Flash item, shared by the
// composer (when a file is added and when it is built) and the player (when
// it unpacks): a dot and 1 to 7 ASCII letters or digits, so that it fits the
// media header whole and names a file that is only a file. `extension` is
// the file name's extension with its dot, as ExtractFileExt gives it.
bool IsMediaExtension(const std::string& extension);

// Unpacked files are named from the stored extension, so a hostile package
// must not smuggle a path into it: IsMediaExtension decides. Throws with a
// clear message otherwise.
void CheckUnpackExtension(const std::string& extension);

struct Resolution {
  int32_t width, height;
  bool operator==(const Resolution& o) const { return width == o.width && height == o.height; }
};
// The track bar positions: the eight sizes from 800 x 600 to 1600 x 1200, then
// the sizes of today's screens from 1366 x 768 to 3840 x 2160.
constexpr int kResolutionCount = 18;
constexpr int kDefaultResolution = 1;
extern const std::array<Resolution, kResolutionCount> ResolutionTable;
// The position of width x height; when no entry has both, the first entry of
// that width; -1 when no entry has the width.
int FindResolution(int32_t width, int32_t height);

// Little-endian helpers for the readers and writers.
inline void PutI32(uint8_t* p, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  p[0] = static_cast<uint8_t>(u);
  p[1] = static_cast<uint8_t>(u >> 8);
  p[2] = static_cast<uint8_t>(u >> 16);
  p[3] = static_cast<uint8_t>(u >> 24);
}
inline uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t GetI32(const uint8_t* p) { return static_cast<int32_t>(GetU32(p)); }
inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace glimmer

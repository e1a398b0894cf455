/*
 * Converts the package's settings, media header and show options between structs and little-endian
 * bytes, and answers small questions about screen sizes, chosen effects, file extensions and
 * caption texts. The functions share no changing state, but each encoder and its decoder depend on
 * the same byte offsets, so a change to one needs the same change to the other. The settings and
 * media header decoders accept whatever values they find, while the show options decoder throws on
 * a record that breaks its layout.
 */
#include "core/package/settings.h"

#include <cstring>
#include <stdexcept>

#include "core/base/text.h"

namespace glimmer {

const std::array<Resolution, kResolutionCount> ResolutionTable = {{
    {800, 600},
    {1024, 768},
    {1152, 864},
    {1280, 720},
    {1280, 768},
    {1280, 960},
    {1280, 1024},
    {1600, 1200},
    // Today's screens, after the eight positions stored values and savers
    // already rely on.
    {1366, 768},
    {1440, 900},
    {1600, 900},
    {1680, 1050},
    {1920, 1080},
    {1920, 1200},
    {2560, 1440},
    {2560, 1600},
    {3440, 1440},
    {3840, 2160},
}};

// An exact match beats an earlier match on width alone: 1280 x 1024 gives 6, although 1280 x 720
// at 3 was noted first. 1280 x 800 has no entry of its own and gives 3.
int FindResolution(int32_t width, int32_t height) {
  int firstOfWidth = -1;
  for (int k = 0; k < kResolutionCount; ++k) {
    const Resolution& r = ResolutionTable[std::size_t(k)];
    if (r.width == width && r.height == height) return k;
    if (r.width == width && firstOfWidth < 0) firstOfWidth = k;
  }
  return firstOfWidth;
}

// Five single bytes and seven 4-byte numbers fill the 5 + 28 = 33 bytes. operator== compares these
// bytes, so a field left out here would also drop out of comparisons.
std::array<uint8_t, SaverSettings::kSize> SaverSettings::Encode() const {
  std::array<uint8_t, kSize> b{};
  b[0] = First;
  b[1] = UseFrame;
  b[2] = RemoveFlashSound;
  b[3] = FitToScreen;
  b[4] = Kind;
  PutI32(&b[5], MusicCount);
  PutI32(&b[9], PictureCount);
  PutI32(&b[13], FlashCount);
  PutI32(&b[17], QuitMode);
  PutI32(&b[21], Interval);
  PutI32(&b[25], ScreenWidth);
  PutI32(&b[29], ScreenHeight);
  return b;
}

SaverSettings SaverSettings::Decode(const uint8_t* bytes, std::size_t n) {
  std::array<uint8_t, kSize> b{};
  // The buffer starts as zeros, so short input needs no special case: with n = 10, PictureCount
  // gets only its lowest byte from the input. With no input, Interval becomes 0, not the struct's
  // default of 8.
  if (bytes && n) std::memcpy(b.data(), bytes, n < kSize ? n : kSize);
  SaverSettings s;
  s.First = b[0];
  s.UseFrame = b[1];
  s.RemoveFlashSound = b[2];
  s.FitToScreen = b[3];
  s.Kind = b[4];
  s.MusicCount = GetI32(&b[5]);
  s.PictureCount = GetI32(&b[9]);
  s.FlashCount = GetI32(&b[13]);
  s.QuitMode = GetI32(&b[17]);
  s.Interval = GetI32(&b[21]);
  s.ScreenWidth = GetI32(&b[25]);
  s.ScreenHeight = GetI32(&b[29]);
  return s;
}

std::vector<int> EffectSelection::Chosen() const {
  std::vector<int> out;
  for (std::size_t i = 0; i < kSize; ++i)
    if (bytes[i] == 1) out.push_back(static_cast<int>(i));
  return out;
}

// Index, length, eight extension bytes and type make 11 bytes. The type stays at byte 10 however
// short the extension is: ".mp3" stores length 4 and leaves bytes 6 to 9 zero.
std::array<uint8_t, MediaHeader::kSize> MediaHeader::Encode() const {
  std::array<uint8_t, kSize> b{};
  b[0] = Index;
  const std::size_t n = Extension.size() < 8 ? Extension.size() : 8;
  b[1] = static_cast<uint8_t>(n);
  std::memcpy(&b[2], Extension.data(), n);
  b[10] = MediaType;
  return b;
}

MediaHeader MediaHeader::Decode(const uint8_t* b) {
  MediaHeader h;
  h.Index = b[0];
  // The length byte comes from the file, so it is capped at 8 to keep the read inside the
  // extension field.
  const std::size_t n = b[1] < 8 ? b[1] : 8;
  h.Extension.assign(reinterpret_cast<const char*>(&b[2]), n);
  h.MediaType = b[10];
  return h;
}

std::string StoredExtension(const std::string& fileName) {
  // Searching for separators as well as dots keeps a folder's dot from counting: "my.files/tune"
  // stops at the slash and gives an empty string.
  std::size_t dot = fileName.find_last_of(".\\/:");
  if (dot == std::string::npos || fileName[dot] != '.') return std::string();
  return fileName.substr(dot, 8);
}

bool IsMediaExtension(const std::string& e) {
  // The size is tested before e[0] is read, and a failure here skips the loop. The upper limit of
  // 8 equals the extension field of MediaHeader.
  bool ok = e.size() >= 2 && e.size() <= 8 && e[0] == '.';
  for (std::size_t i = 1; ok && i < e.size(); ++i) {
    const char c = e[i];
    ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }
  return ok;
}

void CheckUnpackExtension(const std::string& e) {
  if (!IsMediaExtension(e))
    throw std::runtime_error("The screen saver is damaged: an item has an invalid file extension.");
}

std::string ShowOptions::CaptionText(int index) const {
  // A negative index must be ruled out before the conversion to size_t, which would turn it into a
  // huge number. Captions may hold fewer entries than there are pictures.
  if (Caption == CaptionMode::None || index < 0 || std::size_t(index) >= Captions.size()) return {};
  const PictureCaption& c = Captions[std::size_t(index)];
  switch (Caption) {
    case CaptionMode::FileName:
      return c.fileName;
    case CaptionMode::DateTaken:
      return c.dateTaken;
    case CaptionMode::Both:
      if (c.dateTaken.empty()) return c.fileName;
      if (c.fileName.empty()) return c.dateTaken;
      return c.fileName + " \xC2\xB7 " + c.dateTaken;
    case CaptionMode::None:
      break;
  }
  return {};
}

namespace {

// Start of a sentence that each reason in ShowOptions::Decode completes, so those reasons begin
// with a verb.
const char* const kDamagedOptions = "The screen saver is damaged: its show options ";

// Writes a 16-bit length, low byte first, then the bytes. When the text is cut, n steps back while
// the first dropped byte is a UTF-8 continuation byte: after 1023 ASCII bytes, a two-byte
// character would straddle the limit, so n goes from 1024 to 1023.
void PutString(std::vector<uint8_t>& out, const std::string& s) {
  std::size_t n =
      s.size() < ShowOptions::kMaxCaptionBytes ? s.size() : ShowOptions::kMaxCaptionBytes;
  // Never cut inside a character.
  while (n < s.size() && n > 0 && (uint8_t(s[n]) & 0xC0) == 0x80) --n;
  out.push_back(uint8_t(n));
  out.push_back(uint8_t(n >> 8));
  out.insert(out.end(), s.begin(), s.begin() + std::ptrdiff_t(n));
}

}  // namespace

std::vector<uint8_t> ShowOptions::Encode() const {
  std::vector<uint8_t> out(8);
  out[0] = kVersion;
  out[1] = uint8_t((PanZoom ? 1 : 0) | (Shuffle ? 2 : 0));
  out[2] = static_cast<uint8_t>(Caption);
  out[3] = static_cast<uint8_t>(Position);
  PutI32(out.data() + 4, static_cast<int32_t>(Captions.size()));
  for (const PictureCaption& c : Captions) {
    PutString(out, c.fileName);
    PutString(out, c.dateTaken);
  }
  return out;
}

ShowOptions ShowOptions::Decode(const uint8_t* b, std::size_t n) {
  auto damaged = [](const char* what) {
    return std::runtime_error(std::string(kDamagedOptions) + what);
  };
  if (n < 8) throw damaged("are too short.");
  if (b[0] != kVersion) throw damaged("are of an unknown version.");
  if (b[1] & ~3u || b[2] > uint8_t(CaptionMode::Both) ||
      b[3] > uint8_t(CaptionPosition::BottomRight))
    throw damaged("hold an unknown value.");
  ShowOptions o;
  o.PanZoom = b[1] & 1;
  o.Shuffle = b[1] & 2;
  o.Caption = static_cast<CaptionMode>(b[2]);
  o.Position = static_cast<CaptionPosition>(b[3]);
  // Checking the count against the record's size keeps a false count from causing a huge resize
  // below. A 20-byte record can hold at most (20 - 8) / 4 = 3 captions.
  const uint32_t count = GetU32(b + 4);
  // Every caption takes at least its two lengths.
  if (count > (n - 8) / 4) throw damaged("claim more captions than they hold.");
  std::size_t at = 8;
  // Reads one string and moves `at` past it. Each advance follows a check that enough bytes
  // remain, so `at` never passes n and n - at cannot wrap around.
  auto take = [&](std::string& s) {
    if (n - at < 2) throw damaged("end inside a caption.");
    const std::size_t len = GetU16(b + at);
    at += 2;
    if (len > kMaxCaptionBytes) throw damaged("hold a caption that is too long.");
    if (n - at < len) throw damaged("end inside a caption.");
    s.assign(reinterpret_cast<const char*>(b + at), len);
    at += len;
    if (!IsValidUtf8(s)) throw damaged("hold a caption that is not text.");
  };
  o.Captions.resize(count);
  for (PictureCaption& c : o.Captions) {
    take(c.fileName);
    take(c.dateTaken);
  }
  if (at != n) throw damaged("are longer than their record.");
  return o;
}

}  // namespace glimmer

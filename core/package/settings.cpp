#include "core/package/settings.h"

#include <cstring>
#include <stdexcept>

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

int FindResolution(int32_t width, int32_t height) {
  int firstOfWidth = -1;
  for (int k = 0; k < kResolutionCount; ++k) {
    const Resolution& r = ResolutionTable[std::size_t(k)];
    if (r.width == width && r.height == height) return k;
    if (r.width == width && firstOfWidth < 0) firstOfWidth = k;
  }
  return firstOfWidth;
}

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
  const std::size_t n = b[1] < 8 ? b[1] : 8;
  h.Extension.assign(reinterpret_cast<const char*>(&b[2]), n);
  h.MediaType = b[10];
  return h;
}

std::string StoredExtension(const std::string& fileName) {
  std::size_t dot = fileName.find_last_of(".\\/:");
  if (dot == std::string::npos || fileName[dot] != '.') return std::string();
  return fileName.substr(dot, 8);
}

bool IsMediaExtension(const std::string& e) {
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

}  // namespace glimmer

#include "core/imaging/exif.h"

#include <cstring>

#include "core/base/file.h"

namespace glimmer {

int ExifOrientation(const uint8_t* data, std::size_t size) {
  if (size < 6 + 8 || std::memcmp(data, "Exif\0\0", 6) != 0) return 1;
  const uint8_t* t = data + 6;  // the TIFF header; offsets count from here
  const std::size_t n = size - 6;
  bool little;
  if (t[0] == 'I' && t[1] == 'I') {
    little = true;
  } else if (t[0] == 'M' && t[1] == 'M') {
    little = false;
  } else {
    return 1;
  }
  auto u16 = [&](std::size_t at) -> uint32_t {
    return little ? t[at] | t[at + 1] << 8 : t[at] << 8 | t[at + 1];
  };
  auto u32 = [&](std::size_t at) -> uint32_t {
    return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
  };
  if (u16(2) != 42) return 1;
  const uint32_t ifd = u32(4);
  if (ifd > n || n - ifd < 2) return 1;
  const uint32_t entries = u16(ifd);
  for (uint32_t i = 0; i < entries; ++i) {
    const std::size_t e = std::size_t(ifd) + 2 + std::size_t(i) * 12;
    if (e + 12 > n) return 1;
    if (u16(e) != 0x0112) continue;
    // SHORT, one value, held in the first two bytes of the value field.
    if (u16(e + 2) != 3 || u32(e + 4) != 1) return 1;
    const uint32_t v = u16(e + 8);
    return v >= 1 && v <= 8 ? int(v) : 1;
  }
  return 1;
}

namespace {

// Reads a TIFF structure of either byte order; every access is checked
// against the block's size.
class TiffBlock {
 public:
  TiffBlock(const uint8_t* t, std::size_t n) : t_(t), n_(n) {
    if (n < 8) return;
    if (t[0] == 'I' && t[1] == 'I')
      little_ = true;
    else if (!(t[0] == 'M' && t[1] == 'M'))
      return;
    valid_ = U16(2) == 42;
  }
  bool valid() const { return valid_; }
  std::size_t size() const { return n_; }
  const uint8_t* at(std::size_t offset) const { return t_ + offset; }
  uint32_t U16(std::size_t at) const {
    return little_ ? t_[at] | t_[at + 1] << 8 : t_[at] << 8 | t_[at + 1];
  }
  uint32_t U32(std::size_t at) const {
    return little_ ? U16(at) | U16(at + 2) << 16 : U16(at) << 16 | U16(at + 2);
  }
  // The offset of the 12-byte entry of `tag` in the IFD at `ifd`, or 0.
  std::size_t FindEntry(uint32_t ifd, uint32_t tag) const {
    if (ifd > n_ || n_ - ifd < 2) return 0;
    const uint32_t entries = U16(ifd);
    for (uint32_t i = 0; i < entries; ++i) {
      const std::size_t e = std::size_t(ifd) + 2 + std::size_t(i) * 12;
      if (e + 12 > n_) return 0;
      if (U16(e) == tag) return e;
    }
    return 0;
  }

 private:
  const uint8_t* t_;
  std::size_t n_;
  bool little_ = false;
  bool valid_ = false;
};

constexpr uint32_t kExifIfdPointer = 0x8769;
constexpr uint32_t kDateTimeOriginal = 0x9003;
constexpr uint32_t kTypeAscii = 2, kTypeLong = 4, kTypeIfd = 13;

int Digits(const uint8_t* p, int count) {
  int v = 0;
  for (int i = 0; i < count; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

}  // namespace

std::optional<CalendarDate> ExifDateTaken(const uint8_t* tiff, std::size_t size) {
  if (!tiff) return std::nullopt;
  const TiffBlock t(tiff, size);
  if (!t.valid()) return std::nullopt;
  const std::size_t pointer = t.FindEntry(t.U32(4), kExifIfdPointer);
  if (!pointer) return std::nullopt;
  const uint32_t pointerType = t.U16(pointer + 2);
  if ((pointerType != kTypeLong && pointerType != kTypeIfd) || t.U32(pointer + 4) != 1)
    return std::nullopt;
  const std::size_t e = t.FindEntry(t.U32(pointer + 8), kDateTimeOriginal);
  if (!e || t.U16(e + 2) != kTypeAscii) return std::nullopt;
  // "YYYY:MM:DD HH:MM:SS" and its terminating zero: longer than the entry's
  // own four bytes, so the value lies at an offset.
  const uint32_t count = t.U32(e + 4), offset = t.U32(e + 8);
  if (count < 10 || offset > t.size() || t.size() - offset < count) return std::nullopt;
  const uint8_t* v = t.at(offset);
  const CalendarDate d{Digits(v, 4), Digits(v + 5, 2), Digits(v + 8, 2)};
  if (!IsValidDate(d)) return std::nullopt;
  return d;
}

std::vector<uint8_t> ReadJpegExifBlock(const std::string& path) {
  try {
    File f(path, File::Mode::Read);
    uint8_t b[4];
    if (f.readSome(b, 2) != 2 || b[0] != 0xFF || b[1] != 0xD8) return {};
    // Cameras put EXIF first; a few dozen segments are more than any header
    // holds, and the walk stops there on a damaged file.
    for (int segment = 0; segment < 64; ++segment) {
      if (f.readSome(b, 4) != 4 || b[0] != 0xFF) return {};
      const int marker = b[1];
      // A scan, the end or a marker without a length: no header segments follow.
      if (marker == 0xDA || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD8) ||
          marker == 0x01 || marker == 0xFF)
        return {};
      const std::size_t length = std::size_t(b[2]) << 8 | b[3];
      if (length < 2) return {};
      const std::size_t body = length - 2;
      if (marker == 0xE1 && body > 6) {
        std::vector<uint8_t> data(body);
        if (f.readSome(data.data(), body) != body) return {};
        if (std::memcmp(data.data(), "Exif\0\0", 6) == 0)
          return std::vector<uint8_t>(data.begin() + 6, data.end());
        continue;
      }
      f.seek(f.tell() + int64_t(body));
    }
  } catch (const FileError&) {
  }
  return {};
}

}  // namespace glimmer

#pragma once
// Small EXIF blocks made at test time: IFD0 with the camera's make and the
// pointer to the Exif IFD, which holds the exposure time and
// DateTimeOriginal, as cameras write them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace glimmer {
namespace test {

// The TIFF-structured block, from its byte-order mark on. `dateTime` is
// stored as an ASCII value with its terminating zero.
inline std::vector<uint8_t> ExifDateBlock(const std::string& dateTime, bool littleEndian = true) {
  std::vector<uint8_t> t;
  auto u16 = [&](unsigned v) {
    const uint8_t lo = uint8_t(v), hi = uint8_t(v >> 8);
    if (littleEndian) {
      t.push_back(lo), t.push_back(hi);
    } else {
      t.push_back(hi), t.push_back(lo);
    }
  };
  auto u32 = [&](unsigned v) {
    if (littleEndian) {
      u16(v & 0xFFFF), u16(v >> 16);
    } else {
      u16(v >> 16), u16(v & 0xFFFF);
    }
  };
  const unsigned ifd0 = 8, exifIfd = ifd0 + 2 + 2 * 12 + 4;
  const unsigned exposure = exifIfd + 2 + 2 * 12 + 4, text = exposure + 8;
  t.push_back(littleEndian ? 'I' : 'M'), t.push_back(littleEndian ? 'I' : 'M');
  u16(42), u32(ifd0);
  u16(2);
  u16(0x010F), u16(2), u32(4), u32(0x00414141);  // Make "AAA", inline
  u16(0x8769), u16(4), u32(1), u32(exifIfd);
  u32(0);
  u16(2);
  u16(0x829A), u16(5), u32(1), u32(exposure);  // ExposureTime, a RATIONAL
  u16(0x9003), u16(2), u32(unsigned(dateTime.size() + 1)), u32(text);
  u32(0);
  u32(1), u32(250);
  t.insert(t.end(), dateTime.begin(), dateTime.end());
  t.push_back(0);
  return t;
}

// A JPEG stream with an APP1 segment of `body` inserted after its start.
inline std::vector<uint8_t> WithApp1(const std::vector<uint8_t>& jpeg,
                                     const std::vector<uint8_t>& body) {
  const std::size_t len = body.size() + 2;
  std::vector<uint8_t> out(4 + body.size() + jpeg.size(), 0);
  const uint8_t head[6] = {0xFF, 0xD8, 0xFF, 0xE1, uint8_t(len >> 8), uint8_t(len)};
  auto at = std::copy(head, head + 6, out.begin());
  at = std::copy(body.begin(), body.end(), at);
  std::copy(jpeg.begin() + 2, jpeg.end(), at);
  return out;
}

// The APP1 body of an EXIF block: "Exif\0\0" and the block.
inline std::vector<uint8_t> ExifApp1(const std::vector<uint8_t>& block) {
  std::vector<uint8_t> body(6 + block.size(), 0);
  const char* mark = "Exif";
  std::copy(mark, mark + 4, body.begin());
  std::copy(block.begin(), block.end(), body.begin() + 6);
  return body;
}

}  // namespace test
}  // namespace glimmer

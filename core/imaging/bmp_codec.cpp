/*
 * Turns the bytes of a BMP file into a top-down 24-bit Bitmap, and a Bitmap back into such a file.
 * For reading, ParseHeader reduces the header variants to one Header, the size is checked against
 * the limits, and then either DecodeRle or the row loop in DecodeBmp produces the pixels. Bad
 * input ends in DecodeError at whichever stage notices it. Writing is separate and handles a
 * single layout.
 */
#include "core/imaging/bmp_codec.h"

#include <algorithm>
#include <cstring>

namespace glimmer {

namespace {

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// Assembles little-endian values byte by byte, so neither alignment nor the host's byte order
// matters. Callers check the bounds first.
uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

struct Color {
  uint8_t b = 0, g = 0, r = 0;
};

// One channel of a bit-field mask, widened to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  uint32_t max = 0;  // mask >> shift

  explicit Channel(uint32_t m) : mask(m) {
    // A zero mask has no lowest set bit, so the loop below would never end; the channel then reads
    // as 0.
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    max = m >> shift;
    while (bits < 32 && (max >> bits) & 1) ++bits;
    // Bits left above the counted run mean the mask has a gap. 0x03E0 passes with shift 5, max 31
    // and bits 5.
    if (bits < 32 && (max >> bits) != 0) throw DecodeError("the colour masks are not valid");
  }
  uint8_t operator()(uint32_t px) const {
    if (!max) return 0;
    const uint32_t v = (px & mask) >> shift;
    if (bits >= 8) return uint8_t(v >> (bits - 8));  // keep the top 8 bits
    // Scales with rounding: for a 5-bit channel, 16 becomes (16 * 255 + 15) / 31 = 132, and 31
    // becomes 255.
    return uint8_t((v * 255 + max / 2) / max);
  }
};

struct Header {
  int64_t width = 0, height = 0;
  bool topDown = false;
  uint32_t bpp = 0, compression = kRgb;
  // In the order red, green, blue.
  uint32_t masks[3] = {0, 0, 0};
  std::vector<Color> palette;
  std::size_t pixels = 0;  // offset of the pixel data
};

Header ParseHeader(const uint8_t* d, std::size_t n) {
  if (n < 2 || d[0] != 'B' || d[1] != 'M') throw DecodeError("it is not a Windows bitmap");
  // The 14-byte file header plus the smallest info header; the fixed reads below rely on it.
  if (n < 14 + 12) throw DecodeError("the data is truncated");
  Header h;
  const uint32_t offBits = U32(d + 10);
  const uint32_t hs = U32(d + 14);
  if (hs < 12 || hs > n - 14) throw DecodeError("the bitmap header is not valid");
  const uint8_t* p = d + 14;
  std::size_t palEntry = 4;
  uint32_t colorsUsed = 0;
  bool haveMasks = false;
  std::size_t after = 14 + std::size_t(hs);  // where the palette starts
  if (hs == 12) {                            // OS/2 core header
    h.width = U16(p + 4);
    h.height = U16(p + 6);
    h.bpp = U16(p + 10);
    palEntry = 3;
  } else {
    // The depth field ends at byte 16. Later fields are read only if the header is long enough to
    // hold them, and otherwise keep their zero defaults.
    if (hs < 16) throw DecodeError("the bitmap header is not valid");
    h.width = int32_t(U32(p + 4));
    const int32_t height = int32_t(U32(p + 8));
    h.topDown = height < 0;
    // Widened before negating, because the lowest 32-bit value has no positive 32-bit counterpart.
    h.height = h.topDown ? -int64_t(height) : int64_t(height);
    h.bpp = U16(p + 14);
    if (hs >= 20) h.compression = U32(p + 16);
    if (hs >= 36) colorsUsed = U32(p + 32);
    // In a 64-byte header the value 3 does not mean bit fields, so this test must come before the
    // masks are read.
    if (hs == 64 && (h.compression == 3 || h.compression == 4))
      throw DecodeError("the OS/2 compression of the bitmap is not supported");
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
      if (hs >= 52) {
        for (int i = 0; i < 3; ++i) h.masks[i] = U32(p + 40 + 4 * i);
      } else {
        // The masks follow a 40-byte header.
        const std::size_t m = h.compression == kAlphaBitFields ? 16 : 12;
        if (n - after < m) throw DecodeError("the data is truncated");
        for (int i = 0; i < 3; ++i) h.masks[i] = U32(d + after + 4 * i);
        after += m;
      }
      haveMasks = true;
    }
  }
  if (h.width <= 0 || h.height <= 0) throw DecodeError("the picture has no pixels");
  const uint32_t c = h.compression;
  const uint32_t b = h.bpp;
  const bool ok = (c == kRgb && (b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32)) ||
                  (c == kRle8 && b == 8) || (c == kRle4 && b == 4) ||
                  ((c == kBitFields || c == kAlphaBitFields) && (b == 16 || b == 32));
  if (!ok) throw DecodeError("this kind of bitmap is not supported");
  // DecodeRle counts rows from the bottom only.
  if ((c == kRle8 || c == kRle4) && h.topDown) throw DecodeError("the bitmap header is not valid");
  // Without masks, 16-bit pixels are 5-5-5 and 32-bit pixels 8-8-8.
  if (!haveMasks && b == 16) {
    h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
  } else if (!haveMasks && b == 32) {
    h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
  }
  if (b <= 8) {
    std::size_t count = colorsUsed ? colorsUsed : (std::size_t(1) << b);
    count = std::min(count, std::size_t(1) << b);
    count = std::min(count, (n - after) / palEntry);  // a short palette: the rest is black
    // Sized for every index the depth can express, so pixel lookups need no check: an 8-bit file
    // with 16 colours still gets 256 entries, the last 240 black.
    h.palette.resize(std::size_t(1) << b);
    for (std::size_t i = 0; i < count; ++i) {
      const uint8_t* e = d + after + i * palEntry;
      h.palette[i] = Color{e[0], e[1], e[2]};
    }
    after += count * palEntry;
  }
  // Some writers leave the offset at zero or point it nowhere; the pixels then
  // follow the palette.
  h.pixels = offBits >= 14 + hs && offBits < n ? offBits : after;
  return h;
}

// Expects out to be a 24-bit bitmap of the header's size. Pixels that the stream skips or never
// reaches keep the black of the new bitmap.
void DecodeRle(const Header& h, const uint8_t* d, std::size_t n, Bitmap& out) {
  std::size_t i = h.pixels;
  const int w = out.width(), ht = out.height();
  int x = 0, y = 0;  // y counts from the bottom
  const bool four = h.compression == kRle4;
  // x stops just past the right edge, so runs that overflow cost nothing.
  auto put = [&](uint8_t index) {
    if (x < w && y < ht) {
      const Color& c = h.palette[index];
      uint8_t* p = out.at(x, ht - 1 - y);
      p[0] = c.b, p[1] = c.g, p[2] = c.r;
      ++x;
    }
  };
  // Only an end-of-line or a move advances y; a full row does not wrap into the next.
  while (y < ht) {
    if (n - i < 2) throw DecodeError("the data is truncated");
    const uint8_t count = d[i], value = d[i + 1];
    i += 2;
    if (count) {  // a run
      // RLE4 runs alternate the two halves of the byte: count 5 with value 0x12 gives 1, 2, 1, 2,
      // 1.
      for (int j = 0; j < count && x < w; ++j)
        put(four ? (j & 1 ? value & 15 : value >> 4) : value);
    } else if (value == 0) {  // end of line
      x = 0, ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // move
      if (n - i < 2) throw DecodeError("the data is truncated");
      x = std::min(x + d[i], w), y += d[i + 1];
      i += 2;
    } else {  // literal pixels, padded to a 16-bit boundary
      // Five 4-bit pixels take 3 bytes, padded to 4. Pixels past the right edge are dropped by
      // put, but their bytes are still consumed.
      std::size_t bytes = four ? (value + 1u) / 2 : value;
      bytes += bytes & 1;
      if (n - i < bytes) throw DecodeError("the data is truncated");
      for (int j = 0; j < value; ++j) {
        const uint8_t v = d[i + (four ? j / 2 : j)];
        put(four ? (j & 1 ? v & 15 : v >> 4) : v);
      }
      i += bytes;
    }
  }
}

}  // namespace

Bitmap DecodeBmp(const uint8_t* data, std::size_t size, const DecodeLimits& limits) {
  const Header h = ParseHeader(data, size);
  CheckPictureSize(h.width, h.height, limits);
  const int w = int(h.width), ht = int(h.height);
  if (h.compression == kRle8 || h.compression == kRle4) {
    Bitmap out(w, ht);
    DecodeRle(h, data, size, out);
    return out;
  }
  // Rows are padded to 32 bits: 10 pixels at 1 bit give (10 + 31) / 32 = 1 unit, so 4 bytes.
  const std::size_t rowBytes = std::size_t(((int64_t(w) * h.bpp + 31) / 32) * 4);
  // Checked before allocating, so a lying size costs nothing.
  if ((size - h.pixels) / rowBytes < std::size_t(ht)) throw DecodeError("the data is truncated");
  Bitmap out(w, ht);
  // Invalid masks throw here. For palette and 24-bit pictures the masks are zero and the channels
  // go unused.
  const Channel cr(h.masks[0]), cg(h.masks[1]), cb(h.masks[2]);
  for (int r = 0; r < ht; ++r) {
    const uint8_t* s = data + h.pixels + std::size_t(r) * rowBytes;
    uint8_t* o = out.row(h.topDown ? r : ht - 1 - r);
    switch (h.bpp) {
      case 1:
      case 4:
      case 8: {
        const int per = 8 / int(h.bpp);
        const unsigned mask = (1u << h.bpp) - 1;
        for (int x = 0; x < w; ++x, o += 3) {
          // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0.
          const int shift = int(h.bpp) * (per - 1 - x % per);
          const Color& c = h.palette[(s[x / per] >> shift) & mask];
          o[0] = c.b, o[1] = c.g, o[2] = c.r;
        }
        break;
      }
      case 24:
        std::memcpy(o, s, std::size_t(w) * 3);
        break;
      case 16:
      case 32:
        for (int x = 0; x < w; ++x, o += 3) {
          const uint32_t px = h.bpp == 16 ? U16(s + 2 * x) : U32(s + 4 * x);
          o[0] = cb(px), o[1] = cg(px), o[2] = cr(px);
        }
        break;
    }
  }
  return out;
}

std::vector<uint8_t> EncodeBmp24(const Bitmap& bitmap) {
  const Bitmap* src = &bitmap;
  Bitmap converted;
  if (bitmap.format() != PixelFormat::Bgr24) {
    converted = bitmap.converted(PixelFormat::Bgr24);
    src = &converted;
  }
  const uint32_t w = uint32_t(src->width()), h = uint32_t(src->height());
  const uint32_t rowBytes = (w * 3 + 3) & ~3u;
  // Fits 32 bits, since the Bitmap constructor caps the buffer at 512 MB.
  const uint32_t image = rowBytes * h;
  // The zero fill also supplies the row padding and the header fields not set below, among them
  // compression 0, uncompressed.
  std::vector<uint8_t> out(54 + std::size_t(image), 0);
  auto put16 = [&](std::size_t at, uint32_t v) {
    out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8);
  };
  auto put32 = [&](std::size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B', out[1] = 'M';
  // The whole file size: a 5 x 2 picture has 16-byte rows, so 54 + 32 = 86.
  put32(2, 54 + image);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);  // positive: bottom-up, the form every reader takes
  put16(26, 1);
  put16(28, 24);
  put32(34, image);
  put32(38, 2835);  // 72 dpi
  put32(42, 2835);
  for (uint32_t y = 0; y < h; ++y)
    std::memcpy(&out[54 + std::size_t(h - 1 - y) * rowBytes], src->row(int(y)), w * 3);
  return out;
}

}  // namespace glimmer

// Bitmap characters: JPEG (with shared tables, stray markers and a zlib
// alpha plane), PNG and GIF data inside the JPEG tags, and the lossless
// colour-mapped, 15-bit and 32-bit forms. Every result is premultiplied
// BGRA, decoded once when the tag is read.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/imaging/decode.h"
#include "core/imaging/gif_codec.h"
#include "core/imaging/jpeg_codec.h"
#include "core/swf/graphics/characters.h"
#include "core/swf/graphics/png_reader.h"

namespace glimmer::swf::gfx {
namespace {

[[noreturn]] void Damaged(const std::string& what) {
  throw SwfError("The movie is damaged: " + what + ".");
}

// The reference player's own limits on a bitmap; within the imaging caps.
DecodeLimits SwfLimits() {
  DecodeLimits l;
  l.maxSide = kMaxBitmapSide;
  l.maxPixelBytes = kMaxBitmapPixels * 3;
  return l;
}

void CheckSize(int64_t w, int64_t h) {
  try {
    CheckPictureSize(w, h, SwfLimits());
  } catch (const DecodeError& e) {
    Damaged(std::string("a bitmap is unusable (") + e.what() + ")");
  }
}

std::shared_ptr<BitmapData> Blank(int w, int h) {
  CheckSize(w, h);
  auto b = std::make_shared<BitmapData>();
  b->width = w;
  b->height = h;
  b->pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
  return b;
}

std::shared_ptr<BitmapData> FromBgr24(const Bitmap& src) {
  auto b = Blank(src.width(), src.height());
  for (int y = 0; y < src.height(); ++y) {
    const uint8_t* s = src.row(y);
    uint8_t* d = b->pixels.data() + static_cast<std::size_t>(y) * src.width() * 4;
    for (int x = 0; x < src.width(); ++x, s += 3, d += 4) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = 255;
    }
  }
  return b;
}

bool IsPng(const uint8_t* d, std::size_t n) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return n >= 8 && std::memcmp(d, sig, 8) == 0;
}

bool IsGif(const uint8_t* d, std::size_t n) { return n >= 6 && std::memcmp(d, "GIF8", 4) == 0; }

std::shared_ptr<BitmapData> DecodePng(const uint8_t* data, std::size_t size) {
  PngPixels png;
  try {
    png = ReadPng(data, size, SwfLimits());
  } catch (const DecodeError& e) {
    Damaged(std::string("a PNG bitmap cannot be read (") + e.what() + ")");
  }
  auto b = std::make_shared<BitmapData>();
  b->width = png.width;
  b->height = png.height;
  b->pixels = std::move(png.bgra);
  b->opaque = true;
  for (std::size_t i = 0; i < b->pixels.size(); i += 4) {
    uint8_t* p = &b->pixels[i];
    unsigned a = p[3];
    if (a == 255) continue;
    b->opaque = false;
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((p[k] * a + 127) / 255);
  }
  return b;
}

bool IsSof(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Drops the end-of-image/start-of-image pairs some exporters put before the
// frame header (and a leading pair), which libjpeg would take as the end.
std::vector<uint8_t> CleanJpeg(std::vector<uint8_t> d) {
  auto pairAt = [&](std::size_t i) {
    return i + 4 <= d.size() && d[i] == 0xFF && d[i + 1] == 0xD9 && d[i + 2] == 0xFF &&
           d[i + 3] == 0xD8;
  };
  while (pairAt(0)) d.erase(d.begin(), d.begin() + 4);
  std::size_t i = 2;
  while (i + 4 <= d.size()) {
    if (d[i] != 0xFF) break;
    uint8_t m = d[i + 1];
    if (m == 0xFF) {
      ++i;
    } else if (pairAt(i)) {
      d.erase(d.begin() + i, d.begin() + i + 4);
    } else if (IsSof(m) || m == 0xDA) {
      break;
    } else if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
      i += 2;
    } else {
      i += 2 + (static_cast<std::size_t>(d[i + 2]) << 8 | d[i + 3]);
    }
  }
  return d;
}

}  // namespace

std::vector<uint8_t> Inflate(const uint8_t* data, std::size_t size, std::size_t expected,
                             bool exact) {
  // Both sides stay far below zlib's 32-bit counters: a tag is at most the
  // movie's capped length and `expected` at most a capped bitmap.
  if (size > (1u << 30) || expected > (1u << 30)) Damaged("a compressed block is too large");
  // The output grows as data arrives, so a small block claiming a large
  // size never gets the large buffer.
  std::vector<uint8_t> out(std::min<std::size_t>(expected, std::max<std::size_t>(size * 4, 65536)));
  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (inflateInit(&z) != Z_OK) throw SwfError("Out of memory while unpacking a bitmap.");
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  std::size_t done = 0;
  int rc = Z_OK;
  while (rc == Z_OK && done < expected) {
    if (done == out.size()) out.resize(std::min(expected, out.size() * 2));
    z.next_out = out.data() + done;
    z.avail_out = static_cast<uInt>(out.size() - done);
    rc = inflate(&z, Z_NO_FLUSH);
    done = out.size() - z.avail_out;
  }
  inflateEnd(&z);
  // A stream cut short (Z_BUF_ERROR) keeps what it gave.
  if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
    Damaged("a bitmap's compressed data is damaged");
  if (exact && done < expected) Damaged("a bitmap's compressed data is short");
  out.resize(done);
  return out;
}

std::shared_ptr<const BitmapData> DecodeJpegTag(const uint8_t* data, std::size_t size,
                                                const std::vector<uint8_t>* tables,
                                                const uint8_t* alpha, std::size_t alphaSize) {
  if (IsPng(data, size)) return DecodePng(data, size);
  if (IsGif(data, size)) {
    std::vector<uint8_t> drawn;
    std::shared_ptr<BitmapData> b;
    try {
      b = FromBgr24(DecodeGif(data, size, SwfLimits(), &drawn));
    } catch (const DecodeError& e) {
      Damaged(std::string("a GIF bitmap cannot be read (") + e.what() + ")");
    }
    // Where the GIF is transparent the bitmap is too.
    for (std::size_t i = 0; i < drawn.size(); ++i)
      if (!drawn[i]) {
        std::memset(&b->pixels[i * 4], 0, 4);
        b->opaque = false;
      }
    return b;
  }
  std::vector<uint8_t> stream;
  if (tables) stream = *tables;
  stream.insert(stream.end(), data, data + size);
  stream = CleanJpeg(std::move(stream));
  std::shared_ptr<BitmapData> b;
  try {
    b = FromBgr24(DecodeJpeg(stream.data(), stream.size(), nullptr, SwfLimits()));
  } catch (const DecodeError& e) {
    Damaged(std::string("a JPEG bitmap cannot be read (") + e.what() + ")");
  }
  if (alpha && alphaSize > 0) {
    std::size_t n = static_cast<std::size_t>(b->width) * b->height;
    std::vector<uint8_t> a = Inflate(alpha, alphaSize, n, false);
    // Pixels the plane does not reach stay opaque.
    for (std::size_t i = 0; i < a.size(); ++i) {
      uint8_t* p = &b->pixels[i * 4];
      uint8_t v = a[i];
      if (v == 255) continue;
      b->opaque = false;
      // The colour is stored premultiplied already; keep it within alpha.
      for (int k = 0; k < 3; ++k) p[k] = std::min(p[k], v);
      p[3] = v;
    }
  }
  return b;
}

std::shared_ptr<const BitmapData> DecodeLosslessTag(Reader& r, int version) {
  uint8_t format = r.u8();
  int w = r.u16();
  int h = r.u16();
  CheckSize(w, h);
  std::size_t colors = format == 3 ? std::size_t(r.u8()) + 1 : 0;
  std::size_t entry = version == 2 ? 4 : 3;
  std::size_t stride, pixelBytes;
  switch (format) {
    case 3:
      stride = (static_cast<std::size_t>(w) + 3) & ~std::size_t(3);
      break;
    case 4:
      stride = (static_cast<std::size_t>(w) * 2 + 3) & ~std::size_t(3);
      break;
    case 5:
      stride = static_cast<std::size_t>(w) * 4;
      break;
    default:
      Damaged("a lossless bitmap has an unknown format");
  }
  std::size_t palette = colors * entry;
  pixelBytes = stride * h;
  std::vector<uint8_t> d = Inflate(r.here(), r.remaining(), palette + pixelBytes, false);
  if (d.size() < palette) Damaged("a lossless bitmap's palette is short");
  // Rows the data does not reach stay transparent.
  d.resize(palette + pixelBytes, 0);
  auto b = Blank(w, h);
  auto put = [](uint8_t* p, unsigned r8, unsigned g8, unsigned b8, unsigned a8) {
    p[0] = static_cast<uint8_t>(std::min(b8, a8));
    p[1] = static_cast<uint8_t>(std::min(g8, a8));
    p[2] = static_cast<uint8_t>(std::min(r8, a8));
    p[3] = static_cast<uint8_t>(a8);
  };
  std::vector<uint8_t> pal(256 * 4, 0);
  for (std::size_t i = 0; i < colors; ++i) {
    const uint8_t* s = &d[i * entry];
    put(&pal[i * 4], s[0], s[1], s[2], entry == 4 ? s[3] : 255);
  }
  bool opaque = true;
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = d.data() + palette + stride * y;
    uint8_t* p = b->pixels.data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x, p += 4) {
      if (format == 3) {
        std::memcpy(p, &pal[s[x] * 4], 4);
      } else if (format == 4) {
        unsigned v = static_cast<unsigned>(s[x * 2]) << 8 | s[x * 2 + 1];
        unsigned r5 = (v >> 10) & 31, g5 = (v >> 5) & 31, b5 = v & 31;
        put(p, r5 << 3 | r5 >> 2, g5 << 3 | g5 >> 2, b5 << 3 | b5 >> 2, 255);
      } else {
        const uint8_t* q = s + x * 4;
        put(p, q[1], q[2], q[3], version == 2 ? q[0] : 255);
      }
      if (p[3] != 255) opaque = false;
    }
  }
  b->opaque = opaque;
  return b;
}

}  // namespace glimmer::swf::gfx

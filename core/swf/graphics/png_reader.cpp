#include "core/swf/graphics/png_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace glimmer::swf::gfx {
namespace {

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

[[noreturn]] void Fail(const char* what) { throw DecodeError(what); }

struct Span {
  const uint8_t* p;
  std::size_t n;
};

// Inflates the IDAT chunks as one stream, a row at a time, so memory stays
// at two rows whatever the stream claims.
class Rows {
 public:
  explicit Rows(std::vector<Span> spans) : spans_(std::move(spans)) {
    std::memset(&z_, 0, sizeof z_);
    if (inflateInit(&z_) != Z_OK) Fail("out of memory");
  }
  ~Rows() { inflateEnd(&z_); }
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;

  // Fills `out` completely or throws.
  void Read(uint8_t* out, std::size_t n) {
    z_.next_out = out;
    z_.avail_out = static_cast<uInt>(n);
    while (z_.avail_out > 0) {
      if (ended_) Fail("the image data is short");
      Feed();
      int rc = inflate(&z_, Z_NO_FLUSH);
      if (rc == Z_STREAM_END) {
        ended_ = true;
      } else if (rc == Z_BUF_ERROR && z_.avail_in == 0 && next_ == spans_.size()) {
        Fail("the image data is short");
      } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
        Fail("the image data is damaged");
      }
    }
  }

  // The rows are all there; the stream must hold nothing after them.
  void Finish() {
    uint8_t extra;
    while (!ended_) {
      z_.next_out = &extra;
      z_.avail_out = 1;
      Feed();
      int rc = inflate(&z_, Z_NO_FLUSH);
      if (z_.avail_out == 0) Fail("the image data is longer than its rows");
      if (rc == Z_STREAM_END) break;
      // A stream cut after the last row, before its checksum, still gave
      // every pixel.
      if (rc == Z_BUF_ERROR && z_.avail_in == 0 && next_ == spans_.size()) break;
      if (rc != Z_OK && rc != Z_BUF_ERROR) Fail("the image data is damaged");
    }
  }

 private:
  void Feed() {
    while (z_.avail_in == 0 && next_ < spans_.size()) {
      z_.next_in = const_cast<Bytef*>(spans_[next_].p);
      z_.avail_in = static_cast<uInt>(spans_[next_].n);
      ++next_;
    }
  }
  std::vector<Span> spans_;
  std::size_t next_ = 0;
  z_stream z_;
  bool ended_ = false;
};

uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the row's filter in place; `prev` is the row above (zeros for the
// first row of a pass), `bpp` the bytes a pixel takes, at least one.
void Unfilter(uint8_t type, uint8_t* row, const uint8_t* prev, std::size_t n, std::size_t bpp) {
  switch (type) {
    case 0:
      return;
    case 1:
      for (std::size_t i = bpp; i < n; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
      return;
    case 2:
      for (std::size_t i = 0; i < n; ++i) row[i] = uint8_t(row[i] + prev[i]);
      return;
    case 3:
      for (std::size_t i = 0; i < n; ++i)
        row[i] = uint8_t(row[i] + ((i >= bpp ? row[i - bpp] : 0) + prev[i]) / 2);
      return;
    case 4:
      for (std::size_t i = 0; i < n; ++i)
        row[i] = uint8_t(row[i] + (i >= bpp ? Paeth(row[i - bpp], prev[i], prev[i - bpp])
                                            : Paeth(0, prev[i], 0)));
      return;
    default:
      Fail("a row has an unknown filter");
  }
}

struct Header {
  uint32_t width = 0, height = 0;
  int depth = 0, colour = 0;
  bool interlaced = false;
  int channels() const {
    return colour == 0 || colour == 3 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : 4;
  }
};

}  // namespace

PngPixels ReadPng(const uint8_t* data, std::size_t size, const DecodeLimits& limits) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) Fail("the file is not a PNG picture");
  Header h;
  uint8_t palette[256][4];
  for (auto& e : palette) e[0] = e[1] = e[2] = 0, e[3] = 255;  // past the palette: opaque black
  int paletteSize = 0;
  bool keyed = false;
  uint16_t key[3] = {0, 0, 0};
  std::vector<Span> idat;
  std::size_t pos = 8;
  bool seenHeader = false, seenEnd = false;
  while (!seenEnd) {
    if (size - pos < 12) {
      if (!idat.empty() && pos == size) break;  // no IEND, but the pixels are all here
      Fail("the file is truncated");
    }
    const uint32_t len = Be32(data + pos);
    const uint8_t* type = data + pos + 4;
    const uint8_t* body = data + pos + 8;
    // The length is checked against the file before anything trusts it.
    if (len > 0x7FFFFFFFu || len > size - pos - 12) Fail("a chunk runs past the end of the file");
    const bool critical = !(type[0] & 0x20);
    if (Be32(body + len) != static_cast<uint32_t>(crc32(0, type, 4 + len))) {
      // As libpng does by default: a damaged critical chunk fails the file,
      // a damaged ancillary one is dropped.
      if (critical) Fail("a chunk is damaged (its checksum is wrong)");
      pos += 12 + len;
      continue;
    }
    pos += 12 + len;
    if (!seenHeader) {
      if (std::memcmp(type, "IHDR", 4) != 0 || len != 13) Fail("the file has no header");
      seenHeader = true;
      h.width = Be32(body);
      h.height = Be32(body + 4);
      h.depth = body[8];
      h.colour = body[9];
      const int d = h.depth;
      const bool depthOk = h.colour == 0   ? (d == 1 || d == 2 || d == 4 || d == 8 || d == 16)
                           : h.colour == 3 ? (d == 1 || d == 2 || d == 4 || d == 8)
                                           : (h.colour == 2 || h.colour == 4 || h.colour == 6) &&
                                                 (d == 8 || d == 16);
      if (!depthOk) Fail("the header has an unknown colour type or bit depth");
      if (body[10] != 0 || body[11] != 0 || body[12] > 1) Fail("the header has an unknown method");
      h.interlaced = body[12] == 1;
      if (h.width > 0x7FFFFFFFu || h.height > 0x7FFFFFFFu) Fail("the picture is too large");
      CheckPictureSize(h.width, h.height, limits);
      continue;
    }
    if (std::memcmp(type, "IDAT", 4) == 0) {
      idat.push_back({body, len});
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      seenEnd = true;
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      if (len % 3 != 0 || len == 0 || len > 768) Fail("the palette is damaged");
      paletteSize = static_cast<int>(len / 3);
      for (int i = 0; i < paletteSize; ++i) {
        palette[i][0] = body[i * 3 + 2];
        palette[i][1] = body[i * 3 + 1];
        palette[i][2] = body[i * 3];
      }
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      if (h.colour == 3) {
        for (uint32_t i = 0; i < len && i < 256; ++i) palette[i][3] = body[i];
      } else if ((h.colour == 0 && len == 2) || (h.colour == 2 && len == 6)) {
        keyed = true;
        for (uint32_t i = 0; i < len / 2; ++i)
          key[i] = uint16_t(body[i * 2] << 8 | body[i * 2 + 1]);
      }
    } else if (critical) {
      Fail("the file has a chunk this reader does not know");
    }
  }
  if (!seenHeader) Fail("the file has no header");
  if (idat.empty()) Fail("the file has no image data");
  if (h.colour == 3 && paletteSize == 0) Fail("the file has no palette");

  PngPixels out;
  out.width = static_cast<int>(h.width);
  out.height = static_cast<int>(h.height);
  out.bgra.assign(std::size_t(h.width) * h.height * 4, 0);

  const int channels = h.channels();
  const std::size_t bitsPerPixel = std::size_t(channels) * h.depth;
  const std::size_t bpp = bitsPerPixel < 8 ? 1 : bitsPerPixel / 8;
  const int maxSample = (1 << h.depth) - 1;
  std::vector<uint8_t> row((std::size_t(h.width) * bitsPerPixel + 7) / 8 + 1);
  std::vector<uint8_t> prev(row.size());
  Rows rows(std::move(idat));

  struct Pass {
    int x, y, dx, dy;
  };
  static const Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  static const Pass kWhole[1] = {{0, 0, 1, 1}};
  const Pass* passes = h.interlaced ? kAdam7 : kWhole;
  const int passCount = h.interlaced ? 7 : 1;
  for (int p = 0; p < passCount; ++p) {
    const Pass& ps = passes[p];
    if (uint32_t(ps.x) >= h.width || uint32_t(ps.y) >= h.height)
      continue;  // an empty pass has no rows
    const uint32_t pw = (h.width - ps.x + ps.dx - 1) / ps.dx;
    const uint32_t ph = (h.height - ps.y + ps.dy - 1) / ps.dy;
    const std::size_t n = (std::size_t(pw) * bitsPerPixel + 7) / 8;
    std::fill(prev.begin(), prev.end(), 0);
    for (uint32_t r = 0; r < ph; ++r) {
      rows.Read(row.data(), n + 1);
      Unfilter(row[0], row.data() + 1, prev.data() + 1, n, bpp);
      const uint8_t* s = row.data() + 1;
      uint8_t* line = out.bgra.data() + (std::size_t(ps.y) + std::size_t(r) * ps.dy) * h.width * 4;
      for (uint32_t i = 0; i < pw; ++i) {
        // The samples of one pixel at their stored depth.
        unsigned v[4];
        for (int c = 0; c < channels; ++c) {
          if (h.depth == 16) {
            v[c] = unsigned(s[(i * channels + c) * 2]) << 8 | s[(i * channels + c) * 2 + 1];
          } else if (h.depth == 8) {
            v[c] = s[i * channels + c];
          } else {
            const std::size_t bit = std::size_t(i) * h.depth;
            v[c] = (s[bit / 8] >> (8 - h.depth - bit % 8)) & maxSample;
          }
        }
        // To 8 bits: 16-bit rounded to the nearest level, low depths spread.
        auto level = [&](unsigned x) -> uint8_t {
          if (h.depth == 16) return uint8_t((x * 255 + 32895) >> 16);
          return uint8_t(x * 255 / maxSample);
        };
        uint8_t* d = line + (std::size_t(ps.x) + std::size_t(i) * ps.dx) * 4;
        switch (h.colour) {
          case 3:
            std::memcpy(d, palette[v[0]], 4);
            break;
          case 0:
            d[0] = d[1] = d[2] = level(v[0]);
            d[3] = keyed && v[0] == key[0] ? 0 : 255;
            break;
          case 4:
            d[0] = d[1] = d[2] = level(v[0]);
            d[3] = level(v[1]);
            break;
          case 2:
            d[0] = level(v[2]);
            d[1] = level(v[1]);
            d[2] = level(v[0]);
            d[3] = keyed && v[0] == key[0] && v[1] == key[1] && v[2] == key[2] ? 0 : 255;
            break;
          default:
            d[0] = level(v[2]);
            d[1] = level(v[1]);
            d[2] = level(v[0]);
            d[3] = level(v[3]);
        }
      }
      row.swap(prev);
    }
  }
  rows.Finish();
  return out;
}

}  // namespace glimmer::swf::gfx

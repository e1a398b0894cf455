// The movie PNG reader against libpng, which writes every fixture here and
// reads it once more as the reference, and on damaged files.
#include "core/swf/graphics/png_reader.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace glimmer::swf::gfx {
namespace {

struct Kind {
  int colour, depth;
  bool interlaced, trns, gamma;
  int filter;  // PNG_FILTER_* the writer must use
};

void Append(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// A 37 x 29 picture of pseudo-random samples (odd sides, so every Adam7
// pass has a ragged edge), written in small IDAT chunks.
std::vector<uint8_t> Write(const Kind& k) {
  const int w = 37, h = 29;
  std::vector<uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &file, Append, nullptr);
  png_set_compression_buffer_size(png, 64);
  png_set_filter(png, 0, k.filter);
  png_set_IHDR(png, info, w, h, k.depth, k.colour,
               k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const int entries = k.colour == PNG_COLOR_TYPE_PALETTE ? 1 << k.depth : 0;
  std::vector<png_color> pal(entries);
  std::vector<png_byte> alpha(entries);
  for (int i = 0; i < entries; ++i) {
    pal[i] = {png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 5 + 3)};
    alpha[i] = png_byte(i * 91);
  }
  if (entries) png_set_PLTE(png, info, pal.data(), entries);
  const int top = (1 << k.depth) - 1;
  png_color_16 key{};
  key.gray = png_uint_16(top / 3);
  key.red = png_uint_16(top / 3);
  key.green = png_uint_16(top / 2);
  key.blue = png_uint_16(top / 5);
  if (k.trns) {
    if (entries)
      png_set_tRNS(png, info, alpha.data(), entries - 1, nullptr);  // the last entry stays opaque
    else
      png_set_tRNS(png, info, nullptr, 0, &key);
  }
  if (k.gamma) png_set_gAMA(png, info, 1.0);
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(rowBytes));
  uint32_t seed = 12345u + unsigned(k.colour * 100 + k.depth);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w * channels; ++x) {
      seed = seed * 1103515245u + 12345u;
      unsigned v = (seed >> 8) & unsigned(top);
      // Some pixels take the key colour, so tRNS has something to hide.
      if (k.trns && !entries && (x / channels + y) % 4 == 0) {
        const int c = x % channels;
        v = channels == 1 ? key.gray : c == 0 ? key.red : c == 1 ? key.green : key.blue;
      }
      png_bytep row = rows[y].data();
      if (k.depth == 16) {
        row[x * 2] = png_byte(v >> 8);
        row[x * 2 + 1] = png_byte(v);
      } else if (k.depth == 8) {
        row[x] = png_byte(v);
      } else {
        const int bit = x * k.depth;
        row[bit / 8] = png_byte(row[bit / 8] | v << (8 - k.depth - bit % 8));
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

struct Source {
  const std::vector<uint8_t>* file;
  std::size_t pos;
};

void Take(png_structp png, png_bytep data, png_size_t n) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  if (s->pos + n > s->file->size()) png_error(png, "short");
  std::memcpy(data, s->file->data() + s->pos, n);
  s->pos += n;
}

// libpng's reading of the stored values: expanded to 8-bit BGRA, 16-bit
// samples scaled (rounded), tRNS as alpha, no gamma handling.
std::vector<uint8_t> Reference(const std::vector<uint8_t>& file, int* w, int* h) {
  Source src{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> out;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_set_read_fn(png, &src, Take);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *w = int(png_get_image_width(png, info));
  *h = int(png_get_image_height(png, info));
  out.resize(std::size_t(*w) * *h * 4);
  std::vector<png_bytep> rows;
  for (int y = 0; y < *h; ++y) rows.push_back(out.data() + std::size_t(y) * *w * 4);
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

int CountIdat(const std::vector<uint8_t>& f) {
  int n = 0;
  for (std::size_t p = 8; p + 8 <= f.size();) {
    uint32_t len = uint32_t(f[p]) << 24 | f[p + 1] << 16 | f[p + 2] << 8 | f[p + 3];
    n += std::memcmp(&f[p + 4], "IDAT", 4) == 0;
    p += 12 + len;
  }
  return n;
}

TEST(SwfPngReader, MatchesLibpngOnEveryKind) {
  const int G = PNG_COLOR_TYPE_GRAY, GA = PNG_COLOR_TYPE_GRAY_ALPHA, RGB = PNG_COLOR_TYPE_RGB,
            RGBA = PNG_COLOR_TYPE_RGBA, P = PNG_COLOR_TYPE_PALETTE;
  const int N = PNG_FILTER_NONE, S = PNG_FILTER_SUB, U = PNG_FILTER_UP, A = PNG_FILTER_AVG,
            T = PNG_FILTER_PAETH, ALL = PNG_ALL_FILTERS;
  const Kind kinds[] = {
      // colour, depth, interlaced, tRNS, gAMA 1.0, filter
      {G, 1, false, false, false, N},     {G, 2, false, true, false, S},
      {G, 4, true, false, false, U},      {G, 8, false, true, false, A},
      {G, 16, false, false, false, T},    {G, 16, true, true, false, ALL},
      {GA, 8, false, false, false, S},    {GA, 16, true, false, false, T},
      {RGB, 8, false, false, false, U},   {RGB, 8, true, true, false, A},
      {RGB, 16, false, true, false, T},   {RGB, 16, false, false, true, ALL},
      {RGBA, 8, false, false, false, T},  {RGBA, 8, true, false, false, ALL},
      {RGBA, 16, false, false, false, A}, {RGBA, 16, true, false, true, S},
      {P, 1, false, false, false, N},     {P, 2, true, true, false, ALL},
      {P, 4, false, true, false, S},      {P, 8, false, true, true, T},
      {P, 8, true, false, false, U},      {G, 1, true, true, false, A},
  };
  DecodeLimits limits;
  for (const Kind& k : kinds) {
    SCOPED_TRACE("colour " + std::to_string(k.colour) + " depth " + std::to_string(k.depth) +
                 (k.interlaced ? " interlaced" : "") + (k.trns ? " tRNS" : "") +
                 (k.gamma ? " gAMA" : "") + " filter " + std::to_string(k.filter));
    const std::vector<uint8_t> file = Write(k);
    ASSERT_FALSE(file.empty());
    EXPECT_GT(CountIdat(file), 1);
    int w = 0, h = 0;
    const std::vector<uint8_t> want = Reference(file, &w, &h);
    ASSERT_EQ(want.size(), std::size_t(37 * 29 * 4));
    PngPixels got = ReadPng(file.data(), file.size(), limits);
    EXPECT_EQ(got.width, w);
    EXPECT_EQ(got.height, h);
    EXPECT_EQ(got.bgra, want);
    bool someClear = false;
    for (std::size_t i = 3; i < got.bgra.size(); i += 4) someClear |= got.bgra[i] == 0;
    if (k.trns) {
      EXPECT_TRUE(someClear);
    }
  }
}

// Damaged files, built chunk by chunk.
std::vector<uint8_t> Chunk(const char* type, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> c;
  c.reserve(12 + body.size());
  for (int s = 24; s >= 0; s -= 8) c.push_back(uint8_t(body.size() >> s));
  for (int i = 0; i < 4; ++i) c.push_back(uint8_t(type[i]));
  for (uint8_t b : body) c.push_back(b);
  uLong crc = crc32(0, c.data() + 4, uInt(4 + body.size()));
  for (int s = 24; s >= 0; s -= 8) c.push_back(uint8_t(crc >> s));
  return c;
}

std::vector<uint8_t> Header(uint32_t w, uint32_t h, int depth, int colour, int interlace = 0) {
  return {uint8_t(w >> 24),
          uint8_t(w >> 16),
          uint8_t(w >> 8),
          uint8_t(w),
          uint8_t(h >> 24),
          uint8_t(h >> 16),
          uint8_t(h >> 8),
          uint8_t(h),
          uint8_t(depth),
          uint8_t(colour),
          0,
          0,
          uint8_t(interlace)};
}

std::vector<uint8_t> Zip(const std::vector<uint8_t>& raw) {
  uLongf n = compressBound(uLong(raw.size()));
  std::vector<uint8_t> z(n);
  compress(z.data(), &n, raw.data(), uLong(raw.size()));
  z.resize(n);
  return z;
}

std::vector<uint8_t> File(const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> f = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (const auto& c : chunks) f.insert(f.end(), c.begin(), c.end());
  return f;
}

TEST(SwfPngReader, DamagedFilesFailCleanly) {
  // 2 x 2 grey: two rows of filter byte + two samples.
  const std::vector<uint8_t> rows = {0, 10, 20, 2, 5, 5};
  const auto ihdr = Chunk("IHDR", Header(2, 2, 8, 0));
  const auto idat = Chunk("IDAT", Zip(rows));
  const auto iend = Chunk("IEND", {});
  std::vector<uint8_t> good = File({ihdr, idat, iend});
  std::vector<uint8_t> badCrc = good;
  badCrc[8 + 25 + 9] ^= 1;  // a byte of the IDAT body
  std::vector<uint8_t> longChunk = good;
  longChunk[8 + 25 + 3] = 0x7F;  // the IDAT length, past the file
  std::vector<uint8_t> hugeLength = good;
  hugeLength[8 + 25] = 0xFF;
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 8 + 25 + 12);
  std::vector<uint8_t> rowsPlus = rows;
  rowsPlus.push_back(0);
  std::vector<uint8_t> rowsMinus(rows.begin(), rows.end() - 1);
  std::vector<uint8_t> badFilter = rows;
  badFilter[3] = 5;
  const std::vector<uint8_t> zipped = Zip(rows);
  const std::vector<uint8_t> half1(zipped.begin(), zipped.begin() + 5),
      half2(zipped.begin() + 5, zipped.end());

  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool reads;
  };
  const Case cases[] = {
      {"a whole file", good, true},
      {"the stream split over two IDATs",
       File({ihdr, Chunk("IDAT", half1), Chunk("IDAT", half2), iend}), true},
      {"no IEND", File({ihdr, idat}), true},
      {"an unknown ancillary chunk", File({ihdr, Chunk("teXt", {1, 2}), idat, iend}), true},
      {"a damaged ancillary chunk",
       File({ihdr,
             [] {
               auto c = Chunk("tEXt", {1, 2});
               c.back() ^= 1;
               return c;
             }(),
             idat, iend}),
       true},
      {"only the signature", File({}), false},
      {"a checksum error in IDAT", badCrc, false},
      {"a chunk longer than the file", longChunk, false},
      {"a chunk length over 2^31", hugeLength, false},
      {"cut inside IDAT", truncated, false},
      {"one byte more than the rows", File({ihdr, Chunk("IDAT", Zip(rowsPlus)), iend}), false},
      {"one byte fewer than the rows", File({ihdr, Chunk("IDAT", Zip(rowsMinus)), iend}), false},
      {"filter type 5", File({ihdr, Chunk("IDAT", Zip(badFilter)), iend}), false},
      {"no IDAT", File({ihdr, iend}), false},
      {"IDAT that is not zlib", File({ihdr, Chunk("IDAT", {1, 2, 3, 4}), iend}), false},
      {"IDAT before IHDR", File({idat, ihdr, iend}), false},
      {"a short IHDR", File({Chunk("IHDR", {0, 0, 0, 2}), idat, iend}), false},
      {"depth 3", File({Chunk("IHDR", Header(2, 2, 3, 0)), idat, iend}), false},
      {"RGB at depth 4", File({Chunk("IHDR", Header(2, 2, 4, 2)), idat, iend}), false},
      {"palette at depth 16", File({Chunk("IHDR", Header(2, 2, 16, 3)), idat, iend}), false},
      {"a palette image without PLTE", File({Chunk("IHDR", Header(2, 2, 8, 3)), idat, iend}),
       false},
      {"interlace method 2", File({Chunk("IHDR", Header(2, 2, 8, 0, 2)), idat, iend}), false},
      {"width 0", File({Chunk("IHDR", Header(0, 2, 8, 0)), idat, iend}), false},
      {"width 2^31 - 1", File({Chunk("IHDR", Header(0x7FFFFFFF, 1, 8, 0)), idat, iend}), false},
      {"width 2^32 - 1", File({Chunk("IHDR", Header(0xFFFFFFFF, 1, 8, 0)), idat, iend}), false},
      {"an unknown critical chunk", File({ihdr, Chunk("ABCD", {}), idat, iend}), false},
  };
  DecodeLimits limits;
  limits.maxSide = 8191;
  limits.maxPixelBytes = 16777215 * 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.reads) {
      PngPixels p = ReadPng(c.file.data(), c.file.size(), limits);
      ASSERT_EQ(p.bgra.size(), 16u);
      // Row 2 is Up-filtered: 10 + 5, 20 + 5.
      EXPECT_EQ(p.bgra[0], 10);
      EXPECT_EQ(p.bgra[4], 20);
      EXPECT_EQ(p.bgra[8], 15);
      EXPECT_EQ(p.bgra[12], 25);
      EXPECT_EQ(p.bgra[15], 255);
    } else {
      EXPECT_THROW(ReadPng(c.file.data(), c.file.size(), limits), DecodeError);
    }
  }
}

TEST(SwfPngReader, PaletteIndexesPastThePaletteAreOpaqueBlackAsInLibpng) {
  // Depth 2, a one-entry palette, indexes 0 and 3.
  const auto file = File({Chunk("IHDR", Header(2, 1, 2, 3)), Chunk("PLTE", {200, 100, 50}),
                          Chunk("tRNS", {128}), Chunk("IDAT", Zip({0, 0x30})), Chunk("IEND", {})});
  PngPixels p = ReadPng(file.data(), file.size(), DecodeLimits{});
  const std::vector<uint8_t> want = {50, 100, 200, 128, 0, 0, 0, 255};
  EXPECT_EQ(p.bgra, want);
  int w, h;
  EXPECT_EQ(Reference(file, &w, &h), want);
}

}  // namespace
}  // namespace glimmer::swf::gfx

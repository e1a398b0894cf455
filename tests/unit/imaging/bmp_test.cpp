/*
 * Checks the BMP decoder and encoder with files built in memory. BmpFile turns a table of layouts
 * into bytes, and each decoded picture is compared pixel by pixel with rows listed from the top,
 * whatever order the file stores them in. A second table holds damaged inputs and looks for a
 * DecodeError whose text has the expected words. The encoder is checked by writing a file and
 * reading it back.
 */
#include <gtest/gtest.h>

#include "core/base/file.h"
#include "core/imaging/bmp_codec.h"
#include "core/imaging/picture.h"
#include "tests/unit/imaging/helpers.h"

namespace glimmer {
namespace {

using test::Bytes;
using test::PixelAt;
using test::Rgb;

void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A BMP file put together field by field, so every layout can be made.
struct BmpFile {
  uint32_t headerSize = 40;
  int32_t width = 0, height = 0;
  uint16_t bpp = 24;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> masks;  // in the header (>= 52) or after a 40-byte one
  std::vector<Rgb> palette;
  Bytes pixels;  // as stored
  bool zeroOffset = false;

  // The info header with masks and palette is built first, because the file header in front of it
  // needs its size. For 3 x 2 pixels at 24 bits that gives 14 + 40 + 24 = 78 bytes with the pixels
  // at 54.
  Bytes bytes() const {
    Bytes h;
    Put32(h, headerSize);
    if (headerSize == 12) {
      Put16(h, uint16_t(width));
      Put16(h, uint16_t(height));
      Put16(h, 1);
      Put16(h, bpp);
    } else {
      Put32(h, uint32_t(width));
      // A negative height keeps its two's complement form, so -2 is stored as 0xFFFFFFFE and marks
      // rows stored from the top.
      Put32(h, uint32_t(height));
      Put16(h, 1);
      Put16(h, bpp);
      Put32(h, compression);
      Put32(h, uint32_t(pixels.size()));
      Put32(h, 2835);
      Put32(h, 2835);
      Put32(h, colorsUsed);
      Put32(h, 0);
      if (headerSize >= 52)
        for (std::size_t i = 0; i < 4; ++i) Put32(h, i < masks.size() ? masks[i] : 0);
      while (h.size() < headerSize) h.push_back(0);
    }
    // These masks count towards h.size(), so the pixel offset moves with them: three masks put it
    // at 14 + 40 + 12 = 66.
    if (headerSize == 40)
      for (uint32_t m : masks) Put32(h, m);
    for (const Rgb& c : palette) {
      h.push_back(c.b), h.push_back(c.g), h.push_back(c.r);
      if (headerSize != 12) h.push_back(0);
    }
    Bytes f = {'B', 'M'};
    Put32(f, uint32_t(14 + h.size() + pixels.size()));
    Put32(f, 0);
    // With zeroOffset the pixels still follow the header and palette directly, so a decoder has to
    // work out their place itself.
    Put32(f, zeroOffset ? 0 : uint32_t(14 + h.size()));
    f.insert(f.end(), h.begin(), h.end());
    f.insert(f.end(), pixels.begin(), pixels.end());
    return f;
  }
};

const Rgb R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, W{255, 255, 255}, K{0, 0, 0}, X{10, 20, 30};

struct DecodeCase {
  const char* name;
  BmpFile file;
  std::vector<std::vector<Rgb>> expected;  // rows from the top
};

// Within a block one BmpFile is changed step by step; push_back stores a copy, so later edits
// leave earlier cases alone. A field set for one case stays set for the next unless it is put
// back.
std::vector<DecodeCase> Cases() {
  std::vector<DecodeCase> v;
  // 3 x 2, 24 bits; rows padded to 12 bytes.
  const Bytes top24 = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
  const Bytes bottom24 = {255, 255, 255, 0, 0, 0, 30, 20, 10, 0, 0, 0};
  {
    BmpFile f;
    f.width = 3, f.height = 2;
    f.pixels = bottom24;
    f.pixels.insert(f.pixels.end(), top24.begin(), top24.end());
    v.push_back({"24-bit bottom-up", f, {{R, G, B}, {W, K, X}}});
    f.headerSize = 124;  // V5
    v.push_back({"24-bit V5 header", f, {{R, G, B}, {W, K, X}}});
    f.headerSize = 40;
    f.zeroOffset = true;
    v.push_back({"pixel offset left at zero", f, {{R, G, B}, {W, K, X}}});
    f.zeroOffset = false;
    f.height = -2;
    f.pixels = top24;
    f.pixels.insert(f.pixels.end(), bottom24.begin(), bottom24.end());
    v.push_back({"24-bit top-down", f, {{R, G, B}, {W, K, X}}});
  }
  {
    BmpFile f;
    f.width = 2, f.height = 1, f.bpp = 32;
    f.pixels = {30, 20, 10, 0, 255, 0, 0, 77};  // alpha byte ignored
    v.push_back({"32-bit", f, {{X, B}}});
    f.headerSize = 108;
    f.compression = 3;
    f.masks = {0x0000FF00, 0x00FF0000, 0xFF000000};  // R, G, B in unusual places
    // The bytes 0, 10, 20, 30 read as 0x1E140A00, and the masks pick red 0x0A, green 0x14 and blue
    // 0x1E from it, which is X.
    f.pixels = {0, 10, 20, 30, 0, 0, 0, 255};
    v.push_back({"32-bit bit fields in a V4 header", f, {{X, B}}});
  }
  {
    // 5-5-5: 31 -> 255, 16 -> 132.
    BmpFile f;
    f.width = 2, f.height = 1, f.bpp = 16;
    f.pixels = {0x00, 0x7C, 0x10, 0x42};  // red; (16, 16, 16)
    v.push_back({"16-bit 5-5-5", f, {{R, Rgb{132, 132, 132}}}});
    // 5-6-5 with masks after the header: 6-bit 32 -> 130.
    f.compression = 3;
    f.masks = {0xF800, 0x07E0, 0x001F};
    f.pixels = {0xE0, 0x07, 0x00, 0x04};  // green; (0, 32, 0)
    v.push_back({"16-bit 5-6-5 bit fields", f, {{G, Rgb{0, 130, 0}}}});
  }
  {
    BmpFile f;
    f.width = 3, f.height = 2, f.bpp = 8;
    f.palette = {K, R, G, B, W, X};
    f.colorsUsed = 6;
    f.pixels = {4, 0, 5, 0, 1, 2, 3, 0};  // bottom row first
    v.push_back({"8-bit palette", f, {{R, G, B}, {W, K, X}}});
    f.bpp = 4;
    // The left pixel sits in the high nibble: 0x40 0x50 gives indexes 4, 0, 5 and a spare nibble,
    // then two bytes pad the row to four.
    f.pixels = {0x40, 0x50, 0, 0, 0x12, 0x30, 0, 0};
    v.push_back({"4-bit palette", f, {{R, G, B}, {W, K, X}}});
    f.headerSize = 12;
    f.bpp = 8;
    f.colorsUsed = 0;
    // The 12-byte header has no field for a colour count, so the table needs its full 256 entries.
    f.palette.resize(256, K);
    f.pixels = {4, 0, 5, 0, 1, 2, 3, 0};
    v.push_back({"OS/2 core header, 8 bits", f, {{R, G, B}, {W, K, X}}});
  }
  {
    BmpFile f;
    f.width = 10, f.height = 2, f.bpp = 1;
    f.palette = {B, W};
    f.pixels = {0xA0, 0x40, 0, 0, 0x01, 0x80, 0, 0};  // bottom: 1010000001; top: 0000000110
    v.push_back(
        {"1-bit palette", f, {{B, B, B, B, B, B, B, W, W, B}, {W, B, W, B, B, B, B, B, B, W}}});
  }
  {
    // RLE8, 4 x 3: run, end of line; literal of 3 (padded); move; end.
    BmpFile f;
    f.width = 4, f.height = 3, f.bpp = 8, f.compression = 1;
    f.palette = {K, R, G, B};
    // Pixels that the stream skips, here the last of the middle row and the first two of the top
    // row, are expected as K, palette entry 0.
    f.pixels = {4, 1, 0, 0,              // bottom row: R R R R
                0, 3, 2, 3, 1, 0, 0, 0,  // middle: G B R, end of line
                0, 2, 2, 0,              // move right 2 on the top row
                2, 3, 0, 1};             // B B, end of bitmap
    v.push_back({"RLE8", f, {{K, K, B, B}, {G, B, R, K}, {R, R, R, R}}});
    // RLE4: nibbles alternate inside a run.
    f.bpp = 4, f.compression = 2;
    f.pixels = {4, 0x12, 0,    0,     // bottom: R G R G
                0, 3,    0x32, 0x10,  // middle: B G R (2 bytes, even already)
                0, 0,                 //
                0, 2,    1,    0,     // move right 1
                3, 0x33, 0,    1};    // B B B
    v.push_back({"RLE4", f, {{K, B, B, B}, {B, G, R, K}, {R, G, R, G}}});
  }
  return v;
}

TEST(DecodeBmp, EveryLayout) {
  for (const DecodeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = c.file.bytes();
    const Bitmap b = DecodeBmp(bytes.data(), bytes.size());
    // The sizes must match before the loop, since it indexes expected by the bitmap's own width
    // and height.
    ASSERT_EQ(b.height(), int(c.expected.size()));
    ASSERT_EQ(b.width(), int(c.expected[0].size()));
    EXPECT_EQ(b.format(), PixelFormat::Bgr24);
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x)
        EXPECT_EQ(PixelAt(b, x, y), c.expected[std::size_t(y)][std::size_t(x)])
            << "at " << x << "," << y;
  }
}

TEST(EncodeBmp24, RoundTripsOddWidthsAndDropsAlpha) {
  Bitmap src(5, 3, PixelFormat::Bgra32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      // The three colour values differ in how they depend on x and y, so swapped channels, rows or
      // columns would show. The largest is 200, so nothing wraps.
      uint8_t* p = src.at(x, y);
      p[0] = uint8_t(x * 50), p[1] = uint8_t(y * 100), p[2] = uint8_t(x + y), p[3] = 9;
    }
  const std::string path = test::ScratchPath("round.bmp");
  WriteBitmapFile(path, src);
  const Bytes bytes = ReadWholeFile(path);
  // Five pixels take 15 bytes, padded to 16, after 54 bytes of headers: 102 in all.
  EXPECT_EQ(bytes.size(), 54u + 16 * 3);
  EXPECT_EQ(ReadBitmapFile(path), src.converted(PixelFormat::Bgr24));
}

struct BadCase {
  const char* name;
  Bytes bytes;
  const char* reason;
};

TEST(DecodeBmp, BadInputIsAClearError) {
  // Starts from a valid picture, 3 x 2 at 24 bits with two rows of 12 bytes, so that what edit
  // changes is the cause of the error.
  auto make = [](auto edit) {
    BmpFile f;
    f.width = 3, f.height = 2;
    f.pixels.assign(24, 0);
    edit(f);
    return f.bytes();
  };
  Bytes shortHeader = make([](BmpFile&) {});
  // Byte 14 is the low byte of the header size, right after the 14-byte file header, so 40 becomes
  // 5.
  shortHeader[14] = 5;
  Bytes truncated = make([](BmpFile&) {});
  truncated.resize(truncated.size() - 1);
  // The size cases lie on both sides of the limits. 40000 x 2 is few bytes but too wide, 20000 x
  // 20000 needs 1.2 billion bytes, and 10000 x 10000 with 300 million passes the size check and
  // must fail for lack of data.
  const BadCase cases[] = {
      {"not a bitmap", {0xFF, 0xD8, 0xFF}, "not a Windows bitmap"},
      {"empty file", {}, "not a Windows bitmap"},
      {"only the magic", {'B', 'M', 0, 0}, "truncated"},
      {"header size 5", shortHeader, "header is not valid"},
      {"pixels cut short", truncated, "truncated"},
      {"zero width", make([](BmpFile& f) { f.width = 0; }), "no pixels"},
      {"zero height", make([](BmpFile& f) { f.height = 0; }), "no pixels"},
      {"7 bits per pixel", make([](BmpFile& f) { f.bpp = 7; }), "not supported"},
      {"RLE8 at 4 bits", make([](BmpFile& f) { f.bpp = 4, f.compression = 1; }), "not supported"},
      {"embedded PNG", make([](BmpFile& f) { f.compression = 5; }), "not supported"},
      {"too wide", make([](BmpFile& f) { f.width = 40000; }), "too large"},
      {"too many bytes", make([](BmpFile& f) { f.width = f.height = 20000; }), "too large"},
      {"lying size, no data", make([](BmpFile& f) { f.width = f.height = 10000; }), "truncated"},
      {"gaps in a mask", make([](BmpFile& f) {
         f.bpp = 16, f.compression = 3, f.masks = {0xF00F, 0x07E0, 0x001F};
       }),
       "masks are not valid"},
      {"top-down RLE",
       make([](BmpFile& f) { f.bpp = 8, f.compression = 1, f.height = -2, f.palette = {K}; }),
       "header is not valid"},
      {"RLE without its end", make([](BmpFile& f) {
         f.bpp = 8, f.compression = 1, f.palette = {K}, f.pixels = {3, 0, 0, 0};
       }),
       "truncated"},
      {"RLE literal past the data", make([](BmpFile& f) {
         f.bpp = 8, f.compression = 1, f.palette = {K}, f.pixels = {0, 9, 1, 1};
       }),
       "truncated"},
  };
  for (const BadCase& c : cases) {
    try {
      DecodeBmp(c.bytes.data(), c.bytes.size());
      ADD_FAILURE() << c.name << ": no error";
    } catch (const DecodeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace glimmer

/*
 * Checks the GIF decoder on tiny pictures whose every pixel can be worked out by hand. Each test
 * fills in a recipe for the screen, colour maps and frame, has it encoded to bytes and decodes
 * them again. The good pictures are compared pixel by pixel, while damaged bytes must raise a
 * DecodeError with a fitting reason.
 */
#include <gtest/gtest.h>

#include "core/imaging/gif_codec.h"
#include "tests/unit/imaging/helpers.h"

namespace glimmer {
namespace {

using test::Bytes;
using test::GifRecipe;
using test::PixelAt;
using test::Rgb;

const Rgb K{0, 0, 0}, R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, Y{255, 255, 0};

// Needs at least one row, as the width is taken from the first.
void ExpectPixels(const Bitmap& b, const std::vector<std::vector<Rgb>>& rows) {
  ASSERT_EQ(b.height(), int(rows.size()));
  ASSERT_EQ(b.width(), int(rows[0].size()));
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      EXPECT_EQ(PixelAt(b, x, y), rows[std::size_t(y)][std::size_t(x)]) << x << "," << y;
}

Bitmap Decode(const Bytes& gif) { return DecodeGif(gif.data(), gif.size()); }

TEST(DecodeGif, TransparentPixelsShowTheScreenBackground) {
  GifRecipe s;
  // Background index 3 is blue, so uncovered screen differs from both black and the frame's
  // colours.
  s.sw = 4, s.sh = 3, s.background = 3;
  s.globalMap = {K, R, G, B};
  s.left = 1, s.top = 1, s.fw = 2, s.fh = 2;
  s.pixels = {1, 2, 0, 1};
  s.transparent = 0;  // black in the map, so a wrong decoder shows black
  ExpectPixels(Decode(test::MakeGif(s)), {{B, B, B, B}, {B, R, G, B}, {B, B, R, B}});
  s.transparent = -1;
  ExpectPixels(Decode(test::MakeGif(s)), {{B, B, B, B}, {B, R, G, B}, {B, K, R, B}});
}

TEST(DecodeGif, LocalColourTableWins) {
  GifRecipe s;
  s.sw = 2, s.sh = 1, s.fw = 2, s.fh = 1;
  s.globalMap = {K, R};
  s.localMap = {Y, G};
  s.pixels = {0, 1};
  ExpectPixels(Decode(test::MakeGif(s)), {{Y, G}});
}

TEST(DecodeGif, InterlacedRowsComeBackInOrder) {
  GifRecipe s;
  s.sw = 1, s.sh = 11, s.fw = 1, s.fh = 11;
  // Row y uses index y, whose red is y * 16, so a misplaced row reveals where it came from. Eleven
  // rows reach all four interlace passes: 0 8, then 4, then 2 6 10, then the odd rows.
  for (int i = 0; i < 16; ++i) s.globalMap.push_back(Rgb{uint8_t(i * 16), 0, 0});
  for (int y = 0; y < 11; ++y) s.pixels.push_back(uint8_t(y));
  s.interlaced = true;
  const Bitmap b = Decode(test::MakeGif(s));
  ASSERT_EQ(b.height(), 11);
  for (int y = 0; y < 11; ++y) EXPECT_EQ(PixelAt(b, 0, y).r, y * 16) << y;
}

TEST(DecodeGif, ZeroScreenTakesTheFrameExtent) {
  GifRecipe s;
  // The frame ends at column 1 + 2 = 3, so the picture is 3 x 1 and column 0 shows the background.
  s.sw = 0, s.sh = 0, s.left = 1, s.top = 0, s.fw = 2, s.fh = 1;
  s.globalMap = {K, R};
  s.background = 1;
  s.pixels = {1, 1};
  ExpectPixels(Decode(test::MakeGif(s)), {{R, R, R}});
}

TEST(DecodeGif, BadInputIsAClearError) {
  GifRecipe s;
  s.sw = 64, s.sh = 64, s.fw = 64, s.fh = 64;
  s.globalMap = {K, R, G, B};
  for (int i = 0; i < 64 * 64; ++i) s.pixels.push_back(uint8_t((i * 7 / 3) % 4));
  const Bytes good = test::MakeGif(s);
  Bytes half(good.begin(), good.begin() + long(good.size() / 2));
  // 6 header bytes and 7 screen bytes make 13; four colours of 3 bytes make 12.
  Bytes noImage(good.begin(), good.begin() + 13 + 12);  // header, screen, map
  noImage.push_back(0x3B);
  Bytes huge = good;
  huge[6] = 0xFF, huge[7] = 0xFF, huge[8] = 0xFF, huge[9] = 0xFF;  // 65535 x 65535
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  const Case cases[] = {{"empty", {}, "not a GIF"},
                        {"a bitmap", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "not a GIF"},
                        {"cut in half", half, ""},
                        {"no image", noImage, "no picture"},
                        {"huge screen", huge, "too large"}};
  for (const Case& c : cases) {
    try {
      DecodeGif(c.bytes.data(), c.bytes.size());
      ADD_FAILURE() << c.name << ": no error";
    } catch (const DecodeError& e) {
      // An empty reason is found in every message, so the halved file may fail with any
      // DecodeError.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace glimmer

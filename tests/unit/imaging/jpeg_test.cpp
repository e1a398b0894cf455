#include <gtest/gtest.h>

#include <cmath>

#include "core/imaging/jpeg_codec.h"
#include "core/imaging/resample.h"
#include "tests/unit/imaging/helpers.h"

namespace glimmer {
namespace {

using test::Bytes;
using test::JpegKind;
using test::PhotoLike;
using test::PixelAt;
using test::Rgb;

const Rgb kBlocks[6] = {{220, 30, 30},  {30, 200, 40},  {40, 40, 210},
                        {230, 220, 40}, {30, 210, 210}, {250, 250, 250}};

// 3 x 2 blocks of 16 x 16 pixels, each its own flat colour: JPEG keeps flat
// blocks that line up with its MCUs almost exactly.
Bitmap Blocks() {
  Bitmap b(48, 32);
  for (int i = 0; i < 6; ++i) {
    const Rgb& c = kBlocks[i];
    b.fillRect((i % 3) * 16, (i / 3) * 16, (i % 3) * 16 + 16, (i / 3) * 16 + 16, c.r, c.g, c.b);
  }
  return b;
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Checks the centre of every 16 x 16 block of `got` against `grid`, a bitmap
// with one pixel per block.
void ExpectBlocks(const Bitmap& got, const Bitmap& grid, int blockSize, int tolerance) {
  ASSERT_EQ(got.width(), grid.width() * blockSize);
  ASSERT_EQ(got.height(), grid.height() * blockSize);
  for (int by = 0; by < grid.height(); ++by)
    for (int bx = 0; bx < grid.width(); ++bx) {
      const Rgb want = PixelAt(grid, bx, by);
      const Rgb have = PixelAt(got, bx * blockSize + blockSize / 2, by * blockSize + blockSize / 2);
      EXPECT_TRUE(Near(have, want, tolerance)) << "block " << bx << "," << by << ": " << int(have.r)
                                               << " " << int(have.g) << " " << int(have.b);
    }
}

Bitmap Grid() {
  Bitmap g(3, 2);
  for (int i = 0; i < 6; ++i) test::SetPixel(g, i % 3, i / 3, kBlocks[i]);
  return g;
}

TEST(DecodeJpeg, EveryKindOfStream) {
  struct Case {
    JpegKind kind;
    const char* name;
    bool grey;
  };
  const Case cases[] = {{JpegKind::Baseline, "baseline", false},
                        {JpegKind::Progressive, "progressive", false},
                        {JpegKind::Grey, "greyscale", true},
                        {JpegKind::Cmyk, "CMYK", false},
                        {JpegKind::Ycck, "YCCK", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes jpeg = test::MakeJpeg(Blocks(), c.kind);
    const JpegInfo info = ReadJpegHeader(jpeg.data(), jpeg.size());
    EXPECT_EQ(info.progressive, c.kind == JpegKind::Progressive);
    Bitmap grid = Grid();
    if (c.grey)
      for (int i = 0; i < 6; ++i) {
        const Rgb k = kBlocks[i];
        const uint8_t l = uint8_t((k.r * 30 + k.g * 59 + k.b * 11) / 100);
        test::SetPixel(grid, i % 3, i / 3, {l, l, l});
      }
    ExpectBlocks(DecodeJpeg(jpeg.data(), jpeg.size()), grid, 16, 8);
  }
}

TEST(EncodeJpeg, RoundTripsAtQuality80) {
  Bitmap p(130, 70, PixelFormat::Bgra32);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 130; ++x) {
      uint8_t* q = p.at(x, y);
      q[0] = uint8_t(x), q[1] = uint8_t(2 * y), q[2] = uint8_t(100 + x / 2), q[3] = 255;
    }
  const Bytes jpeg = EncodeJpeg(p);
  const JpegInfo info = ReadJpegHeader(jpeg.data(), jpeg.size());
  EXPECT_EQ(info.width, 130);
  EXPECT_EQ(info.height, 70);
  EXPECT_FALSE(info.progressive);
  const Bitmap back = DecodeJpeg(jpeg.data(), jpeg.size());
  EXPECT_LT(test::MeanDiff(back, p.converted(PixelFormat::Bgr24)), 2.0);
  EXPECT_THROW(EncodeJpeg(Bitmap()), DecodeError);
}

TEST(DecodeJpeg, HonoursEveryExifOrientation) {
  const Bytes plain = test::MakeJpeg(Blocks(), JpegKind::Baseline);
  for (int o = 1; o <= 8; ++o) {
    for (bool little : {true, false}) {
      SCOPED_TRACE(testing::Message() << "orientation " << o << (little ? " II" : " MM"));
      const Bytes jpeg = test::WithExifOrientation(plain, o, little);
      EXPECT_EQ(ReadJpegHeader(jpeg.data(), jpeg.size()).orientation, o);
      const Bitmap want = Orient(Grid(), o);
      ExpectBlocks(DecodeJpeg(jpeg.data(), jpeg.size()), want, 16, 8);
      // Shrunk while decoding: 1/2 scale, then turned.
      const Bitmap half = DecodeJpeg(jpeg.data(), jpeg.size(),
                                     [](int w, int h) { return std::make_pair(w / 2, h / 2); });
      ExpectBlocks(half, want, 8, 10);
    }
  }
}

TEST(DecodeJpeg, DamagedExifIsIgnored) {
  Bytes jpeg = test::WithExifOrientation(test::MakeJpeg(Blocks(), JpegKind::Baseline), 6);
  jpeg[12 + 4] = 0xFF;  // the IFD offset now points far outside the segment
  EXPECT_EQ(ReadJpegHeader(jpeg.data(), jpeg.size()).orientation, 1);
  EXPECT_EQ(DecodeJpeg(jpeg.data(), jpeg.size()).width(), 48);
}

TEST(ChooseDctScale, LargestFastReductionThatStillCoversTheTarget) {
  struct Case {
    int w, h, tw, th, m;
  };
  const Case cases[] = {
      {4000, 3000, 1024, 768, 3}, {2048, 1536, 1024, 768, 4}, {3000, 2250, 1024, 768, 3},
      {1920, 1080, 1024, 576, 8}, {2040, 1530, 1024, 768, 8}, {4000, 3000, 501, 375, 2},
      {8000, 6000, 1000, 750, 1}, {1600, 1200, 1024, 768, 8}, {4000, 3000, 1000, 750, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(ChooseDctScale(c.w, c.h, c.tw, c.th), c.m) << c.w << "x" << c.h;
}

TEST(DecodeJpeg, ShrinkingWhileDecodingGivesTheCarefulResult) {
  // Decoded at 1/2 and at 3/8 before the Lanczos resample, against the same
  // resample of the full decode.
  for (const std::pair<int, int>& size : {std::pair{2400, 1800}, std::pair{3000, 2250}}) {
    const int w = size.first, h = size.second;
    SCOPED_TRACE(w);
    const Bytes jpeg = test::MakeJpeg(PhotoLike(w, h), JpegKind::Baseline, 90);
    const Bitmap full = DecodeJpeg(jpeg.data(), jpeg.size());
    Bitmap careful(1024, 768);
    LanczosResampler rs(full.width(), full.height(), 1024, 768, careful.data(), careful.stride());
    for (int y = 0; y < full.height(); ++y) rs.push(full.row(y));
    const Bitmap fast = DecodeJpeg(jpeg.data(), jpeg.size(), [&](int uw, int uh) {
      EXPECT_EQ(uw, w);
      EXPECT_EQ(uh, h);
      return std::make_pair(1024, 768);
    });
    ASSERT_EQ(fast.width(), 1024);
    ASSERT_EQ(fast.height(), 768);
    // The scaled IDCT drops the finest detail a little more sharply than the
    // resample does, and makes chroma at the reduced size: on this
    // deliberately busy texture a mean difference of under 2.5 levels,
    // nothing one sees.
    EXPECT_LT(test::MeanDiff(fast, careful), 2.5);
    EXPECT_LT(test::MaxDiff(fast, careful), 24);
  }
}

// Offset of the two size fields in the first SOF marker.
std::size_t SofSize(const Bytes& j) {
  for (std::size_t i = 2; i + 9 < j.size(); ++i)
    if (j[i] == 0xFF && (j[i + 1] == 0xC0 || j[i + 1] == 0xC2)) return i + 5;
  return 0;
}

TEST(DecodeJpeg, BadInputIsAClearError) {
  const Bytes good = test::MakeJpeg(PhotoLike(256, 192), JpegKind::Baseline, 90);
  const Bytes prog = test::MakeJpeg(PhotoLike(256, 192), JpegKind::Progressive, 90);
  auto cut = [](Bytes b, std::size_t n) {
    b.resize(n);
    return b;
  };
  auto sized = [](Bytes b, int w, int h) {
    const std::size_t at = SofSize(b);
    b[at] = uint8_t(h >> 8), b[at + 1] = uint8_t(h);
    b[at + 2] = uint8_t(w >> 8), b[at + 3] = uint8_t(w);
    return b;
  };
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "Empty"},
      {"a bitmap", {'B', 'M', 0, 0, 0, 0}, "Not a JPEG file"},
      {"header only", cut(good, 200), ""},
      {"baseline cut in half", cut(good, good.size() / 2), "Premature end"},
      {"progressive cut in half", cut(prog, prog.size() / 2), "Premature end"},
      {"over the side limit", sized(good, 30001, 192), "too large"},
      {"over the pixel limit", sized(good, 29000, 29000), "too large"},
      {"huge size in a small file", sized(good, 12000, 12000), "truncated"},
  };
  for (const Case& c : cases) {
    try {
      DecodeJpeg(c.bytes.data(), c.bytes.size());
      ADD_FAILURE() << c.name << ": no error";
    } catch (const DecodeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
  EXPECT_THROW(ReadJpegHeader(good.data(), 100), DecodeError);
}

}  // namespace
}  // namespace glimmer

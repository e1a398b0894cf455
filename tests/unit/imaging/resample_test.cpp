#include "core/imaging/resample.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/unit/imaging/helpers.h"

namespace glimmer {
namespace {

using test::PixelAt;
using test::Rgb;

Bitmap Pattern(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      test::SetPixel(b, x, y, {uint8_t(x * 37 + y), uint8_t(y * 53 + 7 * x), uint8_t(x * y)});
  return b;
}

Bitmap Stretched(const Bitmap& src, int w, int h) {
  Bitmap out(w, h, src.format());
  StretchDraw(out, Rect{0, 0, w, h}, src);
  return out;
}

TEST(FitRect, LargestCentredRectangleOfThePicturesAspect) {
  const struct {
    const char* what;
    int pw, ph, aw, ah;
    Rect r;
  } cases[] = {
      {"4:3 in 16:9", 1024, 768, 1920, 1080, {240, 0, 1680, 1080}},
      {"4:3 in 16:10", 1024, 768, 1920, 1200, {160, 0, 1760, 1200}},
      {"16:10 in 4:3", 2560, 1600, 1024, 768, {0, 64, 1024, 704}},
      {"16:9 in 4:3", 1920, 1080, 1600, 1200, {0, 150, 1600, 1050}},
      {"equal", 1024, 768, 1024, 768, {0, 0, 1024, 768}},
      {"equal aspect, larger", 1024, 768, 2048, 1536, {0, 0, 2048, 1536}},
      {"equal aspect, smaller", 1920, 1080, 1280, 720, {0, 0, 1280, 720}},
      // One pixel wider area: one black column, on the right (truncation).
      {"one column more", 1024, 768, 1025, 768, {0, 0, 1024, 768}},
      {"one row more", 1024, 768, 1024, 769, {0, 0, 1024, 768}},
      {"one column less", 1024, 768, 1023, 768, {0, 0, 1023, 767}},
      // 1366 x 768 is not quite 16:9: one row or column short.
      {"1366x768 in 1920x1080", 1366, 768, 1920, 1080, {0, 0, 1920, 1079}},
      {"1920x1080 in 1366x768", 1920, 1080, 1366, 768, {0, 0, 1365, 768}},
      {"portrait", 768, 1024, 1920, 1080, {555, 0, 1365, 1080}},
      {"no picture size", 0, 0, 800, 600, {0, 0, 800, 600}},
      {"no area", 1024, 768, 0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Rect r = FitRect(c.pw, c.ph, c.aw, c.ah);
    EXPECT_EQ(r, c.r) << c.what << ": " << r.left << "," << r.top << " " << r.width() << "x"
                      << r.height();
    // Inside the area, and the aspect within one pixel of the picture's.
    EXPECT_GE(r.left, 0) << c.what;
    EXPECT_LE(r.right, c.aw) << c.what;
    EXPECT_LE(r.bottom, c.ah) << c.what;
    if (c.pw > 0 && r.height() > 0) {
      EXPECT_LE(std::abs(double(r.width()) * c.ph / c.pw - r.height()), 1.0) << c.what;
    }
  }
}

TEST(StretchDraw, FlatStaysFlatAtAnyRatio) {
  const Bitmap flat = test::Solid(1000, 701, {13, 250, 99});
  for (auto [w, h] :
       {std::pair{333, 211}, std::pair{999, 700}, std::pair{1, 1}, std::pair{1301, 907}}) {
    EXPECT_EQ(Stretched(flat, w, h), test::Solid(w, h, {13, 250, 99})) << w << "x" << h;
  }
}

TEST(StretchDraw, HalvingAveragesEachBlockWithRounding) {
  Bitmap src(4, 2);
  const uint8_t v[2][4] = {{10, 20, 0, 255}, {30, 41, 1, 254}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) test::SetPixel(src, x, y, {v[y][x], v[y][x], v[y][x]});
  const Bitmap half = Stretched(src, 2, 1);
  EXPECT_EQ(PixelAt(half, 0, 0).r, 25);   // 101 / 4 = 25.25
  EXPECT_EQ(PixelAt(half, 1, 0).g, 128);  // 510 / 4 = 127.5 rounds up
}

TEST(StretchDraw, ThirdsWeighTheSharedPixel) {
  // 3 -> 2: each output takes one whole pixel and half of the middle one.
  Bitmap src(3, 1);
  test::SetPixel(src, 0, 0, {0, 0, 0});
  test::SetPixel(src, 1, 0, {90, 90, 90});
  test::SetPixel(src, 2, 0, {210, 210, 210});
  const Bitmap out = Stretched(src, 2, 1);
  EXPECT_EQ(PixelAt(out, 0, 0).r, 30);   // (0 * 2 + 90) / 3
  EXPECT_EQ(PixelAt(out, 1, 0).r, 170);  // (90 + 210 * 2) / 3
}

TEST(StretchDraw, EqualSizeCopiesAndEnlargingRepeats) {
  const Bitmap p = Pattern(17, 9);
  EXPECT_EQ(Stretched(p, 17, 9), p);
  const Bitmap big = Stretched(p, 34, 27);
  for (int y = 0; y < 27; ++y)
    for (int x = 0; x < 34; ++x) ASSERT_EQ(PixelAt(big, x, y), PixelAt(p, x / 2, y / 3));
}

TEST(StretchDraw, ClipsAndConverts) {
  const Bitmap p = test::Solid(10, 10, {1, 2, 3});
  Bitmap dst(8, 8, PixelFormat::Bgra32);
  StretchDraw(dst, Rect{-4, 4, 6, 14}, p);
  EXPECT_EQ(dst.at(5, 7)[2], 1);
  EXPECT_EQ(dst.at(5, 7)[3], 255);
  EXPECT_EQ(dst.at(6, 7)[2], 0);
  EXPECT_EQ(dst.at(5, 3)[2], 0);
}

struct OrientCase {
  int orientation;
  bool swapped;
  // Source pixel shown at the upright top-left and top-right corners.
  int tlx, tly, trx, try_;
};

TEST(Orient, EveryOrientationPutsTheCornersWhereAViewerShowsThem) {
  const int W = 3, H = 2;
  const OrientCase cases[] = {
      {1, false, 0, 0, W - 1, 0},         {2, false, W - 1, 0, 0, 0},
      {3, false, W - 1, H - 1, 0, H - 1}, {4, false, 0, H - 1, W - 1, H - 1},
      {5, true, 0, 0, 0, H - 1},          {6, true, 0, H - 1, 0, 0},
      {7, true, W - 1, H - 1, W - 1, 0},  {8, true, W - 1, 0, W - 1, H - 1},
  };
  const Bitmap s = Pattern(W, H);
  for (const OrientCase& c : cases) {
    const Bitmap u = Orient(s, c.orientation);
    ASSERT_EQ(u.width(), c.swapped ? H : W) << c.orientation;
    EXPECT_EQ(PixelAt(u, 0, 0), PixelAt(s, c.tlx, c.tly)) << c.orientation;
    EXPECT_EQ(PixelAt(u, u.width() - 1, 0), PixelAt(s, c.trx, c.try_)) << c.orientation;
  }
}

TEST(Orient, CommutesWithTheAreaAverage) {
  // The fast JPEG path shrinks first and turns the small result.
  const Bitmap s = Pattern(97, 61);
  for (int o = 2; o <= 8; ++o) {
    const bool swap = o >= 5;
    const int w = 40, h = 23;
    const Bitmap a = Orient(Stretched(s, swap ? h : w, swap ? w : h), o);
    const Bitmap b = Stretched(Orient(s, o), w, h);
    EXPECT_EQ(a, b) << o;
  }
}

}  // namespace
}  // namespace glimmer

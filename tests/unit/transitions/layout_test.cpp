#include "core/transitions/layout.h"

#include <gtest/gtest.h>

#include "tests/unit/transitions/pictures.h"

namespace glimmer {
namespace {

using testing::Pattern;
using testing::PixelAt;
using testing::Solid;

constexpr uint32_t kBlack = 0xFF000000u;

TEST(LayoutPicture, StretchFillsTheWholeAreaWithoutKeepingProportions) {
  // Left half red, right half blue, 4 x 2, stretched to 12 x 9.
  Bitmap pic(4, 2, PixelFormat::Bgr24);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = pic.row(y) + x * 3;
      p[0] = x < 2 ? 0 : 255;
      p[1] = 0;
      p[2] = x < 2 ? 255 : 0;
    }
  const Bitmap out = LayoutPicture(pic, 12, 9, true, true);
  ASSERT_EQ(out.width(), 12);
  ASSERT_EQ(out.height(), 9);
  ASSERT_EQ(out.format(), PixelFormat::Bgra32);
  for (int y = 0; y < 9; ++y) {
    EXPECT_EQ(PixelAt(out, 0, y), 0xFFFF0000u);  // red, opaque
    EXPECT_EQ(PixelAt(out, 11, y), 0xFF0000FFu);
  }
}

TEST(LayoutPicture, ResamplingKeepsAFlatColourExact) {
  const Bitmap pic = Solid(37, 23, 91, 180, 7);
  for (auto [w, h] : {std::pair{5, 3}, {100, 71}, {37, 1}, {1, 1}}) {
    const Bitmap out = LayoutPicture(pic, w, h, true, false);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(PixelAt(out, x, y), PixelAt(pic, 0, 0)) << w << "x" << h;
  }
}

TEST(LayoutPicture, WithoutStretchThePictureKeepsItsSize) {
  const Bitmap pic = Pattern(4, 2, 1);
  struct Case {
    bool center;
    int w, h;
    int dx, dy;  // where the picture's top-left lands
  };
  const Case cases[] = {
      {false, 8, 6, 0, 0},  // top left
      {true, 8, 6, 2, 2},   // centred
      {true, 2, 2, -1, 0},  // larger than the area: centred and cropped
      {false, 3, 1, 0, 0},  // cropped at the right and bottom
  };
  for (const Case& c : cases) {
    const Bitmap out = LayoutPicture(pic, c.w, c.h, false, c.center);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const int sx = x - c.dx, sy = y - c.dy;
        const bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < 2;
        EXPECT_EQ(PixelAt(out, x, y), inside ? PixelAt(pic, sx, sy) : kBlack)
            << c.w << "x" << c.h << " at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace glimmer

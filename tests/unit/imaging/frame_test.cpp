#include <gtest/gtest.h>

#include "core/imaging/bmp_codec.h"
#include "core/imaging/frameManagerUnit.h"
#include "core/imaging/picture.h"
#include "tests/unit/imaging/helpers.h"

namespace glimmer {
namespace {

using test::PixelAt;
using test::Rgb;

// Every pixel of the tile differs: red = x, green = y, blue = 100.
Bitmap DistinctTile(int n) {
  Bitmap t(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) test::SetPixel(t, x, y, {uint8_t(x), uint8_t(y), 100});
  return t;
}

TFrameManager ManagerWith(const Bitmap& tile, const std::string& name) {
  return TFrameManager(test::WriteScratch(name, EncodeBmp24(tile)));
}

// T(x, y) of the distinct tile.
Rgb T(int x, int y) { return Rgb{uint8_t(x), uint8_t(y), 100}; }

TEST(FrameSegments, FollowTheirRules) {
  const int N = 7;
  const TFrameManager m = ManagerWith(DistinctTile(N), "distinct.bmp");
  const Bitmap top = m.TopEdge(), left = m.LeftEdge(), right = m.RightEdge(),
               bottom = m.BottomEdge(), tl = m.TopLeftCorner(), tr = m.TopRightCorner(),
               bl = m.BottomLeftCorner(), br = m.BottomRightCorner();
  auto B = [&](int x, int y) { return T(x, N - 1 - y); };
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      SCOPED_TRACE(testing::Message() << "x=" << x << " y=" << y);
      EXPECT_EQ(PixelAt(top, x, y), T(x, y));
      EXPECT_EQ(PixelAt(left, x, y), T(y, x));
      EXPECT_EQ(PixelAt(right, x, y), T(y, N - 1 - x));
      EXPECT_EQ(PixelAt(bottom, x, y), B(x, y));
      EXPECT_EQ(PixelAt(tl, x, y), x >= y ? T(x, y) : T(y, x));
      EXPECT_EQ(PixelAt(tr, x, y), x <= N - y ? T(x, y) : T(y, N - 1 - x));
      EXPECT_EQ(PixelAt(bl, x, y), x >= N - 1 - y ? B(x, y) : T(y, x));
      EXPECT_EQ(PixelAt(br, x, y), x <= y ? B(x, y) : T(y, N - 1 - x));
    }
  // The examples as a person would check them.
  for (int x = 0; x < N; ++x) EXPECT_EQ(PixelAt(bottom, x, N - 1), T(x, 0));
  for (int y = 0; y < N; ++y) EXPECT_EQ(PixelAt(right, N - 1, y), T(y, 0));
}

// True when the image holds segment s with its top-left corner at (x, y),
// as far as it lies inside the image.
::testing::AssertionResult DrawnAt(const Bitmap& image, const Bitmap& s, int x, int y) {
  for (int sy = 0; sy < s.height(); ++sy)
    for (int sx = 0; sx < s.width(); ++sx) {
      const int ix = x + sx, iy = y + sy;
      if (ix < 0 || iy < 0 || ix >= image.width() || iy >= image.height()) continue;
      if (!(PixelAt(image, ix, iy) == PixelAt(s, sx, sy)))
        return ::testing::AssertionFailure() << "differs at " << ix << "," << iy;
    }
  return ::testing::AssertionSuccess();
}

bool RowsBlack(const Bitmap& image, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!(PixelAt(image, x, y) == Rgb{0, 0, 0})) return false;
  return true;
}

TEST(DrawFrame, WorkedExample) {
  // Tile 40 x 40 with no black pixel, so black means "not drawn".
  Bitmap tile(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) test::SetPixel(tile, x, y, {uint8_t(x + 1), uint8_t(y + 1), 200});
  const TFrameManager m = ManagerWith(tile, "tile40.bmp");
  Bitmap image;
  m.DrawFrame(400, 300, 400, 300, image);
  ASSERT_EQ(image.width(), 400);
  ASSERT_EQ(image.height(), 300);
  for (int x = 40; x <= 320; x += 40) EXPECT_TRUE(DrawnAt(image, m.TopEdge(), x, 10)) << x;
  EXPECT_TRUE(DrawnAt(image, m.TopLeftCorner(), 0, 10));
  EXPECT_TRUE(DrawnAt(image, m.TopRightCorner(), 360, 10));
  for (int x = 40; x <= 320; x += 40) EXPECT_TRUE(DrawnAt(image, m.BottomEdge(), x, 250)) << x;
  EXPECT_TRUE(DrawnAt(image, m.BottomLeftCorner(), 0, 250));
  EXPECT_TRUE(DrawnAt(image, m.BottomRightCorner(), 360, 250));
  for (int y : {50, 90, 130, 170, 210}) {
    EXPECT_TRUE(DrawnAt(image, m.LeftEdge(), 0, y)) << y;
    EXPECT_TRUE(DrawnAt(image, m.RightEdge(), 360, y)) << y;
  }
  EXPECT_TRUE(RowsBlack(image, 0, 10));
  EXPECT_TRUE(RowsBlack(image, 290, 300));
  EXPECT_EQ(PixelAt(image, 200, 150), (Rgb{0, 0, 0}));  // the framed area itself
}

TEST(DrawFrame, OddRemainderAndNegativeOffsetAreClipped) {
  // W - AW = -5: X0 = -2 (truncated); AH = 285: hy = 2, oy = 1.
  const TFrameManager m = ManagerWith(DistinctTile(40), "tile40d.bmp");
  Bitmap image(1, 1, PixelFormat::Bgra32);
  m.DrawFrame(395, 300, 400, 285, image);
  EXPECT_EQ(image.format(), PixelFormat::Bgra32);
  const Bitmap img24 = image.converted(PixelFormat::Bgr24);
  const int X0 = -2, Y0 = 7, hy = 2, oy = 1, hx = 0, ox = 0;
  const int Top = Y0 + hy, Bottom = 300 - (40 + hy + Y0 + oy);
  const int RightX = 395 - (40 + hx + X0 + ox);
  EXPECT_EQ(Bottom, 250);
  EXPECT_TRUE(DrawnAt(img24, m.TopLeftCorner(), X0, Top));
  EXPECT_TRUE(DrawnAt(img24, m.TopRightCorner(), X0 + 9 * 40, Top));
  EXPECT_TRUE(DrawnAt(img24, m.BottomLeftCorner(), X0, Bottom));
  EXPECT_TRUE(DrawnAt(img24, m.LeftEdge(), X0, 40 + hy + Y0));
  EXPECT_TRUE(DrawnAt(img24, m.RightEdge(), RightX, 40 + hy + Y0));
  EXPECT_TRUE(RowsBlack(img24, 0, Top));
}

TEST(DrawFrame, NarrowAreasDrawOnlyCorners) {
  const TFrameManager m = ManagerWith(DistinctTile(10), "distinct10.bmp");
  struct Case {
    int aw;
    int left, trX;              // where the left and right corners go
    int firstDrawn, lastDrawn;  // columns of row 0 that are not black
  };
  // Canvas 40 wide. nx = 2: the corners side by side; nx = 1: the right
  // corner lands on the left one and covers it; nx = 0: it lands one tile
  // left of Left.
  const Case cases[] = {{20, 10, 20, 10, 29}, {10, 15, 15, 15, 24}, {5, 19, 9, 9, 28}};
  for (const Case& c : cases) {
    Bitmap image;
    m.DrawFrame(40, 30, c.aw, 30, image);
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
      if (!(PixelAt(image, x, 0) == Rgb{0, 0, 0})) {
        if (first < 0) first = x;
        last = x;
      }
    EXPECT_EQ(first, c.firstDrawn) << c.aw;
    EXPECT_EQ(last, c.lastDrawn) << c.aw;
    EXPECT_TRUE(DrawnAt(image, m.TopRightCorner(), c.trX, 0)) << c.aw;
    if (c.trX != c.left) {
      EXPECT_TRUE(DrawnAt(image, m.TopLeftCorner(), c.left, 0)) << c.aw;
    }
  }
}

TEST(DrawFrame, NoSideSegmentsWhenTheCanvasIsTooLow) {
  // H = 15 < two tiles: ny = (15 - 8 - 8) div 10 = 0; top row from -2,
  // bottom row from 7, nothing else.
  const TFrameManager m = ManagerWith(DistinctTile(10), "distinct10b.bmp");
  Bitmap image;
  m.DrawFrame(30, 15, 30, 20, image);
  EXPECT_TRUE(DrawnAt(image, m.BottomLeftCorner(), 0, 7));
  EXPECT_TRUE(DrawnAt(image, m.BottomRightCorner(), 20, 7));
  EXPECT_TRUE(DrawnAt(image, m.BottomEdge(), 10, 7));
  // Rows 0..6 are the clipped lower part of the top row.
  for (int y = 0; y < 7; ++y)
    EXPECT_EQ(PixelAt(image, 0, y), PixelAt(m.TopLeftCorner(), 0, y + 2)) << y;
}

TEST(DrawFrame, EmptyTileSizesAndBlackensThenFails) {
  const TFrameManager m(test::ScratchPath("no-such-frame.bmp"));
  EXPECT_TRUE(m.Tile().empty());
  Bitmap image = test::Solid(3, 3, {9, 9, 9});
  try {
    m.DrawFrame(64, 48, 60, 40, image);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Division by zero");
  }
  EXPECT_EQ(image, Bitmap(64, 48));
}

TEST(TFrameManager, LoadsABitmapWhateverItsNameAndRefusesOtherContent) {
  const Bitmap tile = DistinctTile(8);
  const TFrameManager m(test::WriteScratch("Frame.jpg", EncodeBmp24(tile)));
  EXPECT_EQ(m.Tile(), tile);
  const std::string bad = test::WriteScratch("bad-frame.bmp", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0});
  try {
    TFrameManager broken(bad);
    ADD_FAILURE() << "no error";
  } catch (const PictureError& e) {
    EXPECT_NE(std::string(e.what()).find("not a Windows bitmap"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace glimmer

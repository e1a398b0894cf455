#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/transitions/render_kit.h"
#include "core/transitions/transition.h"
#include "tests/unit/transitions/pictures.h"

namespace glimmer {
namespace {

using testing::Pattern;
using testing::PixelAt;
using testing::Solid;

Bitmap Render(int style, double p, const Bitmap& a, const Bitmap& b) {
  Bitmap out(a.width(), a.height(), PixelFormat::Bgra32);
  out.fill(1, 2, 3);  // stale content must not survive
  RenderTransition(style, p, a, b, out);
  return out;
}

class EveryStyle : public ::testing::TestWithParam<int> {};

TEST_P(EveryStyle, EndpointsAreExactAndFramesDeterministicAtOddSizes) {
  const int style = GetParam();
  struct Size {
    int w, h;
    std::vector<double> mids;
  };
  // The large odd size catches rounding at edges; ASan catches any stray access.
  const Size sizes[] = {{1, 1, {0.01, 0.5, 0.99}},
                        {3, 7, {0.01, 0.2, 0.5, 0.8, 0.99}},
                        {7, 3, {0.3, 0.7}},
                        {1025, 769, {0.3, 0.7}}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    const Bitmap a = Pattern(s.w, s.h, 1), b = Pattern(s.w, s.h, 2);
    EXPECT_EQ(Render(style, 0.0, a, b), a);
    EXPECT_EQ(Render(style, -0.5, a, b), a);
    EXPECT_EQ(Render(style, std::numeric_limits<double>::quiet_NaN(), a, b), a);
    EXPECT_EQ(Render(style, 1.0, a, b), b);
    EXPECT_EQ(Render(style, 1.5, a, b), b);
    for (double p : s.mids) {
      const Bitmap f = Render(style, p, a, b);
      EXPECT_EQ(f.width(), s.w);
      EXPECT_EQ(f.height(), s.h);
      EXPECT_EQ(f, Render(style, p, a, b)) << "p=" << p;
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
          ASSERT_EQ(PixelAt(f, x, y) >> 24, 255u) << "opaque at " << x << "," << y << " p=" << p;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, EveryStyle, ::testing::Range(0, kLastStyle + 1));

bool MaskFamily(const StyleInfo& s) {
  switch (s.family) {
    case StyleFamily::Wipe:
    case StyleFamily::Split:
    case StyleFamily::Blinds:
    case StyleFamily::Blocks:
    case StyleFamily::Iris:
    case StyleFamily::Clock:
    case StyleFamily::Spiral:
      return true;
    default:
      return false;
  }
}

bool Blends(const StyleInfo& s) { return std::string(s.name).find("Soft") == 0; }

TEST(TransitionStyles, WipesAndIrisesUncoverMoreOfTheNewPictureAsTheyGo) {
  const int w = 97, h = 61;
  const Bitmap a = Solid(w, h, 200, 10, 10), b = Solid(w, h, 10, 10, 200);
  const uint32_t newPixel = PixelAt(b, 0, 0), oldPixel = PixelAt(a, 0, 0);
  int checked = 0;
  for (int style = 1; style <= kLastOwnStyle; ++style) {
    const StyleInfo& info = *FindStyle(style);
    if (!MaskFamily(info)) continue;
    ++checked;
    SCOPED_TRACE(std::to_string(style) + " " + info.name);
    int before = 0;
    for (int i = 1; i < 40; ++i) {
      const Bitmap f = Render(style, i / 40.0, a, b);
      int shown = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint32_t px = PixelAt(f, x, y);
          shown += px == newPixel;
          if (!Blends(info)) {
            ASSERT_TRUE(px == newPixel || px == oldPixel) << "a pixel of neither picture";
          }
        }
      ASSERT_GE(shown, before) << "at step " << i;
      before = shown;
    }
    EXPECT_GT(before, w * h / 2) << "most of the new picture shows near the end";
  }
  EXPECT_GT(checked, 60);
}

TEST(TransitionStyles, OwnStylesAllLookDifferent) {
  const int w = 96, h = 64;
  const Bitmap a = Pattern(w, h, 3), b = Pattern(w, h, 4);
  std::vector<Bitmap> frames;
  for (int s = 1; s <= kLastOwnStyle; ++s) frames.push_back(Render(s, 0.3, a, b));
  for (int s = 1; s <= kLastOwnStyle; ++s) {
    EXPECT_NE(frames[s - 1], a) << s << " still shows the old picture";
    EXPECT_NE(frames[s - 1], b) << s << " already shows the new picture";
    for (int t = s + 1; t <= kLastOwnStyle; ++t)
      EXPECT_NE(frames[s - 1], frames[t - 1]) << "styles " << s << " and " << t;
  }
}

TEST(TransitionStyles, NumbersAboveOwnStylesReplayALowerStyle) {
  const Bitmap a = Pattern(40, 30, 5), b = Pattern(40, 30, 6);
  std::set<StyleFamily> families;
  for (int s = kLastOwnStyle + 1; s <= kLastStyle; ++s) {
    const StyleInfo& info = *FindStyle(s);
    ASSERT_GE(info.plays, 1);
    ASSERT_LE(info.plays, kLastOwnStyle);
    EXPECT_EQ(info.family, FindStyle(info.plays)->family);
    EXPECT_EQ(Render(s, 0.4, a, b), Render(info.plays, 0.4, a, b)) << s;
    families.insert(info.family);
  }
  EXPECT_GE(families.size(), 10u);
}

TEST(TransitionStyles, CustomAndUnknownStylesShowTheNewPictureAtOnce) {
  const Bitmap a = Pattern(9, 5, 1), b = Pattern(9, 5, 2);
  for (int style : {0, 151, 255, -1, 100000}) {
    EXPECT_EQ(Render(style, 0.01, a, b), b) << style;
    EXPECT_EQ(Render(style, 0.0, a, b), a) << style;
  }
  EXPECT_EQ(FindStyle(151), nullptr);
  EXPECT_EQ(FindStyle(-1), nullptr);
  EXPECT_EQ(FindStyle(0)->family, StyleFamily::Custom);
}

TEST(TransitionStyles, RefusesPicturesOfDifferentSizesOrFormats) {
  const Bitmap a = Pattern(8, 8, 1), b = Pattern(8, 9, 2);
  Bitmap out(8, 8, PixelFormat::Bgra32);
  EXPECT_THROW(RenderTransition(1, 0.5, a, b, out), std::invalid_argument);
  Bitmap rgb(8, 8, PixelFormat::Bgr24);
  EXPECT_THROW(RenderTransition(1, 0.5, a, rgb, out), std::invalid_argument);
  EXPECT_THROW(RenderTransition(1, 0.5, a, a, rgb), std::invalid_argument);
  Bitmap empty(0, 0, PixelFormat::Bgra32), emptyOut(0, 0, PixelFormat::Bgra32);
  EXPECT_NO_THROW(RenderTransition(1, 0.5, empty, empty, emptyOut));
}

TEST(TransitionStyles, CrossFadeMixesInProportion) {
  const Bitmap a = Solid(4, 2, 0, 100, 200), b = Solid(4, 2, 200, 100, 0);
  const Bitmap f = Render(72, 0.25, a, b);
  EXPECT_EQ(PixelAt(f, 3, 1), PixelAt(Solid(1, 1, 50, 100, 150), 0, 0));
}

TEST(TransitionStyles, WipeFromLeftCoversTheLeftShare) {
  const Bitmap a = Solid(100, 3, 255, 0, 0), b = Solid(100, 3, 0, 0, 255);
  const Bitmap f = Render(1, 0.3, a, b);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(PixelAt(f, 29, y), PixelAt(b, 0, 0));
    EXPECT_EQ(PixelAt(f, 30, y), PixelAt(a, 0, 0));
  }
}

// Each pixel names where it is: x and y in blue, green and the low bits of
// red, and which picture in red's top bit.
Bitmap Positions(int w, int h, int picture) {
  Bitmap b(w, h, PixelFormat::Bgra32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.row(y) + x * 4;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>((x >> 8 & 7) | (y >> 8 & 7) << 3 | picture << 7);
      p[3] = 255;
    }
  return b;
}

TEST(TransitionStyles, RotationsShowTheSourcePixelUnderEachPixel) {
  // Every pixel of a rotation frame is the picture's pixel at the turned and
  // scaled position of its centre (nearest, so within a pixel of it), or the
  // other picture where that position is off the picture. Steep and shallow
  // turns, sizes whose rows end inside a tile or a group of pixels, and a
  // full-HD frame.
  struct Size {
    int w, h;
  };
  for (const Size sz :
       {Size{3, 7}, Size{97, 61}, Size{61, 97}, Size{1025, 769}, Size{1920, 1080}}) {
    const Bitmap a = Positions(sz.w, sz.h, 0), b = Positions(sz.w, sz.h, 1);
    for (int out = 0; out <= 1; ++out)
      for (double p : {0.05, 0.3, 0.5, 0.62, 0.75, 0.87, 0.99}) {
        SCOPED_TRACE(std::to_string(sz.w) + "x" + std::to_string(sz.h) +
                     " out=" + std::to_string(out) + " p=" + std::to_string(p));
        const Bitmap f = Render(113 + out, p, a, b);
        const int turned = out ? 0 : 1;  // the picture that turns
        const double s = std::max(out ? 1 - p : p, 1e-3);
        const double angle = (out ? p : p - 1) * 2 * M_PI;
        const double ca = std::cos(angle) / s, sa = std::sin(angle) / s;
        const double cx = sz.w / 2.0, cy = sz.h / 2.0;
        int wrong = 0, onPicture = 0;
        for (int y = 0; y < sz.h && wrong < 5; ++y)
          for (int x = 0; x < sz.w && wrong < 5; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double u = cx + ca * dx + sa * dy, v = cy - sa * dx + ca * dy;
            const uint32_t px = PixelAt(f, x, y);
            const int pic = static_cast<int>(px >> 23 & 1);
            const int sx = static_cast<int>((px & 0xFF) | (px >> 16 & 7) << 8);
            const int sy = static_cast<int>((px >> 8 & 0xFF) | (px >> 19 & 7) << 8);
            const bool inside = u >= 1 && u < sz.w - 1 && v >= 1 && v < sz.h - 1;
            const bool outside = u < -1 || u >= sz.w + 1 || v < -1 || v >= sz.h + 1;
            bool ok;
            if (pic == turned) {
              ok = !outside && std::fabs(sx + 0.5 - u) <= 1 && std::fabs(sy + 0.5 - v) <= 1;
              ++onPicture;
            } else {
              ok = !inside && sx == x && sy == y;
            }
            if (!ok) {
              ++wrong;
              ADD_FAILURE() << "pixel " << x << "," << y << " shows picture " << pic << " at " << sx
                            << "," << sy << "; the turned position is " << u << "," << v;
            }
          }
        if (sz.w > 50 && s > 0.25) {
          EXPECT_GT(onPicture, sz.w * sz.h / 20);
        }
      }
  }
}

TEST(TransitionStyles, SidewaysScalingKeepsEachRowAndItsOrder) {
  // Zooms, stretches, the squeeze, the flip across, curtains and vertical
  // shutters gather each row from one source row (the frame's own but in the
  // zooms), and never enlarge a picture across while it is narrower than the
  // frame: in each run of pixels from one picture the source row stays and
  // the columns strictly increase. Black (the flip's and the shutters' gaps)
  // ends a run. Widths end inside and on a group of four pixels.
  struct Size {
    int w, h;
  };
  for (const Size sz : {Size{97, 5}, Size{1030, 3}, Size{1920, 2}})
    for (int style : {105, 106, 107, 109, 111, 115, 117, 118, 119}) {
      const Bitmap a = Positions(sz.w, sz.h, 0), b = Positions(sz.w, sz.h, 1);
      for (double p : {0.1, 0.35, 0.5, 0.8, 0.97}) {
        SCOPED_TRACE("style " + std::to_string(style) + " " + std::to_string(sz.w) +
                     " wide, p=" + std::to_string(p));
        const Bitmap f = Render(style, p, a, b);
        int wrong = 0;
        for (int y = 0; y < sz.h && wrong < 5; ++y) {
          int lastPic = -1, lastX = -1, lastY = -1;
          for (int x = 0; x < sz.w && wrong < 5; ++x) {
            const uint32_t px = PixelAt(f, x, y);
            if (px == transitions::kBlack) {
              lastPic = -1;
              continue;
            }
            const int pic = static_cast<int>(px >> 23 & 1);
            const int sx = static_cast<int>((px & 0xFF) | (px >> 16 & 7) << 8);
            const int sy = static_cast<int>((px >> 8 & 0xFF) | (px >> 19 & 7) << 8);
            const bool zoom = style == 105 || style == 106;
            if ((!zoom && sy != y) || (pic == lastPic && (sx <= lastX || sy != lastY))) {
              ++wrong;
              ADD_FAILURE() << "pixel " << x << "," << y << " shows picture " << pic << " at " << sx
                            << "," << sy << " after " << lastX << "," << lastY;
            }
            lastPic = pic;
            lastX = sx;
            lastY = sy;
          }
        }
      }
    }
}

TEST(TransitionStyles, BurnInTakesTheNewPixelWhereTheOldOneIsDarkEnough) {
  // A pixel turns when its brightness less a quarter, plus a quarter of the
  // dissolve noise, falls below the progress in 256ths: checked pixel by
  // pixel at widths that end inside a group of sixteen and cross the
  // 256-pixel noise tile.
  struct Size {
    int w, h;
  };
  for (const Size sz : {Size{1, 1}, Size{17, 3}, Size{300, 5}, Size{1025, 40}}) {
    const Bitmap a = Pattern(sz.w, sz.h, 7), b = Pattern(sz.w, sz.h, 8);
    for (double p : {0.01, 0.3, 0.5, 0.8, 0.999}) {
      SCOPED_TRACE(std::to_string(sz.w) + "x" + std::to_string(sz.h) + " p=" + std::to_string(p));
      const Bitmap f = Render(78, p, a, b);
      const int level = static_cast<int>(p * 256 + 0.5);
      for (int y = 0; y < sz.h; ++y)
        for (int x = 0; x < sz.w; ++x) {
          const uint8_t* s = a.row(y) + x * 4;
          const int luma = (s[0] * 29 + s[1] * 150 + s[2] * 77) >> 8;
          const int threshold = luma - (luma >> 2) + (transitions::NoiseRow(y)[x & 255] >> 2);
          const Bitmap& expected = threshold < level ? b : a;
          ASSERT_EQ(PixelAt(f, x, y), PixelAt(expected, x, y)) << "at " << x << "," << y;
        }
    }
  }
}

}  // namespace
}  // namespace glimmer

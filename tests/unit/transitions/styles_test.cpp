#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace glimmer

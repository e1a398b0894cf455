#include "core/transitions/pan_zoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/unit/transitions/pictures.h"

namespace glimmer {
namespace {

using testing::Pattern;

struct Sizes {
  int pw, ph, ow, oh;
};
// The prepared size at 1.25 times the screen, the screen's own size, a
// picture of another aspect both ways, and odd sizes.
const Sizes kSizes[] = {{2400, 1350, 1920, 1080},
                        {1024, 768, 1024, 768},
                        {1600, 1200, 1920, 1080},
                        {1920, 800, 1280, 1024},
                        {97, 61, 53, 40}};

bool Inside(double a, double lo, double hi) { return a >= lo - 1e-9 && a <= hi + 1e-9; }

TEST(PanZoomPath, ViewsKeepTheFramesAspectAndStayInsideThePicture) {
  for (const Sizes& s : kSizes) {
    for (int item = 0; item < 40; ++item) {
      SCOPED_TRACE(::testing::Message()
                   << s.pw << "x" << s.ph << " on " << s.ow << "x" << s.oh << " item " << item);
      const PanZoomPath path(s.pw, s.ph, s.ow, s.oh, item);
      double lastZoom = 0;
      for (double t : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}) {
        const ViewRect v = path.At(t);
        EXPECT_NEAR(v.width / v.height, double(s.ow) / s.oh, 1e-9);
        // Along an axis where the picture is larger than the view, the view
        // stays on the picture; elsewhere it is centred on it.
        if (v.width <= s.pw) {
          EXPECT_TRUE(Inside(v.left, 0, s.pw - v.width)) << v.left;
        } else {
          EXPECT_NEAR(v.left + v.width / 2, s.pw / 2.0, 1e-9);
        }
        if (v.height <= s.ph) {
          EXPECT_TRUE(Inside(v.top, 0, s.ph - v.height)) << v.top;
        } else {
          EXPECT_NEAR(v.top + v.height / 2, s.ph / 2.0, 1e-9);
        }
        // The whole picture fits the widest view: zoom 1 is "all of it".
        EXPECT_LE(v.width, std::max<double>(s.pw, s.ph * double(s.ow) / s.oh) + 1e-9);
        const double zoom = path.ZoomAt(t);
        EXPECT_GT(zoom, lastZoom);  // always closing in
        lastZoom = zoom;
      }
      EXPECT_TRUE(Inside(path.ZoomAt(0), 1.0, 1.04));
      EXPECT_TRUE(Inside(path.ZoomAt(1), 1.12, PanZoomPath::kMaxZoom));
    }
  }
}

TEST(PanZoomPath, IsFixedByThePicturesPlaceAndStartsAndEndsAtRest) {
  const Sizes s = kSizes[0];
  std::set<std::pair<int, int>> directions;
  for (int item = 0; item < 16; ++item) {
    const PanZoomPath a(s.pw, s.ph, s.ow, s.oh, item), b(s.pw, s.ph, s.ow, s.oh, item);
    for (double t : {0.0, 0.3, 1.0}) {
      EXPECT_EQ(a.At(t).left, b.At(t).left);
      EXPECT_EQ(a.At(t).top, b.At(t).top);
      EXPECT_EQ(a.At(t).width, b.At(t).width);
    }
    EXPECT_EQ(a.At(-1).left, a.Start().left);
    EXPECT_EQ(a.At(2).left, a.End().left);
    // Eased: the first and last hundredth move far less than the middle one.
    const auto step = [&](double t) {
      const ViewRect p = a.At(t), q = a.At(t + 0.01);
      return std::hypot(q.left - p.left, q.top - p.top) + std::fabs(q.width - p.width);
    };
    EXPECT_LT(step(0.0), step(0.495) / 20);
    EXPECT_LT(step(0.99), step(0.495) / 20);
    // The way the view's centre travels.
    const ViewRect v0 = a.Start(), v1 = a.End();
    const double dx = (v1.left + v1.width / 2) - (v0.left + v0.width / 2);
    const double dy = (v1.top + v1.height / 2) - (v0.top + v0.height / 2);
    const std::pair<int, int> d{(dx > 1) - (dx < -1), (dy > 1) - (dy < -1)};
    directions.insert(d);
    if (item > 0) {
      const PanZoomPath prev(s.pw, s.ph, s.ow, s.oh, item - 1);
      const ViewRect p0 = prev.Start(), p1 = prev.End();
      const double px = (p1.left + p1.width / 2) - (p0.left + p0.width / 2);
      const double py = (p1.top + p1.height / 2) - (p0.top + p0.height / 2);
      EXPECT_GT(std::hypot(px - dx, py - dy), 1.0) << "items " << item - 1 << " and " << item;
    }
  }
  EXPECT_GE(directions.size(), 6u);
}

// Bilinear sampling in doubles, pixel centres at half pixels, edges clamped,
// black outside the picture.
Bitmap Reference(const Bitmap& pic, const ViewRect& v, int ow, int oh) {
  Bitmap out(ow, oh, PixelFormat::Bgra32);
  const int pw = pic.width(), ph = pic.height();
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      const double sx = v.left + (x + 0.5) * v.width / ow - 0.5;
      const double sy = v.top + (y + 0.5) * v.height / oh - 0.5;
      uint8_t* d = out.at(x, y);
      if (sx < -0.5 || sx > pw - 0.5 || sy < -0.5 || sy > ph - 0.5) {
        d[0] = d[1] = d[2] = 0;
        d[3] = 255;
        continue;
      }
      const double cx = std::clamp(sx, 0.0, pw - 1.0), cy = std::clamp(sy, 0.0, ph - 1.0);
      const int x0 = int(cx), y0 = int(cy);
      const int x1 = std::min(x0 + 1, pw - 1), y1 = std::min(y0 + 1, ph - 1);
      const double fx = cx - x0, fy = cy - y0;
      for (int c = 0; c < 4; ++c) {
        const double top = pic.at(x0, y0)[c] * (1 - fx) + pic.at(x1, y0)[c] * fx;
        const double bottom = pic.at(x0, y1)[c] * (1 - fx) + pic.at(x1, y1)[c] * fx;
        d[c] = static_cast<uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
      }
    }
  return out;
}

TEST(PanZoomRender, MatchesPlainBilinearSamplingAndTheScalarPathExactly) {
  struct Case {
    const char* what;
    int pw, ph, ow, oh;
    ViewRect view;
  } cases[] = {
      {"shrinking the prepared size", 75, 50, 60, 40, {0, 0, 75, 50}},
      {"zoomed in off centre", 75, 50, 60, 40, {9.3, 4.7, 60 / 1.15, 40 / 1.15}},
      {"enlarging", 21, 13, 67, 41, {2.25, 1.5, 15.5, 9.5}},
      {"wider view than the picture: bars left and right", 40, 40, 61, 37, {-13, 0, 66, 40}},
      {"taller view: bars above and below", 64, 30, 37, 29, {0, -10, 64, 50}},
      {"one-pixel picture", 1, 1, 9, 7, {0, 0, 1, 1}},
      {"view at the far corner", 50, 50, 33, 33, {50 - 43.5, 50 - 43.5, 43.5, 43.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bitmap pic = Pattern(c.pw, c.ph, 3);
    Bitmap fast(c.ow, c.oh, PixelFormat::Bgra32), plain(c.ow, c.oh, PixelFormat::Bgra32);
    RenderPanZoom(pic, c.view, fast);
    RenderPanZoomScalar(pic, c.view, plain);
    EXPECT_TRUE(fast == plain);
    const Bitmap ref = Reference(pic, c.view, c.ow, c.oh);
    int worst = 0;
    for (int y = 0; y < c.oh; ++y)
      for (int x = 0; x < c.ow; ++x)
        for (int k = 0; k < 4; ++k)
          worst = std::max(worst, std::abs(fast.at(x, y)[k] - ref.at(x, y)[k]));
    // Positions and weights in 1/128 of a pixel: within a step or two of
    // the exact sample on this busy pattern.
    EXPECT_LE(worst, 3);
  }
}

TEST(PanZoomRender, FramesAlongThePathMoveAndTheFirstShowsNearlyAllOfThePicture) {
  // A picture with a bright square in its centre on a ramp.
  Bitmap pic(250, 150, PixelFormat::Bgra32);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 250; ++x) {
      uint8_t* p = pic.at(x, y);
      p[0] = uint8_t(x);
      p[1] = uint8_t(y);
      p[2] = (std::abs(x - 125) < 20 && std::abs(y - 75) < 20) ? 255 : 40;
      p[3] = 255;
    }
  const PanZoomPath path(250, 150, 200, 120, 5);
  Bitmap a(200, 120, PixelFormat::Bgra32), b(200, 120, PixelFormat::Bgra32),
      c(200, 120, PixelFormat::Bgra32);
  RenderPanZoom(pic, path.At(0), a);
  RenderPanZoom(pic, path.At(0.02), b);
  RenderPanZoom(pic, path.At(1), c);
  EXPECT_FALSE(a == c);
  EXPECT_FALSE(b == c);
  // The bright square grows by the zoom: its width in frame pixels.
  auto squareWidth = [](const Bitmap& f) {
    int n = 0;
    for (int x = 0; x < f.width(); ++x) n += f.at(x, f.height() / 2)[2] > 150;
    return n;
  };
  const double growth = double(squareWidth(c)) / squareWidth(a);
  EXPECT_NEAR(growth, path.ZoomAt(1) / path.ZoomAt(0), 0.08);
  for (int y = 0; y < 120; ++y) EXPECT_EQ(a.at(0, y)[3], 255);
}

}  // namespace
}  // namespace glimmer

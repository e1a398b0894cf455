// Gradient and bitmap fills, colour transforms and clip masks.
#include <gtest/gtest.h>

#include "core/swf/graphics/paint.h"
#include "tests/unit/swf/graphics/draw_fixture.h"

namespace glimmer::swf {
namespace {

using namespace testing;
using swfw::FillStyle;
using swfw::ShapeBuilder;

constexpr uint16_t kDefineShape3 = 32, kDefineShape4 = 83, kDefineBitsLossless2 = 36;

// A 64 x 16 px bar filled with `fill`.
std::vector<uint8_t> Bar(const FillStyle& fill, int version = 3) {
  ShapeBuilder s;
  s.fills.push_back(fill);
  s.fill1(1).rect(0, 0, 1280, 320);
  return s.defineShape(1, {0, 1280, 0, 320}, version);
}

// The gradient square (-16384..16384) onto `width` px starting at x0 px.
Matrix GradientAcross(double x0, double width) {
  double k = width * 20 / 32768.0;
  return {k, 0, 0, k, x0 * 20 + width * 10, 160};
}

TEST(SwfFills, LinearGradientEndsAndMidpoint) {
  DrawFixture f(64, 16);
  f.define(kDefineShape3, Bar(FillStyle::Gradient(swfw::kLinear, GradientAcross(16, 32),
                                                  {{0, kRed}, {255, kBlue}})));
  f.render(1);
  // Padded beyond both ends.
  EXPECT_TRUE(Near(f.at(2, 8), kRed, 0));
  EXPECT_TRUE(Near(f.at(60, 8), kBlue, 0));
  // Half way: the mean of the two.
  EXPECT_TRUE(Near(f.at(32, 8), {128, 0, 128, 255}, 6));
  // A quarter in.
  EXPECT_TRUE(Near(f.at(24, 8), {191, 0, 64, 255}, 6));
}

TEST(SwfFills, SpreadModes) {
  // Pad, repeat and reflect past a gradient's end. A gradient over 8..24 px
  // seen at 28 px, a quarter past its end; one 4 px long from x = 0 seen at
  // pixel 61, whose centre is 15.375 lengths along, so that it repeats pixel
  // 1 (0.375 in) and reflects to 0.625 in: a period a little off the
  // gradient's length shows there as drifted bands.
  struct Case {
    int from, length, x;
    int spread;
    Rgba want;
    int tolerance;
  } cases[] = {
      {8, 16, 28, 0, kBlue, 12},
      {8, 16, 28, 1, {71, 0, 184, 255}, 12},
      {8, 16, 28, 2, {184, 0, 71, 255}, 12},
      {0, 4, 61, 0, kBlue, 1},
      {0, 4, 61, 1, {96, 0, 159, 255}, 1},
      {0, 4, 61, 2, {159, 0, 96, 255}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " px, spread " + std::to_string(c.spread));
    DrawFixture f(64, 16);
    f.define(kDefineShape4, Bar(FillStyle::Gradient(swfw::kLinear, GradientAcross(c.from, c.length),
                                                    {{0, kRed}, {255, kBlue}}, c.spread),
                                4));
    f.render(1);
    EXPECT_TRUE(Near(f.at(c.x, 8), c.want, c.tolerance));
    if (c.length == 4 && c.spread == 2) {
      EXPECT_TRUE(Near(f.at(1, 8), c.want, 1));  // the reflection of pixel 61
    }
  }
}

TEST(SwfFills, LinearRgbInterpolationIsBrighterInTheMiddle) {
  DrawFixture a(64, 16), b(64, 16);
  auto stops = std::vector<swfw::GradientStop>{{0, {0, 0, 0, 255}}, {255, kWhite}};
  a.define(kDefineShape4,
           Bar(FillStyle::Gradient(swfw::kLinear, GradientAcross(0, 64), stops, 0, 0), 4));
  b.define(kDefineShape4,
           Bar(FillStyle::Gradient(swfw::kLinear, GradientAcross(0, 64), stops, 0, 1), 4));
  a.render(1);
  b.render(1);
  EXPECT_TRUE(Near(a.at(32, 8), {128, 128, 128, 255}, 4));
  // Half the light is about 188 in sRGB.
  EXPECT_TRUE(Near(b.at(32, 8), {188, 188, 188, 255}, 4));
}

TEST(SwfFills, GradientTablesAsTheReferenceBuildsThem) {
  // Linear light keeps the mix in 8 bits, so dark channels come back darker
  // (20 is 1.78 in linear light, kept as 1, which is 13 again); an entry's
  // channels are divided by its alpha before they return to sRGB. Two stops
  // at one ratio step there: the first holds up to and at the ratio.
  struct Case {
    const char* what;
    std::vector<gfx::GradientStop> stops;
    bool linearRgb;
    int entry;
    Rgba want;  // premultiplied
  };
  const Rgba fire{255, 20, 25, 255}, sea{14, 20, 255, 255}, halfGrey{128, 128, 128, 127};
  const Case cases[] = {
      {"linear light, first stop", {{0, fire}, {255, sea}}, true, 0, {255, 13, 22, 255}},
      {"linear light, last stop", {{0, fire}, {255, sea}}, true, 255, {13, 13, 255, 255}},
      {"linear light, half way",
       {{0, {0, 0, 0, 255}}, {255, kWhite}},
       true,
       128,
       {188, 188, 188, 255}},
      // 128 is 55 of 255 in linear light, 0.433 over the alpha of 127/255,
      // 0.689 back in sRGB and 88 once the alpha is multiplied in.
      {"linear light, translucent", {{0, halfGrey}, {255, halfGrey}}, true, 100, {44, 44, 44, 127}},
      {"RGB, translucent", {{0, halfGrey}, {255, halfGrey}}, false, 100, {64, 64, 64, 127}},
      {"RGB, before the first stop", {{50, kRed}, {200, kBlue}}, false, 10, kRed},
      // The walk from stop to stop moves on one stop per entry: a second stop
      // at a ratio holds its colour one entry past it, a third the next.
      {"RGB, equal ratios, at the step",
       {{0, kRed}, {100, kGreen}, {100, kBlue}, {255, kBlue}},
       false,
       100,
       kGreen},
      {"RGB, equal ratios, one past",
       {{0, kRed}, {100, kGreen}, {100, kBlue}, {255, kBlue}},
       false,
       101,
       kGreen},
      {"RGB, equal ratios, two past",
       {{0, kRed}, {100, kGreen}, {100, kBlue}, {255, kBlue}},
       false,
       102,
       kBlue},
      {"RGB, three stops at 0, first",
       {{0, kRed}, {0, kGreen}, {0, kBlue}, {255, kBlue}},
       false,
       0,
       kRed},
      {"RGB, three stops at 0, second",
       {{0, kRed}, {0, kGreen}, {0, kBlue}, {255, kBlue}},
       false,
       1,
       kGreen},
      {"RGB, three stops at 0, third",
       {{0, kRed}, {0, kGreen}, {0, kBlue}, {255, kBlue}},
       false,
       2,
       kBlue},
      // Out of order, the walk still ends on the last stop.
      {"RGB, ratios out of order", {{0, kRed}, {100, kGreen}, {50, kBlue}}, false, 255, kBlue},
      {"linear light, equal ratios", {{50, fire}, {50, sea}}, true, 51, {13, 13, 255, 255}},
  };
  for (const Case& c : cases) {
    gfx::Fill fill;
    fill.kind = gfx::FillKind::Linear;
    fill.stops = c.stops;
    fill.linearRgb = c.linearRgb;
    gfx::GradientTable table;
    gfx::BuildGradientTable(fill, {}, table);
    const agg::rgba8& e = table.entries[c.entry];
    EXPECT_TRUE(Near({e.r, e.g, e.b, e.a}, c.want, 0)) << c.what;
  }
}

TEST(SwfFills, RadialAndFocalGradients) {
  // A radial gradient of radius 16 px centred at (32, 32).
  ShapeBuilder s;
  double k = 32 * 20 / 32768.0;
  auto radial =
      FillStyle::Gradient(swfw::kRadial, {k, 0, 0, k, 640, 640}, {{0, kRed}, {255, kBlue}});
  s.fills.push_back(radial);
  s.fill1(1).rect(0, 0, 1280, 1280);
  DrawFixture f;
  f.define(kDefineShape3, s.defineShape(1, {0, 1280, 0, 1280}, 3));
  f.render(1);
  EXPECT_TRUE(Near(f.at(32, 32), kRed, 12));
  EXPECT_TRUE(Near(f.at(40, 32), {128, 0, 128, 255}, 12));  // half the radius, any direction
  EXPECT_TRUE(Near(f.at(32, 24), {128, 0, 128, 255}, 12));
  EXPECT_TRUE(Near(f.at(60, 32), kBlue, 0));

  // Focus moved to the right edge's half way (0.5): right of centre the
  // colour reaches blue sooner, to the left later.
  ShapeBuilder t;
  auto focal = radial;
  focal.type = swfw::kFocal;
  focal.focal = 0.5;
  t.fills.push_back(focal);
  t.fill1(1).rect(0, 0, 1280, 1280);
  DrawFixture g;
  g.define(kDefineShape4, t.defineShape(1, {0, 1280, 0, 1280}, 4));
  g.render(1);
  EXPECT_TRUE(Near(g.at(40, 32), kRed, 30));  // next to the focus
  // Four pixels either side of the focus: 8 px to the circle on the right,
  // 24 px on the left.
  Rgba right = g.at(44, 32), left = g.at(36, 32);
  EXPECT_GT(right.b, left.b + 40);
}

// A 2 x 2 bitmap: red, green / blue, white.
std::vector<uint8_t> Checker(uint16_t id) {
  return swfw::LosslessBody(id, 2, 5, 2, 2, {kRed, kGreen, kBlue, kWhite});
}

TEST(SwfFills, BitmapFillRepeatsOrClampsAndSmooths) {
  struct Case {
    uint8_t type;
    Rgba at12x4;  // beyond the first tile, right half of the top row
  };
  for (auto c : {Case{swfw::kBitmapRepeatHard, kRed}, Case{swfw::kBitmapClippedHard, kGreen}}) {
    SCOPED_TRACE(c.type);
    DrawFixture f(32, 32);
    f.define(kDefineBitsLossless2, Checker(7));
    // Each bitmap pixel 4 px wide: the bitmap covers (0..8) px.
    ShapeBuilder s;
    s.fills.push_back(FillStyle::Bitmap(c.type, 7, Matrix::Scale(80, 80)));
    s.fill1(1).rect(0, 0, 640, 640);
    f.define(kDefineShape3, s.defineShape(1, {0, 640, 0, 640}, 3));
    f.render(1);
    EXPECT_TRUE(Near(f.at(1, 1), kRed, 0));
    EXPECT_TRUE(Near(f.at(6, 1), kGreen, 0));
    EXPECT_TRUE(Near(f.at(1, 6), kBlue, 0));
    EXPECT_TRUE(Near(f.at(6, 6), kWhite, 0));
    // At x = 9..10 px: the repeat starts over with red; the clamp holds green.
    EXPECT_TRUE(Near(f.at(9, 1), c.at12x4, 0));
  }
  // Smoothed: between the red and green texels the colours blend.
  DrawFixture f(32, 32);
  f.define(kDefineBitsLossless2, Checker(7));
  ShapeBuilder s;
  s.fills.push_back(FillStyle::Bitmap(swfw::kBitmapClipped, 7, Matrix::Scale(80, 80)));
  s.fill1(1).rect(0, 0, 160, 160);
  f.define(kDefineShape3, s.defineShape(1, {0, 160, 0, 160}, 3));
  f.render(1);
  Rgba mid = f.at(4, 0);
  EXPECT_GT(mid.r, 60);
  EXPECT_GT(mid.g, 60);
}

TEST(SwfFills, MissingBitmapDrawsNothing) {
  DrawFixture f(16, 16);
  ShapeBuilder s;
  s.fills.push_back(FillStyle::Bitmap(swfw::kBitmapRepeat, 99, Matrix::Scale(20, 20)));
  s.fill1(1).rect(0, 0, 320, 320);
  f.define(kDefineShape3, s.defineShape(1, {0, 320, 0, 320}, 3));
  f.render(1);
  EXPECT_TRUE(Near(f.at(8, 8), kWhite, 0));
}

TEST(SwfFills, ColorTransformsApplyToEveryKindOfFill) {
  ColorTransform halfRedPlusBlue;
  halfRedPlusBlue.rm = 0.5;
  halfRedPlusBlue.ba = 100;
  ColorTransform halfAlpha;
  halfAlpha.am = 0.5;
  {
    DrawFixture f(64, 16);
    f.define(kDefineShape3, Bar(FillStyle::Solid(kRed)));
    f.render(1, Px(), halfRedPlusBlue);
    EXPECT_TRUE(Near(f.at(8, 8), {128, 0, 100, 255}, 1));
    f.render(1, Px(), halfAlpha);  // half red over white
    EXPECT_TRUE(Near(f.at(8, 8), {255, 128, 128, 255}, 1));
  }
  {
    DrawFixture f(64, 16);
    f.define(kDefineShape3, Bar(FillStyle::Gradient(swfw::kLinear, GradientAcross(16, 32),
                                                    {{0, kRed}, {255, kBlue}})));
    f.render(1, Px(), halfRedPlusBlue);
    EXPECT_TRUE(Near(f.at(2, 8), {128, 0, 100, 255}, 1));
    EXPECT_TRUE(Near(f.at(62, 8), {0, 0, 255, 255}, 1));
    // The table follows a change of transform.
    f.render(1);
    EXPECT_TRUE(Near(f.at(2, 8), kRed, 0));
  }
  {
    DrawFixture f(32, 32);
    f.define(kDefineBitsLossless2, Checker(7));
    ShapeBuilder s;
    s.fills.push_back(FillStyle::Bitmap(swfw::kBitmapRepeatHard, 7, Matrix::Scale(80, 80)));
    s.fill1(1).rect(0, 0, 640, 640);
    f.define(kDefineShape3, s.defineShape(1, {0, 640, 0, 640}, 3));
    f.render(1, Px(), halfRedPlusBlue);
    EXPECT_TRUE(Near(f.at(1, 1), {128, 0, 100, 255}, 1));
    EXPECT_TRUE(Near(f.at(6, 6), {128, 255, 255, 255}, 1));
  }
}

TEST(SwfFills, TranslucentFillsBlendSourceOver) {
  DrawFixture f(64, 16);
  f.define(kDefineShape3, Bar(FillStyle::Solid({0, 0, 255, 64})));
  f.render(1);
  EXPECT_TRUE(Near(f.at(8, 8), {191, 191, 255, 255}, 1));
  EXPECT_EQ(f.target.at(8, 8)[3], 255);  // the target stays opaque
}

TEST(SwfFills, MaskShowsOnlyInsideItsCoverage) {
  DrawFixture f(64, 64);
  // Mask: a square from 16 to 48 px; content: a red bar over the whole width.
  f.define(kDefineShape3, Bar(FillStyle::Solid(kRed)));
  ShapeBuilder m;
  m.fills.push_back(FillStyle::Solid({0, 255, 0, 10}));  // the mask's colour and alpha are ignored
  m.fill1(1).rect(320, 0, 960, 1280);
  auto body = m.defineShape(2, {320, 960, 0, 1280}, 3);
  f.define(kDefineShape3, body);
  Canvas c(f.target);
  c.clear(kWhite);
  c.beginMask();
  c.draw(f.library, 2, Px(), {});
  c.endMask();
  c.draw(f.library, 1, Px(), {});
  c.popMask();
  // After the mask is gone, drawing is unclipped again.
  c.draw(f.library, 1, Matrix{1 / 20.0, 0, 0, 1 / 20.0, 0, 32}, {});
  EXPECT_TRUE(Near(f.at(8, 8), kWhite, 0));
  EXPECT_TRUE(Near(f.at(24, 8), kRed, 0));
  EXPECT_TRUE(Near(f.at(56, 8), kWhite, 0));
  EXPECT_TRUE(Near(f.at(8, 40), kRed, 0));
  EXPECT_TRUE(Near(f.at(56, 40), kRed, 0));
}

TEST(SwfFills, MasksLeaveTheirStrokesOut) {
  // Mask: a square from 16 to 48 px with a 10 px stroke around it, and a
  // lone 10 px line across at y = 56; content: red over everything. Only
  // the square's fill shows the content.
  DrawFixture f(64, 64);
  ShapeBuilder content;
  content.fills.push_back(FillStyle::Solid(kRed));
  content.fill1(1).rect(0, 0, 1280, 1280);
  f.define(kDefineShape3, content.defineShape(1, {0, 1280, 0, 1280}, 3));
  ShapeBuilder m;
  m.fills.push_back(FillStyle::Solid(kWhite));
  swfw::LineStyle l;
  l.width = 200;
  l.color = kBlue;
  m.lines.push_back(l);
  m.fill1(1).line(1).rect(320, 320, 960, 960);
  m.fill1(0).moveTo(0, 1120).lineTo(1280, 1120);
  f.define(kDefineShape3, m.defineShape(2, {0, 1280, 0, 1280}, 3));
  Canvas c(f.target);
  c.clear(kWhite);
  c.beginMask();
  c.draw(f.library, 2, Px(), {});
  c.endMask();
  c.draw(f.library, 1, Px(), {});
  c.popMask();
  struct Probe {
    int x, y;
    Rgba want;
  };
  for (const Probe& p : {Probe{32, 32, kRed}, Probe{17, 32, kRed}, Probe{14, 32, kWhite},
                         Probe{32, 50, kWhite}, Probe{32, 56, kWhite}}) {
    EXPECT_TRUE(Near(f.at(p.x, p.y), p.want, 0)) << p.x << "," << p.y;
  }
}

TEST(SwfFills, NestedMasksIntersect) {
  DrawFixture f(64, 64);
  ShapeBuilder a, b, content;
  a.fills.push_back(FillStyle::Solid(kRed));
  a.fill1(1).rect(0, 0, 640, 1280);  // left half
  b.fills.push_back(FillStyle::Solid(kRed));
  b.fill1(1).rect(0, 0, 1280, 640);  // top half
  content.fills.push_back(FillStyle::Solid(kBlue));
  content.fill1(1).rect(0, 0, 1280, 1280);
  f.define(kDefineShape3, a.defineShape(1, {0, 640, 0, 1280}, 3));
  f.define(kDefineShape3, b.defineShape(2, {0, 1280, 0, 640}, 3));
  f.define(kDefineShape3, content.defineShape(3, {0, 1280, 0, 1280}, 3));
  Canvas c(f.target);
  c.clear(kWhite);
  c.beginMask();
  c.draw(f.library, 1, Px(), {});
  c.endMask();
  c.beginMask();
  c.draw(f.library, 2, Px(), {});
  c.endMask();
  c.draw(f.library, 3, Px(), {});
  c.popMask();
  c.popMask();
  EXPECT_TRUE(Near(f.at(8, 8), kBlue, 0));
  EXPECT_TRUE(Near(f.at(40, 8), kWhite, 0));
  EXPECT_TRUE(Near(f.at(8, 40), kWhite, 0));
  EXPECT_TRUE(Near(f.at(40, 40), kWhite, 0));
}

}  // namespace
}  // namespace glimmer::swf

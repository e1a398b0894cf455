// Shapes drawn through GraphicsLibrary::define and Canvas::draw: fills,
// edges, fill rules, strokes, and damaged bodies.
#include <gtest/gtest.h>

#include "tests/unit/swf/graphics/draw_fixture.h"

namespace glimmer::swf {
namespace {

using namespace testing;
using swfw::FillStyle;
using swfw::LineStyle;
using swfw::ShapeBuilder;

constexpr uint16_t kDefineShape = 2, kDefineShape2 = 22, kDefineShape3 = 32, kDefineShape4 = 83;

std::vector<uint8_t> Square(uint16_t id, int version, Rgba color, int32_t x0, int32_t y0,
                            int32_t x1, int32_t y1) {
  ShapeBuilder s;
  s.fills.push_back(FillStyle::Solid(color));
  s.fill1(1).rect(x0, y0, x1, y1);
  return s.defineShape(id, {x0, x1, y0, y1}, version);
}

TEST(SwfShapes, RedSquareAtItsPlaceWithAntiAliasedEdges) {
  // Every shape tag version reads its colour the same way.
  for (auto [code, version] :
       {std::pair{kDefineShape, 1}, {kDefineShape2, 2}, {kDefineShape3, 3}, {kDefineShape4, 4}}) {
    SCOPED_TRACE(version);
    DrawFixture f;
    // 10.5 px to 30 px across, 10 px to 30 px down.
    f.define(code, Square(1, version, kRed, 210, 200, 600, 600));
    ASSERT_TRUE(f.library.has(1));
    EXPECT_EQ(f.library.bounds(1), (Rect{210, 600, 200, 600}));
    f.render(1);
    EXPECT_TRUE(Near(f.at(20, 20), kRed, 0));
    EXPECT_TRUE(Near(f.at(11, 10), kRed, 0));
    EXPECT_TRUE(Near(f.at(29, 29), kRed, 0));
    EXPECT_TRUE(Near(f.at(9, 20), kWhite, 0));
    EXPECT_TRUE(Near(f.at(30, 20), kWhite, 0));
    EXPECT_TRUE(Near(f.at(20, 9), kWhite, 0));
    EXPECT_TRUE(Near(f.at(20, 30), kWhite, 0));
    // The half-covered column blends half red into the white.
    EXPECT_TRUE(Near(f.at(10, 20), {255, 128, 128, 255}, 3));
  }
}

TEST(SwfShapes, TheMatrixPlacesAndScales) {
  DrawFixture f;
  f.define(kDefineShape, Square(1, 1, kBlue, 0, 0, 200, 200));
  // Twice the size, moved to (20, 30) px.
  f.render(1, Matrix{0.1, 0, 0, 0.1, 20, 30});
  EXPECT_TRUE(Near(f.at(21, 31), kBlue, 0));
  EXPECT_TRUE(Near(f.at(39, 49), kBlue, 0));
  EXPECT_TRUE(Near(f.at(40, 40), kWhite, 0));
  EXPECT_TRUE(Near(f.at(19, 40), kWhite, 0));
}

TEST(SwfShapes, CurvedEdgeBulgesOut) {
  // A square from (10,10) to (50,50) px whose right side bows out to x = 60
  // at mid-height (control point at x = 70).
  ShapeBuilder s;
  s.fills.push_back(FillStyle::Solid(kRed));
  s.fill1(1)
      .moveTo(200, 200)
      .lineTo(1000, 200)
      .curveTo(1400, 600, 1000, 1000)
      .lineTo(200, 1000)
      .lineTo(200, 200);
  DrawFixture f;
  f.define(kDefineShape, s.defineShape(1, {200, 1200, 200, 1000}, 1));
  f.render(1);
  EXPECT_TRUE(Near(f.at(58, 30), kRed, 0));    // inside the bulge
  EXPECT_TRUE(Near(f.at(61, 30), kWhite, 0));  // past its apex
  EXPECT_TRUE(Near(f.at(53, 11), kWhite, 0));  // near the top the curve hugs x = 50
  EXPECT_TRUE(Near(f.at(49, 11), kRed, 0));
  // The apex pixel is partly covered: anti-aliased, neither colour.
  Rgba apex = f.at(59, 30);
  EXPECT_GT(apex.g, 0);
  EXPECT_LT(apex.g, 255);
}

// Two squares, one inside the other, both drawn the same way round.
ShapeBuilder Nested(bool sameDirection) {
  ShapeBuilder s;
  s.fills.push_back(FillStyle::Solid(kRed));
  s.fill1(1).rect(200, 200, 1000, 1000);
  if (sameDirection)
    s.rect(400, 400, 800, 800);
  else
    s.moveTo(400, 400).lineTo(400, 800).lineTo(800, 800).lineTo(800, 400).lineTo(400, 400);
  return s;
}

TEST(SwfShapes, FillRules) {
  struct Case {
    uint16_t code;
    int version;
    bool nonZero;
    bool sameDirection;
    Rgba centre;
  };
  const Case cases[] = {
      {kDefineShape, 1, false, true, kWhite},   // even-odd: a hole, whatever the direction
      {kDefineShape, 1, false, false, kWhite},  //
      {kDefineShape4, 4, false, true, kWhite},  // DefineShape4 without its flag: even-odd
      {kDefineShape4, 4, true, true, kRed},     // non-zero: the inner square winds twice
      {kDefineShape4, 4, true, false, kWhite},  // ... or cancels when drawn the other way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + (c.nonZero ? " non-zero" : " even-odd") +
                 (c.sameDirection ? " same" : " reversed"));
    DrawFixture f;
    f.define(c.code,
             Nested(c.sameDirection).defineShape(1, {200, 1000, 200, 1000}, c.version, c.nonZero));
    f.render(1);
    EXPECT_TRUE(Near(f.at(30, 30), c.centre, 0));
    EXPECT_TRUE(Near(f.at(15, 30), kRed, 0));
  }
}

TEST(SwfShapes, LeftAndRightFillsMeetWithoutSeam) {
  // Two rectangles sharing one edge that carries both styles: fill0 left of
  // it, fill1 right, as exporters write adjoining areas. The shared edge
  // sits at 20.5 px, where a seam would let the white show through.
  ShapeBuilder t;
  t.fills = {FillStyle::Solid(kRed), FillStyle::Solid(kBlue)};
  t.fill0(2).fill1(1).moveTo(410, 200).lineTo(410, 1000);
  t.fill0(0).fill1(1).lineTo(200, 1000).lineTo(200, 200).lineTo(410, 200);
  t.fill1(2).moveTo(410, 200).lineTo(800, 200).lineTo(800, 1000).lineTo(410, 1000);
  DrawFixture f;
  f.define(kDefineShape, t.defineShape(1, {200, 800, 200, 1000}, 1));
  f.render(1);
  EXPECT_TRUE(Near(f.at(15, 30), kRed, 0));
  EXPECT_TRUE(Near(f.at(30, 30), kBlue, 0));
  // The pixel the edge halves: half red, half blue, no white.
  EXPECT_TRUE(Near(f.at(20, 30), {128, 0, 128, 255}, 3));
}

TEST(SwfShapes, NewStylesLayerDrawsOverTheFirst) {
  ShapeBuilder s;
  s.fills.push_back(FillStyle::Solid(kRed));
  s.fill1(1).rect(200, 200, 1000, 1000);
  s.newStyles({FillStyle::Solid(kBlue)}, {});
  s.fill1(1).rect(400, 400, 800, 800);
  DrawFixture f;
  f.define(kDefineShape2, s.defineShape(1, {200, 1000, 200, 1000}, 2));
  f.render(1);
  EXPECT_TRUE(Near(f.at(15, 15), kRed, 0));
  EXPECT_TRUE(Near(f.at(30, 30), kBlue, 0));
}

TEST(SwfShapes, LineWidthsAndHairlines) {
  struct Case {
    uint16_t width;   // twips
    double scale;     // of the whole shape
    int wantCovered;  // fully covered pixels across the line at 1:1 after scaling
  };
  // A horizontal line at y = 20 px from x = 10 to 50 px.
  for (auto c : {Case{80, 1, 4}, Case{80, 0.5, 2}, Case{0, 1, 1}, Case{0, 0.25, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.scale));
    ShapeBuilder s;
    LineStyle l;
    l.width = c.width;
    l.color = kBlue;
    s.lines.push_back(l);
    s.line(1).moveTo(200, 400).lineTo(1000, 400);
    DrawFixture f;
    f.define(kDefineShape, s.defineShape(1, {200, 1000, 360, 440}, 1));
    // Scale about the line's own y, so it stays at 20 px.
    f.render(1, Matrix{c.scale / 20, 0, 0, c.scale / 20, 0, 20 - 20 * c.scale});
    int covered = 0, touched = 0;
    for (int y = 10; y < 30; ++y) {
      Rgba p = f.at(int(30 * c.scale), y);
      if (p.b == 255 && p.r < 16) ++covered;
      if (p.r < 250) ++touched;
    }
    if (c.wantCovered > 1)
      EXPECT_EQ(covered, c.wantCovered);
    else
      EXPECT_GE(touched, 1);  // a hairline shows, however small the scale
    EXPECT_LE(touched, c.wantCovered + 2);
  }
}

TEST(SwfShapes, LineStyle2CapsAndJoins) {
  // A thick line from (20,20) to (40,20) px, 10 px wide: round caps reach
  // 5 px past the ends, square caps as far (with corners), none not at all.
  for (auto [cap, beyond, corner] :
       {std::tuple{0, true, false}, {1, false, false}, {2, true, true}}) {
    SCOPED_TRACE(cap);
    ShapeBuilder s;
    LineStyle l;
    l.width = 200;
    l.color = kBlue;
    l.startCap = l.endCap = cap;
    s.lines.push_back(l);
    s.line(1).moveTo(400, 400).lineTo(800, 400);
    DrawFixture f;
    f.define(kDefineShape4, s.defineShape(1, {300, 900, 300, 500}, 4));
    f.render(1);
    EXPECT_EQ(f.at(43, 20).r < 64, beyond);
    EXPECT_EQ(f.at(44, 16).r < 64, corner);
    EXPECT_TRUE(Near(f.at(30, 16), kBlue, 0));
  }
  // A right-angle corner: a miter join fills the outer corner, a bevel cuts it.
  for (auto [join, filled] : {std::pair{2, true}, {1, false}}) {
    SCOPED_TRACE(join);
    ShapeBuilder s;
    LineStyle l;
    l.width = 200;
    l.color = kBlue;
    l.join = join;
    s.lines.push_back(l);
    s.line(1).moveTo(200, 400).lineTo(800, 400).lineTo(800, 1000);
    DrawFixture f;
    f.define(kDefineShape4, s.defineShape(1, {100, 900, 300, 1100}, 4));
    f.render(1);
    EXPECT_EQ(f.at(44, 16).r < 64, filled);
  }
}

TEST(SwfShapes, EveryLineStyleOfALayerDraws) {
  // Two sides of a square in one line style, the other two in another, as
  // exporters split a path at a style change.
  ShapeBuilder s;
  LineStyle green, blue;
  green.width = blue.width = 80;
  green.color = kGreen;
  blue.color = kBlue;
  s.lines = {green, blue};
  s.line(1).moveTo(200, 200).lineTo(1000, 200).lineTo(1000, 1000);
  s.line(2).lineTo(200, 1000).lineTo(200, 200);
  DrawFixture f;
  f.define(kDefineShape, s.defineShape(1, {160, 1040, 160, 1040}, 1));
  f.render(1);
  EXPECT_TRUE(Near(f.at(30, 10), kGreen, 0));
  EXPECT_TRUE(Near(f.at(50, 30), kGreen, 0));
  EXPECT_TRUE(Near(f.at(30, 50), kBlue, 0));
  EXPECT_TRUE(Near(f.at(10, 30), kBlue, 0));
  EXPECT_TRUE(Near(f.at(30, 30), kWhite, 0));
}

TEST(SwfShapes, DamagedBodiesThrow) {
  std::vector<uint8_t> good = Square(1, 3, kRed, 0, 0, 200, 200);
  // Cut anywhere inside, the body runs past its end.
  for (std::size_t n : {std::size_t(1), std::size_t(3), good.size() / 2, good.size() - 1}) {
    SCOPED_TRACE(n);
    GraphicsLibrary lib(10);
    EXPECT_THROW(lib.define(kDefineShape3, good.data(), n), SwfError);
    EXPECT_FALSE(lib.has(1));
  }
  // An unknown fill style type.
  swfw::Bytes rect;
  swfw::PutRectBytes(rect, {0, 200, 0, 200});
  const std::size_t fills = 2 + rect.size();  // the fill count, after id and RECT
  std::vector<uint8_t> bad = good;
  bad[fills + 1] = 0x77;  // the first fill's type
  GraphicsLibrary lib(10);
  EXPECT_THROW(lib.define(kDefineShape3, bad.data(), bad.size()), SwfError);
  // A style count that claims more than the body holds.
  std::vector<uint8_t> many(good.begin(), good.begin() + fills);
  many.push_back(0xFF);
  many.push_back(0xFF);
  many.push_back(0xFF);
  EXPECT_THROW(lib.define(kDefineShape3, many.data(), many.size()), SwfError);
}

TEST(SwfShapes, OutOfRangeStyleIndexesDrawNothingForThatEdge) {
  ShapeBuilder s;
  s.fills = {FillStyle::Solid(kRed), FillStyle::Solid(kBlue)};
  s.fill1(3).rect(0, 0, 400, 400);  // there is no fill 3
  DrawFixture f;
  f.define(kDefineShape, s.defineShape(1, {0, 400, 0, 400}, 1));
  f.render(1);
  EXPECT_TRUE(Near(f.at(10, 10), kWhite, 0));
}

}  // namespace
}  // namespace glimmer::swf

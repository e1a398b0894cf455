// The filters and blend modes on small images, against values worked out
// from the formulas by hand: the fractional box blur, the glow, shadow and
// bevel family, the colour matrix and convolution, and every blend mode.
#include "core/swf/graphics/filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/swfwriter/swf_writer.h"

namespace glimmer::swf {
namespace {

using gfx::Image;
using gfx::IntRect;

constexpr double kPi = 3.14159265358979323846;
const IntRect kAnywhere{-1000, -1000, 1000, 1000};

uint32_t Argb(int a, int r, int g, int b) {
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

std::string Hex(uint32_t v) {
  char s[16];
  std::snprintf(s, sizeof s, "%08X", v);
  return s;
}

::testing::AssertionResult Near(uint32_t got, uint32_t want, int tol = 1) {
  for (int i = 0; i < 32; i += 8)
    if (std::abs(int(got >> i & 0xFF) - int(want >> i & 0xFF)) > tol)
      return ::testing::AssertionFailure() << "got " << Hex(got) << ", want " << Hex(want);
  return ::testing::AssertionSuccess();
}

// An image of w x h pixels of one colour at (x, y).
Image Filled(int x, int y, int w, int h, uint32_t px) {
  Image img;
  img.resize(x, y, w, h);
  for (uint32_t& p : img.px) p = px;
  return img;
}

Filter Blur(double x, double y, int passes) {
  Filter f;
  f.kind = Filter::Kind::Blur;
  f.blurX = x;
  f.blurY = y;
  f.passes = passes;
  return f;
}

TEST(SwfFilters, TheBoxBlurWeighsItsEndPixelsByTheFraction) {
  // One white pixel in the middle of a row, blurred once along x.
  struct Case {
    double size;
    std::vector<int> row;  // the 7 levels of every channel
  } cases[] = {
      {1, {0, 0, 0, 255, 0, 0, 0}},       // no blur
      {2, {0, 0, 63, 127, 63, 0, 0}},     // centre 1, ends 1/2 each: 255/2, 255/4
      {3, {0, 0, 85, 85, 85, 0, 0}},      // a box of three
      {4, {0, 31, 63, 63, 63, 31, 0}},    // three and two halves: 255/4, 255/8
      {5, {0, 51, 51, 51, 51, 51, 0}},    // a box of five
      {7, {36, 36, 36, 36, 36, 36, 36}},  // a box of seven
  };
  for (const Case& c : cases) {
    Image img = Filled(0, 0, 7, 1, 0);
    img.px[3] = 0xFFFFFFFFu;
    gfx::BoxBlurRgba(img, c.size, true);
    for (int x = 0; x < 7; ++x) {
      uint32_t v = static_cast<uint32_t>(c.row[x]);
      EXPECT_TRUE(Near(img.px[x], v << 24 | v << 16 | v << 8 | v))
          << "size " << c.size << " x " << x;
    }
    // The same along y.
    Image col = Filled(0, 0, 1, 7, 0);
    col.px[3] = 0xFFFFFFFFu;
    gfx::BoxBlurRgba(col, c.size, false);
    for (int y = 0; y < 7; ++y) EXPECT_EQ(col.px[y], img.px[y]) << "size " << c.size << " y " << y;
  }
}

TEST(SwfFilters, EachQualityPassBlursAgainAndTheImageGrowsWithIt) {
  // A 3 x 3 box on one white pixel: 255 / 9, rounded down after each axis.
  Image one = Filled(10, 20, 1, 1, 0xFFFFFFFFu);
  gfx::ApplyFilter(Blur(3, 3, 1), 1, one, kAnywhere);
  ASSERT_EQ(one.x, 9);
  ASSERT_EQ(one.y, 19);
  ASSERT_EQ(one.w, 3);
  ASSERT_EQ(one.h, 3);
  for (uint32_t p : one.px) EXPECT_TRUE(Near(p, 0x1C1C1C1Cu));  // 85 / 3 = 28

  // Two passes along x only: 85 85 85, then 28 56 85 56 28.
  Image two = Filled(0, 0, 1, 1, 0xFF0000FFu);
  gfx::ApplyFilter(Blur(3, 0, 2), 1, two, kAnywhere);
  ASSERT_EQ(two.w, 5);
  ASSERT_EQ(two.h, 1);
  const int want[] = {28, 56, 85, 56, 28};
  for (int x = 0; x < 5; ++x) EXPECT_TRUE(Near(two.px[x], Argb(want[x], 0, 0, want[x])));

  // The stage's scale widens the box: 2 at scale 2 is a box of 3.
  Image scaled = Filled(0, 0, 1, 1, 0xFFFFFFFFu);
  gfx::ApplyFilter(Blur(2, 0, 1), 2, scaled, kAnywhere);
  ASSERT_EQ(scaled.w, 3);
  EXPECT_TRUE(Near(scaled.px[0], 0x55555555u));

  // No passes, or sizes of 1 and less, change nothing; the limit holds the growth.
  for (const Filter& idle : {Blur(8, 8, 0), Blur(1, 0.5, 3)}) {
    Image img = Filled(0, 0, 2, 2, 0xFF112233u);
    gfx::ApplyFilter(idle, 1, img, kAnywhere);
    EXPECT_EQ(img.w, 2);
    EXPECT_EQ(img.px[3], 0xFF112233u);
  }
  Image held = Filled(0, 0, 4, 4, 0xFFFFFFFFu);
  gfx::ApplyFilter(Blur(20, 20, 3), 1, held, {-2, -1, 6, 5});
  EXPECT_EQ(held.x, -2);
  EXPECT_EQ(held.y, -1);
  EXPECT_EQ(held.w, 8);
  EXPECT_EQ(held.h, 6);
}

Filter Glowing(Filter::Kind kind, Rgba color, double blur, double strength) {
  Filter f;
  f.kind = kind;
  f.color = color;
  f.blurX = f.blurY = blur;
  f.strength = strength;
  f.distance = 0;
  return f;
}

TEST(SwfFilters, GlowsAndShadowsLayTheirColourOverTheBlurredAlpha) {
  using K = Filter::Kind;
  const Rgba green{0, 255, 0, 255}, black{0, 0, 0, 255};
  const uint32_t red = 0xFFFF0000u;
  struct Case {
    const char* name;
    Filter filter;
    // Pixels of the result around the source pixel at (0, 0).
    std::vector<std::pair<std::pair<int, int>, uint32_t>> want;
  };
  auto with = [](Filter f, auto change) {
    change(f);
    return f;
  };
  const Case cases[] = {
      // The 3 x 3 blur of one pixel is 28 everywhere; outside the object
      // the glow shows at that level, under it the object stays.
      {"outer glow",
       Glowing(K::Glow, green, 3, 1),
       {{{0, 0}, red}, {{1, 0}, Argb(28, 0, 28, 0)}, {{-1, -1}, Argb(28, 0, 28, 0)}}},
      {"strength 2", Glowing(K::Glow, green, 3, 2), {{{1, 1}, Argb(56, 0, 56, 0)}}},
      {"half-transparent colour",
       Glowing(K::Glow, Rgba{0, 255, 0, 128}, 3, 2),
       {{{1, 1}, Argb(28, 0, 28, 0)}}},
      {"knockout",
       with(Glowing(K::Glow, green, 3, 1), [](Filter& f) { f.knockout = true; }),
       {{{0, 0}, 0}, {{0, 1}, Argb(28, 0, 28, 0)}}},
      // A shadow 2 px to the right, unblurred: all of the pixel's alpha.
      {"drop shadow at 0 degrees",
       with(Glowing(K::DropShadow, black, 0, 1), [](Filter& f) { f.distance = 2, f.angle = 0; }),
       {{{0, 0}, red}, {{1, 0}, 0}, {{2, 0}, 0xFF000000u}}},
      {"drop shadow at 90 degrees",
       with(Glowing(K::DropShadow, black, 0, 1),
            [](Filter& f) { f.distance = 3, f.angle = kPi / 2; }),
       {{{0, 3}, 0xFF000000u}, {{0, 2}, 0}, {{3, 0}, 0}}},
      {"hidden object",
       with(Glowing(K::DropShadow, black, 0, 1),
            [](Filter& f) { f.distance = 2, f.angle = 0, f.hideObject = true; }),
       {{{0, 0}, 0}, {{2, 0}, 0xFF000000u}}},
  };
  for (const Case& c : cases) {
    Image img = Filled(0, 0, 1, 1, red);
    gfx::ApplyFilter(c.filter, 1, img, kAnywhere);
    for (const auto& w : c.want)
      EXPECT_TRUE(Near(img.at(w.first.first, w.first.second), w.second))
          << c.name << " at " << w.first.first << "," << w.first.second;
  }

  // An inner glow darkens a white 3 x 3 square towards its edges: the
  // blurred alpha is 113 at a corner, 170 along a side, 255 in the middle.
  Filter inner = Glowing(K::Glow, black, 3, 1);
  inner.inner = true;
  Image square = Filled(0, 0, 3, 3, 0xFFFFFFFFu);
  gfx::ApplyFilter(inner, 1, square, kAnywhere);
  EXPECT_EQ(square.w, 3);  // an inner glow stays inside
  EXPECT_TRUE(Near(square.at(0, 0), 0xFF717171u));
  EXPECT_TRUE(Near(square.at(1, 0), 0xFFAAAAAAu));
  EXPECT_TRUE(Near(square.at(1, 1), 0xFFFFFFFFu));

  // A gradient glow picks the colour of its level from the stops: 28 of
  // the way from clear to blue.
  Filter gradient = Glowing(K::GradientGlow, black, 3, 1);
  gradient.colors = {Rgba{0, 0, 255, 0}, Rgba{0, 0, 255, 255}};
  gradient.ratios = {0, 255};
  Image dot = Filled(0, 0, 1, 1, red);
  gfx::ApplyFilter(gradient, 1, dot, kAnywhere);
  EXPECT_TRUE(Near(dot.at(1, 0), Argb(28, 0, 0, 28)));
  EXPECT_TRUE(Near(dot.at(0, 0), red));
}

TEST(SwfFilters, BevelsLightTheNearSideAndShadeTheFarOne) {
  using K = Filter::Kind;
  const uint32_t grey = 0xFF808080u, white = 0xFFFFFFFFu, black = 0xFF000000u;
  auto bevel = [](K kind, bool inner, bool onTop) {
    Filter f;
    f.kind = kind;
    f.blurX = f.blurY = 0;
    f.distance = 1;
    f.angle = 0;  // light from the left
    f.inner = inner;
    f.onTop = onTop;
    f.highlight = {255, 255, 255, 255};
    f.color = {0, 0, 0, 255};
    if (kind == K::GradientBevel) {
      f.colors = {f.highlight, Rgba{0, 0, 0, 0}, f.color};
      f.ratios = {0, 128, 255};
    }
    return f;
  };
  struct Case {
    const char* name;
    Filter filter;
    std::vector<uint32_t> row;  // x = -1 .. 4 of a grey square at 0..3
  } cases[] = {
      {"inner", bevel(K::Bevel, true, false), {0, white, grey, grey, black, 0}},
      {"outer", bevel(K::Bevel, false, false), {white, grey, grey, grey, grey, black}},
      {"full", bevel(K::Bevel, true, true), {white, white, grey, grey, black, black}},
      {"gradient inner", bevel(K::GradientBevel, true, false), {0, white, grey, grey, black, 0}},
      {"gradient outer",
       bevel(K::GradientBevel, false, false),
       {white, grey, grey, grey, grey, black}},
  };
  for (const Case& c : cases) {
    Image img = Filled(0, 0, 4, 4, grey);
    gfx::ApplyFilter(c.filter, 1, img, kAnywhere);
    for (int x = -1; x <= 4; ++x)
      EXPECT_TRUE(Near(img.at(x, 1), c.row[x + 1])) << c.name << " at " << x;
  }
  // Knocked out, only the light and the shade are left.
  Filter knocked = bevel(K::Bevel, true, false);
  knocked.knockout = true;
  Image img = Filled(0, 0, 4, 4, grey);
  gfx::ApplyFilter(knocked, 1, img, kAnywhere);
  EXPECT_TRUE(Near(img.at(0, 1), white));
  EXPECT_TRUE(Near(img.at(1, 1), 0));
  EXPECT_TRUE(Near(img.at(3, 1), black));
}

TEST(SwfFilters, TheColourMatrixWorksOnStraightColour) {
  auto matrix = [](std::array<float, 20> m) {
    Filter f;
    f.kind = Filter::Kind::ColorMatrix;
    f.colorMatrix = m;
    return f;
  };
  struct Case {
    const char* name;
    Filter filter;
    uint32_t in, out;
  } cases[] = {
      {"red and blue swapped", matrix({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}),
       Argb(255, 200, 100, 50), Argb(255, 50, 100, 200)},
      {"an offset on red", matrix({1, 0, 0, 0, 20, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}),
       Argb(255, 200, 100, 50), Argb(255, 220, 100, 50)},
      {"half the alpha", matrix({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5f, 0}),
       Argb(255, 200, 100, 50), Argb(128, 100, 50, 25)},
      // Straight colour: a half-transparent pixel keeps its hue.
      {"grey from the green of a half pixel",
       matrix({0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0}), Argb(128, 0, 100, 0),
       Argb(128, 100, 100, 100)},
      {"alpha from nothing", matrix({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 255}),
       0, Argb(255, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    Image img = Filled(0, 0, 1, 1, c.in);
    gfx::ApplyFilter(c.filter, 1, img, kAnywhere);
    EXPECT_TRUE(Near(img.px[0], c.out)) << c.name;
  }
}

TEST(SwfFilters, ConvolutionReadsItsNeighboursWithClampOrTheDefaultColour) {
  auto conv = [](std::vector<float> m, bool clamp, float divisor = 1, float bias = 0) {
    Filter f;
    f.kind = Filter::Kind::Convolution;
    f.matrixX = f.matrixY = 3;
    f.matrix = std::move(m);
    f.clamp = clamp;
    f.preserveAlpha = false;
    f.divisor = divisor;
    f.bias = bias;
    f.defaultColor = {0, 0, 255, 255};
    return f;
  };
  const uint32_t a = Argb(255, 10, 20, 30), b = Argb(255, 40, 50, 60), c = Argb(255, 70, 80, 90);
  const uint32_t blue = 0xFF0000FFu;
  struct Case {
    const char* name;
    Filter filter;
    std::vector<uint32_t> out;
  } cases[] = {
      {"right neighbour, clamped", conv({0, 0, 0, 0, 0, 1, 0, 0, 0}, true), {b, c, c}},
      {"right neighbour, default colour", conv({0, 0, 0, 0, 0, 1, 0, 0, 0}, false), {b, c, blue}},
      {"doubled and halved", conv({0, 0, 0, 0, 2, 0, 0, 0, 0}, true, 2), {a, b, c}},
      {"bias",
       conv({0, 0, 0, 0, 1, 0, 0, 0, 0}, true, 1, 10),
       {Argb(255, 20, 30, 40), Argb(255, 50, 60, 70), Argb(255, 80, 90, 100)}},
      {"a divisor of 0 counts as 1", conv({0, 0, 0, 0, 1, 0, 0, 0, 0}, true, 0), {a, b, c}},
  };
  for (const Case& k : cases) {
    Image img = Filled(0, 0, 3, 1, 0);
    img.px = {a, b, c};
    gfx::ApplyFilter(k.filter, 1, img, kAnywhere);
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(Near(img.px[x], k.out[x])) << k.name << " x " << x;
  }
}

TEST(SwfFilters, EveryBlendModeAgainstItsFormula) {
  using M = BlendMode;
  const uint32_t dst = Argb(255, 200, 100, 50), src = Argb(255, 100, 150, 250);
  const uint32_t half = Argb(128, 50, 75, 125);  // (100, 150, 250) at alpha 128
  struct Case {
    M mode;
    uint32_t src, dst, out;
  } cases[] = {
      {M::Normal, src, dst, src},
      {M::Layer, src, dst, src},
      {M::Normal, half, dst, Argb(255, 150, 125, 150)},
      {M::Multiply, src, dst, Argb(255, 78, 59, 49)},
      {M::Multiply, half, dst, Argb(255, 139, 79, 49)},
      {M::Multiply, src, 0, src},  // over nothing the source replaces it
      {M::Screen, src, dst, Argb(255, 222, 191, 251)},
      {M::Lighten, src, dst, Argb(255, 200, 150, 250)},
      {M::Darken, src, dst, Argb(255, 100, 100, 50)},
      {M::Difference, src, dst, Argb(255, 100, 50, 200)},
      {M::Add, src, dst, Argb(255, 255, 250, 255)},
      {M::Subtract, src, dst, Argb(255, 100, 0, 0)},
      {M::Invert, src, dst, Argb(255, 55, 155, 205)},
      {M::Alpha, half, dst, Argb(128, 100, 50, 25)},
      {M::Erase, half, dst, Argb(127, 100, 50, 25)},
      {M::Erase, src, dst, 0},
      {M::Overlay, src, dst, Argb(255, 188, 118, 98)},
      {M::HardLight, src, dst, Argb(255, 157, 127, 247)},
  };
  for (const Case& c : cases) {
    Image img = Filled(0, 0, 1, 1, c.src);
    uint32_t out = c.dst;
    gfx::Composite(img, {}, c.mode, reinterpret_cast<uint8_t*>(&out), 4, {0, 0, 1, 1}, nullptr, 1);
    EXPECT_TRUE(Near(out, c.out)) << BlendModeName(c.mode) << " of " << Hex(c.src);
    // Where the source has nothing, no mode changes the background.
    Image empty = Filled(0, 0, 1, 1, 0);
    uint32_t kept = c.dst;
    gfx::Composite(empty, {}, c.mode, reinterpret_cast<uint8_t*>(&kept), 4, {0, 0, 1, 1}, nullptr,
                   1);
    EXPECT_EQ(kept, c.dst) << BlendModeName(c.mode);
  }

  // The colour transform applies to the layer first, the mask after.
  ColorTransform halfAlpha;
  halfAlpha.am = 0.5;
  Image img = Filled(0, 0, 2, 1, src);
  uint32_t row[2] = {dst, dst};
  const uint8_t mask[2] = {255, 0};
  gfx::Composite(img, halfAlpha, M::Normal, reinterpret_cast<uint8_t*>(row), 8, {0, 0, 2, 1}, mask,
                 2);
  EXPECT_TRUE(Near(row[0], Argb(255, 150, 125, 150)));
  EXPECT_EQ(row[1], dst);

  // Names both ways.
  for (int i = 1; i <= 14; ++i) {
    BlendMode m;
    ASSERT_TRUE(BlendModeFromName(BlendModeName(static_cast<M>(i)), m));
    EXPECT_EQ(static_cast<int>(m), i == 1 ? 1 : i);
  }
  BlendMode m;
  EXPECT_FALSE(BlendModeFromName("shader", m));
  EXPECT_EQ(BlendModeFromByte(0), M::Normal);
  EXPECT_EQ(BlendModeFromByte(200), M::Normal);
}

// ---- reading --------------------------------------------------------------------

std::vector<Filter> Read(const swfw::Bytes& b) {
  Reader r(b.b.data(), b.b.size());
  std::vector<Filter> out;
  ReadFilterList(r, out);
  EXPECT_TRUE(r.atEnd());
  return out;
}

TEST(SwfFilters, AFilterListReadsBackWhatTheWriterWrote) {
  using K = Filter::Kind;
  std::vector<Filter> list(8);
  for (int i = 0; i < 8; ++i) {
    list[i].kind = static_cast<K>(i);
    list[i].blurX = 5.5;
    list[i].blurY = 2;
    list[i].passes = 3;
    list[i].strength = 1.5;
    list[i].angle = 1;
    list[i].distance = 7;
    list[i].inner = i % 2;
    list[i].knockout = i % 3 == 0;
    list[i].color = {1, 2, 3, 4};
    list[i].highlight = {5, 6, 7, 8};
  }
  list[4].colors = list[7].colors = {Rgba{9, 9, 9, 9}, Rgba{10, 10, 10, 10}};
  list[4].ratios = list[7].ratios = {0, 200};
  list[5].matrixX = 2;
  list[5].matrixY = 1;
  list[5].matrix = {0.5f, -2};
  list[5].divisor = 3;
  list[5].clamp = false;
  list[6].colorMatrix[3] = 0.25f;
  swfw::Bytes b;
  swfw::PutFilterList(b, list);
  std::vector<Filter> got = Read(b);
  ASSERT_EQ(got.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    const Filter& f = got[i];
    EXPECT_EQ(f.kind, static_cast<K>(i));
    if (i == 5 || i == 6) continue;
    EXPECT_DOUBLE_EQ(f.blurX, 5.5) << i;
    EXPECT_EQ(f.passes, 3) << i;
    EXPECT_EQ(f.inner, i % 2 == 1 && i != 1) << i;
  }
  EXPECT_EQ(got[0].color, (Rgba{1, 2, 3, 4}));
  EXPECT_DOUBLE_EQ(got[0].distance, 7);
  EXPECT_DOUBLE_EQ(got[2].strength, 1.5);
  EXPECT_EQ(got[3].highlight, (Rgba{5, 6, 7, 8}));  // the highlight first
  EXPECT_EQ(got[3].color, (Rgba{1, 2, 3, 4}));
  EXPECT_EQ(got[7].ratios, (std::vector<uint8_t>{0, 200}));
  EXPECT_EQ(got[5].matrix, (std::vector<float>{0.5f, -2}));
  EXPECT_FALSE(got[5].clamp);
  EXPECT_FLOAT_EQ(got[6].colorMatrix[3], 0.25f);
}

TEST(SwfFilters, HostileListsAreReadWithinTheirRecordAndCapped) {
  // A count that lies: the filters before the end are kept, then the error.
  swfw::Bytes lying;
  swfw::PutFilterList(lying, {Blur(6, 6, 2)}, 200);
  Reader r(lying.b.data(), lying.b.size());
  std::vector<Filter> out;
  EXPECT_THROW(ReadFilterList(r, out), SwfError);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_DOUBLE_EQ(out[0].blurX, 6);

  // Sizes past what a script may set are held at 255, passes at 15.
  swfw::Bytes huge;
  huge.u8(1);
  huge.u8(1);            // blur
  huge.u32(0x7FFFFFFF);  // 32767 px
  huge.u32(0x80000000);  // negative
  huge.u8(0xFF);         // 31 passes
  std::vector<Filter> capped = Read(huge);
  EXPECT_DOUBLE_EQ(capped[0].blurX, 255);
  EXPECT_DOUBLE_EQ(capped[0].blurY, 0);
  EXPECT_EQ(capped[0].passes, 15);

  // An unknown filter id ends the list.
  swfw::Bytes unknown;
  unknown.u8(1);
  unknown.u8(9);
  Reader u(unknown.b.data(), unknown.b.size());
  EXPECT_THROW(ReadFilterList(u, out), SwfError);

  // A 255 x 255 convolution reads (it is only 260 KB) but draws nothing
  // rather than 65,025 multiplications a pixel.
  Filter absurd;
  absurd.kind = Filter::Kind::Convolution;
  absurd.matrixX = absurd.matrixY = 255;
  absurd.matrix.assign(255 * 255, 1.0f);
  swfw::Bytes big;
  swfw::PutFilterList(big, {absurd});
  std::vector<Filter> read = Read(big);
  ASSERT_EQ(read[0].matrix.size(), 255u * 255u);
  Image img = Filled(0, 0, 8, 8, 0xFF336699u);
  gfx::ApplyFilter(read[0], 1, img, kAnywhere);
  EXPECT_EQ(img.px[9], 0xFF336699u);
  // A matrix shorter than its sizes draws nothing either.
  absurd.matrixX = absurd.matrixY = 3;
  absurd.matrix.resize(2);
  gfx::ApplyFilter(absurd, 1, img, kAnywhere);
  EXPECT_EQ(img.px[9], 0xFF336699u);

  // A drop shadow thrown absurdly far only moves out of reach.
  Filter far = Glowing(Filter::Kind::DropShadow, Rgba{0, 0, 0, 255}, 4, 1);
  far.distance = 1e12;
  Image dot = Filled(0, 0, 2, 2, 0xFFFFFFFFu);
  gfx::ApplyFilter(far, 1, dot, {-16, -16, 16, 16});
  EXPECT_LE(dot.w, 32);
  EXPECT_EQ(dot.at(0, 0), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace glimmer::swf

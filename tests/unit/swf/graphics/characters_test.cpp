// Morph shapes, bitmap tags, fonts and text, edit text and buttons.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>

#include "core/imaging/jpeg_codec.h"
#include "tests/unit/swf/graphics/draw_fixture.h"

namespace glimmer::swf {
namespace {

using namespace testing;
using swfw::FillStyle;
using swfw::ShapeBuilder;

enum : uint16_t {
  kDefineShape3 = 32,
  kDefineMorphShape = 46,
  kDefineMorphShape2 = 84,
  kDefineBits = 6,
  kJpegTables = 8,
  kDefineBitsJpeg2 = 21,
  kDefineBitsJpeg3 = 35,
  kDefineBitsLossless = 20,
  kDefineBitsLossless2 = 36,
  kDefineFont = 10,
  kDefineFont2 = 48,
  kDefineFont3 = 75,
  kDefineText = 11,
  kDefineText2 = 33,
  kDefineEditText = 37,
  kDefineButton = 7,
  kDefineButton2 = 34,
  kDefineButtonCxform = 23,
};

// A red square from (0,0) to (10,10) px growing to a blue one from (20,20)
// to (60,60) px.
std::vector<uint8_t> GrowingSquare(int version) {
  swfw::MorphBuilder m;
  m.fills.push_back({FillStyle::Solid(kRed), FillStyle::Solid(kBlue)});
  m.start.fill1(1).rect(0, 0, 200, 200);
  m.end.rect(400, 400, 1200, 1200);
  return m.body(1, {0, 200, 0, 200}, {400, 1200, 400, 1200}, version);
}

TEST(SwfMorph, DrawnAtTheRatio) {
  for (auto [code, version] : {std::pair{kDefineMorphShape, 1}, {kDefineMorphShape2, 2}}) {
    SCOPED_TRACE(version);
    DrawFixture f;
    f.define(code, GrowingSquare(version));
    f.render(1, Px(), {}, 0);
    EXPECT_TRUE(Near(f.at(5, 5), kRed, 0));
    EXPECT_TRUE(Near(f.at(15, 15), kWhite, 0));
    EXPECT_EQ(f.library.bounds(1, 0), (Rect{0, 200, 0, 200}));

    // Half way: (10,10) to (35,35) px in the mean colour.
    f.render(1, Px(), {}, 32768);
    EXPECT_TRUE(Near(f.at(11, 11), {128, 0, 128, 255}, 1));
    EXPECT_TRUE(Near(f.at(34, 34), {128, 0, 128, 255}, 1));
    EXPECT_TRUE(Near(f.at(8, 8), kWhite, 0));
    EXPECT_TRUE(Near(f.at(36, 36), kWhite, 0));
    EXPECT_EQ(f.library.bounds(1, 32768), (Rect{200, 700, 200, 700}));

    f.render(1, Px(), {}, 65535);
    EXPECT_TRUE(Near(f.at(21, 21), kBlue, 0));
    EXPECT_TRUE(Near(f.at(59, 59), kBlue, 0));
    EXPECT_TRUE(Near(f.at(15, 15), kWhite, 0));
  }
}

TEST(SwfMorph, GradientsAndLineWidthsInterpolate) {
  swfw::MorphBuilder m;
  double k = 40 * 20 / 32768.0;
  auto a = FillStyle::Gradient(swfw::kLinear, {k, 0, 0, k, 400, 0}, {{0, kRed}, {255, kRed}});
  auto b = FillStyle::Gradient(swfw::kLinear, {k, 0, 0, k, 400, 0}, {{0, kBlue}, {255, kBlue}});
  m.fills.push_back({a, b});
  swfw::LineStyle thin, thick;
  thin.width = 40;
  thin.color = kGreen;
  thick.width = 200;
  thick.color = kGreen;
  m.lines.push_back({thin, thick});
  m.start.fill1(1).line(1).rect(200, 200, 1000, 1000);
  m.end.rect(200, 200, 1000, 1000);
  DrawFixture f;
  f.define(kDefineMorphShape, m.body(1, {200, 1000, 200, 1000}, {200, 1000, 200, 1000}, 1));
  f.render(1, Px(), {}, 0);
  EXPECT_TRUE(Near(f.at(30, 30), kRed, 0));
  EXPECT_TRUE(Near(f.at(30, 12), kRed, 0));  // 2 px line: not reaching 2 px in
  f.render(1, Px(), {}, 65535);
  EXPECT_TRUE(Near(f.at(30, 30), kBlue, 0));
  EXPECT_TRUE(Near(f.at(30, 13), kGreen, 0));  // 10 px line: 5 px in
}

TEST(SwfMorph, DamagedEndOffsetThrows) {
  std::vector<uint8_t> body = GrowingSquare(1);
  // The offset to the end edges follows id and two RECTs; make it lie.
  swfw::Bytes rects;
  swfw::PutRectBytes(rects, {0, 200, 0, 200});
  swfw::PutRectBytes(rects, {400, 1200, 400, 1200});
  std::size_t at = 2 + rects.size();
  body[at + 3] = 0x7F;
  GraphicsLibrary lib(10);
  EXPECT_THROW(lib.define(kDefineMorphShape, body.data(), body.size()), SwfError);
}

// A 16 x 16 picture: left half red, right half blue.
Bitmap Halves() {
  Bitmap b(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = b.at(x, y);
      p[0] = x < 8 ? 0 : 255;
      p[1] = 0;
      p[2] = x < 8 ? 255 : 0;
    }
  return b;
}

// Draws bitmap `id` through a clipped fill of its own size at (0,0) px.
void DrawBitmap(DrawFixture& f, uint16_t id, int w, int h) {
  ShapeBuilder s;
  s.fills.push_back(FillStyle::Bitmap(swfw::kBitmapClippedHard, id, Matrix::Scale(20, 20)));
  s.fill1(1).rect(0, 0, w * 20, h * 20);
  f.define(kDefineShape3, s.defineShape(100, {0, w * 20, 0, h * 20}, 3));
  f.render(100);
}

TEST(SwfBitmaps, LosslessFormatsAndVersions) {
  const Rgba half{255, 0, 0, 128};
  std::vector<Rgba> px = {kRed, kGreen, kBlue, half, kWhite, kRed};  // 3 x 2: rows are padded
  struct Case {
    uint16_t code;
    int version, format;
    Rgba want3;  // the translucent pixel over white
  };
  for (auto c : {Case{kDefineBitsLossless, 1, 3, {255, 0, 0, 255}},
                 Case{kDefineBitsLossless, 1, 4, {255, 0, 0, 255}},
                 Case{kDefineBitsLossless, 1, 5, {255, 0, 0, 255}},
                 Case{kDefineBitsLossless2, 2, 3, {255, 127, 127, 255}},
                 Case{kDefineBitsLossless2, 2, 5, {255, 127, 127, 255}}}) {
    SCOPED_TRACE(std::to_string(c.version) + "/" + std::to_string(c.format));
    DrawFixture f(8, 8);
    f.define(c.code, swfw::LosslessBody(7, c.version, c.format, 3, 2, px));
    EXPECT_EQ(f.library.bounds(7), (Rect{0, 60, 0, 40}));
    DrawBitmap(f, 7, 3, 2);
    int tol = c.format == 4 ? 8 : 1;
    EXPECT_TRUE(Near(f.at(0, 0), kRed, tol));
    EXPECT_TRUE(Near(f.at(1, 0), kGreen, tol));
    EXPECT_TRUE(Near(f.at(2, 0), kBlue, tol));
    EXPECT_TRUE(Near(f.at(0, 1), c.want3, 2));
    EXPECT_TRUE(Near(f.at(1, 1), kWhite, tol));
    EXPECT_TRUE(Near(f.at(2, 1), kRed, tol));
  }
}

TEST(SwfBitmaps, LyingSizesAndShortDataAreCaught) {
  GraphicsLibrary lib(10);
  // 65535 x 65535 claimed: refused before any allocation.
  auto huge = swfw::LosslessBody(7, 2, 5, 1, 1, {kRed});
  huge[3] = huge[4] = huge[5] = huge[6] = 0xFF;
  EXPECT_THROW(lib.define(kDefineBitsLossless2, huge.data(), huge.size()), SwfError);
  // The character stays, empty: placing it shows nothing.
  EXPECT_TRUE(lib.has(7));
  EXPECT_EQ(lib.bounds(7), (Rect{}));
  // Not zlib at all.
  auto junk = swfw::LosslessBody(8, 2, 5, 2, 2, {kRed, kRed, kRed, kRed});
  for (std::size_t i = 7; i < junk.size(); ++i) junk[i] = 0x55;
  EXPECT_THROW(lib.define(kDefineBitsLossless2, junk.data(), junk.size()), SwfError);
  // A stream that inflates to far more than the size claims stops at the size.
  std::vector<uint8_t> bomb = {9, 0, 5, 2, 0, 2, 0};
  swfw::Bytes plenty;
  plenty.add(swfw::Deflate(std::vector<uint8_t>(1 << 22, 0xFF)));
  bomb.insert(bomb.end(), plenty.b.begin(), plenty.b.end());
  lib.define(kDefineBitsLossless2, bomb.data(), bomb.size());
  EXPECT_TRUE(lib.has(9));
  // A few bytes claiming the largest bitmap get no buffer of that size for
  // the data they lack: what is missing stays transparent.
  std::vector<uint8_t> tiny = {11, 0, 5, 0xFF, 0x1F, 0x00, 0x08};  // 8191 x 2048
  swfw::Bytes one;
  one.add(swfw::Deflate(std::vector<uint8_t>(64, 0xFF)));
  tiny.insert(tiny.end(), one.b.begin(), one.b.end());
  lib.define(kDefineBitsLossless2, tiny.data(), tiny.size());
  EXPECT_EQ(lib.bounds(11), (Rect{0, 8191 * 20, 0, 2048 * 20}));
  // An unknown format.
  auto odd = swfw::LosslessBody(10, 2, 5, 1, 1, {kRed});
  odd[2] = 6;
  EXPECT_THROW(lib.define(kDefineBitsLossless2, odd.data(), odd.size()), SwfError);
}

TEST(SwfBitmaps, JpegWithStrayMarkersAndAlpha) {
  std::vector<uint8_t> jpeg = EncodeJpeg(Halves(), 95);
  {
    DrawFixture f(16, 16);
    f.define(kDefineBitsJpeg2, swfw::JpegBody(7, jpeg, true));
    DrawBitmap(f, 7, 16, 16);
    EXPECT_TRUE(Near(f.at(2, 8), kRed, 12));
    EXPECT_TRUE(Near(f.at(13, 8), kBlue, 12));
  }
  {
    // Top half opaque, bottom half clear.
    std::vector<uint8_t> alpha(256, 255);
    std::fill(alpha.begin() + 128, alpha.end(), 0);
    DrawFixture f(16, 16);
    f.define(kDefineBitsJpeg3, swfw::Jpeg3Body(7, jpeg, alpha));
    DrawBitmap(f, 7, 16, 16);
    EXPECT_TRUE(Near(f.at(2, 4), kRed, 12));
    EXPECT_TRUE(Near(f.at(2, 12), kWhite, 0));
  }
  {
    GraphicsLibrary lib(10);
    auto broken = swfw::JpegBody(7, std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 40));
    EXPECT_THROW(lib.define(kDefineBitsJpeg2, broken.data(), broken.size()), SwfError);
  }
}

// Splits a JPEG into the shared tables (quantisation and Huffman) and the
// rest, as DefineBits and JPEGTables hold them.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> SplitTables(const std::vector<uint8_t>& j) {
  std::vector<uint8_t> tables = {0xFF, 0xD8}, image = {0xFF, 0xD8};
  std::size_t i = 2;
  while (i + 4 <= j.size()) {
    uint8_t m = j[i + 1];
    std::size_t len = 2 + (std::size_t(j[i + 2]) << 8 | j[i + 3]);
    if (m == 0xDA) {
      image.insert(image.end(), j.begin() + i, j.end());
      break;
    }
    auto& to = (m == 0xDB || m == 0xC4) ? tables : image;
    to.insert(to.end(), j.begin() + i, j.begin() + i + len);
    i += len;
  }
  tables.push_back(0xFF);
  tables.push_back(0xD9);
  return {tables, image};
}

TEST(SwfBitmaps, DefineBitsTakesTheSharedTables) {
  auto [tables, image] = SplitTables(EncodeJpeg(Halves(), 95));
  DrawFixture f(16, 16);
  f.define(kJpegTables, tables);
  std::vector<uint8_t> body = {7, 0};
  body.insert(body.end(), image.begin(), image.end());
  f.define(kDefineBits, body);
  DrawBitmap(f, 7, 16, 16);
  EXPECT_TRUE(Near(f.at(2, 8), kRed, 12));
  EXPECT_TRUE(Near(f.at(13, 8), kBlue, 12));
}

TEST(SwfBitmaps, PngInsideAJpegTag) {
  // 2 x 1: red, and blue at half alpha.
  uint8_t rgba[8] = {255, 0, 0, 255, 0, 0, 255, 128};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr));
  std::vector<uint8_t> png(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgba, 0, nullptr));
  DrawFixture f(4, 4);
  f.define(kDefineBitsJpeg2, swfw::JpegBody(7, png));
  DrawBitmap(f, 7, 2, 1);
  EXPECT_TRUE(Near(f.at(0, 0), kRed, 0));
  EXPECT_TRUE(Near(f.at(1, 0), {127, 127, 255, 255}, 1));
}

TEST(SwfBitmaps, GifInsideAJpegTagKeepsItsTransparency) {
  // 2 x 1: red, then the transparent index.
  const std::vector<uint8_t> gif = {
      'G',  'I',  'F',  '8',  '9', 'a',  2, 0, 1, 0, 0x80, 0, 0,  // screen, 2-colour table
      0xFF, 0,    0,    0,    0,   0xFF,                          // red, blue
      0x21, 0xF9, 4,    1,    0,   0,    1, 0,                    // index 1 is transparent
      0x2C, 0,    0,    0,    0,   2,    0, 1, 0, 0,              // the frame
      2,    2,    0x44, 0x0A, 0,                                  // codes: clear, 0, 1, end
      0x3B};
  DrawFixture f(4, 4);
  f.define(kDefineBitsJpeg2, swfw::JpegBody(7, gif));
  DrawBitmap(f, 7, 2, 1);
  EXPECT_TRUE(Near(f.at(0, 0), kRed, 0));
  EXPECT_TRUE(Near(f.at(1, 0), kWhite, 0));
}

// Glyph 0: a square 512 units wide sitting on the baseline; glyph 1: a bar.
std::vector<swfw::FontGlyph> Glyphs(int em) {
  std::vector<swfw::FontGlyph> g(2);
  int u = em / 1024;
  g[0].shape.fill1(1).rect(0, -512 * u, 512 * u, 0);
  g[0].code = 'A';
  g[0].advance = static_cast<int16_t>(640 * u);
  g[1].shape.fill1(1).rect(0, -128 * u, 512 * u, 0);
  g[1].code = 'B';
  g[1].advance = static_cast<int16_t>(640 * u);
  return g;
}

TEST(SwfText, StaticTextDrawsGlyphsWithColoursHeightsAndAdvances) {
  for (auto [fontCode, em] :
       {std::pair{kDefineFont, 1024}, {kDefineFont2, 1024}, {kDefineFont3, 20480}}) {
    SCOPED_TRACE(fontCode);
    DrawFixture f(64, 64);
    if (fontCode == kDefineFont)
      f.define(fontCode, swfw::Font1Body(5, Glyphs(em)));
    else
      f.define(fontCode,
               swfw::FontBody(5, fontCode == kDefineFont3 ? 3 : 2, "Box", Glyphs(em), 900, 200));
    // Height 400 twips = 20 px, so glyph 0 is 10 px square; the baseline at
    // 30 px; the advance of 12 px puts the second glyph at 22 px.
    swfw::TextRecord r;
    r.fontId = 5;
    r.color = kBlue;
    r.x = 40;
    r.y = 600;
    r.height = 400;
    r.glyphs = {{0, 240}, {0, 240}};
    swfw::TextRecord second;  // a new colour, same font, next line
    second.color = Rgba{255, 0, 0, 128};
    second.x = 40;
    second.y = 1000;
    second.glyphs = {{1, 240}};
    f.define(kDefineText2, swfw::TextBody(6, 2, {0, 1280, 0, 1280}, {}, {r, second}));
    f.render(6);
    EXPECT_TRUE(Near(f.at(6, 25), kBlue, 0));
    EXPECT_TRUE(Near(f.at(13, 25), kWhite, 0));  // the gap between the glyphs
    EXPECT_TRUE(Near(f.at(22, 25), kBlue, 0));
    EXPECT_TRUE(Near(f.at(6, 18), kWhite, 0));                // above the 10 px glyph
    EXPECT_TRUE(Near(f.at(6, 49), {255, 127, 127, 255}, 1));  // the bar, translucent red
    EXPECT_TRUE(Near(f.at(6, 46), kWhite, 0));
  }
}

TEST(SwfText, GlyphsFillNonZero) {
  // A glyph of two overlapping squares drawn the same way round stays solid
  // where they overlap (even-odd would punch a hole).
  std::vector<swfw::FontGlyph> g(1);
  g[0].shape.fill1(1).rect(0, -1024, 512, 0).rect(256, -1024, 768, 0);
  g[0].code = 'A';
  DrawFixture f(64, 64);
  f.define(kDefineFont, swfw::Font1Body(5, g));
  swfw::TextRecord r;
  r.fontId = 5;
  r.color = kRed;
  r.x = 0;
  r.y = 1000;
  r.height = 1024;
  r.glyphs = {{0, 0}};
  f.define(kDefineText, swfw::TextBody(6, 1, {0, 1280, 0, 1280}, {}, {r}));
  f.render(6);
  EXPECT_TRUE(Near(f.at(19, 40), kRed, 0));  // inside both squares
}

TEST(SwfText, EditTextShowsItsInitialTextInTheEmbeddedFont) {
  DrawFixture f(128, 64);
  f.define(kDefineFont3, swfw::FontBody(5, 3, "Box", Glyphs(20480), 16000, 4000));
  swfw::EditTextFields e;
  e.bounds = {0, 2560, 0, 1280};
  e.fontId = 5;
  e.height = 400;  // 20 px: glyph A is 10 px, advance 12.5 px
  e.color = kBlue;
  e.text = "<p>AB</p><p>A</p>";
  e.html = true;
  e.multiline = true;
  f.define(kDefineEditText, swfw::EditTextBody(6, e));
  f.render(6);
  // The gutter is 2 px, the ascent 800/1024 of 20 px: the baseline at 17.6 px.
  EXPECT_TRUE(Near(f.at(5, 14), kBlue, 0));
  EXPECT_TRUE(Near(f.at(18, 16), kBlue, 0));  // B's bar
  EXPECT_TRUE(Near(f.at(18, 12), kWhite, 0));
  // The second paragraph one line lower (ascent + descent = 19.5 px).
  EXPECT_TRUE(Near(f.at(5, 34), kBlue, 0));
  EXPECT_TRUE(Near(f.at(18, 34), kWhite, 0));

  // Centred: the single "A" (12.5 px wide with its advance) sits mid-field.
  e.align = 2;
  e.text = "A";
  e.html = false;
  f.define(kDefineEditText, swfw::EditTextBody(7, e));
  f.render(7);
  EXPECT_TRUE(Near(f.at(62, 14), kBlue, 0));
  EXPECT_TRUE(Near(f.at(10, 14), kWhite, 0));
}

TEST(SwfText, EditTextWrapsAtSpacesEvenWithoutASpaceGlyph) {
  DrawFixture f(64, 64);
  f.define(kDefineFont2, swfw::FontBody(5, 2, "Box", Glyphs(1024), 800, 200));
  swfw::EditTextFields e;
  e.bounds = {0, 800, 0, 1280};  // 36 px inside the gutters
  e.fontId = 5;
  e.height = 400;  // A: 12.5 px with its advance; the space 5 px
  e.color = kBlue;
  e.text = "AA AA";
  e.multiline = true;
  e.wordWrap = true;
  f.define(kDefineEditText, swfw::EditTextBody(6, e));
  f.render(6);
  EXPECT_TRUE(Near(f.at(5, 14), kBlue, 0));
  EXPECT_TRUE(Near(f.at(18, 14), kBlue, 0));
  EXPECT_TRUE(Near(f.at(33, 14), kWhite, 0));  // no third A on the first line
  EXPECT_TRUE(Near(f.at(5, 34), kBlue, 0));    // the second word, one line down
  EXPECT_TRUE(Near(f.at(18, 34), kBlue, 0));
}

TEST(SwfButtons, RecordsOfEveryStateInDepthOrderWithTheirTransforms) {
  GraphicsLibrary lib(10);
  swfw::ButtonEntry up{0x01, 3, 2, Matrix::Translate(100, 0), {}};
  swfw::ButtonEntry over{0x02, 4, 1, {}, {}};
  swfw::ButtonEntry upAndHit{0x09, 5, 1, {}, {}};
  ColorTransform tint;
  tint.rm = 0.5;
  up.colorTransform = tint;
  auto b2 = swfw::ButtonBody(9, 2, {up, over, upAndHit});
  lib.define(kDefineButton2, b2.data(), b2.size());
  const auto* state = lib.buttonRecords(9);
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(state->size(), 3u);
  EXPECT_EQ((*state)[0].characterId, 4);
  EXPECT_EQ((*state)[0].states, kButtonOver);
  EXPECT_EQ((*state)[1].characterId, 5);
  EXPECT_EQ((*state)[1].states, kButtonUp | kButtonHit);
  EXPECT_EQ((*state)[2].characterId, 3);
  EXPECT_EQ((*state)[2].matrix.tx, 100);
  EXPECT_NEAR((*state)[2].colorTransform.rm, 0.5, 0.01);

  auto b1 = swfw::ButtonBody(10, 1, {up});
  lib.define(kDefineButton, b1.data(), b1.size());
  swfw::Bits cx;
  swfw::PutColorTransform(cx, tint, false);
  std::vector<uint8_t> cxBody = {10, 0};
  cxBody.insert(cxBody.end(), cx.b.begin(), cx.b.end());
  lib.define(kDefineButtonCxform, cxBody.data(), cxBody.size());
  ASSERT_NE(lib.buttonRecords(10), nullptr);
  EXPECT_NEAR((*lib.buttonRecords(10))[0].colorTransform.rm, 0.5, 0.01);
  EXPECT_EQ(lib.buttonRecords(3), nullptr);
}

TEST(SwfLibrary, HandlesTheDrawingTagsOnly) {
  for (uint16_t code : {2,  22, 32, 83, 46, 84, 6,  8,  21, 35, 90, 20, 36,
                        10, 48, 75, 13, 62, 73, 88, 11, 33, 37, 7,  34, 23})
    EXPECT_TRUE(GraphicsLibrary::Handles(code)) << code;
  for (uint16_t code : {0, 1, 4, 9, 12, 26, 39, 43, 69, 70, 82, 91})
    EXPECT_FALSE(GraphicsLibrary::Handles(code)) << code;
}

TEST(SwfLibrary, FirstDefinitionOfAnIdWins) {
  DrawFixture f(16, 16);
  ShapeBuilder red, blue;
  red.fills.push_back(FillStyle::Solid(kRed));
  red.fill1(1).rect(0, 0, 320, 320);
  blue.fills.push_back(FillStyle::Solid(kBlue));
  blue.fill1(1).rect(0, 0, 320, 320);
  f.define(kDefineShape3, red.defineShape(1, {0, 320, 0, 320}, 3));
  f.define(kDefineShape3, blue.defineShape(1, {0, 320, 0, 320}, 3));
  f.render(1);
  EXPECT_TRUE(Near(f.at(8, 8), kRed, 0));
}

// Hit tests follow the drawn outline: the fill rule of the shape, curves,
// and lines by their width (a hairline as one pixel).
TEST(SwfHitTest, FillRuleCurvesAndLines) {
  swfw::ShapeBuilder s;
  s.fills.push_back(FillStyle::Solid({255, 0, 0, 255}));
  swfw::LineStyle wide, hair;
  wide.width = 200;
  hair.width = 0;
  s.lines = {wide, hair};
  // Two squares of one fill drawn the same way round, then a curve that
  // bulges right from x = 4000, a line 10 px wide and a hairline.
  s.fill1(1).rect(0, 0, 2000, 2000).rect(500, 500, 1500, 1500);
  s.moveTo(4000, 0).curveTo(6000, 1000, 4000, 2000).lineTo(4000, 0);
  s.fill1(0).line(1).moveTo(3000, 0).lineTo(3000, 2000);
  s.line(2).moveTo(7000, 0).lineTo(7000, 2000);
  struct Case {
    double x, y;
    bool evenOdd, nonZero;
  };
  const Case cases[] = {
      {250, 1000, true, true},     // the ring
      {1000, 1000, false, true},   // the hole
      {2500, 1000, false, false},  // between
      {4900, 1000, true, true},    // inside the curve (it reaches x = 5000 at y = 1000)
      {4900, 200, false, false},   // outside it near its end
      {3090, 1000, true, true},    // on the wide line
      {3120, 1000, false, false},  // beside it
      {7009, 1000, true, true},    // on the hairline
      {7020, 1000, false, false},
      {-10, 1000, false, false},  // outside the bounds
      {std::nan(""), 1000, false, false},
  };
  for (bool nonZero : {false, true}) {
    GraphicsLibrary lib(10);
    auto body = s.defineShape(1, {-100, 7100, -100, 2100}, 4, nonZero);
    lib.define(83, body.data(), body.size());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (nonZero ? " non-zero" : ""));
      EXPECT_EQ(lib.hitTest(1, 0, c.x, c.y), nonZero ? c.nonZero : c.evenOdd);
    }
  }
}

}  // namespace
}  // namespace glimmer::swf

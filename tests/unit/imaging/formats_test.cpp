// PNG, WebP, TIFF and HEIF: every kind a camera, a phone or an editor
// writes, turned upright, transparency over black, and refusals that say
// why.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <functional>

#include "core/imaging/exif.h"
#include "core/imaging/exif_block.h"
#include "core/imaging/jpeg_codec.h"
#include "core/imaging/picture.h"
#include "core/imaging/picture_formats.h"
#include "core/imaging/prepare.h"
#include "core/imaging/resample.h"
#include "tests/support/exif_fixture.h"
#include "tests/unit/imaging/format_fixtures.h"
#include "tests/unit/imaging/helpers.h"

namespace glimmer {
namespace {

using test::Bytes;
using test::Rgb;

// No channel is 0 in any of the four colours, so a quadrant cannot be mistaken for the black that
// stands for transparent or uncovered pixels.
constexpr Rgb kRed{220, 30, 30}, kGreen{30, 200, 40}, kBlue{30, 40, 210}, kYellow{230, 220, 40};

// Four quadrants, so that any turn or mirror shows; with alpha, the top
// right is half transparent and the bottom left fully.
Bitmap Quadrants(int w = 8, int h = 4, bool alpha = false) {
  // Only the 32-bit format has a fourth byte per pixel, so the alpha write below depends on the
  // same flag.
  Bitmap b(w, h, alpha ? PixelFormat::Bgra32 : PixelFormat::Bgr24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The halves split by integer division: at 4 x 2, columns 2 and 3 are right and row 1 is
      // bottom.
      const bool right = x >= w / 2, bottom = y >= h / 2;
      test::SetPixel(b, x, y, bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed));
      // Alpha is written after the colour, and the bottom left stays blue under alpha 0. A decoder
      // that drops alpha without blending therefore shows blue where black is expected.
      if (alpha) b.at(x, y)[3] = bottom ? (right ? 255 : 0) : (right ? 128 : 255);
    }
  return b;
}

// The quadrants as a viewer shows them over black.
Bitmap OverBlack(const Bitmap& b) {
  // The input must be Bgra32, since byte 3 of each pixel is read as alpha. Adding 127 before
  // dividing by 255 rounds to nearest: green 200 at alpha 128 gives (25600 + 127) / 255 = 100, so
  // the whole pixel becomes 15, 100, 20.
  Bitmap out = b.converted(PixelFormat::Bgr24);
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      for (int c = 0; c < 3; ++c)
        out.at(x, y)[c] = uint8_t((b.at(x, y)[c] * b.at(x, y)[3] + 127) / 255);
  return out;
}

// The centre of each quadrant matches, within `tolerance` per channel.
void ExpectQuadrants(const Bitmap& got, const Bitmap& want, int tolerance) {
  // The sizes are asserted first because the sample points come from `got` and are also read from
  // `want`. A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(got.width(), want.width());
  ASSERT_EQ(got.height(), want.height());
  // The points lie at one and three quarters of each side. For 16 x 8 that is x 4 and 12, y 2 and
  // 6, away from the borders where lossy codecs mix neighbouring colours.
  for (int qy : {1, 3})
    for (int qx : {1, 3}) {
      const int x = got.width() * qx / 4, y = got.height() * qy / 4;
      const Rgb g = test::PixelAt(got, x, y), w = test::PixelAt(want, x, y);
      EXPECT_NEAR(g.r, w.r, tolerance) << "at " << x << "," << y;
      EXPECT_NEAR(g.g, w.g, tolerance) << "at " << x << "," << y;
      EXPECT_NEAR(g.b, w.b, tolerance) << "at " << x << "," << y;
    }
}

// Only DecodeError becomes text; any other exception passes through and fails the test. "no error"
// equals none of the expected reasons, so a decoder that accepts bad input fails the comparison
// too.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const DecodeError& e) {
    return e.what();
  }
  return "no error";
}

// Works on its own copy, so the caller's bytes stay whole. `keep` is a fraction from 0 to 1, and
// the new length is rounded down.
Bytes Cut(Bytes b, double keep) {
  b.resize(std::size_t(double(b.size()) * keep));
  return b;
}

// Puts the six-byte marker that JPEG files place before an EXIF block in front of a bare one, so
// that both spellings can be fed to the readers.
Bytes WithExifPrefix(const Bytes& block) {
  static const uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  Bytes b = block;
  b.insert(b.begin(), kExif, kExif + 6);
  return b;
}

struct Expect {
  int x, y;
  Rgb colour;
};

// ---------------------------------------------------------------- PNG

TEST(DecodePng, EveryColourTypeAndDepthComesOutAsItShows) {
  // The recipe's size is left at its default, which has to be 4 x 2 for the sample lists and the
  // size assertions below to hold.
  auto recipe = [](int colour, int depth, Bytes samples) {
    test::PngRecipe r;
    r.colour = colour;
    r.depth = depth;
    r.samples = std::move(samples);
    return r;
  };
  const Bytes rgb = test::RgbPng(Quadrants(4, 2)).samples;
  Bytes rgb16;
  // Doubling a byte gives v * 257, the exact 16-bit equivalent of v: 220 becomes 0xDCDC. Both
  // bytes are equal, so these samples cannot show a mistake in byte order.
  for (uint8_t v : rgb) rgb16.insert(rgb16.end(), {v, v});
  test::PngRecipe palette = recipe(3, 8, {0, 1, 2, 0, 2, 1, 0, 1});
  palette.palette = {kRed, kGreen, kBlue};
  // The list is shorter than the palette; PNG treats entries without an alpha value as opaque, so
  // index 2 must still show blue.
  palette.transparency = {255, 0};                        // index 1 fully transparent
  // 0x1B is 00 01 10 11 in binary, four 2-bit indices in one byte, and each row is one such byte.
  test::PngRecipe palette2 = recipe(3, 2, {0x1B, 0x1B});  // indices 0 1 2 3
  palette2.palette = {kRed, kGreen, kBlue, kYellow};
  const Rgb black{0, 0, 0}, white{255, 255, 255};
  // Expected colours are those seen over black: 200 at alpha 128 becomes 100, and alpha 0 gives
  // black whatever the colour. In the 1-bit case 0xA0 is 1010 0000; the four leading bits are the
  // row's pixels, white, black, white, black, and the rest is padding.
  struct Case {
    const char* name;
    test::PngRecipe recipe;
    std::vector<Expect> expect;
  } cases[] = {
      {"RGB 8", recipe(2, 8, rgb), {{0, 0, kRed}, {3, 0, kGreen}, {3, 1, kYellow}}},
      {"RGB 16", recipe(2, 16, rgb16), {{0, 0, kRed}, {1, 1, kBlue}, {3, 1, kYellow}}},
      {"grey 8",
       recipe(0, 8, {0, 50, 100, 150, 200, 250, 255, 10}),
       {{1, 0, {50, 50, 50}}, {3, 1, {10, 10, 10}}}},
      {"grey 16",
       recipe(0, 16, {0, 0, 50, 50, 100, 100, 150, 150, 200, 200, 250, 250, 255, 255, 10, 10}),
       {{1, 0, {50, 50, 50}}, {2, 1, {255, 255, 255}}}},
      {"grey 1 bit",
       recipe(0, 1, {0xA0, 0x50}),
       {{0, 0, white}, {1, 0, black}, {0, 1, black}, {1, 1, white}}},
      {"palette with a transparent entry", palette, {{0, 0, kRed}, {1, 0, black}, {2, 0, kBlue}}},
      {"palette 2 bits", palette2, {{1, 0, kGreen}, {3, 1, kYellow}}},
      {"RGBA 8",
       recipe(6, 8, {200, 100, 50, 255, 200, 100, 50, 128, 200, 100, 50, 0,   0, 0, 0, 0,
                     1,   2,   3,  255, 1,   2,   3,  255, 1,   2,   3,  255, 1, 2, 3, 255}),
       {{0, 0, {200, 100, 50}}, {1, 0, {100, 50, 25}}, {2, 0, black}, {0, 1, {1, 2, 3}}}},
      {"grey and alpha 16",
       recipe(4, 16, {200, 200, 255, 255, 200, 200, 0,   0,   200, 200, 128, 0,   0, 0, 0,   0,
                      9,   9,   255, 255, 9,   9,   255, 255, 9,   9,   255, 255, 9, 9, 255, 255}),
       {{0, 0, {200, 200, 200}}, {1, 0, black}, {2, 0, {100, 100, 100}}, {3, 1, {9, 9, 9}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes png = test::MakePng(c.recipe);
    const Bitmap b = DecodePng(png.data(), png.size());
    // The size is asserted before pixels are read, so a wrong size ends the test instead of
    // reading outside the bitmap.
    ASSERT_EQ(b.width(), 4);
    ASSERT_EQ(b.height(), 2);
    for (const Expect& e : c.expect) {
      const Rgb got = test::PixelAt(b, e.x, e.y);
      // One step of tolerance allows for rounding when 16-bit samples are reduced or alpha is
      // blended.
      EXPECT_NEAR(got.r, e.colour.r, 1) << e.x << "," << e.y;
      EXPECT_NEAR(got.g, e.colour.g, 1) << e.x << "," << e.y;
      EXPECT_NEAR(got.b, e.colour.b, 1) << e.x << "," << e.y;
    }
  }
}

// PNG is lossless, so the whole picture must equal the turned original exactly. Orientations 5 to
// 8 swap the sides, so the 8 x 4 picture must come out 4 x 8.
TEST(DecodePng, TheExifChunkTurnsThePicture) {
  const struct {
    Bytes exif;
    bool after;
    int orientation;
  } cases[] = {
      {test::ExifBlock(6, true), false, 6},
      {test::ExifBlock(8, false), false, 8},
      {WithExifPrefix(test::ExifBlock(3)), false, 3},
      {test::ExifBlock(5, false), true, 5},  // after the image data, as the format allows
  };
  const Bitmap q = Quadrants();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    test::PngRecipe r = test::RgbPng(q);
    r.exif = c.exif;
    r.exifAfterData = c.after;
    const Bytes png = test::MakePng(r);
    EXPECT_EQ(DecodePng(png.data(), png.size()), Orient(q, c.orientation));
  }
  // A block that points outside itself leaves the picture as stored.
  test::PngRecipe r = test::RgbPng(q);
  r.exif = test::ExifBlock(6);
  // Byte 4 begins the offset of the first directory in the TIFF header that opens the block. A bad
  // block must not raise an error, because the picture itself is still readable.
  r.exif[4] = 0xFF;
  const Bytes png = test::MakePng(r);
  EXPECT_EQ(DecodePng(png.data(), png.size()), q);
}

TEST(DecodePng, RefusesWhatItCannotShowAndSaysWhy) {
  const Bytes good = test::MakePng(test::RgbPng(Quadrants(64, 64)));
  test::PngRecipe huge, lying;
  huge.width = huge.height = 30001;
  // 64 million pixels pass the size limit, so this case must fail for lack of data and not for
  // being too large.
  lying.width = lying.height = 8000;  // 192 MB of pixels from a few bytes
  const Bytes hugePng = test::MakePng(huge), lyingPng = test::MakePng(lying);
  // A text chunk before the data claiming 1.5 GB.
  const uint8_t text[] = {0x5D, 0x00, 0x00, 0x00, 't', 'E', 'X', 't', 'a', 0, 'b'};
  Bytes longChunk = good;
  // 33 is the 8-byte signature plus the 25 bytes of the IHDR chunk, so the text chunk lands
  // directly after the header. Its length is still below the largest PNG allows, so only the end
  // of the file contradicts it.
  longChunk.insert(longChunk.begin() + 33, text, text + sizeof text);
  Bytes badCrc = good;
  // Signature 8, length 4, type 4 and header data 13 add up to 29, where the checksum starts.
  badCrc[29] ^= 0xFF;  // the IHDR checksum
  const struct {
    const char* name;
    Bytes bytes;
    std::string reason;
  } cases[] = {
      {"a JPEG", EncodeJpeg(Quadrants(), 90), "the file is not a PNG picture"},
      {"cut short", Cut(good, 0.6), "the data is truncated"},
      {"too large", hugePng, "the picture is too large (30001 x 30001)"},
      {"lying about its size", lyingPng, "the data is truncated"},
      {"a chunk longer than the file", longChunk, "the data is truncated"},
      {"damaged header", badCrc, "IHDR: CRC error"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { DecodePng(c.bytes.data(), c.bytes.size()); }), c.reason) << c.name;
}

// ---------------------------------------------------------------- WebP

TEST(DecodeWebp, LosslessLossyAndTransparent) {
  const Bitmap q = Quadrants(16, 8);
  const Bytes lossless = test::MakeWebp(q, true);
  // Lossless data must come back bit for bit, so the entire bitmap is compared.
  EXPECT_EQ(DecodeWebp(lossless.data(), lossless.size()), q);
  const Bytes lossy = test::MakeWebp(q, false);
  // Lossy WebP keeps colour at half resolution and so blurs the quadrant borders; only the centres
  // are compared, with room for compression error.
  ExpectQuadrants(DecodeWebp(lossy.data(), lossy.size()), q, 12);
  const Bitmap qa = Quadrants(16, 8, true);
  const Bytes alpha = test::MakeWebp(qa, true);
  // Every pixel is checked here, and a difference of 1 is left for the rounding of the blend.
  EXPECT_LE(test::MaxDiff(DecodeWebp(alpha.data(), alpha.size()), OverBlack(qa)), 1);
  const Bytes lossyAlpha = test::MakeWebp(qa, false);
  ExpectQuadrants(DecodeWebp(lossyAlpha.data(), lossyAlpha.size()), OverBlack(qa), 12);
}

TEST(DecodeWebp, TheExifChunkTurnsThePicture) {
  const Bitmap q = Quadrants(16, 8);
  // The block is given bare and with the "Exif" marker, since the decoder has to accept both.
  for (const auto& [exif, o] :
       {std::pair{test::ExifBlock(6, true), 6}, std::pair{test::ExifBlock(8, false), 8},
        std::pair{WithExifPrefix(test::ExifBlock(3)), 3}}) {
    SCOPED_TRACE(o);
    const Bytes webp = test::MakeWebp(q, true, exif);
    EXPECT_EQ(DecodeWebp(webp.data(), webp.size()), Orient(q, o));
  }
  // A lossy file with alpha is an extended file already.
  const Bitmap qa = Quadrants(16, 8, true);
  const Bytes webp = test::MakeWebp(qa, false, test::ExifBlock(6));
  // Blending comes before turning because OverBlack needs the alpha byte, which its 24-bit result
  // no longer has.
  ExpectQuadrants(DecodeWebp(webp.data(), webp.size()), Orient(OverBlack(qa), 6), 12);
}

TEST(DecodeWebp, AnAnimationShowsItsFirstFrameOnItsCanvas) {
  const Bitmap frame = Quadrants(4, 2);
  // The 4 x 2 frame sits at (2, 2) on an 8 x 6 canvas and covers columns 2 to 5 and rows 2 to 3.
  // The pixel at (5, 3) is therefore its last one, and the canvas corners must stay black. The
  // offsets are even because WebP stores them halved.
  const Bytes anim = test::MakeWebpAnimation(frame, 2, 2, 8, 6);
  const Bitmap b = DecodeWebp(anim.data(), anim.size());
  ASSERT_EQ(b.width(), 8);
  ASSERT_EQ(b.height(), 6);
  EXPECT_EQ(test::PixelAt(b, 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(test::PixelAt(b, 2, 2), kRed);
  EXPECT_EQ(test::PixelAt(b, 5, 3), kYellow);
  EXPECT_EQ(test::PixelAt(b, 7, 5), (Rgb{0, 0, 0}));
}

TEST(DecodeWebp, RefusesWhatItCannotShowAndSaysWhy) {
  const Bytes good = test::MakeWebp(Quadrants(64, 64), false);
  // A lossless header claiming 16000 x 16000 over the data of 8 x 4.
  Bytes huge = test::MakeWebp(Quadrants(), true);
  // The RIFF header takes 12 bytes and the chunk header 8, so byte 20 is the lossless signature.
  // Asserting it makes sure the patch below hits the size field and not some other layout.
  ASSERT_EQ(huge[20], 0x2F);
  // Width and height are stored less one in 14 bits each, from the lowest bit up. The top four
  // bits, which hold the alpha flag and version, are kept from the original byte 24 so that the
  // header stays valid.
  const uint32_t side = 16000 - 1, bits = side | side << 14 | uint32_t(huge[24] & 0xF0) << 24;
  // The field is little-endian: the size bits are 0x0F9FFE7F, so bytes 21 to 23 become 7F FE 9F,
  // and byte 24 gets 0F joined with the kept bits.
  for (int i = 0; i < 4; ++i) huge[std::size_t(21 + i)] = uint8_t(bits >> (8 * i));
  const struct {
    const char* name;
    Bytes bytes;
    std::string reason;
  } cases[] = {
      {"a PNG", test::MakePng(test::RgbPng(Quadrants())), "the file is not a WebP picture"},
      {"cut short", Cut(good, 0.6), "the data is truncated"},
      {"too large", huge, "the picture is too large (16000 x 16000)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { DecodeWebp(c.bytes.data(), c.bytes.size()); }), c.reason) << c.name;
}

// ---------------------------------------------------------------- TIFF

TEST(DecodeTiff, EveryCommonKindComesOutAsItShows) {
  const Bitmap q = Quadrants(4, 2);
  auto rgb = [&](int compression) {
    test::TiffRecipe r = test::RgbTiff(q);
    r.compression = compression;
    return r;
  };
  test::TiffRecipe rgb16 = rgb(COMPRESSION_NONE);
  rgb16.bits = 16;
  // The 8-bit samples copied with the recipe must go first, or the doubled ones would follow them
  // and the rows would be misread.
  rgb16.samples.clear();
  for (uint8_t v : test::RgbTiff(q).samples) rgb16.samples.insert(rgb16.samples.end(), {v, v});
  // As with the PNG recipes, the size stays at the default, so the samples must describe 4 x 2
  // pixels.
  auto grey = [](int bits, int photometric, Bytes samples) {
    test::TiffRecipe r;
    r.bits = bits;
    r.samplesPerPixel = 1;
    r.photometric = photometric;
    r.samples = std::move(samples);
    return r;
  };
  test::TiffRecipe palette = grey(8, PHOTOMETRIC_PALETTE, {0, 1, 2, 3, 3, 2, 1, 0});
  // A TIFF colour map is three runs of 256 values, all reds, then all greens, then all blues, so
  // entry i lies at i, 256 + i and 512 + i.
  palette.colormap.assign(3 * 256, 0);
  const Rgb entries[] = {kRed, kGreen, kBlue, kYellow};
  for (int i = 0; i < 4; ++i) {
    // Map values have 16 bits. Multiplying by 257 fills the range exactly: 220 becomes 56540,
    // whose high byte is 220 again.
    palette.colormap[std::size_t(i)] = uint16_t(entries[i].r * 257);
    palette.colormap[std::size_t(256 + i)] = uint16_t(entries[i].g * 257);
    palette.colormap[std::size_t(512 + i)] = uint16_t(entries[i].b * 257);
  }
  const Bitmap qa = Quadrants(4, 2, true);
  const Rgb black{0, 0, 0}, white{255, 255, 255};
  struct Case {
    const char* name;
    test::TiffRecipe recipe;
    std::vector<Expect> expect;
    // Cases are exact unless they say otherwise. JPEG gets 40 because the 4 x 2 picture is smaller
    // than one 8 x 8 block, so its colours bleed into each other; the alpha case gets 1 for
    // rounding.
    int tolerance = 0;
  } cases[] = {
      {"RGB", rgb(COMPRESSION_NONE), {{0, 0, kRed}, {3, 1, kYellow}}},
      {"RGB, LZW", rgb(COMPRESSION_LZW), {{0, 0, kRed}, {2, 0, kGreen}, {1, 1, kBlue}}},
      {"RGB, Deflate", rgb(COMPRESSION_ADOBE_DEFLATE), {{0, 0, kRed}, {3, 1, kYellow}}},
      {"RGB, PackBits", rgb(COMPRESSION_PACKBITS), {{0, 0, kRed}, {3, 1, kYellow}}},
      {"RGB, JPEG", rgb(COMPRESSION_JPEG), {{0, 0, kRed}, {3, 1, kYellow}}, 40},
      {"RGB 16", rgb16, {{0, 0, kRed}, {3, 1, kYellow}}},
      {"grey",
       grey(8, PHOTOMETRIC_MINISBLACK, {0, 50, 100, 150, 200, 250, 255, 10}),
       {{1, 0, {50, 50, 50}}, {3, 1, {10, 10, 10}}}},
      {"grey 16",
       grey(16, PHOTOMETRIC_MINISBLACK, {0, 0, 50, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10}),
       {{1, 0, {50, 50, 50}}, {3, 1, {10, 10, 10}}}},
      {"bilevel, white is zero",
       grey(1, PHOTOMETRIC_MINISWHITE, {0xA0, 0x50}),
       {{0, 0, black}, {1, 0, white}, {1, 1, black}}},
      {"palette", palette, {{0, 0, kRed}, {3, 0, kYellow}, {1, 1, kBlue}}},
      {"RGBA, unassociated alpha",
       test::RgbTiff(qa),
       {{0, 0, kRed}, {0, 1, black}, {2, 0, test::PixelAt(OverBlack(qa), 2, 0)}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes tiff = test::MakeTiff(c.recipe);
    const Bitmap b = DecodeTiff(tiff.data(), tiff.size());
    ASSERT_EQ(b.width(), 4);
    ASSERT_EQ(b.height(), 2);
    for (const Expect& e : c.expect) {
      const Rgb got = test::PixelAt(b, e.x, e.y);
      EXPECT_NEAR(got.r, e.colour.r, c.tolerance) << e.x << "," << e.y;
      EXPECT_NEAR(got.g, e.colour.g, c.tolerance) << e.x << "," << e.y;
      EXPECT_NEAR(got.b, e.colour.b, c.tolerance) << e.x << "," << e.y;
    }
  }
}

TEST(DecodeTiff, TheOrientationTagTurnsThePictureAndOnlyThePageOneCounts) {
  const Bitmap q = Quadrants();
  for (int o = 1; o <= 8; ++o) {
    SCOPED_TRACE(o);
    test::TiffRecipe r = test::RgbTiff(q);
    r.orientation = o;
    // The file with orientation 1 also gets a second page, and the result must still be the first
    // picture alone.
    r.secondPage = o == 1;
    const Bytes tiff = test::MakeTiff(r);
    EXPECT_EQ(DecodeTiff(tiff.data(), tiff.size()), Orient(q, o));
  }
}

TEST(DecodeTiff, RefusesWhatItCannotShowAndSaysWhy) {
  test::TiffRecipe big = test::RgbTiff(Quadrants(64, 64));
  const Bytes good = test::MakeTiff(big);
  // An empty reason means that only the start of the message is checked. The header alone points
  // to a directory at offset 8, which is where the file ends. The page without a size does have a
  // directory there, but with zero entries, so it is complete yet useless.
  const struct {
    const char* name;
    Bytes bytes;
    std::string reason;
  } cases[] = {
      {"a PNG", test::MakePng(test::RgbPng(Quadrants())), "the file is not a TIFF picture"},
      {"cut short", Cut(good, 0.5), "the data is truncated"},
      {"strip cut short", test::TiffClaiming(16, 16), "the data is truncated"},
      {"too large", test::TiffClaiming(30000, 30000), "the picture is too large (30000 x 30000)"},
      {"lying about its size", test::TiffClaiming(8000, 8000), "the data is truncated"},
      {"a header alone", Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}, "the data is truncated"},
      {"a page without a size", Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
  };
  for (const auto& c : cases) {
    const std::string e = ErrorOf([&] { DecodeTiff(c.bytes.data(), c.bytes.size()); });
    // `rfind` with position 0 can match only at the start, so this is a prefix test; what follows
    // the prefix is shown on failure but not compared.
    if (c.reason.empty())
      EXPECT_EQ(e.rfind("the TIFF data is damaged", 0), 0u) << c.name << ": " << e;
    else
      EXPECT_EQ(e, c.reason) << c.name;
  }
}

// ---------------------------------------------------------------- HEIF

TEST(DecodeHeif, ThePrimaryImageInEightOrTenBitsTurnedOnceAndOverBlack) {
  // The fixtures are encoded on the spot, so without an HEVC encoder there is nothing to decode,
  // and the test is skipped, not failed.
  if (!test::CanEncodeHeif()) GTEST_SKIP() << "this libheif has no HEVC encoder for fixtures";
  const Bitmap q = Quadrants(64, 32);
  const Bytes plain = test::MakeHeif(q);
  ExpectQuadrants(DecodeHeif(plain.data(), plain.size()), q, 16);
  const Bytes deep = test::MakeHeif(q, 1, 0, 10);
  ExpectQuadrants(DecodeHeif(deep.data(), deep.size()), q, 16);
  // irot/imir say 6 and so does EXIF: turned once, by libheif.
  const Bytes turned = test::MakeHeif(q, 6, 6);
  // Turning twice would give a half turn at 64 x 32, while a single turn gives 32 x 64, so the
  // size check alone already catches it.
  ExpectQuadrants(DecodeHeif(turned.data(), turned.size()), Orient(q, 6), 16);
  const Bytes mirrored = test::MakeHeif(q, 2);
  // A mirror leaves the size unchanged, so here only the swapped quadrants prove that it was
  // applied.
  ExpectQuadrants(DecodeHeif(mirrored.data(), mirrored.size()), Orient(q, 2), 16);
  const Bitmap qa = Quadrants(64, 32, true);
  const Bytes alpha = test::MakeHeif(qa);
  ExpectQuadrants(DecodeHeif(alpha.data(), alpha.size()), OverBlack(qa), 16);
}

// The caption's date comes from the block each kind keeps in its own place.
TEST(PictureExifBlock, FindsTheBlockWhereEachKindKeepsIt) {
  const Bitmap q = Quadrants();
  const Bytes date = test::ExifDateBlock("2019:05:04 13:22:01");
  // Runs the two steps a caption needs, finding the block and then reading its date. A missing
  // block arrives as zero bytes, for which ExifDateTaken must report no date.
  auto dateOf = [](const Bytes& file, PictureFormat f) {
    const Bytes block = PictureExifBlock(file.data(), file.size(), f);
    return ExifDateTaken(block.data(), block.size());
  };
  // Two variations share one loop: before the image data the block carries the "Exif" marker,
  // after it the block is bare.
  for (bool after : {false, true}) {
    test::PngRecipe r = test::RgbPng(q);
    r.exif = after ? date : WithExifPrefix(date);
    r.exifAfterData = after;
    EXPECT_EQ(dateOf(test::MakePng(r), PictureFormat::Png), (CalendarDate{2019, 5, 4})) << after;
  }
  EXPECT_EQ(dateOf(test::MakeWebp(q, true, date), PictureFormat::Webp), (CalendarDate{2019, 5, 4}));
  // A TIFF file is the structure itself.
  EXPECT_EQ(dateOf(date, PictureFormat::Tiff), (CalendarDate{2019, 5, 4}));

  // None, cut short or of another kind: nothing, and nothing read past the end.
  const Bytes plainPng = test::MakePng(test::RgbPng(q));
  EXPECT_TRUE(PictureExifBlock(plainPng.data(), plainPng.size(), PictureFormat::Png).empty());
  test::PngRecipe r = test::RgbPng(q);
  r.exif = date;
  const Bytes cut = Cut(test::MakePng(r), 0.3);
  EXPECT_FALSE(dateOf(cut, PictureFormat::Png));
  const Bytes webp = Cut(test::MakeWebp(q, true, date), 0.5);
  // The result is ignored on purpose, as the cut may or may not leave a usable block; the call
  // only has to return without throwing.
  PictureExifBlock(webp.data(), webp.size(), PictureFormat::Webp);
  EXPECT_TRUE(PictureExifBlock(plainPng.data(), plainPng.size(), PictureFormat::Webp).empty());

  // The skip leaves the test, so the checks that need no encoder have to stand above it.
  if (!test::CanEncodeHeif()) GTEST_SKIP() << "this libheif has no HEVC encoder for fixtures";
  const Bytes heif = test::MakeHeif(q, 6, 6);
  const Bytes block = PictureExifBlock(heif.data(), heif.size(), PictureFormat::Heif);
  // The block is handed over as stored and still says 6, although the decoder leaves the turning
  // to libheif. A caller that applied it to the decoded picture would turn it twice.
  EXPECT_EQ(ExifBlockOrientation(block.data(), block.size()), 6);
  EXPECT_TRUE(PictureExifBlock(heif.data(), heif.size() / 3, PictureFormat::Heif).empty());
}

TEST(DecodeHeif, RefusesWhatItCannotShowAndSaysWhy) {
  // This refusal needs no HEIF fixture, so it runs before the skip.
  EXPECT_EQ(ErrorOf([] {
              const Bytes png = test::MakePng(test::RgbPng(Quadrants()));
              DecodeHeif(png.data(), png.size());
            }),
            "the file is not a HEIF picture");
  if (!test::CanEncodeHeif()) GTEST_SKIP() << "this libheif has no HEVC encoder for fixtures";
  const Bytes good = test::MakeHeif(Quadrants(64, 32));
  const Bytes cut = Cut(good, 0.5);
  const std::string e = ErrorOf([&] { DecodeHeif(cut.data(), cut.size()); });
  // Where half the file ends depends on how the encoder laid it out, so either message is
  // accepted.
  EXPECT_TRUE(e == "the data is truncated" || e.rfind("the HEIF data is damaged", 0) == 0) << e;
  DecodeLimits small;
  // The width of 64 breaks this limit and the height of 32 does not, so one long side is enough
  // for refusal.
  small.maxSide = 40;
  EXPECT_EQ(ErrorOf([&] { DecodeHeif(good.data(), good.size(), small); }),
            "the picture is too large (64 x 32)");
}

// ---------------------------------------------------------------- by path

struct FormatFile {
  // The name's ending selects the decoder when the file is loaded by path.
  const char* name;
  Bytes bytes;
};

// Some endings are in capitals, so choosing by ending must ignore case. Both TIFF spellings
// appear, one of them with LZW compression.
std::vector<FormatFile> EveryNewFormat(const Bitmap& picture) {
  test::TiffRecipe tiff = test::RgbTiff(picture);
  tiff.compression = COMPRESSION_LZW;
  std::vector<FormatFile> files = {
      {"photo.png", test::MakePng(test::RgbPng(picture))},
      {"photo.WEBP", test::MakeWebp(picture, true)},
      {"photo.tif", test::MakeTiff(tiff)},
      {"photo.tiff", test::MakeTiff(test::RgbTiff(picture))},
  };
  // HEIF files join only if they can be encoded; the tests that use this list still run for the
  // other formats.
  if (test::CanEncodeHeif()) {
    files.push_back({"photo.heic", test::MakeHeif(picture)});
    files.push_back({"photo.HEIF", test::MakeHeif(picture)});
  }
  return files;
}

TEST(LoadPicture, TakesEveryNewFormatByItsEnding) {
  const Bitmap q = Quadrants(120, 60);
  for (const FormatFile& f : EveryNewFormat(q)) {
    SCOPED_TRACE(f.name);
    const std::string path = test::WriteScratch(f.name, f.bytes);
    const Bitmap whole = LoadPicture(path);
    ExpectQuadrants(whole, q, 16);
    // Shrunk for the package: what loading then scaling gives.
    Bitmap want = whole;
    // ScalePicture changes its argument, so it works on a copy of the loaded picture.
    ScalePicture(want, 50, 40);
    // Equality is exact: a quicker route inside LoadScaledPicture may not change a single pixel.
    EXPECT_EQ(LoadScaledPicture(path, 50, 40), want);
  }
}

TEST(LoadPicture, ADamagedFileOfEveryNewFormatIsAnErrorNamingTheFile) {
  for (const FormatFile& f : EveryNewFormat(Quadrants(64, 64))) {
    SCOPED_TRACE(f.name);
    // The prefix goes in front so that the ending still selects the format, and the whole files
    // written by the test above keep their own names.
    const std::string path = test::WriteScratch(std::string("cut-") + f.name, Cut(f.bytes, 0.5));
    // Each lambda has its own type; wrapping both in std::function lets one list hold them.
    for (const auto& load : {std::function<void()>([&] { LoadPicture(path); }),
                             std::function<void()>([&] { LoadScaledPicture(path, 32, 32); })}) {
      try {
        load();
        ADD_FAILURE() << "no error";
      } catch (const PictureError& e) {
        // Loading by path must turn a decoder's error into a PictureError that starts with the
        // path. The reason after it differs by format and is not compared.
        EXPECT_EQ(std::string(e.what()).rfind("The picture \"" + path + "\" cannot be read: ", 0),
                  0u)
            << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace glimmer

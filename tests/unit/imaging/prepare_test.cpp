#include "core/imaging/prepare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/imaging/jpeg_codec.h"
#include "core/imaging/picture.h"
#include "tests/unit/imaging/helpers.h"

namespace glimmer {
namespace {

using test::PixelAt;
using test::Rgb;
using test::Solid;

struct FitCase {
  int w, h;
  Rect drawn;
};

const FitCase kFits[] = {
    {640, 480, {192, 144, 192 + 640, 144 + 480}},  // not enlarged
    {2000, 1000, {0, 128, 1024, 128 + 512}},       // wider
    {1000, 2000, {320, 0, 320 + 384, 768}},        // taller
    {2048, 1536, {0, 0, 1024, 768}},               // same proportions
    {1100, 500, {0, 151, 1024, 151 + 465}},        // only wider
    {1023, 767, {0, 0, 1023, 767}},                // just fits
};

TEST(DrawnRect, FollowsTheTable) {
  for (const FitCase& c : kFits) EXPECT_EQ(DrawnRect(c.w, c.h, 1024, 768), c.drawn) << c.w;
}

TEST(PanZoomCanvas, UpToAQuarterLargerWithoutEnlarging) {
  struct Case {
    int w, h;
    PictureSize canvas;
  } cases[] = {
      {640, 480, {1024, 768}},    // fits the target: as ever
      {1023, 767, {1024, 768}},   // just fits
      {4000, 3000, {1280, 960}},  // plenty of pixels: the most
      {2000, 1000, {1280, 960}},  // wider, shrunk on the largest canvas
      {1000, 2000, {1280, 960}},  // taller, likewise
      {1200, 900, {1200, 900}},   // same proportions, between: its own size
      {1100, 500, {1100, 825}},   // only wider: as wide as itself
      {1030, 780, {1040, 780}},   // as high as itself
      {1100, 1000, {1280, 960}},  // taller than the largest canvas
      {1280, 100, {1280, 960}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PanZoomCanvas(c.w, c.h, 1024, 768), c.canvas) << c.w << " x " << c.h;
}

TEST(PanZoomCanvas, KeepsTheRulesOfPreparationForEverySize) {
  const PictureSize targets[] = {{1024, 768}, {1366, 768}, {1920, 1080}, {800, 600}, {64, 48}};
  for (const PictureSize& t : targets)
    for (int w = 1; w <= t.width * 2; w += 1 + w / 7)
      for (int h = 1; h <= t.height * 2; h += 1 + h / 7) {
        const PictureSize c = PanZoomCanvas(w, h, t.width, t.height);
        const std::string what = std::to_string(w) + " x " + std::to_string(h) + " on " +
                                 std::to_string(t.width) + " x " + std::to_string(t.height);
        // Between the target and a quarter more, of the target's proportions.
        ASSERT_GE(c.width, t.width) << what;
        ASSERT_LE(c.width, t.width * 5 / 4) << what;
        ASSERT_GE(c.height, t.height) << what;
        ASSERT_LE(c.height, t.height * 5 / 4) << what;
        ASSERT_LE(std::abs(int64_t(c.width) * t.height - int64_t(c.height) * t.width),
                  std::max(t.width, t.height))
            << what;
        // Never enlarged; a picture that fits keeps the target itself.
        const Rect r = DrawnRect(w, h, c.width, c.height);
        ASSERT_LE(r.width(), w) << what;
        ASSERT_LE(r.height(), h) << what;
        if (w <= t.width && h <= t.height) {
          ASSERT_EQ(c, t) << what;
        }
        // The same place as on the target, scaled: within a pixel or two.
        const Rect s = DrawnRect(w, h, t.width, t.height);
        const double k = double(c.width) / t.width;
        ASSERT_NEAR(r.width(), s.width() * k, 1.5 + k) << what;
        ASSERT_NEAR(r.height(), s.height() * k, 1.5 + k) << what;
      }
}

TEST(ScalePicture, DrawsTheWholePictureIntoItsRectangleOnBlack) {
  const Rgb colour{10, 200, 30}, black{0, 0, 0};
  for (const FitCase& c : kFits) {
    Bitmap p = Solid(c.w, c.h, colour);
    ScalePicture(p, 1024, 768);
    ASSERT_EQ(p.width(), 1024);
    ASSERT_EQ(p.height(), 768);
    const Rect& r = c.drawn;
    // A flat picture stays exactly flat under the area average, up to the
    // very edge of its rectangle, and nothing leaks outside it.
    for (int y : {r.top, (r.top + r.bottom) / 2, r.bottom - 1})
      for (int x : {r.left, (r.left + r.right) / 2, r.right - 1})
        EXPECT_EQ(PixelAt(p, x, y), colour) << c.w << " at " << x << "," << y;
    if (r.left > 0) {
      EXPECT_EQ(PixelAt(p, r.left - 1, r.top), black) << c.w;
    }
    if (r.right < 1024) {
      EXPECT_EQ(PixelAt(p, r.right, r.top), black) << c.w;
    }
    if (r.top > 0) {
      EXPECT_EQ(PixelAt(p, r.left, r.top - 1), black) << c.w;
    }
    if (r.bottom < 768) {
      EXPECT_EQ(PixelAt(p, r.left, r.bottom), black) << c.w;
    }
  }
}

TEST(ScalePicture, EqualSizeIsAPlainCopyAndFormatIsKept) {
  Bitmap p(640, 480, PixelFormat::Bgra32);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      uint8_t* q = p.at(x, y);
      q[0] = uint8_t(x), q[1] = uint8_t(y), q[2] = uint8_t(x ^ y), q[3] = 255;
    }
  const Bitmap before = p;
  ScalePicture(p, 1024, 768);
  EXPECT_EQ(p.format(), PixelFormat::Bgra32);
  Bitmap inner(640, 480, PixelFormat::Bgra32);
  inner.draw(p, -192, -144);
  EXPECT_EQ(inner, before);
  EXPECT_EQ(p.at(0, 0)[3], 255);  // margins are opaque black
}

TEST(ScalePicture, EmptyPictureGivesBlackTarget) {
  for (auto [w, h] : {std::pair{0, 500}, std::pair{2000, 0}, std::pair{0, 0}}) {
    Bitmap p(w, h);
    ScalePicture(p, 800, 600);
    EXPECT_EQ(p, Bitmap(800, 600)) << w << "x" << h;
  }
}

struct MaskCase {
  Rgb mask;
  int L;  // documented, for the reader
  Rgb result;
};

TEST(ApplyMask, WorkedValues) {
  const MaskCase cases[] = {
      {{255, 255, 255}, 255, {200, 100, 50}},
      {{128, 128, 128}, 128, {100, 50, 25}},
      {{0, 0, 0}, 0, {0, 0, 0}},
      {{255, 0, 0}, 76, {59, 29, 14}},
      {{0, 255, 0}, 150, {117, 58, 29}},
      {{0, 0, 255}, 28, {21, 10, 5}},
  };
  for (const MaskCase& c : cases) {
    Bitmap p = Solid(3, 2, {200, 100, 50});
    ApplyMaskBitmap(p, Solid(1, 1, c.mask));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(p, x, y), c.result) << "L=" << c.L;
  }
}

TEST(ApplyMask, WhiteKeepsAndBlackClears) {
  Bitmap p(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) test::SetPixel(p, x, y, {uint8_t(x * 4), uint8_t(y * 5), 77});
  const Bitmap before = p;
  ApplyMaskBitmap(p, Solid(7, 3, {255, 255, 255}));
  EXPECT_EQ(p, before);
  ApplyMaskBitmap(p, Solid(7, 3, {0, 0, 0}));
  EXPECT_EQ(p, Bitmap(64, 48));
}

TEST(ApplyMask, MaskOfOtherProportionsCoversTheWholeTarget) {
  // 10 x 40, left half black: stretched to 1024 x 768 its edge falls exactly
  // on x = 512, whatever the picture's own margins.
  Bitmap mask = Solid(10, 40, {255, 255, 255});
  mask.fillRect(0, 0, 5, 40, 0, 0, 0);
  Bitmap p = Solid(1024, 768, {200, 100, 50});
  ApplyMaskBitmap(p, mask);
  for (int y : {0, 383, 767}) {
    EXPECT_EQ(PixelAt(p, 0, y), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(p, 511, y), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(p, 512, y), (Rgb{200, 100, 50}));
    EXPECT_EQ(PixelAt(p, 1023, y), (Rgb{200, 100, 50}));
  }
}

TEST(ApplyMask, BringsA32BitPictureTo24Bits) {
  Bitmap p(4, 4, PixelFormat::Bgra32);
  p.fill(200, 100, 50);
  ApplyMaskBitmap(p, Solid(1, 1, {128, 128, 128}));
  EXPECT_EQ(p.format(), PixelFormat::Bgr24);
  EXPECT_EQ(PixelAt(p, 3, 3), (Rgb{100, 50, 25}));
}

TEST(ApplyMask, DecodesTheMaskFileAsJpegWhateverItsName) {
  const std::string path = test::WriteScratch("mask.bmp", EncodeJpeg(Solid(16, 16, {0, 0, 0}), 90));
  Bitmap p = Solid(20, 10, {200, 100, 50});
  ApplyMask(p, path);
  EXPECT_EQ(p, Bitmap(20, 10));
}

TEST(ApplyMask, MissingOrNonJpegMaskIsAnErrorNamingTheFile) {
  const std::string missing = test::ScratchPath("no-such-mask.jpg");
  const std::string notJpeg = test::WriteScratch("mask-not-jpeg.jpg", {'B', 'M', 1, 2, 3});
  for (const std::string& path : {missing, notJpeg}) {
    Bitmap p = Solid(4, 4, {1, 2, 3});
    try {
      ApplyMask(p, path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const PictureError& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + path + "\" cannot be read"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace glimmer

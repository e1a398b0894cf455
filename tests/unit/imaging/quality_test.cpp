// Guards the quality of prepared pictures: what the build stores, scored
// against a Lanczos-3 reference of the whole picture inside the drawn
// rectangle, must stay as good as it measures today.
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/file.h"
#include "core/imaging/jpeg_codec.h"
#include "core/imaging/picture.h"
#include "core/imaging/prepare.h"
#include "tests/unit/imaging/helpers.h"
#include "tests/unit/imaging/lanczos.h"

namespace glimmer {
namespace {

// A photo-like picture: smooth shading, soft edges and texture at several
// scales, and a little grain.
Bitmap Detailed(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = b.row(y);
    for (int x = 0; x < w; ++x, p += 3) {
      const double fx = double(x) / w, fy = double(y) / h;
      const uint32_t n = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 2246822519u);
      const double grain = (double((n >> 13) & 7) - 3.5) * 0.8;
      // Shading, a soft stripe pattern, a diagonal ripple and round blobs
      // with soft edges, as in a photograph.
      const double a = 128 + 60 * std::sin(fx * 9 + fy * 4) + 20 * std::sin(x * 0.09) + grain;
      const double g = 100 + 90 * fy + 25 * std::sin((x + y) * 0.05) + grain;
      const double d = std::hypot(std::fmod(x, 160.0) - 80, std::fmod(y, 140.0) - 70);
      const double r = 60 + 140 / (1 + std::exp((d - 45) / 2.5)) + grain;
      p[0] = uint8_t(std::min(255.0, std::max(0.0, a)));
      p[1] = uint8_t(std::min(255.0, std::max(0.0, g)));
      p[2] = uint8_t(std::min(255.0, std::max(0.0, r)));
    }
  }
  return b;
}

TEST(PreparedPictureQuality, StaysCloseToALanczosReference) {
  // 1600 x 1200 into 512 x 384 decodes at 3/8 (600 x 450), 1500 x 1000 into
  // 640 x 480 at 1/2, then each resamples: the road a camera's photo takes
  // into a saver.
  struct Case {
    int w, h, tw, th;
    double minPsnr;         // of the prepared bitmap
    double minEncodedPsnr;  // after the quality-80 encode
  };
  // The bounds are today's figures less a quarter of a decibel.
  for (const Case c :
       {Case{1600, 1200, 512, 384, 52.26, 36.2}, Case{1500, 1000, 640, 480, 53.15, 37.92}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::string path =
        test::WriteScratch("detailed" + std::to_string(c.w) + ".jpg",
                           test::MakeJpeg(Detailed(c.w, c.h), test::JpegKind::Baseline, 95));
    const Rect r = DrawnRect(c.w, c.h, c.tw, c.th);
    const std::vector<double> ref =
        test::LanczosReference(LoadPicture(path), r.width(), r.height());
    const Bitmap prepared = LoadScaledPicture(path, c.tw, c.th);
    const std::vector<uint8_t> jpeg = EncodeJpeg(prepared, 80);
    const Bitmap stored = DecodeJpeg(jpeg.data(), jpeg.size());
    // And the plain road: the full decode, stretched by area average.
    Bitmap careful = LoadPicture(path);
    ScalePicture(careful, c.tw, c.th);
    const double psnr = test::PsnrInRect(prepared, r, ref);
    const double encoded = test::PsnrInRect(stored, r, ref);
    const std::vector<uint8_t> carefulJpeg = EncodeJpeg(careful, 80);
    const double plain =
        test::PsnrInRect(DecodeJpeg(carefulJpeg.data(), carefulJpeg.size()), r, ref);
    EXPECT_GE(psnr, c.minPsnr);
    EXPECT_GE(encoded, c.minEncodedPsnr);
    // Once stored, shrinking while decoding and the Lanczos resample after it
    // beat the plain road, for at most 2 % more bytes.
    EXPECT_GE(encoded, plain);
    EXPECT_LE(jpeg.size(), carefulJpeg.size() * 102 / 100);
    // The planar road the build takes (no RGB between decode and encode)
    // scores as well (to a hundredth of a decibel: it rounds elsewhere),
    // in no more bytes.
    YccCanvas canvas;
    const std::vector<uint8_t> file = ReadWholeFile(path);
    ASSERT_TRUE(DecodeJpegToYccCanvas(
        file.data(), file.size(),
        [&](int, int) {
          return JpegCanvasPlan{c.tw, c.th, r};
        },
        canvas));
    const std::vector<uint8_t> planar = EncodeJpegYcc(canvas, 80);
    const double planarPsnr = test::PsnrInRect(DecodeJpeg(planar.data(), planar.size()), r, ref);
    EXPECT_GE(planarPsnr, c.minEncodedPsnr);
    EXPECT_GE(planarPsnr, encoded - 0.01);
    EXPECT_LE(planar.size(), jpeg.size() * 101 / 100);
  }
}

// Detailed, with a patch of its own colour in each corner (soft-edged, as
// in a photograph), so that any wrong turn or mirror shows.
Bitmap Cornered(int w, int h) {
  Bitmap b = Detailed(w, h);
  const double colours[4][3] = {{230, 30, 30}, {30, 200, 40}, {40, 40, 220}, {240, 230, 60}};
  for (int y = 0; y < h; ++y) {
    uint8_t* p = b.row(y);
    for (int x = 0; x < w; ++x, p += 3) {
      const int corner = (x >= w / 2) + 2 * (y >= h / 2);
      const double dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
      const double a = 1 / (1 + std::exp((std::max(dx, dy) - 150) / 3.0));
      for (int k = 0; k < 3; ++k) p[k] = uint8_t(p[k] * (1 - a) + colours[corner][2 - k] * a + 0.5);
    }
  }
  return b;
}

TEST(PreparedPictureQuality, PlanarRoadTurnsAsTheBitmapRoadDoes) {
  // Every EXIF orientation, on the road a phone's photo takes: mirrored,
  // half turned and turned a quarter, the canvas letterboxed for the
  // landscape ones and pillarboxed for the portrait ones, at odd sizes.
  struct Case {
    int w, h, tw, th;
  };
  for (const Case c : {Case{1501, 1001, 640, 480}, Case{1600, 1200, 512, 384}}) {
    const test::Bytes jpeg = test::MakeJpeg(Cornered(c.w, c.h), test::JpegKind::Baseline, 95);
    for (int o = 1; o <= 8; ++o) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " orientation " +
                   std::to_string(o));
      const std::string path = test::WriteScratch("cornered" + std::to_string(o) + ".jpg",
                                                  test::WithExifOrientation(jpeg, o, o % 2 == 0));
      const Bitmap upright = LoadPicture(path);
      const Rect r = DrawnRect(upright.width(), upright.height(), c.tw, c.th);
      const std::vector<double> ref = test::LanczosReference(upright, r.width(), r.height());
      const std::vector<uint8_t> viaRgb = EncodeJpeg(LoadScaledPicture(path, c.tw, c.th), 80);
      const double bitmapPsnr = test::PsnrInRect(DecodeJpeg(viaRgb.data(), viaRgb.size()), r, ref);
      YccCanvas canvas;
      const std::vector<uint8_t> file = ReadWholeFile(path);
      ASSERT_TRUE(DecodeJpegToYccCanvas(
          file.data(), file.size(),
          [&](int w, int h) {
            return JpegCanvasPlan{c.tw, c.th, DrawnRect(w, h, c.tw, c.th)};
          },
          canvas));
      const std::vector<uint8_t> planar = EncodeJpegYcc(canvas, 80);
      const Bitmap got = DecodeJpeg(planar.data(), planar.size());
      ASSERT_EQ(got.width(), c.tw);
      ASSERT_EQ(got.height(), c.th);
      EXPECT_GE(test::PsnrInRect(got, r, ref), bitmapPsnr - 0.01);
      EXPECT_LE(planar.size(), viaRgb.size() * 101 / 100);
      // Black around the turned picture, beyond the block that holds its
      // edge.
      int lit = 0;
      for (int y = 0; y < c.th; ++y)
        for (int x = 0; x < c.tw; ++x) {
          if (x >= r.left - 16 && x < r.right + 16 && y >= r.top - 16 && y < r.bottom + 16)
            continue;
          const test::Rgb p = test::PixelAt(got, x, y);
          lit += p.r > 1 || p.g > 1 || p.b > 1;
        }
      EXPECT_EQ(lit, 0);
    }
  }
}

}  // namespace
}  // namespace glimmer

// The planar road of a JPEG into a saver: the plane resampler against the
// tested RGB one, which streams take the road, and what it makes against the
// bitmap road and the reference.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/imaging/jpeg_codec.h"
#include "core/imaging/plane_resample.h"
#include "core/imaging/prepare.h"
#include "tests/unit/imaging/helpers.h"
#include "tests/unit/imaging/lanczos.h"

namespace glimmer {
namespace {

using test::Bytes;
using test::JpegKind;

Bitmap Noise(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 3; ++x) b.row(y)[x] = uint8_t(rng());
  return b;
}

TEST(PlaneResampler, GivesTheValuesOfTheRgbResamplerAtEverySimdLevel) {
  // Shrinking and enlarging, odd sizes, equal sizes, widths that leave
  // every kind of vector tail, batches of one row and of a block row.
  struct Case {
    int sw, sh, dw, dh, batch;
  };
  for (const Case c : {Case{301, 203, 128, 97, 6}, Case{1500, 40, 1024, 27, 16},
                       Case{64, 48, 64, 48, 1}, Case{20, 10, 45, 23, 3}, Case{97, 61, 13, 7, 8}}) {
    SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " + std::to_string(c.dw) +
                 "x" + std::to_string(c.dh));
    const Bitmap src = Noise(c.sw, c.sh, unsigned(c.sw * 7 + c.dh));
    Bitmap want(c.dw, c.dh);
    LanczosResampler rgb(c.sw, c.sh, c.dw, c.dh, want.data(), want.stride());
    for (int y = 0; y < c.sh; ++y) rgb.push(src.row(y));
    for (PlaneSimd simd : {PlaneSimd::Scalar, PlaneSimd::Sse2, PlaneSimd::Avx2, PlaneSimd::Best}) {
      if (!PlaneSimdAvailable(simd)) continue;
      SCOPED_TRACE(int(simd));
      for (int ch = 0; ch < 3; ++ch) {
        std::vector<uint8_t> got(std::size_t(c.dw * c.dh), 0);
        PlaneResampler rs(c.sw, c.sh, c.dw, c.dh, c.batch, std::size_t(c.sw + 5), got.data(),
                          std::size_t(c.dw), simd);
        // Rows written a batch at a time, the last batch past the end.
        for (int y0 = 0; y0 < c.sh; y0 += c.batch) {
          for (int y = y0; y < y0 + c.batch; ++y) {
            uint8_t* row = rs.rowFor(y);
            for (int x = 0; x < c.sw; ++x) row[x] = y < c.sh ? src.row(y)[x * 3 + ch] : 0;
            for (int x = c.sw; x < c.sw + 5; ++x) row[x] = 0xEE;  // a decoder's block padding
          }
          rs.rowsIn(y0 + c.batch);
        }
        ASSERT_TRUE(rs.done());
        int bad = 0;
        for (int y = 0; y < c.dh; ++y)
          for (int x = 0; x < c.dw; ++x)
            bad += got[std::size_t(y * c.dw + x)] != want.row(y)[x * 3 + ch];
        EXPECT_EQ(bad, 0) << "channel " << ch;
      }
    }
  }
}

TEST(PlaneResampler, AgreesAtEverySimdLevelOnGridsAndKernelsOfItsOwn) {
  // The chroma road's axes: a grid half a value off, the narrower kernel,
  // reductions up to 4:1 (two dozen taps) and a large one; every level
  // must give the scalar values, or the savers of the 32-bit and 64-bit
  // builds differ. Each axis adds up exactly and keeps to its kernel's
  // support.
  struct Case {
    int sw, sh, dw, dh;
    double offset;
    LanczosKernel kernel;
  };
  for (const Case c : {Case{2000, 150, 512, 38, -0.5, {2.5, 0.7}}, Case{1501, 97, 321, 23, 0, {}},
                       Case{803, 64, 200, 16, -0.5, {}}, Case{997, 80, 41, 9, 0, {2.5, 0.7}},
                       Case{40, 30, 70, 50, -0.5, {2.5, 0.7}}}) {
    SCOPED_TRACE(std::to_string(c.sw) + " to " + std::to_string(c.dw));
    const double sx = double(c.sw) / (c.dw - c.offset * 2),
                 sy = double(c.sh) / (c.dh - c.offset * 2);
    const LanczosAxis x = BuildLanczosAxis(c.sw, sx, c.offset, c.dw, c.kernel);
    const LanczosAxis y = BuildLanczosAxis(c.sh, sy, c.offset, c.dh, c.kernel);
    for (const auto& [a, scale] : {std::make_pair(&x, sx), std::make_pair(&y, sy)})
      for (std::size_t j = 0; j < a->first.size(); ++j) {
        int sum = 0;
        for (int t = 0; t < a->count[j]; ++t) sum += a->weights[std::size_t(a->offset[j] + t)];
        ASSERT_EQ(sum, 1 << 14) << j;
        ASSERT_LE(a->count[j], int(2 * c.kernel.lobes * std::max(1.0, scale * c.kernel.widen)) + 2);
      }
    const Bitmap src = Noise(c.sw, c.sh, unsigned(c.sw + c.dw));
    std::vector<uint8_t> want;
    for (PlaneSimd simd : {PlaneSimd::Scalar, PlaneSimd::Sse2, PlaneSimd::Avx2}) {
      if (!PlaneSimdAvailable(simd)) continue;
      SCOPED_TRACE(int(simd));
      std::vector<uint8_t> got(std::size_t(c.dw * c.dh), 0);
      PlaneResampler rs(c.sw, c.sh, x, y, 8, std::size_t(c.sw), got.data(), std::size_t(c.dw),
                        simd);
      for (int y0 = 0; y0 < c.sh; y0 += 8) {
        for (int r = y0; r < y0 + 8 && r < c.sh; ++r)
          for (int i = 0; i < c.sw; ++i) rs.rowFor(r)[i] = src.row(r)[i * 3 + 1];
        rs.rowsIn(y0 + 8);
      }
      ASSERT_TRUE(rs.done());
      if (want.empty())
        want = got;
      else
        EXPECT_TRUE(got == want);
    }
  }
}

Bitmap Photo(int w, int h) { return test::PhotoLike(w, h); }

TEST(ChoosePlanarDctScale, TakesAHalfWhereTheBitmapRoadTakesThreeEighths) {
  struct Case {
    int w, h, tw, th, m;
  };
  for (const Case c : {Case{4000, 3000, 1024, 768, 4}, Case{4000, 3000, 1000, 750, 2},
                       Case{8000, 6000, 1000, 750, 1}, Case{2400, 1800, 1024, 768, 4},
                       Case{1920, 1080, 1024, 576, 8}}) {
    EXPECT_EQ(ChoosePlanarDctScale(c.w, c.h, c.tw, c.th), c.m) << c.w << "x" << c.h;
  }
}

JpegCanvasChooser Fit(int tw, int th) {
  return [=](int w, int h) { return JpegCanvasPlan{tw, th, DrawnRect(w, h, tw, th)}; };
}

TEST(DecodeJpegToYccCanvas, TakesColourStreamsOnly) {
  const Bitmap photo = Photo(200, 150);
  struct Case {
    const char* name;
    Bytes jpeg;
    bool taken;
  };
  const Bytes baseline = test::MakeJpeg(photo, JpegKind::Baseline, 90);
  const Case cases[] = {
      {"baseline", baseline, true},
      {"progressive", test::MakeJpeg(photo, JpegKind::Progressive, 90), true},
      {"orientation 1 stated", test::WithExifOrientation(baseline, 1), true},
      {"turned", test::WithExifOrientation(baseline, 6), true},
      {"mirrored", test::WithExifOrientation(baseline, 2), true},
      {"grey", test::MakeJpeg(photo, JpegKind::Grey, 90), false},
      {"cmyk", test::MakeJpeg(photo, JpegKind::Cmyk, 90), false},
      {"ycck", test::MakeJpeg(photo, JpegKind::Ycck, 90), false},
  };
  for (const Case& c : cases) {
    YccCanvas canvas;
    EXPECT_EQ(DecodeJpegToYccCanvas(c.jpeg.data(), c.jpeg.size(), Fit(64, 48), canvas), c.taken)
        << c.name;
  }
  // Nothing to draw is not the road's either; a cut stream is an error.
  YccCanvas canvas;
  EXPECT_FALSE(DecodeJpegToYccCanvas(
      baseline.data(), baseline.size(),
      [](int, int) {
        return JpegCanvasPlan{64, 48, Rect{}};
      },
      canvas));
  Bytes cut = baseline;
  cut.resize(cut.size() / 2);
  EXPECT_THROW(DecodeJpegToYccCanvas(cut.data(), cut.size(), Fit(64, 48), canvas), DecodeError);
}

TEST(DecodeJpegToYccCanvas, FlatColourKeepsItsValueAndBlackStaysBlack) {
  // Drawn at odd places: the chroma values the picture's border shares with
  // the black around it, and nothing else, mix the two. (The resample keeps
  // a flat colour exactly; two JPEG generations at 4:2:0 move it by a few
  // levels.)
  const test::Rgb colour{200, 120, 40};
  const Bytes jpeg = test::MakeJpeg(test::Solid(300, 101, colour), JpegKind::Baseline, 95);
  YccCanvas canvas;
  ASSERT_TRUE(DecodeJpegToYccCanvas(
      jpeg.data(), jpeg.size(),
      [](int, int) {
        return JpegCanvasPlan{131, 77, Rect{5, 9, 120, 60}};
      },
      canvas));
  const std::vector<uint8_t> out = EncodeJpegYcc(canvas, 95);
  const Bitmap got = DecodeJpeg(out.data(), out.size());
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x) {
      const test::Rgb p = test::PixelAt(got, x, y);
      const bool inside = x >= 5 + 4 && x < 120 - 4 && y >= 9 + 4 && y < 60 - 4;
      // Beyond the 16 x 16 blocks the picture touches.
      const bool outside = x >= 128 || y >= 64;
      if (inside) {
        ASSERT_LE(std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b),
                  15)
            << x << "," << y;
      } else if (outside) {
        ASSERT_LE(p.r + p.g + p.b, 3) << x << "," << y;
      }
    }
}

TEST(DecodeJpegToYccCanvas, MakesWhatTheBitmapRoadMakes) {
  // Letterboxed both ways at odd offsets and sizes, shrunk by each DCT
  // scale, and drawn as it is; canvases of whole and of partial blocks; in
  // every EXIF orientation: the same upright picture (its colour runs
  // differ across and down, so a wrong turn or mirror costs whole decibels,
  // and so does a chroma grid a turn leaves half a value off) stored each
  // of the eight ways.
  struct Case {
    int w, h, tw, th;
  };
  for (const Case c :
       {Case{1600, 1200, 512, 384}, Case{1501, 1000, 641, 481}, Case{900, 1350, 333, 250},
        Case{300, 100, 128, 96}, Case{120, 80, 200, 150}, Case{2000, 1125, 130, 101}})
    for (int o = 1; o <= 8; ++o) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " into " +
                   std::to_string(c.tw) + "x" + std::to_string(c.th) + ", orientation " +
                   std::to_string(o));
      // Stored turned back: 6 and 8 undo each other, the others themselves.
      const Bitmap stored = Orient(Photo(c.w, c.h), o == 6 ? 8 : o == 8 ? 6 : o);
      const Bytes jpeg =
          test::WithExifOrientation(test::MakeJpeg(stored, JpegKind::Baseline, 92), o);
      const Rect r = DrawnRect(c.w, c.h, c.tw, c.th);
      YccCanvas canvas;
      ASSERT_TRUE(DecodeJpegToYccCanvas(jpeg.data(), jpeg.size(), Fit(c.tw, c.th), canvas));
      const std::vector<uint8_t> planar = EncodeJpegYcc(canvas, 80);
      const Bitmap got = DecodeJpeg(planar.data(), planar.size());
      ASSERT_EQ(got.width(), c.tw);
      ASSERT_EQ(got.height(), c.th);
      // The bitmap road: decoded to RGB, resampled, drawn on black, encoded.
      const Bitmap drawn = DecodeJpeg(jpeg.data(), jpeg.size(), [&](int, int) {
        return std::make_pair(r.width(), r.height());
      });
      Bitmap frame(c.tw, c.th);
      frame.draw(drawn, r.left, r.top);
      const std::vector<uint8_t> viaRgb = EncodeJpeg(frame, 80);
      const Bitmap want = DecodeJpeg(viaRgb.data(), viaRgb.size());
      // Scored against the full-precision reference: as close as the bitmap
      // road, give or take 0.2 dB on this texture, whose colour detail sits
      // near what 4:2:0 can hold (the planar road makes chroma on the 4:2:0
      // grid itself, the bitmap road averages it down from full size). A
      // misplaced grid costs whole decibels here.
      const std::vector<double> ref =
          test::LanczosReference(DecodeJpeg(jpeg.data(), jpeg.size()), r.width(), r.height());
      EXPECT_GE(test::PsnrInRect(got, r, ref), test::PsnrInRect(want, r, ref) - 0.2);
      // Black around the picture, beyond the block that holds its edge.
      int lit = 0;
      for (int y = 0; y < c.th; ++y)
        for (int x = 0; x < c.tw; ++x) {
          const bool near =
              x >= r.left - 16 && x < r.right + 16 && y >= r.top - 16 && y < r.bottom + 16;
          if (near) continue;
          const test::Rgb p = test::PixelAt(got, x, y);
          lit += p.r > 1 || p.g > 1 || p.b > 1;
        }
      EXPECT_EQ(lit, 0);
    }
}

}  // namespace
}  // namespace glimmer

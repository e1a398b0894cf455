#include "core/imaging/picture.h"

#include <gtest/gtest.h>

#include "core/imaging/bmp_codec.h"
#include "core/imaging/jpeg_codec.h"
#include "core/imaging/prepare.h"
#include "tests/unit/imaging/helpers.h"

namespace glimmer {
namespace {

using test::Bytes;
using test::Rgb;

TEST(PictureFormatOf, GoesByTheLastFourCharactersLowerCased) {
  const std::pair<const char*, PictureFormat> cases[] = {
      {"C:\\p\\a.bmp", PictureFormat::Bmp},     {"A.BMP", PictureFormat::Bmp},
      {"sunset.jpg", PictureFormat::Jpeg},      {"SUNSET.JPG", PictureFormat::Jpeg},
      {"photo.jpeg", PictureFormat::Jpeg},      {"photojpeg", PictureFormat::Jpeg},
      {"anim.GIF", PictureFormat::Gif},         {"shot.png", PictureFormat::Png},
      {"SHOT.PNG", PictureFormat::Png},         {"web.webp", PictureFormat::Webp},
      {"scan.tif", PictureFormat::Tiff},        {"scan.TIFF", PictureFormat::Tiff},
      {"phone.heic", PictureFormat::Heif},      {"phone.HEIF", PictureFormat::Heif},
      {"a.avif", PictureFormat::Unsupported},   {"a.pn", PictureFormat::Unsupported},
      {"a.jpe", PictureFormat::Unsupported},    {"jpg", PictureFormat::Unsupported},
      {"x.jpg\\y", PictureFormat::Unsupported}, {"", PictureFormat::Unsupported},
  };
  for (const auto& [path, format] : cases) EXPECT_EQ(PictureFormatOf(path), format) << path;
}

TEST(LoadPicture, PicksTheDecoderByNameNotContent) {
  const Bitmap p = test::Solid(32, 16, {200, 10, 10});
  const Bytes jpeg = EncodeJpeg(p, 95);
  EXPECT_EQ(LoadPicture(test::WriteScratch("pic.BMP", EncodeBmp24(p))), p);
  EXPECT_EQ(LoadPicture(test::WriteScratch("picjpeg", jpeg)).width(), 32);
  const std::string wrong = test::WriteScratch("really-a-jpeg.bmp", jpeg);
  try {
    LoadPicture(wrong);
    ADD_FAILURE() << "no error";
  } catch (const PictureError& e) {
    EXPECT_EQ(std::string(e.what()),
              "The picture \"" + wrong + "\" cannot be read: it is not a Windows bitmap.");
  }
}

TEST(LoadPicture, ErrorsNameTheFile) {
  const std::string missing = test::ScratchPath("missing.jpg");
  const std::string png = test::WriteScratch("shot.png", {1, 2, 3});
  const std::string avif = test::WriteScratch("phone.avif", {1, 2, 3});
  const std::string broken = test::WriteScratch("broken.gif", {'G', 'I', 'F', '8', '9', 'a'});
  for (const std::string& path : {missing, png, avif, broken}) {
    try {
      LoadPicture(path);
      ADD_FAILURE() << path << ": no error";
    } catch (const PictureError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("The picture \"" + path + "\" cannot be read: ", 0), 0u)
          << e.what();
    }
  }
}

TEST(LoadScaledPicture, MatchesLoadThenScale) {
  // BMP takes the plain road: exactly equal.
  Bitmap p(1500, 900);
  for (int y = 0; y < 900; ++y)
    for (int x = 0; x < 1500; ++x)
      test::SetPixel(p, x, y, {uint8_t(x), uint8_t(y), uint8_t(x ^ y)});
  const std::string bmp = test::WriteScratch("wide.bmp", EncodeBmp24(p));
  Bitmap slow = LoadPicture(bmp);
  ScalePicture(slow, 1024, 768);
  EXPECT_EQ(LoadScaledPicture(bmp, 1024, 768), slow);

  // JPEG shrinks while decoding; same placement, nearly the same pixels.
  Bitmap smooth(2200, 1000);
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 2200; ++x)
      test::SetPixel(smooth, x, y, {uint8_t(x / 9), uint8_t(y / 4), uint8_t(128)});
  const std::string jpg = test::WriteScratch("wide.jpg", EncodeJpeg(smooth, 90));
  Bitmap careful = LoadPicture(jpg);
  ScalePicture(careful, 1024, 768);
  const Bitmap fast = LoadScaledPicture(jpg, 1024, 768);
  EXPECT_LT(test::MaxDiff(fast, careful), 6);
  // DrawnRect(2200, 1000) = (0, 151)-(1024, 616): the margins stay black.
  EXPECT_EQ(test::PixelAt(fast, 500, 150), (Rgb{0, 0, 0}));
  EXPECT_NE(test::PixelAt(fast, 500, 151), (Rgb{0, 0, 0}));
  EXPECT_NE(test::PixelAt(fast, 500, 615), (Rgb{0, 0, 0}));
  EXPECT_EQ(test::PixelAt(fast, 500, 616), (Rgb{0, 0, 0}));
}

TEST(LoadScaledPicture, OnACanvasChosenFromThePicturesSize) {
  auto panZoom = [](int w, int h) { return PanZoomCanvas(w, h, 1024, 768); };
  // A BMP that needs no shrinking on its canvas is copied as it is.
  Bitmap p(1100, 500);
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 1100; ++x)
      test::SetPixel(p, x, y, {uint8_t(x), uint8_t(y), uint8_t(x ^ y)});
  const Bitmap canvas = LoadScaledPicture(test::WriteScratch("pz.bmp", EncodeBmp24(p)), panZoom);
  ASSERT_EQ(canvas.width(), 1100);
  ASSERT_EQ(canvas.height(), 825);
  Bitmap inner(1100, 500);
  inner.draw(canvas, 0, -162);
  EXPECT_EQ(inner, p);
  EXPECT_EQ(test::PixelAt(canvas, 0, 161), (Rgb{0, 0, 0}));
  EXPECT_EQ(test::PixelAt(canvas, 0, 662), (Rgb{0, 0, 0}));

  // A large JPEG is shrunk while decoding onto the largest canvas.
  const std::string jpg =
      test::WriteScratch("pz.jpg", EncodeJpeg(test::Solid(2000, 1500, {90, 160, 40}), 90));
  const Bitmap big = LoadScaledPicture(jpg, panZoom);
  EXPECT_EQ(big.width(), 1280);
  EXPECT_EQ(big.height(), 960);
  EXPECT_LT(test::MaxDiff(big, test::Solid(1280, 960, {90, 160, 40})), 4);
}

TEST(LoadScaledPicture, ASliverTooThinToDrawLeavesBlack) {
  const std::string jpg =
      test::WriteScratch("sliver.jpg", EncodeJpeg(test::Solid(2000, 8, {255, 255, 255})));
  EXPECT_EQ(LoadScaledPicture(jpg, 100, 100), Bitmap(100, 100));
}

}  // namespace
}  // namespace glimmer

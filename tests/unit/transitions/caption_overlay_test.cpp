#include "core/transitions/caption_overlay.h"

#include <gtest/gtest.h>

#include "tests/unit/transitions/pictures.h"

namespace glimmer {
namespace {

TEST(CaptionOverlay, WhiteTextOverASoftShadowThatFallsDownAndRight) {
  // A 12 x 4 bar of full coverage with one half-covered edge column.
  const int w = 13, h = 4;
  std::vector<uint8_t> coverage(std::size_t(w * h), 255);
  for (int y = 0; y < h; ++y) coverage[std::size_t(y * w + 12)] = 128;
  const CaptionOverlay o = MakeCaptionOverlay(coverage, w, h, 4);
  ASSERT_FALSE(o.empty());
  EXPECT_EQ(o.textWidth, w);
  EXPECT_EQ(o.textHeight, h);
  EXPECT_GT(o.image.width(), w + 4);
  EXPECT_GT(o.image.height(), h + 4);

  Bitmap frame = testing::Solid(o.image.width() + 10, o.image.height() + 10, 128, 128, 128);
  DrawOverlay(frame, o.image, 5, 5);
  auto grey = [&](int x, int y) { return int(frame.at(x, y)[1]); };
  const int tx = 5 + o.textLeft, ty = 5 + o.textTop;
  EXPECT_EQ(grey(tx + 3, ty + 1), 255) << "the text is white";
  // Half coverage over the shadow: lighter than the grey, short of white.
  EXPECT_GT(grey(tx + 12, ty + 1), 150);
  EXPECT_LT(grey(tx + 12, ty + 1), 255);
  // Just below the text, and more below-right than above-left: the shadow.
  EXPECT_LT(grey(tx + 6, ty + h + 1), 100);
  EXPECT_LT(grey(tx + w + 1, ty + h + 1), grey(tx - 2, ty - 2));
  // It fades out: far from the text the picture is untouched.
  EXPECT_EQ(grey(1, 1), 128);
  EXPECT_EQ(grey(frame.width() - 2, frame.height() - 2), 128);
  // Soft: from the text's edge outwards the shadow lightens step by step.
  int last = 0;
  for (int y = ty + h + 1; y < 5 + o.image.height(); ++y) {
    EXPECT_GE(grey(tx + 6, y), last) << y;
    last = grey(tx + 6, y);
  }
  EXPECT_GT(last, 110);
}

TEST(CaptionOverlay, ClipsAtTheFramesEdgesAndIgnoresWhatIsNoText) {
  std::vector<uint8_t> coverage(20, 255);
  const CaptionOverlay o = MakeCaptionOverlay(coverage, 5, 4, 2);
  Bitmap frame = testing::Solid(6, 6, 0, 0, 200);
  DrawOverlay(frame, o.image, -o.textLeft - 2, 6 - o.textTop - 2);  // hangs over two edges
  EXPECT_EQ(frame.at(0, 5)[2], 255);                                // white text on blue
  EXPECT_EQ(frame.at(5, 0)[0], 200);                                // untouched above
  EXPECT_TRUE(MakeCaptionOverlay(coverage, 0, 4, 2).empty());
  EXPECT_TRUE(MakeCaptionOverlay(coverage, 6, 4, 2).empty()) << "too little coverage";
}

}  // namespace
}  // namespace glimmer

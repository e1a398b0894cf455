/*
 * Checks the arithmetic that puts a caption's text in a bottom corner of a picture, first against
 * fixed coordinates and then by measuring back to the edges, and the sizes derived from a screen
 * height.
 */
#include "core/player/caption_layout.h"

#include <gtest/gtest.h>

namespace glimmer {
namespace {

TEST(CaptionLayout, TextSitsAMarginInFromTheChosenBottomCorner) {
  struct Case {
    CaptionPosition position;
    int pictureWidth, pictureHeight, textLeft, textTop, textWidth, textHeight, margin;
    int x, y;
  } cases[] = {
      {CaptionPosition::BottomLeft, 1920, 1080, 7, 7, 300, 36, 27, 20, 1010},
      {CaptionPosition::BottomRight, 1920, 1080, 7, 7, 300, 36, 27, 1586, 1010},
      {CaptionPosition::BottomLeft, 1024, 768, 0, 0, 100, 25, 19, 19, 724},
      {CaptionPosition::BottomRight, 1024, 768, 0, 0, 100, 25, 19, 905, 724},
  };
  for (const Case& c : cases) {
    // The result places the whole caption image, so the text's offset inside it is taken off as
    // well: 1920 - 27 - 300 - 7 = 1586 across and 1080 - 27 - 36 - 7 = 1010 down.
    const CaptionPlace p = PlaceCaption(c.pictureWidth, c.pictureHeight, c.textLeft, c.textTop,
                                        c.textWidth, c.textHeight, c.position, c.margin);
    EXPECT_EQ(p.x, c.x) << c.pictureWidth << " " << int(c.position);
    EXPECT_EQ(p.y, c.y) << c.pictureWidth << " " << int(c.position);
    // The text's own box: margin from the bottom and from its side.
    EXPECT_EQ(c.pictureHeight - (p.y + c.textTop + c.textHeight), c.margin);
    const int side = c.position == CaptionPosition::BottomLeft
                         ? p.x + c.textLeft
                         : c.pictureWidth - (p.x + c.textLeft + c.textWidth);
    EXPECT_EQ(side, c.margin);
  }
  // A margin comes off both sides, 1024 - 2 * 19 = 986; for a width of 20 that would be -18, and
  // the result stops at 0.
  EXPECT_EQ(CaptionMaxWidth(1024, 19), 986);
  EXPECT_EQ(CaptionMaxWidth(20, 19), 0);
}

TEST(CaptionLayout, SizeFollowsTheScreensHeight) {
  const CaptionMetrics hd = CaptionMetricsFor(1080), xga = CaptionMetricsFor(768),
                       uhd = CaptionMetricsFor(2160), tiny = CaptionMetricsFor(100);
  EXPECT_EQ(hd.textHeight, 36);
  EXPECT_EQ(uhd.textHeight, 72);
  // In proportion to 36 at 1080 this would be 25.6; the fraction is dropped.
  EXPECT_EQ(xga.textHeight, 25);
  EXPECT_EQ(hd.margin, 27);
  EXPECT_GE(tiny.textHeight, 12);
  EXPECT_GE(tiny.margin, 6);
  EXPECT_GT(uhd.blur, hd.blur);
}

}  // namespace
}  // namespace glimmer

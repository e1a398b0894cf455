#include "core/player/show_layout.h"

#include <gtest/gtest.h>

namespace glimmer {
namespace {

TEST(ShowLayout, MarginsAndPictureArea) {
  struct Case {
    const char* what;
    int W, H, width, height;
    bool fit, frame;
    int tile;
    int left, right, top, bottom, areaW, areaH;
  } cases[] = {
      {"1024x768 on 1280x1024", 1280, 1024, 1024, 768, false, false, 0, 128, 128, 128, 128, 1024,
       768},
      {"with a 40 pixel tile", 1280, 1024, 1024, 768, false, true, 40, 180, 180, 172, 172, 920,
       680},
      {"fit to screen", 1366, 768, 1024, 768, true, false, 0, 0, 0, 0, 0, 1366, 768},
      {"odd difference", 1025, 768, 1024, 768, false, false, 0, 0, 0, 0, 0, 1025, 768},
      // AH = 285 with a 40 tile: 2 pixels above, the odd one below.
      {"odd remainder", 1280, 1024, 1024, 285, false, true, 40, 180, 180, 411, 412, 920, 201},
      {"frame but no tile", 1280, 1024, 1024, 768, false, true, 0, 128, 128, 128, 128, 1024, 768},
  };
  for (const auto& c : cases) {
    SaverSettings s;
    s.ScreenWidth = c.width;
    s.ScreenHeight = c.height;
    s.FitToScreen = c.fit;
    s.UseFrame = c.frame;
    const ShowLayout l = SetUpShowLayout(c.W, c.H, s, c.tile, c.tile);
    EXPECT_FALSE(l.screenTooSmall) << c.what;
    EXPECT_EQ(l.drawFrame, c.frame && c.tile > 0) << c.what;
    EXPECT_EQ(l.MarginLeft, c.left) << c.what;
    EXPECT_EQ(l.MarginRight, c.right) << c.what;
    EXPECT_EQ(l.MarginTop, c.top) << c.what;
    EXPECT_EQ(l.MarginBottom, c.bottom) << c.what;
    EXPECT_EQ(l.areaLeft, c.left) << c.what;
    EXPECT_EQ(l.areaTop, c.top) << c.what;
    EXPECT_EQ(l.areaWidth, c.areaW) << c.what;
    EXPECT_EQ(l.areaHeight, c.areaH) << c.what;
  }
}

TEST(ShowLayout, FrameQuantitiesOfTheWorkedExample) {
  SaverSettings s;
  s.FitToScreen = 0;
  s.UseFrame = 1;
  const ShowLayout l = SetUpShowLayout(1280, 1024, s, 40, 40);
  EXPECT_EQ(l.X0, 128);
  EXPECT_EQ(l.Y0, 128);
  EXPECT_EQ(l.hx, 12);
  EXPECT_EQ(l.ox, 0);
  EXPECT_EQ(l.hy, 4);
  EXPECT_EQ(l.oy, 0);
}

TEST(ShowLayout, FitToScreenTakesTheScreenSize) {
  SaverSettings s;
  s.ScreenWidth = 1600;
  s.ScreenHeight = 1200;
  s.FitToScreen = 1;
  EXPECT_FALSE(SetUpShowLayout(1024, 768, s, 0, 0).screenTooSmall);
  EXPECT_EQ(s.ScreenWidth, 1024);
  EXPECT_EQ(s.ScreenHeight, 768);
}

TEST(ShowLayout, ScreenSmallerThanTheResolution) {
  for (auto size : {std::pair<int, int>{1280, 1024}, {1025, 768}, {1024, 769}}) {
    SaverSettings s;
    s.FitToScreen = 0;
    s.ScreenWidth = size.first;
    s.ScreenHeight = size.second;
    EXPECT_TRUE(SetUpShowLayout(1024, 768, s, 0, 0).screenTooSmall) << size.first;
  }
}

}  // namespace
}  // namespace glimmer

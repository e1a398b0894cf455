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

TEST(ShowLayout, PicturesKeepTheirProportions) {
  struct Case {
    const char* what;
    int W, H, width, height;  // screen and resolution
    bool fit;
    int tile, pw, ph;  // tile and the pictures' size
    Rect area, picture;
    int frameW, frameH;
  } cases[] = {
      // The default saver on a 16:9 screen: black bars left and right.
      {"4:3 fitted to 16:9",
       1920,
       1080,
       1024,
       768,
       true,
       0,
       1024,
       768,
       {240, 0, 1680, 1080},
       {240, 0, 1680, 1080},
       1440,
       1080},
      // A saver built for the screen fills it pixel for pixel.
      {"16:9 on 16:9",
       1920,
       1080,
       1920,
       1080,
       true,
       0,
       1920,
       1080,
       {0, 0, 1920, 1080},
       {0, 0, 1920, 1080},
       1920,
       1080},
      {"4:3 on 4:3",
       1024,
       768,
       1024,
       768,
       true,
       0,
       1024,
       768,
       {0, 0, 1024, 768},
       {0, 0, 1024, 768},
       1024,
       768},
      {"16:10 fitted to 4:3",
       1024,
       768,
       2560,
       1600,
       true,
       0,
       2560,
       1600,
       {0, 64, 1024, 704},
       {0, 64, 1024, 704},
       1024,
       640},
      // A stored resolution of another shape than the pictures.
      {"stored 1280x720 for 4:3 pictures",
       1280,
       1024,
       1280,
       720,
       false,
       0,
       1024,
       768,
       {160, 152, 1120, 872},
       {160, 152, 1120, 872},
       960,
       720},
      // One pixel more than the pictures: the area keeps it, the picture not.
      {"odd difference",
       1025,
       768,
       1024,
       768,
       false,
       0,
       1024,
       768,
       {0, 0, 1025, 768},
       {0, 0, 1024, 768},
       1024,
       768},
      // The frame rings the picture's rectangle, and the picture keeps its
      // aspect inside the ring: 1440 x 1080 less two 40 pixel tiles.
      {"framed, 4:3 fitted to 16:9",
       1920,
       1080,
       1024,
       768,
       true,
       40,
       1024,
       768,
       {280, 40, 1640, 1040},
       {293, 40, 1626, 1040},
       1440,
       1080},
      // The worked example: the aspects agree and the ring is as it always
      // was, but its 920 x 680 inside is not 4:3, so 907 x 680 of it.
      {"framed, equal aspects",
       1280,
       1024,
       1024,
       768,
       false,
       40,
       1024,
       768,
       {180, 172, 1100, 852},
       {186, 172, 1093, 852},
       1024,
       768},
  };
  for (const auto& c : cases) {
    SaverSettings s;
    s.ScreenWidth = c.width;
    s.ScreenHeight = c.height;
    s.FitToScreen = c.fit;
    s.UseFrame = c.tile > 0;
    const ShowLayout l = SetUpShowLayout(c.W, c.H, s, c.tile, c.tile, c.pw, c.ph);
    ASSERT_FALSE(l.screenTooSmall) << c.what;
    const Rect area{l.areaLeft, l.areaTop, l.areaLeft + l.areaWidth, l.areaTop + l.areaHeight};
    EXPECT_EQ(area, c.area) << c.what << ": area " << area.left << "," << area.top << " "
                            << area.width() << "x" << area.height();
    EXPECT_EQ(l.picture, c.picture)
        << c.what << ": picture " << l.picture.left << "," << l.picture.top << " "
        << l.picture.width() << "x" << l.picture.height();
    EXPECT_EQ(l.frameAreaWidth, c.frameW) << c.what;
    EXPECT_EQ(l.frameAreaHeight, c.frameH) << c.what;
  }
}

}  // namespace
}  // namespace glimmer

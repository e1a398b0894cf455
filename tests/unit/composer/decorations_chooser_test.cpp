#include "core/composer/decorations_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/file.h"
#include "core/composer/decorations.h"
#include "core/composer/decorations_art.h"
#include "core/imaging/frameManagerUnit.h"
#include "core/imaging/picture.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

// A program folder of its own per test, with a Frames folder in it.
class FrameChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("glimmer_frames_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root / "Frames");
    program = root.string() + kPathDelim;
  }
  void TearDown() override { fs::remove_all(root); }

  // A 4 x 4 tile whose row 0 is `edge` and the rest dark grey.
  std::string Tile(const std::string& name, uint8_t edge) {
    Bitmap t(4, 4);
    t.fill(40, 40, 40);
    t.fillRect(0, 0, 4, 1, edge, edge, edge);
    std::string path = FramesFolder(program) + name;
    WriteBitmapFile(path, t);
    return path;
  }
  void Junk(const std::string& name) {
    WriteWholeFile(FramesFolder(program) + name, "not a bitmap", 12);
  }

  fs::path root;
  std::string program;
};

TEST_F(FrameChooserTest, ListsBmpInAnyCaseInFileSystemOrder) {
  Tile("a.bmp", 200);
  Tile("Mixed.Bmp", 200);
  Tile("UP.BMP", 200);
  Junk("photo.jpg");
  Junk("bmp");
  fs::create_directories(root / "Frames" / "folder.bmp");

  std::vector<std::string> expected;
  for (const std::string& name : ListDirectory(FramesFolder(program))) {
    if (name == "a.bmp" || name == "Mixed.Bmp" || name == "UP.BMP")
      expected.push_back(FramesFolder(program) + name);
  }
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(ListFrameFiles(program), expected);

  FrameChooser chooser(program);
  EXPECT_FALSE(chooser.PreviewOnly);
  ASSERT_EQ(chooser.Thumbnails().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(chooser.Thumbnails()[i].path, expected[i]);
    EXPECT_EQ(chooser.Thumbnails()[i].caption, "Frame " + std::to_string(i + 1));
  }
}

TEST_F(FrameChooserTest, NoFramesFolderListsNothing) {
  fs::remove_all(root / "Frames");
  EXPECT_TRUE(ListFrameFiles(program).empty());
  FrameChooser chooser(program);
  chooser.ChosenTilePath = "kept.bmp";
  EXPECT_EQ(chooser.ShowPosition(), 0);
  Bitmap preview;
  EXPECT_FALSE(chooser.ThumbnailClick(chooser.ShowPosition(), 40, 30, preview));
  EXPECT_EQ(chooser.ChosenTilePath, "kept.bmp");
}

TEST_F(FrameChooserTest, ShowSelectsTheChosenTileIgnoringCaseElseTheFirst) {
  Tile("one.bmp", 200);
  Tile("two.bmp", 100);
  FrameChooser chooser(program);
  int two = chooser.Thumbnails()[0].path.find("two") != std::string::npos ? 0 : 1;
  chooser.ChosenTilePath = UpperAscii(chooser.Thumbnails()[two].path);
  EXPECT_EQ(chooser.ShowPosition(), two);
  chooser.ChosenTilePath = "";
  EXPECT_EQ(chooser.ShowPosition(), 0);
  chooser.ChosenTilePath = FramesFolder(program) + "gone.bmp";
  EXPECT_EQ(chooser.ShowPosition(), 0);
}

TEST_F(FrameChooserTest, TheClickDrawsTheFrameAroundTheWholePreview) {
  std::string path = Tile("t.bmp", 250);
  FrameChooser chooser(program);
  Bitmap preview;
  ASSERT_TRUE(chooser.ThumbnailClick(0, 42, 30, preview));
  EXPECT_EQ(chooser.ChosenTilePath, path);
  ASSERT_EQ(preview.width(), 42);
  ASSERT_EQ(preview.height(), 30);
  // 42 = 10 tiles + 2: one black column each side; 30 = 7 tiles + 2: one
  // black row above and below. The tile's outer row lines the ring.
  EXPECT_EQ(preview.at(0, 15)[0], 0);
  EXPECT_EQ(preview.at(1, 15)[0], 250);
  EXPECT_EQ(preview.at(40, 15)[0], 250);
  EXPECT_EQ(preview.at(20, 0)[0], 0);
  EXPECT_EQ(preview.at(20, 1)[0], 250);
  EXPECT_EQ(preview.at(20, 28)[0], 250);
  EXPECT_EQ(preview.at(20, 15)[0], 0);  // the inside stays black

  Bitmap direct;
  TFrameManager(path).DrawFrame(42, 30, 42, 30, direct);
  EXPECT_EQ(preview, direct);
}

TEST_F(FrameChooserTest, ATileThatIsNotABitmapThrowsWhenSelected) {
  Junk("bad.bmp");
  FrameChooser chooser(program);
  ASSERT_EQ(chooser.Thumbnails().size(), 1u);
  EXPECT_TRUE(FrameThumbnail(chooser.Thumbnails()[0].path, 64).empty());
  Bitmap preview;
  EXPECT_THROW(chooser.ThumbnailClick(0, 40, 30, preview), PictureError);
  EXPECT_EQ(chooser.ChosenTilePath, chooser.Thumbnails()[0].path);
}

TEST_F(FrameChooserTest, ThumbnailsAre64PixelsSquare) {
  std::string path = Tile("t.bmp", 250);
  Bitmap thumb = FrameThumbnail(path, 64);
  ASSERT_EQ(thumb.width(), 64);
  ASSERT_EQ(thumb.height(), 64);
  EXPECT_EQ(thumb.at(30, 0)[0], 250);  // the tile's top row, stretched
  EXPECT_EQ(thumb.at(30, 40)[0], 40);
}

TEST_F(FrameChooserTest, TheFramedIllustrationShrinksTheTilesRing) {
  std::string path = Tile("t.bmp", 250);  // 4 x 4, outer row bright
  Bitmap plain = SampleLandscape(40, 30);
  // At 2 pixels a tile the ring is drawn at twice the size and halved:
  // 80 x 60 holds 20 x 15 tiles, so it starts at the very edge.
  Bitmap framed = FramedIllustration(path, 40, 30, 2);
  ASSERT_EQ(framed.width(), 40);
  EXPECT_EQ(framed.at(20, 0)[0], (250 + 40) / 2);  // one tile row of 250 and one of 40
  EXPECT_EQ(framed.at(0, 15)[1], (250 + 40) / 2);
  for (int c = 0; c < 3; ++c)  // inside, the picture (drawn large and shrunk)
    EXPECT_NEAR(framed.at(20, 8)[c], plain.at(20, 8)[c], 8) << c;
  EXPECT_EQ(FramedIllustration(path + ".missing", 40, 30, 2), plain);
}

}  // namespace
}  // namespace glimmer

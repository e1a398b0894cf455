/*
 * Checks the on/off option behind the frame and mask decorations, where a flag, a path and a
 * thumbnail have to stay in step. Each fixture owns the flag and the path and hands them to a
 * DecorationOption, which writes through to them, so a test acts on the option and then reads its
 * own variables. Pictures come from FakeLoad, whose width tells which path was loaded, and the
 * mask's file dialog takes its answers from a queue filled before the call.
 */
#include "core/composer/decorations.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/fakes.h"

namespace glimmer {
namespace {

const std::string kProgram = std::string("prog") + kPathDelim;

// The thumbnail loader: a picture as wide as the path is long; paths with
// "broken" in them fail.
Bitmap FakeLoad(const std::string& path) {
  if (path.find("broken") != std::string::npos)
    throw std::runtime_error("The picture \"" + path + "\" cannot be read");
  return Bitmap(static_cast<int>(path.size()), 1);
}

struct FrameOption : ::testing::Test {
  bool useFrame = false;
  std::string FramePath = DefaultFramePath(kProgram);  // as at start-up
  // The option refers to the two members above, so they must stay declared before it: members are
  // initialised in order of declaration.
  DecorationOption frame{useFrame, FramePath, DefaultFramePath(kProgram)};
};

TEST(Decorations, DefaultPaths) {
  EXPECT_EQ(DefaultFramePath("C:\\P\\"),
            std::string("C:\\P\\Frames") + kPathDelim + "defalutFrm.bmp");
  EXPECT_EQ(DefaultMaskPath("C:\\P\\"),
            std::string("C:\\P\\Masks") + kPathDelim + "defaultMask.jpg");
}

TEST_F(FrameOption, OnOffAndOnAgainGivesTheDefaultNotTheEarlierTile) {
  EXPECT_FALSE(frame.Highlighted());
  frame.CheckBoxClick(true);
  EXPECT_TRUE(frame.Highlighted());
  EXPECT_EQ(FramePath, DefaultFramePath(kProgram));

  frame.Choose("tiles/gold.bmp", FakeLoad);
  EXPECT_EQ(FramePath, "tiles/gold.bmp");
  // The path "tiles/gold.bmp" has 14 characters, so this width proves the thumbnail was loaded
  // from it.
  EXPECT_EQ(frame.Thumbnail().width(), 14);

  frame.CheckBoxClick(false);
  EXPECT_FALSE(useFrame);
  EXPECT_FALSE(frame.Highlighted());
  EXPECT_EQ(FramePath, "");

  frame.CheckBoxClick(true);
  EXPECT_EQ(FramePath, DefaultFramePath(kProgram));
  EXPECT_EQ(frame.Thumbnail().width(), 14);  // still the earlier tile's picture
}

TEST_F(FrameOption, AFailedLoadChangesNothing) {
  // Choose has to run the loader before it touches the flag, path or thumbnail; otherwise the
  // exception would leave the option half switched on.
  EXPECT_THROW(frame.Choose("tiles/broken.bmp", FakeLoad), std::runtime_error);
  EXPECT_FALSE(useFrame);
  EXPECT_FALSE(frame.Highlighted());
  EXPECT_EQ(FramePath, DefaultFramePath(kProgram));
  EXPECT_TRUE(frame.Thumbnail().empty());

  frame.Choose("tiles/blue.bmp", FakeLoad);
  EXPECT_TRUE(useFrame);
  EXPECT_TRUE(frame.Highlighted());
  EXPECT_EQ(FramePath, "tiles/blue.bmp");
}

TEST_F(FrameOption, ActivatingTwiceOrCheckingByProgramIsHarmless) {
  // The path holds the default from start-up, so it is emptied first to prove that Activate fills
  // it in.
  FramePath.clear();
  frame.Activate();  // a click on the thumbnail
  frame.Activate();
  EXPECT_TRUE(useFrame);
  EXPECT_TRUE(frame.Highlighted());
  EXPECT_EQ(FramePath, DefaultFramePath(kProgram));
  frame.SetChecked(true);  // no change: the handler does not run
  EXPECT_EQ(FramePath, DefaultFramePath(kProgram));
  frame.SetChecked(false);
  EXPECT_EQ(FramePath, "");
  EXPECT_FALSE(frame.Highlighted());
}

struct MaskOption : ::testing::Test {
  bool useMask = false;
  std::string MaskPath;  // empty at start-up
  DecorationOption mask{useMask, MaskPath, DefaultMaskPath(kProgram)};
  FakeDialogs dialogs;
};

TEST_F(MaskOption, MoreMaskChecksTheOptionAndUncheckingKeepsTheThumbnail) {
  // The dialog allows several files, but only the first is taken: the path becomes oval.jpg, and
  // its 13 characters give the thumbnail width checked below.
  dialogs.openAnswers.push_back({"pics/oval.jpg", "pics/second.jpg"});
  MoreMaskClick(mask, dialogs, kProgram, FakeLoad);
  ASSERT_EQ(dialogs.openRequests.size(), 1u);
  const OpenFileRequest& r = dialogs.openRequests[0];
  EXPECT_EQ(r.initialFolder, kProgram + "Masks" + kPathDelim);
  EXPECT_TRUE(r.multiSelect);
  ASSERT_EQ(r.filters.size(), 4u);
  EXPECT_EQ(r.filters[3].patterns, "*.jpeg;*.jpg;*.bmp;*.gif");
  EXPECT_TRUE(useMask);
  EXPECT_TRUE(mask.Highlighted());
  EXPECT_EQ(MaskPath, "pics/oval.jpg");

  mask.CheckBoxClick(false);
  EXPECT_EQ(MaskPath, "");
  EXPECT_EQ(mask.Thumbnail().width(), 13);

  mask.CheckBoxClick(true);
  EXPECT_EQ(MaskPath, DefaultMaskPath(kProgram));
}

TEST_F(MaskOption, CancellingMoreMaskChangesNothing) {
  dialogs.openAnswers.push_back({});
  MoreMaskClick(mask, dialogs, kProgram, FakeLoad);
  EXPECT_FALSE(useMask);
  EXPECT_EQ(MaskPath, "");
}

}  // namespace
}  // namespace glimmer

// Whole folders on the source list: "Add folder..." and files and folders
// dropped on the list, through the same rules as the add dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/base/file.h"
#include "core/composer/file_rules.h"
#include "tests/unit/composer/fixture.h"

namespace glimmer {
namespace {

using Items = std::vector<std::string>;

class FolderTest : public ComposerTest {
 protected:
  void SetUp() override {
    root = ::testing::TempDir() + "glimmer_folders_" + std::to_string(getpid());
    RemoveFolderTree(root);
    ASSERT_TRUE(MakeFolder(root));
    // Holiday/ with pictures, an animation, other files, a hidden picture
    // and two subfolders; Docs/ with nothing a saver shows.
    for (const char* f : {"Holiday", "Holiday/Day 10", "Holiday/day 2", "Holiday/.cache", "Docs"})
      ASSERT_TRUE(MakeFolder(Path(f)));
    for (const char* f : {"Holiday/b.JPG", "Holiday/a.jpeg", "Holiday/notes.txt",
                          "Holiday/intro.swf", "Holiday/.hidden.jpg", "Holiday/Day 10/z.gif",
                          "Holiday/day 2/y.bmp", "Holiday/day 2/clip.swf",
                          "Holiday/.cache/thumb.jpg", "Docs/letter.doc", "loose.gif", "readme.txt"})
      WriteWholeFile(Path(f), std::vector<uint8_t>{1});
  }
  void TearDown() override { RemoveFolderTree(root); }
  std::string Path(const std::string& relative) const { return root + "/" + relative; }
  void AddFolder(const std::string& relative) {
    dialogs.folderAnswers.push_back(Path(relative));
    state.AddSourceFolder();
  }
  std::string root;
};

TEST_F(FolderTest, AddFolderTakesTheFilesOfTheKindInNameOrderWithSubfolders) {
  AddSources({Path("loose.gif")});
  state.SetOutputName("typed");
  AddFolder("Holiday");
  EXPECT_EQ(state.sourceList.Items(),
            (Items{Path("loose.gif"), Path("Holiday/a.jpeg"), Path("Holiday/b.JPG"),
                   Path("Holiday/day 2/y.bmp"), Path("Holiday/Day 10/z.gif")}));
  EXPECT_TRUE(dialogs.shown.empty());  // files of other kinds are passed over in silence
  // Afterwards as after the add dialog: item 0 selected, previewed, named.
  EXPECT_EQ(state.sourceList.Selected(), 0);
  EXPECT_EQ(loaded.back(), Path("loose.gif"));
  EXPECT_EQ(state.outputName, "loose");
  EXPECT_EQ(view.status, Path("loose.gif"));
  ASSERT_EQ(dialogs.folderRequests.size(), 1u);
  EXPECT_EQ(dialogs.folderRequests[0].title, kAddPictureFolderTitle);

  // The next dialog opens where the last one was left; for Flash savers the
  // walk takes the animations.
  state.CheckKindButton(SaverKind::Flash);
  AddFolder("Holiday");
  EXPECT_EQ(state.sourceList.Items(),
            (Items{Path("Holiday/intro.swf"), Path("Holiday/day 2/clip.swf")}));
  ASSERT_EQ(dialogs.folderRequests.size(), 2u);
  EXPECT_EQ(dialogs.folderRequests[1].initialFolder, Path("Holiday"));
  EXPECT_EQ(dialogs.folderRequests[1].title, kAddFlashFolderTitle);

  // Cancelled: nothing changes, not even the output name.
  state.SetOutputName("kept");
  state.SelectSource(1);
  state.AddSourceFolder();
  EXPECT_EQ(state.sourceList.Count(), 2);
  EXPECT_EQ(state.sourceList.Selected(), 1);
  EXPECT_EQ(state.outputName, "kept");
}

TEST_F(FolderTest, DroppedFilesAndFoldersGoInTheirOrderWithOneBoxForTheRefused) {
  state.DropSourceItems({Path("readme.txt"), Path("Holiday/day 2"), Path("loose.gif"), Path("Docs"),
                         Path("Holiday/intro.swf")});
  EXPECT_EQ(state.sourceList.Items(), (Items{Path("Holiday/day 2/y.bmp"), Path("loose.gif")}));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  const std::string pictures = file_rule_text::kPictures;
  EXPECT_EQ(dialogs.shown[0].text, "These files were not added:\n\"" + Path("readme.txt") +
                                       "\": " + pictures + ".\n\"" + Path("Docs") +
                                       "\": " + EmptyFolderReason(SaverKind::Pictures) + ".\n\"" +
                                       Path("Holiday/intro.swf") + "\": " + pictures + ".");
  EXPECT_EQ(state.sourceList.Selected(), 0);
  EXPECT_EQ(state.outputName, "y");

  // A drop of animations on a Flash list: a picture is refused as the add
  // dialog refuses it, and so is an ending the build would not take.
  state.CheckKindButton(SaverKind::Flash);
  dialogs.shown.clear();
  state.DropSourceItems({Path("Holiday/intro.swf"), Path("loose.gif"), "C:\\f\\OLD.SWF"});
  EXPECT_EQ(state.sourceList.Items(), Items{Path("Holiday/intro.swf")});
  ASSERT_EQ(dialogs.shown.size(), 1u);
  const std::string animations = file_rule_text::kAnimations;
  EXPECT_EQ(dialogs.shown[0].text, "These files were not added:\n\"" + Path("loose.gif") + "\": " +
                                       animations + ".\n\"C:\\f\\OLD.SWF\": " + animations + ".");
  // An empty drop (nothing the system could name) changes nothing.
  state.SetOutputName("kept");
  state.DropSourceItems({});
  EXPECT_EQ(state.outputName, "kept");
}

TEST_F(FolderTest, AFullListTakesNoMoreAndSaysHowFarItGot) {
  Items many;
  for (int i = 0; i < kMaxListItems - 2; ++i)
    many.push_back("C:\\p\\" + std::to_string(i) + ".jpg");
  state.sourceList.Assign(many);
  AddFolder("Holiday");
  ASSERT_EQ(state.sourceList.Count(), kMaxListItems);
  EXPECT_EQ(state.sourceList.Item(kMaxListItems - 1), Path("Holiday/b.JPG"));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Only the first files of \"" + Path("Holiday") +
                                       "\" were added: " + ListFullReason() + ".");
  // Full: a folder, a dropped file and the add dialog are all refused.
  dialogs.shown.clear();
  state.DropSourceItems({Path("Holiday"), Path("loose.gif")});
  AddSources({Path("loose.gif")});
  EXPECT_EQ(state.sourceList.Count(), kMaxListItems);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].text, "These files were not added:\n\"" + Path("Holiday") +
                                       "\": " + ListFullReason() + ".\n\"" + Path("loose.gif") +
                                       "\": " + ListFullReason() + ".");
  EXPECT_EQ(dialogs.shown[1].text,
            "\"" + Path("loose.gif") + "\" was not added: " + ListFullReason() + ".");
}

}  // namespace
}  // namespace glimmer

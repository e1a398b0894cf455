// The source and music lists: add, delete, clear, move, previews, Play/Stop.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/composer/file_rules.h"
#include "tests/unit/composer/fixture.h"

namespace glimmer {
namespace {

using Items = std::vector<std::string>;

// New files go to the end of the list, yet the selection goes to item 0. Preview, hint and output
// name therefore follow the oldest entry, not the files just picked, and a typed name is
// overwritten.
TEST_F(ComposerTest, AddingAppendsSelectsTheFirstAndNamesTheOutput) {
  AddSources({"C:\\p\\c.bmp"});
  state.SetOutputName("typed");
  // Forgets the preview made by the first add, so the later check shows that the second add
  // decodes item 0 once and neither of the new files.
  loaded.clear();
  AddSources({"C:\\p\\a.jpg", "C:\\p\\b.jpg"});
  EXPECT_EQ(state.sourceList.Items(), (Items{"C:\\p\\c.bmp", "C:\\p\\a.jpg", "C:\\p\\b.jpg"}));
  EXPECT_EQ(state.sourceList.Selected(), 0);
  EXPECT_EQ(loaded, Items{"C:\\p\\c.bmp"});
  EXPECT_EQ(state.sourceList.hint, "C:\\p\\c.bmp");
  EXPECT_EQ(state.outputName, "c");
  EXPECT_EQ(view.flashWidth, 0);
  EXPECT_EQ(view.picture_.width(), 10);  // the fake decoder: path length

  const OpenFileRequest& r = dialogs.openRequests.back();
  EXPECT_TRUE(r.multiSelect);
  ASSERT_EQ(r.filters.size(), 8u);
  EXPECT_EQ(r.filters[0].patterns, "*.jpeg;*.jpg");
  EXPECT_EQ(r.filters[7].description, "All Picture Files");
  EXPECT_EQ(r.filters[7].patterns,
            "*.jpeg;*.jpg;*.bmp;*.gif;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif");
  // Every ending the dialog offers is one the list takes.
  for (const FileFilter& f : r.filters) {
    std::size_t at = 0;
    while (at < f.patterns.size()) {
      // Without a further ";" find returns npos, and min turns that into the end of the text. For
      // "*.jpeg;*.jpg" the first pass has at 0 and end 6 and yields ".jpeg"; the second has at 7
      // and end 12 and yields ".jpg"; then at is 13 and the loop stops.
      const std::size_t end = std::min(f.patterns.find(';', at), f.patterns.size());
      const std::string ending = f.patterns.substr(at + 1, end - at - 1);  // after the "*"
      EXPECT_EQ(SourceFileRefusal(SaverKind::Pictures, "C:\\p\\x" + ending), "") << ending;
      at = end + 1;
    }
  }
}

// With items on the list, the steps after the dialog run whether or not files were chosen: item 0
// is selected again and the output is renamed after it, so the typed "mine" is lost.
TEST_F(ComposerTest, CancellingTheAddDialogStillResetsSelectionAndName) {
  AddSources({"C:\\p\\x.jpg", "C:\\p\\y.jpg"});
  state.SelectSource(1);
  state.SetOutputName("mine");
  state.AddSourceItems();  // no scripted answer: cancelled
  EXPECT_EQ(state.sourceList.Count(), 2);
  EXPECT_EQ(state.sourceList.Selected(), 0);
  EXPECT_EQ(state.outputName, "x");
  // On an empty list a cancel changes nothing.
  state.ClearSourceList();
  // Set after the list is cleared, so only the cancelled add could change it.
  state.SetOutputName("kept");
  state.AddSourceItems();
  EXPECT_EQ(state.outputName, "kept");
}

TEST_F(ComposerTest, FlashKindOffersTheFlashFilter) {
  state.CheckKindButton(SaverKind::Flash);
  AddSources({"C:\\f\\anim.swf"});
  const auto& f = dialogs.openRequests.back().filters;
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].description, "Flash Files");
  EXPECT_EQ(f[0].patterns, "*.swf");
}

// Four characters are dropped whatever the extension's length, which is why "photo.jpeg" keeps its
// dot. A name of four characters or fewer gives an empty result. The count is in characters, not
// bytes: the three characters after the last folder of one case take nine bytes in UTF-8 and still
// leave nothing.
TEST(OutputName, DropsFolderAndLastFourCharacters) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {{"C:\\p\\sunset.jpg", "sunset"},
               {"C:\\p\\photo.jpeg", "photo."},
               {"C:\\Фото\\Закат.jpg", "Закат"},
               {"D:\\夕日の海.bmp", "夕日の海"},
               {"C:\\p\\ab", ""},
               {"C:\\日本語", ""},
               {"C:\\p\\x.swf", "x"}};
  for (const auto& c : cases) EXPECT_EQ(OutputNameFromSource(c.path), c.name) << c.path;
}

// The new selection is the deleted place minus one, but not below 0 while items remain: deleting
// place 2 of three selects 1, and deleting place 0 selects the new first item. Deleting the only
// item gives -1, no selection.
TEST_F(ComposerTest, DeletingSelectsTheItemBefore) {
  const struct {
    int count, selected, expectedSelection;
  } cases[] = {{1, 0, -1}, {3, 0, 0}, {3, 2, 1}, {3, 1, 0}};
  for (const auto& c : cases) {
    state.ClearSourceList();
    Items items;
    for (int i = 0; i < c.count; ++i) items.push_back("C:\\" + std::to_string(i) + ".jpg");
    AddSources(items);
    state.SelectSource(c.selected);
    // Drops the preview lines of the add and the click, so the count below covers the delete
    // alone.
    view.log.clear();
    state.DeleteSourceItem();
    EXPECT_EQ(state.sourceList.Count(), c.count - 1);
    EXPECT_EQ(state.sourceList.Selected(), c.expectedSelection) << c.count << " " << c.selected;
    // The preview shows the new selection, or keeps the deleted picture.
    EXPECT_EQ(view.log.size(), c.expectedSelection < 0 ? 0u : 1u);
  }
  state.sourceList.Select(-1);
  state.DeleteSourceItem();  // nothing selected: nothing happens
  // The last case left two of its three items, and a delete without a selection must leave both.
  EXPECT_EQ(state.sourceList.Count(), 2);
}

// Clearing sends the view no preview call, so the last picture stays in place; 8 is the length of
// its path.
TEST_F(ComposerTest, ClearingKeepsThePreviews) {
  AddSources({"C:\\a.jpg"});
  view.log.clear();
  state.ClearSourceList();
  EXPECT_TRUE(state.sourceList.Empty());
  EXPECT_TRUE(view.log.empty());
  EXPECT_EQ(view.picture_.width(), 8);
}

TEST_F(ComposerTest, MoveUpDownAndReverse) {
  AddSources({"1.jpg", "2.jpg", "3.jpg", "4.jpg"});
  state.SelectSource(1);
  loaded.clear();
  state.MoveListItem(state.sourceList, MoveDirection::Reverse);
  EXPECT_EQ(state.sourceList.Items(), (Items{"4.jpg", "3.jpg", "2.jpg", "1.jpg"}));
  EXPECT_EQ(state.sourceList.Selected(), 1);
  // Reverse exchanges places from the ends inwards and previews the selected place after each
  // exchange. The list goes from 1 2 3 4 to 4 2 3 1, where place 1 holds 2.jpg, and then to 4 3 2
  // 1, where it holds 3.jpg.
  EXPECT_EQ(loaded, (Items{"2.jpg", "3.jpg"}));  // previewed after each exchange

  loaded.clear();
  state.MoveListItem(state.sourceList, MoveDirection::Up);
  EXPECT_EQ(state.sourceList.Items(), (Items{"3.jpg", "4.jpg", "2.jpg", "1.jpg"}));
  EXPECT_EQ(state.sourceList.Selected(), 0);
  state.MoveListItem(state.sourceList, MoveDirection::Up);  // first: nothing
  EXPECT_EQ(state.sourceList.Items(), (Items{"3.jpg", "4.jpg", "2.jpg", "1.jpg"}));
  state.SelectSource(3);
  // Cleared after the click on place 3, since a click previews as well.
  loaded.clear();
  state.MoveListItem(state.sourceList, MoveDirection::Down);  // last: nothing
  state.SelectSource(2);
  state.MoveListItem(state.sourceList, MoveDirection::Down);
  EXPECT_EQ(state.sourceList.Items(), (Items{"3.jpg", "4.jpg", "1.jpg", "2.jpg"}));
  EXPECT_EQ(state.sourceList.Selected(), 3);
  state.sourceList.Select(-1);
  state.MoveListItem(state.sourceList, MoveDirection::Down);  // no selection: nothing
  EXPECT_EQ(state.sourceList.Items(), (Items{"3.jpg", "4.jpg", "1.jpg", "2.jpg"}));
  // Unlike Reverse, a move by one place does not decode again: the selection travels with its
  // item, so the picture on show is still the right one.
  EXPECT_EQ(loaded, Items{"2.jpg"});  // only the click previewed

  state.ClearSourceList();
  AddSources({"only.jpg"});
  state.MoveListItem(state.sourceList, MoveDirection::Reverse);
  EXPECT_EQ(state.sourceList.Items(), Items{"only.jpg"});
}

TEST_F(ComposerTest, FlashPreviewLoadsTheLoaderMovieWithTheVolume) {
  state.CheckKindButton(SaverKind::Flash);
  // Set while the list is still empty; the animation added afterwards has to pick it up as volume
  // 0.
  state.RemoveFlashSoundClick(true);
  view.log.clear();
  AddSources({"C:\\f\\Анимация.swf"});
  EXPECT_EQ(view.flashWidth, 167);
  EXPECT_EQ(view.flashHeight, 136);
  // The order matters here: the empty movie replaces the old one, the loader movie follows, and
  // only then are its variables set. The program folder already ends in a backslash and the path
  // adds its own, which gives the double one.
  EXPECT_EQ(view.log,
            (Items{"movie noswf.swf", "movie C:\\Prog\\\\nofile.swf",
                   "var swfname=C:\\f\\Анимация.swf", "var start=1", "var soundVolumn=0"}));
  EXPECT_EQ(state.CurrentSettings.RemoveFlashSound, 1);
  view.log.clear();
  state.RemoveFlashSoundClick(false);
  EXPECT_EQ(state.CurrentSettings.RemoveFlashSound, 0);
  ASSERT_FALSE(view.log.empty());
  // The setting reaches the animation on show at once, without a new selection.
  EXPECT_EQ(view.log.back(), "var soundVolumn=100");
  EXPECT_TRUE(loaded.empty());  // animations are never decoded as pictures
}

TEST_F(ComposerTest, PreviewCheckBoxEmptiesAndRefills) {
  AddSources({"C:\\a.jpg", "C:\\bb.jpg"});
  state.SelectSource(1);
  view.log.clear();
  state.PreviewCheckClick(false);
  // Both previews are emptied whatever the kind of saver, so a picture list also sends a movie
  // line.
  EXPECT_EQ(view.log, (Items{"picture cleared", "movie noswf"}));
  state.SelectSource(0);  // unchecked: nothing is previewed
  EXPECT_EQ(view.log.size(), 2u);
  state.PreviewCheckClick(true);
  // Checking the box again previews the current selection, which moved to item 0 meanwhile:
  // "C:\a.jpg" has 8 characters, the other path 9.
  EXPECT_EQ(view.log.back(), "picture 8");
}

TEST_F(ComposerTest, APictureThatCannotBeReadRaisesAndKeepsTheList) {
  AddSources({"C:\\good.jpg"});
  dialogs.openAnswers.push_back({"C:\\broken.jpg"});
  state.AddSourceItems();  // previews item 0: fine
  EXPECT_THROW(state.SelectSource(1), std::runtime_error);
  EXPECT_EQ(state.sourceList.Count(), 2);
  // The hint still names item 0, so it must be set only after the picture has loaded.
  EXPECT_EQ(state.sourceList.hint, "C:\\good.jpg");
}

TEST_F(ComposerTest, MusicListAddDeleteAndFilter) {
  AddMusic({"C:\\m\\a.mid", "C:\\m\\b.wav"});
  EXPECT_EQ(state.musicList.Selected(), 0);
  const OpenFileRequest& r = dialogs.openRequests.back();
  ASSERT_EQ(r.filters.size(), 5u);
  EXPECT_EQ(r.filters[0].description, "All music files (midi,mp3,wav,wma)");
  EXPECT_NE(r.filters[0].patterns.find("*.wav"), std::string::npos);
  EXPECT_TRUE(r.multiSelect);
  state.SelectMusic(1);
  // The same rule as on the source list: with place 1 deleted, the selection goes to place 0.
  state.DeleteMusicItem();
  EXPECT_EQ(state.musicList.Items(), Items{"C:\\m\\a.mid"});
  EXPECT_EQ(state.musicList.Selected(), 0);
  state.MoveListItem(state.musicList, MoveDirection::Up);
  state.ClearMusicList();
  EXPECT_TRUE(state.musicList.Empty());
  EXPECT_TRUE(view.log.empty());  // the music list never previews
}

TEST_F(ComposerTest, PlayAndStop) {
  state.StopMusic();  // nothing plays: nothing happens
  state.PlayMusic();  // nothing selected: nothing happens
  EXPECT_TRUE(music.log.empty());
  AddMusic({"C:\\m\\Песня.mp3"});
  state.PlayMusic();
  EXPECT_EQ(music.log, (Items{"open C:\\m\\Песня.mp3", "play"}));
  state.StopMusic();
  EXPECT_EQ(music.log.back(), "close");
  state.StopMusic();
  // Open, play and one close make three lines; the second stop adds none.
  EXPECT_EQ(music.log.size(), 3u);

  // From here on the fake refuses to open. The player's message must reach the caller unchanged,
  // and the player must not be left in the Playing mode.
  music.failOpenWith = "The specified device cannot be opened";
  try {
    state.PlayMusic();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The specified device cannot be opened");
  }
  EXPECT_NE(music.mode, MediaPlayer::ModeValue::Playing);
}

TEST_F(ComposerTest, StatusTextOnlyOverItems) {
  AddSources({"C:\\a.jpg", "C:\\b.jpg"});
  // The second argument is the item under the mouse. Only 0 to Count() - 1 changes the text; an
  // index equal to the count, or -1, leaves the last text standing.
  state.ListMouseMove(state.sourceList, 1);
  EXPECT_EQ(view.status, "C:\\b.jpg");
  state.ListMouseMove(state.sourceList, 2);  // empty area below the last item
  state.ListMouseMove(state.sourceList, -1);
  EXPECT_EQ(view.status, "C:\\b.jpg");
  AddMusic({"C:\\m\\x.mp3"});
  state.ListMouseMove(state.musicList, 0);
  EXPECT_EQ(view.status, "C:\\m\\x.mp3");
}

TEST_F(ComposerTest, TheStatusBarNamesTheSelectedSource) {
  AddSources({"C:\\p\\a.jpg", "C:\\p\\b.jpg", "C:\\p\\c.jpg"});
  EXPECT_EQ(view.status, "C:\\p\\a.jpg");  // item 0, selected by the add
  state.SelectSource(2);
  EXPECT_EQ(view.status, "C:\\p\\c.jpg");
  state.MoveListItem(state.sourceList, MoveDirection::Reverse);  // place 2 now holds a.jpg
  EXPECT_EQ(view.status, "C:\\p\\a.jpg");
  // The reversed list is c, b, a with place 2 selected. Deleting a.jpg moves the selection to
  // place 1, so the status bar names b.jpg.
  state.DeleteSourceItem();
  EXPECT_EQ(view.status, "C:\\p\\b.jpg");
}

TEST_F(ComposerTest, FilesASaverCannotCarryAreRefusedWhenAdded) {
  // The wording is written out here rather than taken from file_rule_text, so a change to the text
  // the user reads fails this test.
  const std::string pictures =
      "a screen saver can show only JPEG, BMP, GIF, PNG, WebP, TIFF and HEIF pictures "
      "(.jpg, .jpeg, .bmp, .gif, .png, .webp, .tif, .tiff, .heic, .heif).";
  const std::string extension =
      "its extension must be a dot and 1 to 7 letters or digits, "
      "such as .mp3, .mid or .swf.";
  // One refused file is named in a sentence of its own, while several are listed under a common
  // heading. The refused music endings each break the rule differently: a hyphen, letters outside
  // ASCII, and eight letters where seven are allowed. An empty message means that no box may
  // appear.
  struct Case {
    const char* what;
    SaverKind kind;
    bool music;
    Items chosen, added;
    std::string message;
  } cases[] = {
      {"a Photoshop file among pictures",
       SaverKind::Pictures,
       false,
       {"C:\\p\\a.jpg", "C:\\p\\shot.psd", "C:\\p\\b.GIF"},
       {"C:\\p\\a.jpg", "C:\\p\\b.GIF"},
       "\"C:\\p\\shot.psd\" was not added: " + pictures},
      {"an animation without an extension",
       SaverKind::Flash,
       false,
       {"C:\\f\\movie", "C:\\f\\a.swf"},
       {"C:\\f\\a.swf"},
       "\"C:\\f\\movie\" was not added: " + extension},
      {"music the player would refuse",
       SaverKind::Pictures,
       true,
       {"C:\\m\\a.mp3", "C:\\m\\b.mp-3", "C:\\m\\c.мп3", "C:\\m\\d.abcdefgh", "C:\\m\\e.mid"},
       {"C:\\m\\a.mp3", "C:\\m\\e.mid"},
       "These files were not added:\n\"C:\\m\\b.mp-3\": " + extension +
           "\n\"C:\\m\\c.мп3\": " + extension + "\n\"C:\\m\\d.abcdefgh\": " + extension},
      {"music fine",
       SaverKind::Pictures,
       true,
       {"C:\\m\\a.midi", "C:\\m\\b.WMA"},
       {"C:\\m\\a.midi", "C:\\m\\b.WMA"},
       ""},
  };
  for (const Case& c : cases) {
    state.CheckKindButton(c.kind);
    state.ClearSourceList();
    state.ClearMusicList();
    // Leaves only this case's boxes to be counted.
    dialogs.shown.clear();
    if (c.music)
      AddMusic(c.chosen);
    else
      AddSources(c.chosen);
    EXPECT_EQ((c.music ? state.musicList : state.sourceList).Items(), c.added) << c.what;
    if (c.message.empty()) {
      EXPECT_TRUE(dialogs.shown.empty()) << c.what;
    } else {
      ASSERT_EQ(dialogs.shown.size(), 1u) << c.what;
      EXPECT_EQ(dialogs.shown[0].text, c.message) << c.what;
      EXPECT_EQ(dialogs.shown[0].caption, "Glimmerdeck");
    }
  }
  // A long selection gets one box, its list cut after ten names.
  Items many;
  // The names run from 0 to 13. Ten of them, 0 to 9, are spelled out, and 10 to 13 become the "4
  // more".
  for (int i = 0; i < 14; ++i) many.push_back("C:\\p\\" + std::to_string(i) + ".psd");
  state.CheckKindButton(SaverKind::Pictures);
  dialogs.shown.clear();
  AddSources(many);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].text.find("\"C:\\p\\9.psd\""), std::string::npos);
  EXPECT_EQ(dialogs.shown[0].text.find("\"C:\\p\\10.psd\""), std::string::npos);
  EXPECT_NE(dialogs.shown[0].text.find("... and 4 more."), std::string::npos);
  EXPECT_TRUE(state.sourceList.Empty());
}

// Both conditions must hold: the message is 0x0204 and the flag for the preview is true. Other
// messages, and presses elsewhere, have to pass through.
TEST(FlashMenu, OnlyRightButtonPressesOnThePreviewAreSwallowed) {
  EXPECT_TRUE(SuppressFlashMenu(0x0204, true));
  EXPECT_FALSE(SuppressFlashMenu(0x0204, false));
  EXPECT_FALSE(SuppressFlashMenu(0x0205, true));  // button up passes
  EXPECT_FALSE(SuppressFlashMenu(0x0201, true));
}

}  // namespace
}  // namespace glimmer

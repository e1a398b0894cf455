// The shared state: kind switch, page-change check, options, start and end.
#include <gtest/gtest.h>

#include "tests/unit/composer/fixture.h"

namespace glimmer {
namespace {

// A switch to either kind empties the source list and sets the quit mode that belongs to the new
// kind, along with the groups that can be used. The way back follows the same rule, so the
// pictures do not return.
TEST_F(ComposerTest, KindSwitchEmptiesTheListAndFollowsTheTable) {
  AddSources({"C:\\p\\1.jpg", "C:\\p\\2.jpg", "C:\\p\\3.jpg"});
  // Cleared so that the log holds just what the switch does to the view: first the placeholder
  // movie, then the cleared picture.
  view.log.clear();
  state.CheckKindButton(SaverKind::Flash);
  EXPECT_TRUE(state.sourceList.Empty());
  EXPECT_EQ(state.sourceList.Selected(), -1);
  EXPECT_EQ(view.log, (std::vector<std::string>{"movie noswf.swf", "picture cleared"}));
  EXPECT_EQ(state.CurrentKind, SaverKind::Flash);
  // The radio index and the mode are separate fields and have to move together; index 2 is
  // KeyPress.
  EXPECT_EQ(state.quitModeIndex, 2);
  EXPECT_EQ(state.CurrentQuitMode, QuitMode::KeyPress);
  EXPECT_FALSE(state.intervalEnabled);
  EXPECT_FALSE(state.maskGroupEnabled);
  EXPECT_TRUE(state.removeFlashSoundEnabled);

  AddSources({"C:\\p\\a.swf"});
  state.CheckKindButton(SaverKind::Pictures);
  EXPECT_TRUE(state.sourceList.Empty());
  EXPECT_EQ(state.CurrentKind, SaverKind::Pictures);
  // Going back gives the mode of the Pictures kind; nothing of the Flash setting is carried along.
  EXPECT_EQ(state.CurrentQuitMode, QuitMode::MouseMove);
  EXPECT_TRUE(state.intervalEnabled);
  EXPECT_TRUE(state.maskGroupEnabled);
  EXPECT_FALSE(state.removeFlashSoundEnabled);
}

TEST_F(ComposerTest, KindSwitchLeavesEverythingElseAlone) {
  AddMusic({"C:\\m\\a.mp3"});
  state.SetQuitModeIndex(4);
  state.RemoveFlashSoundClick(true);
  // Set directly, without picking a mask, because just the survival of the flag is tested.
  state.useMaskChecked = true;
  // The initial index is 2, so a switch that reset the output type would show up as 2 at the end.
  state.SetOutputTypeIndex(0);
  // Already checked: the handler does not run.
  state.CheckKindButton(SaverKind::Pictures);
  // A run of the handler would have put the mode back to MouseMove.
  EXPECT_EQ(state.CurrentQuitMode, QuitMode::AltF4Only);
  state.CheckKindButton(SaverKind::Flash);
  state.CheckKindButton(SaverKind::Pictures);
  EXPECT_EQ(state.musicList.Count(), 1);
  EXPECT_TRUE(state.removeFlashSoundChecked);
  EXPECT_TRUE(state.useMaskChecked);
  EXPECT_EQ(state.outputTypeIndex, 0);
}

// ChosenShowOptions builds its value from the boxes and indices alone. Whether the group is
// enabled is kept apart, so a Flash project carries the choices without offering them.
TEST_F(ComposerTest, ShowOptionsAreOffAtFirstAndGreyedOutForFlash) {
  EXPECT_TRUE(state.ChosenShowOptions() == ShowOptions{});
  EXPECT_TRUE(state.showOptionsEnabled);
  EXPECT_FALSE(state.CaptionPositionEnabled());  // no caption yet

  state.SetPanZoom(true);
  state.SetShuffle(true);
  state.SetCaptionModeIndex(2);
  state.SetCaptionPositionIndex(1);
  EXPECT_TRUE(state.CaptionPositionEnabled());
  ShowOptions want;
  want.PanZoom = want.Shuffle = true;
  // Caption index 2 stands for DateTaken, and position index 1 for BottomRight.
  want.Caption = CaptionMode::DateTaken;
  want.Position = CaptionPosition::BottomRight;
  EXPECT_TRUE(state.ChosenShowOptions() == want);

  // Flash: greyed out, the choices kept for the way back.
  state.CheckKindButton(SaverKind::Flash);
  EXPECT_FALSE(state.showOptionsEnabled);
  // The position needs both a caption and an enabled group: here the caption index is still 2, yet
  // the group is off.
  EXPECT_FALSE(state.CaptionPositionEnabled());
  EXPECT_TRUE(state.ChosenShowOptions() == want);
  state.CheckKindButton(SaverKind::Pictures);
  EXPECT_TRUE(state.showOptionsEnabled);
  EXPECT_TRUE(state.ChosenShowOptions() == want);

  // Items beyond the lists read as their first.
  for (int bad : {-1, 4, 1000}) {
    state.SetCaptionModeIndex(bad);
    EXPECT_EQ(state.captionModeIndex, 0) << bad;
    state.SetCaptionPositionIndex(bad);
    EXPECT_EQ(state.captionPositionIndex, 0) << bad;
  }
}

// The check sits in the calls that lead to a page, NextClick and ShowPage. With Flash selected
// both show the message and go on to Decorate in place of Effects.
TEST_F(ComposerTest, FlashIsTurnedAwayFromEffectsToDecorate) {
  state.CheckKindButton(SaverKind::Flash);
  // The argument is the page whose Next button is pressed; from Options it would lead to Effects.
  state.NextClick(WizardPage::Options);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Flash animations can not set effects.");
  EXPECT_EQ(dialogs.shown[0].caption, "Glimmerdeck");
  EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::None);
  EXPECT_EQ(state.ActivePage(), WizardPage::Decorate);
  // Page 5 is Decorate. The loop makes sure that the old mark is gone and that no second one
  // appears.
  for (int i = 0; i < kWizardPageCount; ++i)
    EXPECT_EQ(state.ViewChecked(static_cast<WizardPage>(i)), i == 5) << i;

  state.ShowPage(WizardPage::Effects);  // the Effects tab clicked
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(state.ActivePage(), WizardPage::Decorate);

  // The tab row's arrow keys skip the check: Effects, and the View marks stay.
  state.SetActivePage(WizardPage::Effects);
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(state.ActivePage(), WizardPage::Effects);
  EXPECT_TRUE(state.ViewChecked(WizardPage::Decorate));
}

TEST_F(ComposerTest, NextButtonsAndViewItemsWalkThePages) {
  EXPECT_EQ(state.ActivePage(), WizardPage::SaverType);
  EXPECT_TRUE(state.ViewChecked(WizardPage::SaverType));
  const WizardPage next[] = {WizardPage::SelectFiles, WizardPage::Sounds, WizardPage::Options,
                             WizardPage::Effects, WizardPage::Decorate};
  // Page i leads to page i + 1 for the first five pages; Build is then reached through ShowPage.
  for (int i = 0; i < 5; ++i) {
    state.NextClick(static_cast<WizardPage>(i));
    EXPECT_EQ(state.ActivePage(), next[i]);
    EXPECT_TRUE(state.ViewChecked(next[i]));
  }
  state.ShowPage(WizardPage::Build);
  EXPECT_EQ(state.ActivePage(), WizardPage::Build);
  EXPECT_TRUE(state.ViewChecked(WizardPage::Build));
  EXPECT_FALSE(state.ViewChecked(WizardPage::Decorate));
  EXPECT_TRUE(dialogs.shown.empty());
}

// The player is closed when the page shown is no longer Sounds and music is playing. Without the
// second condition the log would gain another close on the way to Build.
TEST_F(ComposerTest, LeavingTheSoundsPageSilencesTheMusic) {
  AddMusic({"C:\\m\\a.wav"});
  state.ShowPage(WizardPage::Sounds);
  state.PlayMusic();
  state.ShowPage(WizardPage::Sounds);  // still on Sounds: keeps playing
  EXPECT_EQ(music.mode, MediaPlayer::ModeValue::Playing);
  state.ShowPage(WizardPage::Options);
  EXPECT_EQ(music.log, (std::vector<std::string>{"open C:\\m\\a.wav", "play", "close"}));
  state.ShowPage(WizardPage::Build);  // not playing: nothing more
  EXPECT_EQ(music.log.size(), 3u);
}

TEST_F(ComposerTest, QuitModeFollowsTheRadioGroup) {
  const struct {
    int index, expectedIndex;
    QuitMode mode;
  } cases[] = {{0, 0, QuitMode::MouseMove},  {1, 1, QuitMode::MouseClick},
               {2, 2, QuitMode::KeyPress},   {3, 3, QuitMode::AnyOfThree},
               {4, 4, QuitMode::AltF4Only},  {9, 4, QuitMode::AltF4Only},
               {-1, -1, QuitMode::AltF4Only}};  // no item: the mode stays
  // The rows run in order on one state. The last expects AltF4Only because the row before it,
  // where 9 was brought down to 4, left that mode behind.
  for (const auto& c : cases) {
    state.SetQuitModeIndex(c.index);
    EXPECT_EQ(state.quitModeIndex, c.expectedIndex) << c.index;
    EXPECT_EQ(state.CurrentQuitMode, c.mode) << c.index;
  }
}

// Positions 0 to 17 name fixed sizes, and 18 stands for the screen of this computer. The table is
// not sorted by width, as 1600 at position 7 and 1366 at position 8 show, so a position cannot be
// judged by its size.
TEST_F(ComposerTest, TrackBarLabelAndSettings) {
  EXPECT_EQ(state.screenSizeLabel, "1024 x 768 Pixels");
  const struct {
    int position;
    const char* label;
    int w, h;
  } cases[] = {{0, "800 x 600 Pixels", 800, 600},
               {1, "1024 x 768 Pixels", 1024, 768},
               {7, "1600 x 1200 Pixels", 1600, 1200},
               {8, "1366 x 768 Pixels", 1366, 768},
               {12, "1920 x 1080 Pixels", 1920, 1080},
               {17, "3840 x 2160 Pixels", 3840, 2160},
               {18, "Screen of this computer\n2560 x 1440 Pixels", 2560, 1440},
               {40, "Screen of this computer\n2560 x 1440 Pixels", 2560, 1440}};
  // Replaces the query of the real screen, so positions 18 and 40 give 2560 x 1440 on any machine.
  // Position 40 is past the end and is brought down to 18.
  state.primaryScreenSize = [] { return std::optional<Resolution>(Resolution{2560, 1440}); };
  for (const auto& c : cases) {
    state.SetScreenSizePosition(c.position);
    EXPECT_EQ(state.screenSizeLabel, c.label);
    EXPECT_EQ(state.CurrentSettings.ScreenWidth, c.w);
    EXPECT_EQ(state.CurrentSettings.ScreenHeight, c.h);
    EXPECT_EQ(state.ChosenResolution(), (Resolution{c.w, c.h}));
  }
  EXPECT_EQ(ScreenSizeText(0), "800 x 600 Pixels");

  // The screen choice is read again when the build runs.
  state.primaryScreenSize = [] { return std::optional<Resolution>(Resolution{1680, 1050}); };
  // The position is still the screen choice from the last row, and the size comes from a new call
  // and not from the settings stored when the slider moved.
  EXPECT_EQ(state.ChosenResolution(), (Resolution{1680, 1050}));
  // Without a way to read the screen, ChosenResolution has no size to return and throws. Moving
  // the slider there does not: the label just leaves out the size.
  state.primaryScreenSize = nullptr;
  EXPECT_THROW(state.ChosenResolution(), std::runtime_error);
  state.SetScreenSizePosition(kScreenOfThisComputer);
  EXPECT_EQ(state.screenSizeLabel, "Screen of this computer");
}

// Reading the text and leaving the field follow different rules. Text that is no number reads as 1
// but stays as typed, such as 12a. A number out of range is rewritten to the nearest bound, so
// 90000 becomes 86400. A number in range is left alone, spaces included.
TEST_F(ComposerTest, IntervalReadingAndBounds) {
  const struct {
    const char* text;
    int value;
    const char* afterExit;
  } cases[] = {{"8", 8, "8"},
               {"abc", 1, "abc"},
               {"0", 1, "1"},
               {"90000", 86400, "86400"},
               {"86400", 86400, "86400"},
               {"", 1, ""},
               {" 12 ", 12, " 12 "},
               {"-5", 1, "1"},
               {"12a", 1, "12a"},
               {"99999999999", 1, "99999999999"}};
  for (const auto& c : cases) {
    state.SetDelayTimeText(c.text);
    EXPECT_EQ(state.DelayTimeValue(), c.value) << c.text;
    state.DelayTimeExit();
    EXPECT_EQ(state.delayTimeText, c.afterExit) << c.text;
  }
  // A number set from code is bounded at once, without waiting for the field to be left.
  state.SetDelayTime(0);
  EXPECT_EQ(state.delayTimeText, "1");
  state.SetDelayTime(100000);
  EXPECT_EQ(state.delayTimeText, "86400");
}

// Project and view write into one list of steps, so the order between the two can be compared.
// Each hook also looks at the state at its moment, which pins down what is already reset by then.
TEST_F(ComposerTest, StartupRunsItsStepsInOrder) {
  RecordingProject project;
  std::vector<std::string>& steps = project.steps;
  state.SetProject(&project);
  view.steps = &steps;
  // There is no catalogue in the program folder: its error box is the step.
  view.onError = [&](const std::string&) {
    steps.push_back("effects");
    EXPECT_EQ(state.OutputFolder, "D:\\elsewhere\\");  // the output folder is set after
  };
  project.loadRecentList = [&] {
    // By this step the output folder is back at its default and the stale entry is gone, so the
    // loaded list starts from empty.
    EXPECT_EQ(state.OutputFolder, "C:\\Prog\\");
    EXPECT_TRUE(state.RecentList.empty());
    state.RecentList.push_back("C:\\a.gdp");
  };
  // From here to the page change the state is given leftovers, so that each reset in Startup has
  // something to undo.
  state.RecentList.push_back("stale");
  state.FramePath.clear();
  state.SetOutPathText("D:\\elsewhere\\");
  state.ShowPage(WizardPage::Build);
  state.Startup();
  EXPECT_EQ(steps, (std::vector<std::string>{"reset", "effects", "recent", "menu", "filter"}));
  EXPECT_EQ(state.outPathText, "C:\\Prog\\");
  EXPECT_EQ(state.OutputFolder, "C:\\Prog\\");
  EXPECT_EQ(state.ActivePage(), WizardPage::SaverType);
  EXPECT_TRUE(state.ViewChecked(WizardPage::SaverType));
  EXPECT_EQ(state.RecentList, std::vector<std::string>{"C:\\a.gdp"});
  EXPECT_EQ(state.FramePath, DefaultFramePath("C:\\Prog\\"));
  EXPECT_EQ(state.EffectPreviewIndex, 0);
}

TEST_F(ComposerTest, InitialStateAndClose) {
  EXPECT_EQ(state.CurrentSettings, SaverSettings::Zero());
  EXPECT_EQ(state.CurrentQuitMode, QuitMode::MouseMove);
  EXPECT_TRUE(state.MaskPath.empty());
  EXPECT_EQ(state.outputTypeIndex, 2);
  EXPECT_EQ(state.delayTimeText, "8");
  RecordingProject project;
  std::vector<std::string>& steps = project.steps;
  state.SetProject(&project);
  view.steps = &steps;
  // CloseQuery writes the recent list before it asks, so the list is kept whatever the answer;
  // Close reports afterwards.
  state.CloseQuery();
  state.Close();
  EXPECT_EQ(steps, (std::vector<std::string>{"write", "ask", "closed"}));
}

TEST_F(ComposerTest, OutputFolderFollowsTheEditAndTheBrowser) {
  dialogs.folderAnswers.push_back(std::string("D:\\Out"));
  dialogs.folderAnswers.push_back(std::string("E:\\"));
  dialogs.folderAnswers.push_back(std::nullopt);
  state.ChooseOutputFolder();
  EXPECT_EQ(state.OutputFolder, "D:\\Out\\");
  EXPECT_EQ(state.outPathText, "D:\\Out\\");
  state.ChooseOutputFolder();
  EXPECT_EQ(state.OutputFolder, "E:\\");
  state.ChooseOutputFolder();  // cancelled
  EXPECT_EQ(state.OutputFolder, "E:\\");
  // The edit and the folder are joined in both directions: the browser fills the text, and a new
  // text sets the folder.
  state.SetOutPathText("F:\\x\\");
  EXPECT_EQ(state.OutputFolder, "F:\\x\\");
}

TEST_F(ComposerTest, HelpOpensTheRegisteredDocumentMaximised) {
  state.HelpClick();  // no key, no value: the key is made, nothing opens
  EXPECT_TRUE(registry.HasKey("Software\\Quillmere"));
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_TRUE(dialogs.shown.empty());
  RegistryValue v;
  // The type goes with the text, because the fake holds typed values as the registry does.
  v.type = RegistryValue::Type::String;
  v.text = "C:\\Help\\Справка.chm";
  // The key is spelled with another case than in the check above. Registry key names ignore case,
  // so both mean the same key.
  registry.Set("SoftWare\\Quillmere", "helppath", v);
  shell.succeed = false;  // a failing shell shows nothing either
  state.HelpClick();
  ASSERT_EQ(shell.calls.size(), 1u);
  // The Cyrillic file name has to reach the shell unchanged.
  EXPECT_EQ(shell.calls[0].target, "C:\\Help\\Справка.chm");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ComposerTest, OnlineUpdateNeedsAConfiguredAddress) {
  // No made-up address: without one the item is disabled and opens nothing.
  EXPECT_FALSE(state.OnlineUpdateEnabled());
  // The click checks the address itself and does not rely on the menu item being disabled.
  state.OnlineUpdateClick();
  EXPECT_TRUE(shell.calls.empty());
  state.onlineUpdateAddress = "https://updates.example.org/glimmerdeck";
  EXPECT_TRUE(state.OnlineUpdateEnabled());
  state.OnlineUpdateClick();
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].target, "https://updates.example.org/glimmerdeck");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ComposerTest, DefaultOutputFolderIsDocumentsWhenComposersFolderIsReadOnly) {
  std::vector<std::string> probed;
  bool writable = false;
  // Captured by reference, so the table below can change the answer between two starts.
  state.folderWritable = [&](const std::string& folder) {
    probed.push_back(folder);
    return writable;
  };
  struct Case {
    bool writable;
    const char* documents;
    const char* folder;
  } cases[] = {
      {false, "C:\\Users\\ann\\Documents\\", "C:\\Users\\ann\\Documents\\Glimmerdeck\\"},
      {true, "C:\\Users\\ann\\Documents\\", "C:\\Prog\\"},
      {false, "", "C:\\Prog\\"},  // no Documents folder known: composer's own
  };
  for (const Case& c : cases) {
    writable = c.writable;
    state.documentsFolder = c.documents;
    // The default folder is worked out again at each start. In the second row a Documents folder
    // is known, but the writable program folder goes first.
    state.Startup();
    EXPECT_EQ(state.outPathText, c.folder) << c.writable << c.documents;
    EXPECT_EQ(state.OutputFolder, c.folder);
  }
  // It is composer's own folder that is tried for writing, not the one in Documents.
  EXPECT_EQ(probed[0], "C:\\Prog\\");
}

}  // namespace
}  // namespace glimmer

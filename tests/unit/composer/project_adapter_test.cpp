/*
 * Checks how ProjectCommands saves and loads the wizard and when it asks about unsaved changes,
 * with real project files in a folder per test and fake dialogs. A test fills the shared
 * ComposerState through its setters, or writes an ini file by hand, then runs a command and
 * compares the state, the dialogs shown and the thumbnails asked for. The unsaved-changes question
 * compares the form with the project file on disk, so a test can change either side. Answers are
 * queued in the fake dialogs before the command that will ask for them.
 */
#include "core/composer/project_adapter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/file.h"
#include "core/catalogue/catalogue.h"
#include "core/project/recent_list.h"
#include "tests/support/fakes.h"

namespace glimmer {
namespace {

class ProjectCommandsTest : public ::testing::Test {
 protected:
  // Constructing commands on state is enough to connect the two: the tests call state.Startup()
  // and state.CloseQuery() and see the project's caption, recent list and question. Folder() runs
  // first, so the program folder is empty and present before state receives its path.
  ProjectCommandsTest()
      : program(Folder()),
        state({dialogs, music, registry, shell}, program),
        frame(state.frameOption),
        mask(state.maskOption),
        commands(state) {
    state.pictureLoader = [](const std::string&) { return Bitmap(2, 2); };
    // Effect choices are read back from the tree, so it is filled before a test applies or reads a
    // selection.
    LoadEveryEffect(state);
    commands.setCaption = [this](const std::string& c) { captions.push_back(c); };
    commands.thumbnailLoader = [this](const std::string& p) {
      thumbnails.push_back(p);
      return Bitmap(1, 1);
    };
    std::filesystem::create_directories(MasksFolder(program));
    std::filesystem::create_directories(FramesFolder(program));
    // A load checks that a mask exists in its folder, so these must be real files; one byte will
    // do because the loaders never open them. defaultMask.jpg is what the mask option takes when
    // it is switched on without a choice.
    for (const char* m : {"defaultMask.jpg", "m1.jpg"}) Touch(MasksFolder(program) + m);
    // No default frame: a project without a frame loads no frame thumbnail.
    Touch(FramesFolder(program) + "f2.bmp");
  }
  // Static because it runs in the initialiser list, when the other members do not exist yet.
  static std::string Folder() {
    std::string dir = ::testing::TempDir() + "projcmd_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }
  // An effect tree with an entry for each of the selection's slots.
  static void LoadEveryEffect(ComposerState& s) {
    std::string xml = "<effects><group name='All'>";
    // Slot numbers and effect ids are the same, so slot 7 gets the entry e7 with effect_id 7.
    for (std::size_t id = 0; id < EffectSelection::kSize; ++id)
      xml += "<effect name='e" + std::to_string(id) + "' effect_id='" + std::to_string(id) + "'/>";
    xml += "</group></effects>";
    s.effectTree.Load(EffectsCatalogue::Parse(xml.data(), xml.size(), "effects.xml"));
  }
  static EffectSelection Effects(ComposerState& s) { return s.effectTree.FillEffectSelection(); }
  static void Touch(const std::string& path) { WriteWholeFile(path, std::vector<uint8_t>{1}); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const ShownMessage& m : dialogs.shown) t.push_back(m.text);
    return t;
  }
  // A wizard with something in every place a project keeps.
  void FillWizard() {
    // Each Add call takes the next queued answer, so the answer is pushed right before it. The
    // first source matters later: its name gives the output name sunset.
    dialogs.openAnswers.push_back({"C:\\pics\\sunset.jpg", "C:\\pics\\b.bmp"});
    state.AddSourceItems();
    dialogs.openAnswers.push_back({"C:\\music\\m.mp3"});
    state.AddMusicItems();
    state.SetQuitModeIndex(3);
    state.SetDelayTime(20);
    state.SetFitScreen(false);
    state.SetScreenSizePosition(6);  // 1280 x 1024, an old entry sharing its width
    state.SetOutPathText("D:\\out\\");
    state.SetOutputTypeIndex(1);
    // These two picks bring their own loaders and so stay out of thumbnails, which then lists just
    // what a project load asks for.
    mask.Choose(MasksFolder(program) + "m1.jpg", [](const std::string&) { return Bitmap(1, 1); });
    frame.Choose(FramesFolder(program) + "f2.bmp", [](const std::string&) { return Bitmap(1, 1); });
    EffectSelection effects = Effects(state);
    effects.bytes[4] = effects.bytes[99] = 1;
    // Effects returns the selection by value, so the two bytes set above reach the tree only
    // through this call.
    state.ApplyEffectSelection(effects);
    state.SetShuffle(true);
    state.SetCaptionModeIndex(1);
    state.SetCaptionPositionIndex(1);
  }

  // Declaration order is initialisation order: the program folder and the fakes come before state,
  // which is built from them, and state comes before the references into it and commands.
  std::string program;
  FakeDialogs dialogs;
  FakeMediaPlayer music;
  FakeRegistry registry;
  FakeShell shell;
  ComposerState state;
  DecorationOption &frame, &mask;
  ProjectCommands commands;
  std::vector<std::string> captions, thumbnails;
};

TEST_F(ProjectCommandsTest, ANeverSavedProjectAlwaysAsksOnClose) {
  state.Startup();
  // A project that was never saved still has a path, used as the suggestion in the save dialog; no
  // file stands behind it.
  EXPECT_EQ(commands.ProjectManager.ProjectPath(), program + "Untitled.gdp");
  EXPECT_EQ(captions, std::vector<std::string>{"Glimmerdeck "});
  dialogs.answers = {MsgAnswer::Yes};
  // Yes leads on to the save dialog because there is no known file to write to. The empty answer
  // cancels it, and no project file appears.
  dialogs.saveAnswers = {std::nullopt};  // then cancels the save dialog
  state.CloseQuery();
  EXPECT_TRUE(FileExists(program + "RecentProjList.ini"));  // written before the question
  ASSERT_EQ(Texts(), std::vector<std::string>{"You haven't save this project,save it now?"});
  EXPECT_EQ(dialogs.shown[0].caption, "Save?");
  EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Question);
  EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::YesNo);
  ASSERT_EQ(dialogs.saveRequests.size(), 1u);
  EXPECT_EQ(dialogs.saveRequests[0].fileName, program + "Untitled.gdp");
  EXPECT_EQ(dialogs.saveRequests[0].defaultExt, "gdp");
  EXPECT_FALSE(FileExists(program + "Untitled.gdp"));
}

TEST_F(ProjectCommandsTest, SaveAsThenLoadRestoresTheWizard) {
  FillWizard();
  // The file will hold an empty output name. The load then fills in sunset from the first source,
  // which makes the form differ from the file at the end of this test.
  state.outputName = "";
  dialogs.saveAnswers = {program + "Holiday 2024.gdp"};
  commands.SaveProjectCommand();  // never saved: asks for a name
  // The name keeps its case as typed (the test's file system tells cases apart).
  const std::string path = program + "Holiday 2024.gdp";
  EXPECT_EQ(commands.ProjectManager.ProjectPath(), path);
  // Saving under a new name also puts the project into the recent list.
  EXPECT_EQ(state.RecentList, std::vector<std::string>{path});
  ASSERT_TRUE(FileExists(path));
  EXPECT_EQ(dialogs.saveRequests[0].fileName, program + "Untitled.gdp");

  // Saved: closing asks nothing.
  state.CloseQuery();
  EXPECT_TRUE(dialogs.shown.empty());

  // A fresh wizard loads it back.
  FakeDialogs dialogs2;
  ComposerState fresh({dialogs2, music, registry, shell}, program);
  fresh.pictureLoader = [](const std::string&) { return Bitmap(2, 2); };
  ProjectCommands load(fresh);
  // The tree must have its entries before the load, since that is where the project's effects are
  // put.
  LoadEveryEffect(fresh);
  dialogs2.answers = {MsgAnswer::No};  // the untouched wizard's own question
  load.LoadProject(path);
  EXPECT_EQ(dialogs2.shown.size(), 1u);
  EXPECT_EQ(load.ProjectManager.ProjectPath(), path);
  EXPECT_EQ(fresh.sourceList.Items(), state.sourceList.Items());
  // After a load the first entry is the selected one, in the music list as well.
  EXPECT_EQ(fresh.sourceList.Selected(), 0);
  EXPECT_EQ(fresh.musicList.Items(), state.musicList.Items());
  EXPECT_EQ(fresh.musicList.Selected(), 0);
  EXPECT_EQ(fresh.quitModeIndex, 3);
  EXPECT_EQ(fresh.CurrentQuitMode, QuitMode::AnyOfThree);
  EXPECT_EQ(fresh.DelayTimeValue(), 20);
  EXPECT_FALSE(fresh.fitScreenChecked);
  // The file keeps the size as text, 1280x1024, and the load turns it back into a position. Width
  // and height both have to match, because another entry is 1280 wide too.
  EXPECT_EQ(fresh.screenSizePosition, 6);
  EXPECT_EQ(fresh.CurrentSettings.ScreenWidth, 1280);
  EXPECT_EQ(fresh.CurrentSettings.ScreenHeight, 1024);
  EXPECT_EQ(fresh.screenSizeLabel, "1280 x 1024 Pixels");
  EXPECT_EQ(fresh.OutputFolder, "D:\\out\\");
  EXPECT_EQ(fresh.outputTypeIndex, 1);
  EXPECT_EQ(fresh.outputName, "sunset");  // from the first source
  EXPECT_TRUE(fresh.useMaskChecked);
  EXPECT_EQ(fresh.MaskPath, MasksFolder(program) + "m1.jpg");
  EXPECT_TRUE(fresh.useFrameChecked);
  EXPECT_EQ(fresh.FramePath, FramesFolder(program) + "f2.bmp");
  EXPECT_EQ(Effects(fresh).bytes, Effects(state).bytes);
  // A value comparison of all show options at once, which covers the caption mode and position not
  // listed singly here.
  EXPECT_TRUE(fresh.ChosenShowOptions() == state.ChosenShowOptions());
  EXPECT_TRUE(fresh.shuffleChecked);
  EXPECT_EQ(fresh.RecentList, std::vector<std::string>{path});
  // The output name filled in from the first source differs from the file's
  // empty one, so closing asks; once it is cleared the form agrees.
  dialogs2.shown.clear();
  dialogs2.answers = {MsgAnswer::No};
  fresh.CloseQuery();
  EXPECT_EQ(dialogs2.shown.size(), 1u);
  fresh.SetOutputName("");
  dialogs2.shown.clear();
  fresh.CloseQuery();
  EXPECT_TRUE(dialogs2.shown.empty());
}

TEST_F(ProjectCommandsTest, LoadingSwitchesTheKindThroughItsButton) {
  // Only a few keys are written, so this also shows what the load does with absent ones: the
  // output type, for example, comes out as 0.
  IniFile ini;
  ini.WriteString("saverType", "type", "fla");
  ini.WriteInteger("dataFiles", "filenum", 1);
  ini.WriteString("dataFiles", "file0", "C:\\anim\\intro.swf");
  ini.WriteString("myOptions", "quitMode", "9");  // beyond the last item
  ini.WriteString("myOptions", "DelayTime", "90000");
  ini.WriteString("myBuild", "OutFileName", "");
  ini.Save(program + "flash.gdp");
  FillWizard();  // pictures in the list, which the switch empties
  dialogs.answers = {MsgAnswer::No};
  commands.LoadProject(program + "flash.gdp");
  EXPECT_EQ(state.CurrentKind, SaverKind::Flash);
  EXPECT_FALSE(state.picTypeChecked);
  EXPECT_TRUE(state.removeFlashSoundEnabled);
  EXPECT_EQ(state.sourceList.Items(), std::vector<std::string>{"C:\\anim\\intro.swf"});
  // There are five quit modes, 0 to 4, so the 9 from the file is brought down to 4.
  EXPECT_EQ(state.quitModeIndex, 4);
  // The 90000 from the file is cut to the upper bound of the delay.
  EXPECT_EQ(state.DelayTimeValue(), 86400);
  EXPECT_EQ(state.OutputFolder, program);  // empty OutPath
  // OutFileName is empty, so the name comes from the first source, intro.swf.
  EXPECT_EQ(state.outputName, "intro");
  EXPECT_EQ(state.outputTypeIndex, 0);
  // MaskFile and FrameFile empty: the paths chosen earlier stay, and their
  // files exist, so the boxes follow "useMask" and "useFrame" (0): cleared.
  EXPECT_FALSE(state.useMaskChecked);
  EXPECT_EQ(state.MaskPath, "");
  EXPECT_FALSE(state.useFrameChecked);
  EXPECT_EQ(state.FramePath, "");
  // Both earlier pictures are still asked for, the mask before the frame, although the paths end
  // up empty.
  EXPECT_EQ(thumbnails, (std::vector<std::string>{MasksFolder(program) + "m1.jpg",
                                                  FramesFolder(program) + "f2.bmp"}));
}

TEST_F(ProjectCommandsTest, AProjectWithoutOutPathTakesTheDefaultOutputFolder) {
  // composer installed where it cannot write: the default is in Documents,
  // for loading and for the unsaved-changes check alike.
  state.folderWritable = [](const std::string&) { return false; };
  // The default output folder is a Glimmerdeck folder below this one when the program folder
  // cannot be written to.
  state.documentsFolder = "C:\\Users\\ann\\Documents\\";
  const std::string documents = "C:\\Users\\ann\\Documents\\Glimmerdeck\\";
  IniFile ini;
  ini.WriteString("saverType", "type", "pic");
  ini.Save(program + "plain.gdp");
  dialogs.answers = {MsgAnswer::No};
  commands.LoadProject(program + "plain.gdp");
  EXPECT_EQ(state.OutputFolder, documents);
  // The form agrees with the file it came from: closing asks nothing.
  dialogs.shown.clear();
  // Were the check to take the missing OutPath for the program folder, it would differ from the
  // Documents folder on the form and a question would appear.
  state.CloseQuery();
  EXPECT_TRUE(dialogs.shown.empty());
}

// Each row gives the mask entries of a project and the state of the box before the load. MaskFile
// decides first: a name that is not in the Masks folder leaves the option off even with useMask at
// 1. With a mask that exists, useMask decides the box, and its picture is loaded either way.
TEST_F(ProjectCommandsTest, MaskAndFrameEdgeCases) {
  struct Case {
    const char* what;
    const char* maskFile;
    int useMask;
    bool maskOnBefore;
    bool checked;
    std::string path;       // MaskPath afterwards ("" = empty)
    std::string thumbnail;  // the picture shown ("" = none)
  } cases[] = {
      {"project mask off while the option is on", "m1.jpg", 0, true, false, "",
       MasksFolder(program) + "m1.jpg"},
      {"project mask on", "m1.jpg", 1, false, true, MasksFolder(program) + "m1.jpg",
       MasksFolder(program) + "m1.jpg"},
      {"mask missing from Masks", "gone.jpg", 1, true, false, "", ""},
      {"empty MaskFile keeps the earlier choice", "", 1, true, true,
       MasksFolder(program) + "defaultMask.jpg", MasksFolder(program) + "defaultMask.jpg"},
      {"empty MaskFile, no earlier choice", "", 1, false, false, "", ""},
  };
  for (const Case& c : cases) {
    // State carries over from row to row, so the box is set anew. Switching it off drops the path;
    // switching it on without one picks defaultMask.jpg, the earlier choice that the fourth row
    // keeps.
    mask.SetChecked(c.maskOnBefore);
    IniFile ini;
    ini.WriteString("Mask", "useMask", std::to_string(c.useMask));
    ini.WriteString("Mask", "MaskFile", c.maskFile);
    ini.WriteInteger("Effects", "Effects7", 1);
    ini.Save(program + "mask.gdp");
    // Cleared after SetChecked so that only pictures asked for by the load count.
    thumbnails.clear();
    // The form may differ from the file that the round before left behind, so an answer stands
    // ready for the question.
    dialogs.answers = {MsgAnswer::No};
    commands.LoadProject(program + "mask.gdp");
    EXPECT_EQ(state.useMaskChecked, c.checked) << c.what;
    EXPECT_EQ(state.MaskPath, c.path) << c.what;
    EXPECT_EQ(thumbnails, c.thumbnail.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.thumbnail})
        << c.what;
    EXPECT_EQ(Effects(state).bytes[7], 1) << c.what;  // the rest still applies
  }
}

TEST_F(ProjectCommandsTest, AMissingProjectWarnsAndChangesNothing) {
  AddRecentProject(state.RecentList, program + "deleted.gdp");
  FillWizard();
  const auto before = state.sourceList.Items();
  commands.LoadProject(program + "deleted.gdp");
  // One message and no more: the missing file is noticed before the unsaved-changes question,
  // which this never-saved project would otherwise raise.
  ASSERT_EQ(Texts(), std::vector<std::string>{"The project file isn't exist."});
  EXPECT_EQ(dialogs.shown[0].caption, "Warning");
  EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Error);
  EXPECT_EQ(state.sourceList.Items(), before);
  EXPECT_EQ(commands.ProjectManager.ProjectPath(), program + "Untitled.gdp");
  // The entry of the missing project stays in the recent list.
  EXPECT_EQ(state.RecentList.size(), 1u);
}

TEST_F(ProjectCommandsTest, UnsavedChangesQuestion) {
  FillWizard();
  // With a path of its own the project is saved without a dialog, which the check on saveRequests
  // below depends on.
  commands.ProjectManager.SetProjectPath(program + "p.gdp");
  commands.SaveProject();
  struct Case {
    const char* what;
    // A change works on the state or on a copy of the effect selection; the loop applies the copy
    // afterwards. Plain function pointers suffice because the lambdas capture nothing.
    void (*change)(ComposerState&, EffectSelection&);
    bool asks;
  } cases[] = {
      {"nothing", [](ComposerState&, EffectSelection&) {}, false},
      {"another resolution", [](ComposerState& s, EffectSelection&) { s.SetScreenSizePosition(5); },
       true},
      {"the delay", [](ComposerState& s, EffectSelection&) { s.SetDelayTime(9); }, true},
      {"an effect", [](ComposerState&, EffectSelection& e) { e.bytes[0] = 1; }, true},
      {"one music file fewer", [](ComposerState& s, EffectSelection&) { s.ClearMusicList(); },
       true},
  };
  for (const Case& c : cases) {
    dialogs.shown.clear();
    const EffectSelection kept = Effects(state);
    EffectSelection effects = kept;
    c.change(state, effects);
    state.ApplyEffectSelection(effects);
    dialogs.answers = {MsgAnswer::No};
    commands.AskToSaveChanges();
    // No leaves the file as it is, so the next call finds the same difference and asks again.
    EXPECT_EQ(dialogs.shown.size(), c.asks ? 1u : 0u) << c.what;
    // Yes saves into the known file; then nothing is asked any more.
    dialogs.answers = {MsgAnswer::Yes};
    commands.AskToSaveChanges();
    dialogs.shown.clear();
    commands.AskToSaveChanges();
    EXPECT_TRUE(dialogs.shown.empty()) << c.what;
    EXPECT_TRUE(dialogs.saveRequests.empty()) << c.what;
    // Puts the effects back and saves, so the next row starts with form and file in agreement.
    // Other changes, such as the delay of 9, stay in both.
    state.ApplyEffectSelection(kept);
    commands.SaveProject();
  }
}

TEST_F(ProjectCommandsTest, AnOldProjectWithoutAResolution) {
  // Written before projects kept the resolution: everything else reads as it
  // always did, the resolution as the table's default.
  FillWizard();
  commands.ProjectManager.SetProjectPath(program + "old.gdp");
  commands.SaveProject();
  IniFile ini = IniFile::Load(program + "old.gdp");
  const std::string withKey = ini.Text();
  // If the key were absent, find would return npos and the cut below would keep the whole text and
  // append a part of it twice.
  ASSERT_NE(withKey.find("Resolution=1280x1024"), std::string::npos);
  // Takes out everything from the Resolution key up to the myBuild header, which works because
  // that key is the last one before the section.
  IniFile old = IniFile::Parse(withKey.substr(0, withKey.find("Resolution=")) +
                               withKey.substr(withKey.find("[myBuild]")));
  old.Save(program + "old.gdp");

  // The form at the default agrees with it; at another resolution it does not.
  state.SetScreenSizePosition(kDefaultResolution);
  dialogs.shown.clear();
  commands.AskToSaveChanges();
  EXPECT_TRUE(dialogs.shown.empty());
  // Position 12 is 1920 x 1080, so the load below has something to reset to 1024 x 768.
  state.SetScreenSizePosition(12);
  dialogs.answers = {MsgAnswer::No};
  commands.AskToSaveChanges();
  EXPECT_EQ(dialogs.shown.size(), 1u);

  // Loading it sets the default, and the rest of the project as before.
  dialogs.shown.clear();
  dialogs.answers = {MsgAnswer::No};
  commands.LoadProject(program + "old.gdp");
  EXPECT_EQ(state.screenSizePosition, kDefaultResolution);
  EXPECT_EQ(state.CurrentSettings.ScreenWidth, 1024);
  EXPECT_EQ(state.CurrentSettings.ScreenHeight, 768);
  EXPECT_EQ(state.quitModeIndex, 3);
  EXPECT_EQ(state.DelayTimeValue(), 20);
  EXPECT_FALSE(state.fitScreenChecked);
  EXPECT_EQ(state.OutputFolder, "D:\\out\\");
  dialogs.shown.clear();
  commands.AskToSaveChanges();
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ProjectCommandsTest, ShowOptionsTravelWithTheProjectAndAnOldOneTurnsThemOff) {
  FillWizard();
  state.SetPanZoom(true);
  commands.ProjectManager.SetProjectPath(program + "show.gdp");
  commands.SaveProject();
  const std::string text = IniFile::Load(program + "show.gdp").Text();
  // Pins the order of the keys and the line ends as well as the values, since a byte comparison of
  // files follows below.
  EXPECT_NE(text.find("[showOptions]\r\nPanZoom=1\r\nShuffle=1\r\nCaption=1\r\n"
                      "CaptionPosition=1\r\n"),
            std::string::npos)
      << text;
  // A change of an option alone is a change of the project.
  state.SetCaptionModeIndex(3);
  dialogs.answers = {MsgAnswer::No};
  commands.AskToSaveChanges();
  EXPECT_EQ(dialogs.shown.size(), 1u);

  // A project of the first versions has no such section: all off.
  IniFile old = IniFile::Parse(text.substr(0, text.find("\r\n[showOptions]")) + "\r\n");
  old.Save(program + "old.gdp");
  dialogs.shown.clear();
  dialogs.answers = {MsgAnswer::No};
  commands.LoadProject(program + "old.gdp");
  EXPECT_TRUE(state.ChosenShowOptions() == ShowOptions{});
  EXPECT_EQ(state.quitModeIndex, 3);  // the rest as ever
  // Saved with every option off, it is byte for byte the file it was.
  const auto before = ReadWholeFile(program + "old.gdp");
  commands.SaveProject();
  // The files can be equal only if the section is left out when all options are off, and not
  // written with zeros.
  EXPECT_EQ(ReadWholeFile(program + "old.gdp"), before);
}

TEST_F(ProjectCommandsTest, RecentListAndOpenDialog) {
  SaveRecentList(program + "RecentProjList.ini", {"C:\\a.gdp", "C:\\b.gdp"});
  state.Startup();
  EXPECT_EQ(state.RecentList, (std::vector<std::string>{"C:\\a.gdp", "C:\\b.gdp"}));
  IniFile ini;
  ini.WriteString("saverType", "type", "pic");
  ini.Save(program + "c.gdp");
  // One file for the first dialog; the empty list stands for a cancelled second one.
  dialogs.openAnswers = {{program + "c.gdp"}, {}};
  dialogs.answers = {MsgAnswer::No};
  commands.LoadProjectCommand();
  ASSERT_EQ(dialogs.openRequests.size(), 1u);
  EXPECT_EQ(dialogs.openRequests[0].initialFolder, program);
  EXPECT_EQ(dialogs.openRequests[0].filters[0].description, "Raze Dadaz Project Files (gdp)");
  EXPECT_EQ(dialogs.openRequests[0].filters[0].patterns, "*.gdp");
  EXPECT_EQ(commands.ProjectManager.ProjectPath(), program + "c.gdp");
  commands.LoadProjectCommand();  // cancelled: nothing
  EXPECT_EQ(commands.ProjectManager.ProjectPath(), program + "c.gdp");
  state.CloseQuery();
  // The loaded project went to the end of the list, and CloseQuery wrote it back to the file that
  // Startup had read.
  EXPECT_EQ(LoadRecentList(program + "RecentProjList.ini"),
            (std::vector<std::string>{"C:\\a.gdp", "C:\\b.gdp", program + "c.gdp"}));
}

}  // namespace
}  // namespace glimmer

#include "core/composer/build_adapter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/catalogue/catalogue.h"
#include "tests/unit/composer/build_fixture.h"

namespace glimmer {
namespace build_test {
namespace {

class RecordingWindow : public BuildWindow {
 public:
  void SetBusyPointer(bool busy) override { log.push_back(busy ? "busy" : "idle"); }
  void SetProgress(int position) override { progress = position; }
  std::vector<std::string> log;
  // Starts at -1, a value that tells an untouched bar from one set to 0.
  int progress = -1;
};

class BuildFromStateTest : public BuildTest {
 protected:
  BuildFromStateTest() : composer({dialogs, music, registry, shell}, "C:\\Prog\\") {
    // A build without a checked effect is refused, so the tests start with one.
    CheckOneEffect(composer);
  }
  // One effect checked, in slot 9.
  static void CheckOneEffect(ComposerState& state) {
    const std::string xml =
        "<effects><group name='G'><effect name='e' effect_id='9'/></group></effects>";
    // The tree is loaded before the selection is applied, because applying marks the entries that
    // are present at that moment.
    state.effectTree.Load(EffectsCatalogue::Parse(xml.data(), xml.size(), "effects.xml"));
    EffectSelection e;
    e.bytes[9] = 1;
    state.ApplyEffectSelection(e);
  }
  FakeMediaPlayer music;
  FakeRegistry registry;
  FakeShell shell;
  ComposerState composer;
  RecordingWindow window;
};

TEST_F(BuildFromStateTest, TheRequestIsWhatTheWizardHolds) {
  // The scripted answer is queued first; AddSourceItems then takes it as the files picked in the
  // open dialog.
  dialogs.openAnswers.push_back({"C:\\a.jpg", "C:\\b.gif"});
  composer.previewSourceChecked = false;
  composer.AddSourceItems();
  composer.SetQuitModeIndex(1);
  composer.SetDelayTimeText("abc");  // not a number: 1
  composer.SetScreenSizePosition(7);
  composer.SetFitScreen(false);
  composer.useFrameChecked = true;
  composer.useMaskChecked = true;
  composer.MaskPath = "C:\\Prog\\Masks\\m.jpg";
  composer.SetOutPathText("D:\\out\\");
  composer.SetOutputName("x");
  composer.SetOutputTypeIndex(1);
  composer.SetPanZoom(true);
  composer.SetCaptionModeIndex(3);
  composer.SetCaptionPositionIndex(1);
  const BuildRequest r = MakeBuildRequest(composer);
  EXPECT_EQ(r.kind, SaverKind::Pictures);
  EXPECT_EQ(r.sources, (std::vector<std::string>{"C:\\a.jpg", "C:\\b.gif"}));
  // The wizard's index counts from 0 and the request's mode from 1, so index 1 becomes 2.
  EXPECT_EQ(r.quitMode, 2);
  EXPECT_EQ(r.interval, 1);
  // Entry 7 of the resolution list, set above, is 1600 x 1200.
  EXPECT_EQ(r.screenWidth, 1600);
  EXPECT_EQ(r.screenHeight, 1200);
  EXPECT_FALSE(r.fitToScreen);
  EXPECT_TRUE(r.useFrame);
  // No frame path was chosen, so the request carries the default under the program folder; the
  // mask path was set and is passed on as it stands.
  EXPECT_EQ(r.framePath, DefaultFramePath("C:\\Prog\\"));
  EXPECT_TRUE(r.useMask);
  EXPECT_EQ(r.maskPath, "C:\\Prog\\Masks\\m.jpg");
  EXPECT_EQ(r.checkedEffects, 1);
  EXPECT_EQ(r.effects.bytes[9], 1);
  EXPECT_EQ(r.outputFolder, "D:\\out\\");
  EXPECT_EQ(r.outputName, "x");
  // Output type index 1, caption index 3 and position index 1 come out as the enum values checked
  // here and at the end.
  EXPECT_EQ(r.outputType, OutputType::ExeFile);
  EXPECT_EQ(r.placeholderPath, "C:\\Prog\\nofile.swf");
  EXPECT_TRUE(r.options.PanZoom);
  EXPECT_FALSE(r.options.Shuffle);
  EXPECT_EQ(r.options.Caption, CaptionMode::Both);
  EXPECT_EQ(r.options.Position, CaptionPosition::BottomRight);
}

TEST_F(BuildFromStateTest, PathsFollowTheBuildEvenWhenItFails) {
  // The second file has a picture's name but no picture in it, so the build starts normally and
  // fails while preparing it.
  dialogs.openAnswers.push_back({Jpeg("a.jpg", 30, 30, 1), Make("b.jpg", "junk")});
  composer.previewSourceChecked = false;
  composer.AddSourceItems();
  composer.SetOutPathText(dir);
  composer.SetOutputName("show");
  // Starts on another page so that the move to the Build page can be seen.
  composer.SetActivePage(WizardPage::Options);
  EXPECT_THROW(BuildFromState(composer, resources, window), PictureError);
  EXPECT_EQ(composer.SaverPath, dir + "show.scr");
  EXPECT_EQ(composer.InstallerPath, dir + "Install-show.exe");
  EXPECT_EQ(composer.CurrentSettings.PictureCount, 2);  // written before the failure
  EXPECT_EQ(composer.ActivePage(), WizardPage::Build);
  // The pointer is set back to idle although the build left by an exception; without that the
  // window would stay busy.
  EXPECT_EQ(window.log, (std::vector<std::string>{"busy", "idle"}));
  // The paths are already set in the state, but no saver file exists under that name after the
  // failure.
  EXPECT_FALSE(FileExists(dir + "show.scr"));

  // Removes the junk file, and the same state then builds without being filled again.
  composer.sourceList.Delete(1);
  EXPECT_EQ(BuildFromState(composer, resources, window), BuildStatus::Succeeded);
  EXPECT_EQ(window.progress, 7);
  EXPECT_EQ(CurrentOutputTarget(composer).saverPath, dir + "show.scr");
  // The test sets no output type, so this is the state's default: the saver plus an installer
  // around it.
  EXPECT_EQ(CurrentOutputTarget(composer).type, OutputType::Installer);
  EXPECT_TRUE(FileExists(dir + "Install-show.exe"));
}

TEST_F(BuildFromStateTest, AFailedRebuildLeavesNothingForTheOutputActions) {
  composer.previewSourceChecked = false;
  dialogs.openAnswers.push_back({Jpeg("a.jpg", 30, 30, 1)});
  composer.AddSourceItems();
  composer.SetOutPathText(dir);
  composer.SetOutputName("show");
  composer.SetOutputTypeIndex(0);
  ASSERT_EQ(BuildFromState(composer, resources, window), BuildStatus::Succeeded);
  // The buttons go by this flag, which the next part shows is not the same as the file being
  // there.
  EXPECT_TRUE(CurrentOutputTarget(composer).ready);

  resources.items.clear();  // the rebuild cannot write the player
  ASSERT_EQ(BuildFromState(composer, resources, window), BuildStatus::HeadNotWritten);
  ASSERT_TRUE(FileExists(dir + "show.scr"));  // the earlier saver is kept...
  // Messages from the builds are dropped, so that only those from the three actions are compared
  // below.
  dialogs.shown.clear();
  OutputServices services{dialogs, shell, registry};
  // This transport would report success, so a mail that was attempted would not produce the
  // message expected below.
  struct NoMail : MapiTransport {
    int SendMail(const MapiMessageSpec&, bool) override { return kMapiSuccess; }
  } transport;
  TMapiControl mapi(transport);
  btnPreviewClick(CurrentOutputTarget(composer), services);
  btnSetupClick(CurrentOutputTarget(composer), services);
  actMailFileToExecute(CurrentOutputTarget(composer), services, mapi);
  // ...but the actions do not take it for the saver that was asked for.
  EXPECT_EQ(Texts(), std::vector<std::string>(3, "You must build the screensaver first!"));
  // Neither the preview nor the setup action got as far as starting a program.
  EXPECT_TRUE(shell.calls.empty());

  // A fresh MemoryResources has the player and installer entries again, which undoes the clear
  // above.
  resources = MemoryResources();
  ASSERT_EQ(BuildFromState(composer, resources, window), BuildStatus::Succeeded);
  dialogs.shown.clear();
  btnPreviewClick(CurrentOutputTarget(composer), services);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(shell.calls.size(), 1u);
}

TEST_F(BuildFromStateTest, TheOutputFolderCanBeTyped) {
  composer.previewSourceChecked = false;
  dialogs.openAnswers.push_back({Jpeg("a.jpg", 30, 30, 1)});
  composer.AddSourceItems();
  composer.SetOutputName("typed");
  composer.SetOutputTypeIndex(0);
  // The folder is created first; only the path typed without its separator is under test.
  std::filesystem::create_directories(dir + "out");
  composer.SetOutPathText(dir + "out");  // typed without its separator
  // A missing separator is added as a backslash, while the forward slash typed below counts as one
  // and is kept.
  EXPECT_EQ(MakeBuildRequest(composer).outputFolder, dir + "out\\");
  composer.SetOutPathText(dir + "out/");
  EXPECT_EQ(MakeBuildRequest(composer).outputFolder, dir + "out/");
  // Built while the folder ends in a forward slash, the form the test machine's file system
  // understands.
  ASSERT_EQ(BuildFromState(composer, resources, window), BuildStatus::Succeeded);
  EXPECT_TRUE(FileExists(dir + "out/typed.scr"));
  composer.SetOutPathText("");  // emptied: the default folder
  EXPECT_EQ(MakeBuildRequest(composer).outputFolder, composer.DefaultOutputFolder());
}

TEST_F(BuildFromStateTest, TheDefaultFolderInDocumentsIsMadeWhenABuildNeedsIt) {
  // composer's folder cannot be written: the saver goes to Documents.
  ComposerState installed({dialogs, music, registry, shell}, dir + "Program Files/");
  // Startup settles the output folder, so this answer and the documents folder have to be in place
  // before it runs.
  installed.folderWritable = [](const std::string&) { return false; };
  std::filesystem::create_directories(dir + "Documents");
  installed.documentsFolder = dir + "Documents/";
  installed.previewSourceChecked = false;
  installed.Startup();
  CheckOneEffect(installed);
  const std::string folder = dir + "Documents/Glimmerdeck/";
  EXPECT_EQ(installed.OutputFolder, folder);
  EXPECT_FALSE(DirectoryExists(folder));  // not before it is needed
  dialogs.openAnswers.push_back({Jpeg("a.jpg", 30, 30, 1)});
  installed.AddSourceItems();
  installed.SetOutputTypeIndex(0);
  ASSERT_EQ(BuildFromState(installed, resources, window), BuildStatus::Succeeded);
  // No output name was given: it comes from the first source, a.jpg.
  EXPECT_EQ(installed.SaverPath, folder + "a.scr");
  EXPECT_TRUE(FileExists(installed.SaverPath));
}

}  // namespace
}  // namespace build_test
}  // namespace glimmer

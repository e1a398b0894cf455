/*
 * Runs BuildProjectFromCommandLine end to end: a ProjectData is saved as a project file, built
 * from a program folder on disk, and the resulting saver is read back chunk by chunk. SetUp lays
 * out that folder with the effects catalogue, small dummy programs and three photos, and fills a
 * project that builds as it stands. Each test changes a few fields, calls Save and then Run, and
 * checks the exit status, the two text streams and the contents of the saver. Run depends on the
 * file Save wrote last, so a change to the data has no effect until it is saved again.
 */
#include "core/composer/build_command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/base/date.h"
#include "core/base/file.h"
#include "core/imaging/jpeg_codec.h"
#include "core/package/reader.h"
#include "core/project/project_manager.h"
#include "tests/unit/composer/build_fixture.h"

namespace glimmer {
namespace {

class CommandLineBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ::testing::TempDir() + "cmdline_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    // A folder left by an earlier run is removed first, since a saver still lying there would
    // satisfy the checks for output.
    std::filesystem::remove_all(dir);
    program = dir + "program/";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(dir + "out");
    std::filesystem::copy_file(std::string(GLIMMER_SOURCE_DIR) + "/data/effects.xml",
                               program + "effects.xml");
    // The programs are filler bytes of different lengths and letters; the build copies them and
    // does not run them.
    WriteWholeFile(program + "player.exe", std::vector<uint8_t>(400, 'P'));
    WriteWholeFile(program + "setup.exe", std::vector<uint8_t>(200, 'S'));
    WriteWholeFile(program + "nofile.swf", std::vector<uint8_t>{'F', 'W', 'S'});
    for (int i = 0; i < 3; ++i) {
      const std::string path = dir + "photo" + std::to_string(i) + ".jpg";
      // The index is the seed, so the three photos differ in their pixels.
      WriteWholeFile(path, EncodeJpeg(build_test::Pattern(120, 90, i), 90));
      data.files.push_back(path);
    }
    data.type = "pic";
    data.outPath = dir + "out/";
    // With this type both the .scr file and its installer are written.
    data.outType = 2;
    data.delayTime = 5;
    // Effect ids 1 and 2, both looked up in the catalogue copied above.
    data.effects.bytes[1] = data.effects.bytes[2] = 1;
  }
  // The build machine's screen; empty: none to ask, as for glimmer-build.
  std::function<std::optional<Resolution>()> screen;
  // Returns the exit status. Both streams are emptied first, so after several runs in one test
  // they hold only the text of the last.
  int Run(const std::string& project, int threads = 0) {
    out.str("");
    err.str("");
    FolderResources resources(program);
    return BuildProjectFromCommandLine({project, program, threads, "", screen}, resources, out,
                                       err);
  }
  // Every call writes the same p.gdp, replacing the project saved before it.
  std::string Save(const ProjectData& d) {
    TProjectManager pm(program);
    pm.SetProjectPath(dir + "p.gdp");
    pm.Write(d);
    return dir + "p.gdp";
  }

  std::string dir, program;
  ProjectData data;
  std::ostringstream out, err;
};

TEST_F(CommandLineBuildTest, BuildsWhatTheProjectNamesAndRepeatsItByteForByte) {
  const std::string project = Save(data);
  ASSERT_EQ(Run(project), 0) << err.str();
  EXPECT_EQ(out.str(), "Process succeed!\n");
  EXPECT_EQ(err.str(), "");
  const std::string saver = dir + "out/photo0.scr";
  // Loading filled the empty output name from the first source.
  const std::string installer = dir + "out/Install-photo0.exe";
  ASSERT_TRUE(FileExists(saver));
  ASSERT_TRUE(FileExists(installer));

  ChunkWalker w(saver);
  ASSERT_TRUE(w.Open());
  Chunk c;
  ASSERT_TRUE(w.Next(c));
  // The settings are the first chunk of the saver, so they are read before the loop looks for the
  // effects.
  const SaverSettings s = w.ReadSettings(c);
  EXPECT_EQ(s.PictureCount, 3);
  EXPECT_EQ(s.Interval, 5);
  EXPECT_EQ(s.ScreenWidth, 1024);  // the table's default: the project names none
  EXPECT_EQ(s.ScreenHeight, 768);
  EXPECT_EQ(s.QuitMode, 1);
  EffectSelection effects;
  while (w.Next(c))
    if (c.kind() == ChunkKind::Effects) effects = w.ReadEffects(c);
  EXPECT_EQ(effects.Chosen(), (std::vector<int>{1, 2}));

  const auto first = ReadWholeFile(saver);
  const auto firstInstaller = ReadWholeFile(installer);
  // The first run left the thread count at 0 and this one asks for a single thread; equal bytes
  // show that the count does not change the result.
  ASSERT_EQ(Run(project, 1), 0) << err.str();
  EXPECT_EQ(ReadWholeFile(saver), first);
  EXPECT_EQ(ReadWholeFile(installer), firstInstaller);
  // Nothing of the user's recent projects is touched.
  EXPECT_FALSE(FileExists(program + "RecentProjList.ini"));
}

TEST_F(CommandLineBuildTest, TakesTheShowOptionsFromTheProject) {
  data.showOptions.PanZoom = true;
  data.showOptions.Caption = CaptionMode::FileName;
  data.showOptions.Position = CaptionPosition::BottomRight;
  // A photo with pixels to spare is prepared a quarter larger than 1024 x 768.
  WriteWholeFile(data.files[0], EncodeJpeg(build_test::Pattern(1400, 1050, 7), 80));
  const std::string project = Save(data);
  ASSERT_EQ(Run(project), 0) << err.str();
  ChunkWalker w(dir + "out/photo0.scr");
  ASSERT_TRUE(w.Open());
  Chunk c;
  std::vector<ChunkKind> kinds;
  ShowOptions options;
  std::vector<int> widths;
  while (w.Next(c)) {
    kinds.push_back(c.kind());
    if (c.kind() == ChunkKind::Options) options = w.ReadOptions(c);
    if (c.kind() == ChunkKind::Image) {
      const std::vector<uint8_t> jpeg = w.ReadBody(c, MediaHeader::kSize);
      widths.push_back(ReadJpegHeader(jpeg.data(), jpeg.size()).width);
    }
  }
  // The large photo comes out at 1024 * 5 / 4 = 1280. The other two are only 120 x 90, with no
  // extra detail to keep, and stay at the screen width.
  EXPECT_EQ(widths, (std::vector<int>{1280, 1024, 1024}));
  EXPECT_EQ(kinds, (std::vector<ChunkKind>{ChunkKind::Settings, ChunkKind::Image, ChunkKind::Image,
                                           ChunkKind::Image, ChunkKind::Effects, ChunkKind::Options,
                                           ChunkKind::End}));
  EXPECT_TRUE(options.PanZoom);
  EXPECT_FALSE(options.Shuffle);
  EXPECT_EQ(options.Position, CaptionPosition::BottomRight);
  ASSERT_EQ(options.Captions.size(), 3u);
  // The caption mode is the file name alone, so the text has no date, although the record below
  // still stores one.
  EXPECT_EQ(options.CaptionText(2), "photo2.jpg");
  // The Linux build has no user's date format: ISO.
  const std::optional<CalendarDate> day = LocalDateOf(FileModifiedTime(data.files[2]));
  ASSERT_TRUE(day);
  EXPECT_EQ(options.Captions[2].dateTaken, IsoDate(*day));
}

TEST_F(CommandLineBuildTest, BuildsAtTheProjectsResolution) {
  struct Case {
    const char* what;
    int position;
    std::optional<Resolution> screen;
    int status, width, height;
  } cases[] = {
      {"a new table entry", FindResolution(1920, 1080), std::nullopt, 0, 1920, 1080},
      {"an old entry of a shared width", FindResolution(1280, 1024), std::nullopt, 0, 1280, 1024},
      {"this computer's screen", kResolutionCount, Resolution{2560, 1080}, 0, 2560, 1080},
      {"no screen to ask", kResolutionCount, std::nullopt, 1, 0, 0},
  };
  // A position inside the table selects that entry. kResolutionCount, one past its end, asks the
  // screen callback instead, and the build fails when that has no answer.
  for (const Case& c : cases) {
    data.screenSizePosition = c.position;
    // A fixed output name, so the checks need not follow the name of the first source.
    data.outFileName = "res";
    screen = [&c] { return c.screen; };
    // Without this the saver of the previous case would pass for the output of this one, and the
    // failing case would find a file.
    std::filesystem::remove(dir + "out/res.scr");
    ASSERT_EQ(Run(Save(data)), c.status) << c.what << ": " << err.str();
    if (c.status != 0) {
      // The case without a screen ends here: it has no saver to open, and its width and height are
      // unused.
      EXPECT_NE(err.str().find("screen is not known"), std::string::npos) << c.what;
      EXPECT_FALSE(FileExists(dir + "out/res.scr")) << c.what;
      continue;
    }
    ChunkWalker w(dir + "out/res.scr");
    ASSERT_TRUE(w.Open()) << c.what;
    Chunk chunk;
    ASSERT_TRUE(w.Next(chunk));
    const SaverSettings s = w.ReadSettings(chunk);
    EXPECT_EQ(s.ScreenWidth, c.width) << c.what;
    EXPECT_EQ(s.ScreenHeight, c.height) << c.what;
    // The pictures are prepared at that size.
    ASSERT_TRUE(w.Next(chunk));
    ASSERT_EQ(chunk.kind(), ChunkKind::Image);
    const std::vector<uint8_t> jpeg = w.ReadBody(chunk, MediaHeader::kSize);
    const Bitmap picture = DecodeJpeg(jpeg.data(), jpeg.size());
    // The photos are 120 x 90, so a picture of exactly this size shows that it was fitted to the
    // whole screen, also where the proportions differ, as at 2560 x 1080.
    EXPECT_EQ(picture.width(), c.width) << c.what;
    EXPECT_EQ(picture.height(), c.height) << c.what;
  }
}

TEST_F(CommandLineBuildTest, FailuresGiveTheWizardsMessageAndStatusOne) {
  EXPECT_EQ(Run(dir + "missing.gdp"), 1);
  EXPECT_EQ(err.str(), "The project file isn't exist.\n");

  // Works on a copy, so the fixture's project stays valid for the last case.
  ProjectData noEffects = data;
  noEffects.effects = EffectSelection{};
  EXPECT_EQ(Run(Save(noEffects)), 1);
  EXPECT_EQ(err.str(), "Please select at least one effect for the screensaver!\n");
  EXPECT_EQ(out.str(), "");

  ProjectData broken = data;
  // Three good photos come before the missing one; the message names the file and no saver
  // remains.
  broken.files.push_back(dir + "gone.jpg");
  EXPECT_EQ(Run(Save(broken)), 1);
  EXPECT_NE(err.str().find("gone.jpg"), std::string::npos) << err.str();
  EXPECT_FALSE(FileExists(dir + "out/photo0.scr"));

  // The project is sound again here; the failure comes from the program folder, where the player
  // that heads the saver is gone.
  RemoveFile(program + "player.exe");
  EXPECT_EQ(Run(Save(data)), 1);
  EXPECT_NE(err.str().find("cannot be written"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace glimmer

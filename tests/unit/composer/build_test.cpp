#include <algorithm>
#include <filesystem>
#include <iterator>

#include "core/base/text.h"
#include "core/composer/build_pictures.h"
#include "core/imaging/resample.h"
#include "core/package/writer.h"
#include "core/player/load_package.h"
#include "tests/unit/composer/build_fixture.h"

namespace glimmer {
namespace build_test {
namespace {

TEST_F(BuildTest, PictureSaverChunksInPackageOrder) {
  request.sources = {Jpeg("a.jpg", 128, 96, 1), Jpeg("B.JPG", 32, 20, 2), Bmp("c.bmp", 50, 100, 3),
                     Jpeg("dphotojpeg", 64, 48, 4)};
  request.music = {Make("tune.midi", "MThd-tune"), Make("song.mp3", "ID3-song")};
  request.useFrame = true;
  request.framePath = Bmp("frame.bmp", 9, 9, 5);
  request.outputName = "holiday";
  request.outputType = OutputType::ScrFile;
  request.quitMode = 4;
  request.interval = 12;
  request.fitToScreen = false;

  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  EXPECT_EQ(state.SaverPath, dir + "holiday.scr");
  EXPECT_EQ(state.InstallerPath, dir + "Install-holiday.exe");
  EXPECT_FALSE(FileExists(state.InstallerPath));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Process succeed!"});
  EXPECT_EQ(dialogs.shown[0].caption, "Information");
  EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);

  const std::vector<uint8_t> saver = Bytes(state.SaverPath);
  ASSERT_GT(saver.size(), 700u);
  EXPECT_TRUE(std::all_of(saver.begin(), saver.begin() + 700, [](uint8_t b) { return b == 'P'; }));

  const std::vector<Seen> seen = Walk(state.SaverPath);
  const std::vector<ChunkKind> kinds = {
      ChunkKind::Settings, ChunkKind::Image, ChunkKind::Image,   ChunkKind::Image, ChunkKind::Image,
      ChunkKind::Music,    ChunkKind::Music, ChunkKind::Effects, ChunkKind::Frame, ChunkKind::End};
  ASSERT_EQ(seen.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(seen[i].kind, kinds[i]) << i;

  const SaverSettings s = SaverSettings::Decode(seen[0].body.data(), seen[0].body.size());
  EXPECT_EQ(s.Encode(), state.CurrentSettings.Encode());
  EXPECT_EQ(s.UseFrame, 1);
  EXPECT_EQ(s.FitToScreen, 0);
  EXPECT_EQ(s.Kind, 0);
  EXPECT_EQ(s.MusicCount, 2);
  EXPECT_EQ(s.PictureCount, 4);
  EXPECT_EQ(s.FlashCount, 0);
  EXPECT_EQ(s.QuitMode, 4);
  EXPECT_EQ(s.Interval, 12);
  EXPECT_EQ(s.ScreenWidth, 64);
  EXPECT_EQ(s.ScreenHeight, 48);

  for (int i = 0; i < 4; ++i) {
    const Seen& image = seen[1 + i];
    EXPECT_EQ(image.media.Index, i);
    EXPECT_EQ(image.media.Extension, "jpg");
    EXPECT_EQ(image.media.MediaType, 1);
    // Every picture, BMP or JPEG, large or small, is a JPEG of the screen size.
    const JpegInfo info = ReadJpegHeader(image.body.data(), image.body.size());
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 48);
  }
  EXPECT_EQ(seen[5].media.Index, 0);
  EXPECT_EQ(seen[5].media.Extension, ".midi");
  EXPECT_EQ(seen[5].media.MediaType, 2);
  EXPECT_EQ(std::string(seen[5].body.begin(), seen[5].body.end()), "MThd-tune");
  EXPECT_EQ(seen[6].media.Index, 1);
  EXPECT_EQ(seen[6].media.Extension, ".mp3");
  EXPECT_EQ(seen[7].body,
            std::vector<uint8_t>(request.effects.bytes.begin(), request.effects.bytes.end()));
  EXPECT_EQ(seen[8].body, Bytes(request.framePath));
  EXPECT_EQ(seen[9].length, 0);

  // The trailer counts every chunk byte.
  ChunkWalker w(state.SaverPath);
  ASSERT_TRUE(w.Open());
  EXPECT_EQ(w.packageStart(), 700);
  EXPECT_EQ(w.packageEnd() + 8, int64_t(saver.size()));

  EXPECT_EQ(host.progress, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 7}));
  EXPECT_EQ(host.status,
            (std::vector<std::string>{"Initializing ...", "Building image datas ...",
                                      "Building flash datas ...", "Building music datas ...",
                                      "Building effects datas ...", "Building frame datas ...",
                                      "Building finished."}));
  EXPECT_EQ(host.log, (std::vector<std::string>{"busy", "page", "stop sound", "idle"}));
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"B.JPG", "a.jpg", "c.bmp", "dphotojpeg", "frame.bmp",
                                      "holiday.scr", "nofile.swf", "song.mp3", "tune.midi"}));
}

TEST_F(BuildTest, FlashSaverEndsWithThePlaceholderAndHasNoEffects) {
  request.kind = SaverKind::Flash;
  request.checkedEffects = 0;  // not needed for Flash
  request.sources = {Make("one.swf", "FWS-one"), Make("two.swf", "FWS-two")};
  request.removeFlashSound = true;
  request.outputType = OutputType::ExeFile;
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  EXPECT_EQ(state.SaverPath, dir + "one.exe");

  const std::vector<Seen> seen = Walk(state.SaverPath);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].kind, ChunkKind::Settings);
  const uint8_t indexes[] = {0, 1, 255};
  const char* bodies[] = {"FWS-one", "FWS-two", "FWS-placeholder"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[1 + i].kind, ChunkKind::Flash);
    EXPECT_EQ(seen[1 + i].media.Index, indexes[i]);
    EXPECT_EQ(seen[1 + i].media.Extension, ".swf");
    EXPECT_EQ(seen[1 + i].media.MediaType, 0);
    EXPECT_EQ(std::string(seen[1 + i].body.begin(), seen[1 + i].body.end()), bodies[i]);
  }
  EXPECT_EQ(seen[4].kind, ChunkKind::End);
  EXPECT_EQ(state.CurrentSettings.FlashCount, 2);
  EXPECT_EQ(state.CurrentSettings.PictureCount, 0);
  EXPECT_EQ(state.CurrentSettings.Kind, 1);
  EXPECT_EQ(state.CurrentSettings.RemoveFlashSound, 1);
  // No effects step, yet the bar ends at its maximum.
  EXPECT_EQ(host.progress, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(std::count(host.status.begin(), host.status.end(), "Building effects datas ..."), 0);
}

TEST_F(BuildTest, InstallerCarriesTheWholeSaverAndItsLength) {
  request.sources = {Jpeg("beach.jpg", 40, 30, 1)};
  request.outputType = OutputType::Installer;
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  EXPECT_EQ(state.SaverPath, dir + "beach.scr");
  EXPECT_EQ(state.InstallerPath, dir + "Install-beach.jpg.exe");
  const std::vector<uint8_t> saver = Bytes(state.SaverPath);
  const std::vector<uint8_t> installer = Bytes(state.InstallerPath);
  ASSERT_EQ(installer.size(), 300 + saver.size() + 4);
  EXPECT_EQ(std::vector<uint8_t>(installer.begin(), installer.begin() + 300),
            std::vector<uint8_t>(300, 'S'));
  EXPECT_EQ(std::vector<uint8_t>(installer.begin() + 300, installer.end() - 4), saver);
  EXPECT_EQ(GetU32(installer.data() + installer.size() - 4), saver.size());
  EXPECT_EQ(Texts(), std::vector<std::string>{"Process succeed!"});
}

TEST_F(BuildTest, OutputNames) {
  struct Case {
    const char* name;
    const char* first;
    OutputType type;
    const char* saver;
    const char* installer;
  } cases[] = {
      {"holiday", "C:\\p\\a.jpg", OutputType::ScrFile, "F\\holiday.scr", "F\\Install-holiday.exe"},
      {"holiday", "C:\\p\\a.jpg", OutputType::ExeFile, "F\\holiday.exe", "F\\Install-holiday.exe"},
      {"holiday", "C:\\p\\a.jpg", OutputType::Installer, "F\\holiday.scr",
       "F\\Install-holiday.exe"},
      {"", "C:\\p\\beach.jpg", OutputType::Installer, "F\\beach.scr", "F\\Install-beach.jpg.exe"},
      {"", "C:\\p\\beach.jpg", OutputType::ExeFile, "F\\beach.exe", "F\\Install-beach.jpg.exe"},
      {"", "C:\\p\\noext", OutputType::ScrFile, "F\\noext.scr", "F\\Install-noext.exe"},
      {"my.show", "C:\\p\\a.jpg", OutputType::ExeFile, "F\\my.show.exe", "F\\Install-my.show.exe"},
      // A name, never a path.
      {"..\\..\\x", "C:\\p\\a.jpg", OutputType::ScrFile, "F\\x.scr", "F\\Install-x.exe"},
      {"../up/x", "C:\\p\\a.jpg", OutputType::ScrFile, "F\\x.scr", "F\\Install-x.exe"},
      {"C:\\Windows\\x", "C:\\p\\a.jpg", OutputType::ExeFile, "F\\x.exe", "F\\Install-x.exe"},
      {"D:x", "C:\\p\\a.jpg", OutputType::ScrFile, "F\\x.scr", "F\\Install-x.exe"},
      {"sub\\", "C:\\p\\beach.jpg", OutputType::ScrFile, "F\\beach.scr",
       "F\\Install-beach.jpg.exe"},
  };
  for (const Case& c : cases) {
    OutputNames n = MakeOutputNames("F\\", c.name, c.first, c.type);
    EXPECT_EQ(n.saverPath, c.saver) << c.name << " " << c.first;
    EXPECT_EQ(n.installerPath, c.installer) << c.name << " " << c.first;
  }
}

TEST_F(BuildTest, KindCheck) {
  struct Case {
    SaverKind kind;
    std::vector<std::string> sources;
    bool fits;
  } cases[] = {
      {SaverKind::Flash, {"a.swf", "b.swf"}, true},
      {SaverKind::Flash, {"a.swf", "B.SWF"}, false},  // case matters
      {SaverKind::Flash, {"a.jpg"}, false},
      {SaverKind::Pictures, {"a.jpg", "b.JPG", "c.png"}, true},
      {SaverKind::Pictures, {"a.jpg", "b.swf"}, false},
      {SaverKind::Pictures, {"A.SWF"}, true},  // fails later as unsupported
      {SaverKind::Pictures, {}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckSourceKinds(c.kind, c.sources), c.fits) << c.sources.size();

  // A misfit ends the command before anything else happens.
  request.kind = SaverKind::Flash;
  request.sources = {Make("a.SWF", "FWS")};
  EXPECT_EQ(Build(), BuildStatus::KindMismatch);
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "The specified data file is not compatible with with the screensaver "
                         "type."});
  EXPECT_EQ(dialogs.shown[0].caption, "Glimmerdeck");
  EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::None);
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(state.SaverPath, "");
  EXPECT_EQ(Files(), (std::vector<std::string>{"a.SWF", "nofile.swf"}));
}

TEST_F(BuildTest, ChecksBeforeWritingKeepTheEarlierPaths) {
  state.SaverPath = "earlier.scr";
  state.InstallerPath = "Install-earlier.exe";
  struct Case {
    const char* what;
    SaverKind kind;
    int sources;
    int effects;
    int music;
    BuildStatus status;
    const char* text;
  } cases[] = {
      {"empty list", SaverKind::Pictures, 0, 2, 0, BuildStatus::NoSources,
       "Please Select Pictures or Flash Files first!"},
      {"no effect", SaverKind::Pictures, 1, 0, 0, BuildStatus::NoEffects,
       "Please select at least one effect for the screensaver!"},
      {"256 animations", SaverKind::Flash, 256, 0, 0, BuildStatus::TooManyItems,
       "A screen saver can show at most 255 Flash animations. Please remove 1 from the list."},
      {"258 music files", SaverKind::Flash, 1, 0, 258, BuildStatus::TooManyItems,
       "A screen saver can play at most 256 music files. Please remove 2 from the list."},
  };
  for (const Case& c : cases) {
    dialogs.shown.clear();
    host.log.clear();
    request.kind = c.kind;
    request.checkedEffects = c.effects;
    // Paths that do not exist: nothing may be opened before the checks pass.
    const char* ext = c.kind == SaverKind::Flash ? ".swf" : ".jpg";
    request.sources.assign(std::size_t(c.sources), dir + "missing" + ext);
    request.music.assign(std::size_t(c.music), dir + "missing.mp3");
    EXPECT_EQ(Build(), c.status) << c.what;
    EXPECT_EQ(Texts(), std::vector<std::string>{c.text}) << c.what;
    EXPECT_EQ(dialogs.shown[0].caption, "Glimmerdeck");
    EXPECT_EQ(host.log, (std::vector<std::string>{"busy", "page", "stop sound", "idle"})) << c.what;
    EXPECT_EQ(state.SaverPath, "earlier.scr");
    EXPECT_EQ(state.InstallerPath, "Install-earlier.exe");
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"nofile.swf"});
}

TEST_F(BuildTest, FilesTheSaverCannotCarryAreNamedBeforeAnythingIsWritten) {
  const std::string picture = Jpeg("a.jpg", 20, 20, 1), tune = Make("tune.mp3", "ID3");
  std::filesystem::create_directories(dir + "folder.mp3");
  std::filesystem::create_directories(dir + "frames.bmp");
  const std::string pictures =
      "a screen saver can show only JPEG, BMP, GIF, PNG, WebP, TIFF and HEIF pictures "
      "(.jpg, .jpeg, .bmp, .gif, .png, .webp, .tif, .tiff, .heic, .heif).";
  const std::string extension =
      "its extension must be a dot and 1 to 7 letters or digits, "
      "such as .mp3, .mid or .swf.";
  struct Case {
    const char* what;
    SaverKind kind;
    std::vector<std::string> sources, music;
    std::string framePath;  // used when not empty
    std::string named;
    std::string reason;
  } cases[] = {
      {"a Photoshop file",
       SaverKind::Pictures,
       {picture, dir + "b.psd", dir + "c.avif"},
       {},
       "",
       dir + "b.psd",
       pictures},
      {"music without an extension",
       SaverKind::Pictures,
       {picture},
       {tune, dir + "song"},
       "",
       dir + "song",
       extension},
      {"a non-ASCII extension",
       SaverKind::Pictures,
       {picture},
       {dir + "song.мп3"},
       "",
       dir + "song.мп3",
       extension},
      {"a dash in the extension",
       SaverKind::Pictures,
       {picture},
       {dir + "song.mp-3"},
       "",
       dir + "song.mp-3",
       extension},
      {"an extension longer than a header holds",
       SaverKind::Flash,
       {dir + "a.swf"},
       {dir + "song.abcdefgh"},
       "",
       dir + "song.abcdefgh",
       extension},
      {"a folder in the music list",
       SaverKind::Pictures,
       {picture},
       {dir + "folder.mp3"},
       "",
       dir + "folder.mp3",
       "it is a folder, not a file."},
      {"a folder as the frame",
       SaverKind::Pictures,
       {picture},
       {},
       dir + "frames.bmp",
       dir + "frames.bmp",
       "it is a folder, not a file."},
  };
  const std::vector<std::string> before = Files();
  state.SaverPath = "earlier.scr";
  state.SaverReady = true;
  for (const Case& c : cases) {
    dialogs.shown.clear();
    host.progress.clear();
    request.kind = c.kind;
    request.sources = c.sources;
    request.music = c.music;
    request.useFrame = !c.framePath.empty();
    request.framePath = c.framePath;
    EXPECT_EQ(Build(), BuildStatus::FileRefused) << c.what;
    EXPECT_EQ(Texts(), std::vector<std::string>{"\"" + c.named +
                                                "\" cannot go into the screen saver: " + c.reason})
        << c.what;
    EXPECT_EQ(dialogs.shown[0].caption, "Glimmerdeck");
    EXPECT_EQ(Files(), before) << c.what;  // nothing written
    EXPECT_EQ(host.bar, 0) << c.what;
    // A check, like the others before anything is written: the earlier saver stays ready.
    EXPECT_EQ(state.SaverPath, "earlier.scr");
    EXPECT_TRUE(state.SaverReady);
  }
  // Within the rule: 7 letters or digits, any case, and the player reads them back.
  request.kind = SaverKind::Pictures;
  request.sources = {picture};
  request.music = {Make("a.MIDI", "MThd"), Make("b.abc1234", "x")};
  request.useFrame = false;
  request.outputType = OutputType::ScrFile;
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  const std::vector<Seen> seen = Walk(state.SaverPath);
  EXPECT_EQ(seen[2].media.Extension, ".MIDI");
  EXPECT_EQ(seen[3].media.Extension, ".abc1234");
  for (int i : {2, 3}) EXPECT_NO_THROW(CheckUnpackExtension(seen[i].media.Extension));
}

TEST_F(BuildTest, AMissingOutputFolderIsNamed) {
  // A typed folder may not exist: the user is told, and nothing is written.
  request.sources = {Jpeg("a.jpg", 20, 20, 1)};
  request.outputFolder = dir + "typo/";
  state.SaverPath = "earlier.scr";
  EXPECT_EQ(Build(), BuildStatus::NoOutputFolder);
  EXPECT_EQ(Texts(),
            std::vector<std::string>{"The output folder \"" + dir + "typo/\" does not exist."});
  EXPECT_EQ(state.SaverPath, "earlier.scr");
  EXPECT_FALSE(DirectoryExists(dir + "typo"));
}

TEST_F(BuildTest, TheWriterRefusesAnExtensionThePlayerWouldRefuse) {
  // The last line of defence for a caller that skipped the checks.
  const std::string path = Make("saver.scr", "P");
  File out(path, File::Mode::ReadWrite);
  PackageWriter writer(out);
  writer.WriteSettings(SaverSettings());
  try {
    writer.WriteMusic(0, Make("song.mp-3", "ID3"));
    FAIL() << "written";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("song.mp-3"), std::string::npos) << e.what();
  }
  EXPECT_EQ(writer.total(), 5u + 33u);
}

TEST_F(BuildTest, OutputNamesAsLongAsANameCanBe) {
  // The temporary file is a short name of its own, so a saver name of 255
  // characters (the longest a file system takes) still builds.
  request.sources = {Jpeg("a.jpg", 20, 20, 1)};
  for (auto [length, type] : {std::pair{251, OutputType::ScrFile},
                              {247, OutputType::ExeFile},
                              {243, OutputType::Installer}}) {
    request.outputName = std::string(std::size_t(length), 'n');
    request.outputType = type;
    ASSERT_EQ(Build(), BuildStatus::Succeeded) << length;
    EXPECT_TRUE(FileExists(state.SaverPath)) << length;
    EXPECT_EQ(ExtractFileName(state.SaverPath).size(), std::size_t(length) + 4);
  }
  EXPECT_TRUE(FileExists(state.InstallerPath));
  for (const std::string& name : Files()) EXPECT_EQ(name.find("~gd"), std::string::npos) << name;
}

TEST_F(BuildTest, AnOutputNameWithFoldersStaysInTheOutputFolder) {
  std::filesystem::create_directories(dir + "a/b/out");
  request.outputFolder = dir + "a/b/out/";
  request.sources = {Jpeg("a.jpg", 20, 20, 1)};
  request.outputName = "../../x";
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  EXPECT_EQ(state.SaverPath, dir + "a/b/out/x.scr");
  EXPECT_EQ(state.InstallerPath, dir + "a/b/out/Install-x.exe");
  EXPECT_EQ(ListDirectory(dir + "a/b/out").size(), 2u);
  EXPECT_EQ(ListDirectory(dir + "a"), std::vector<std::string>{"b"});  // nothing two folders up
}

TEST_F(BuildTest, MoreThan256PicturesBuildAndUnpackInOrder) {
  for (int i = 0; i < 300; ++i)
    request.sources.push_back(Jpeg("p" + std::to_string(i) + ".jpg", 8, 6, i % 250));
  request.outputName = "year";
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Process succeed!"});
  const std::vector<Seen> seen = Walk(state.SaverPath);
  ASSERT_EQ(seen.size(), 300u + 3u);  // Settings, the pictures, Effects, End
  const std::string temp = dir + "Temp/";
  std::filesystem::create_directories(temp);
  LoadedPackage show;
  ASSERT_EQ(LoadPackage(state.SaverPath, temp, kShowUnpack, show), LoadResult::Loaded);
  EXPECT_EQ(show.ItemCount, 300);
  for (int i : {0, 255, 256, 299}) {
    EXPECT_EQ(seen[std::size_t(1 + i)].media.Index, i & 0xFF);
    EXPECT_EQ(Bytes(temp + "fpics" + std::to_string(i) + ".jpg"), seen[std::size_t(1 + i)].body)
        << i;
  }
}

TEST_F(BuildTest, OnlyASucceededBuildMakesTheSaverReady) {
  request.sources = {Jpeg("a.jpg", 20, 20, 1)};
  request.outputName = "show";
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  EXPECT_TRUE(state.SaverReady);
  struct Case {
    const char* what;
    void (*spoil)(BuildRequest&, MemoryResources&);
    BuildStatus status;  // Succeeded: an error propagates instead
  } cases[] = {
      {"the installer cannot be written",
       [](BuildRequest&, MemoryResources& m) { m.items.erase("EXEFILE/installer"); },
       BuildStatus::InstallerFailed},
      {"the player cannot be written", [](BuildRequest&, MemoryResources& m) { m.items.clear(); },
       BuildStatus::HeadNotWritten},
      {"a picture cannot be decoded",
       [](BuildRequest& r, MemoryResources&) { r.sources.push_back(r.outputFolder + "gone.jpg"); },
       BuildStatus::Succeeded},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Build(), BuildStatus::Succeeded);
    ASSERT_TRUE(state.SaverReady);
    BuildRequest spoiled = request;
    MemoryResources kept = resources;
    c.spoil(request, resources);
    host.progress.clear();
    if (c.status == BuildStatus::Succeeded)
      EXPECT_ANY_THROW(Build()) << c.what;
    else
      EXPECT_EQ(Build(), c.status) << c.what;
    EXPECT_FALSE(state.SaverReady) << c.what;
    EXPECT_TRUE(FileExists(dir + "show.scr")) << c.what;  // kept, but not ready
    EXPECT_EQ(host.bar, 0) << c.what;                     // the bar is reset
    request = spoiled;
    resources = kept;
  }
}

TEST_F(BuildTest, FailurePartWayKeepsTheEarlierGoodSaver) {
  request.sources = {Jpeg("a.jpg", 20, 20, 1)};
  request.outputName = "show";
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  ASSERT_EQ(Build(), BuildStatus::Succeeded);  // the second build replaces both files
  const std::vector<uint8_t> good = Bytes(dir + "show.scr");
  const std::vector<uint8_t> goodInstaller = Bytes(dir + "Install-show.exe");

  struct Case {
    const char* what;
    void (*spoil)(BuildRequest&, const std::string& dir);
    const char* message;  // part of the error the user sees
  } cases[] = {
      {"a picture that cannot be decoded",
       [](BuildRequest& r, const std::string& d) {
         WriteWholeFile(d + "bad.jpg", std::vector<uint8_t>{0xFF, 0xD8, 0xFF});
         r.sources.push_back(d + "bad.jpg");
       },
       "bad.jpg"},
      {"a missing music file",
       [](BuildRequest& r, const std::string& d) { r.music = {d + "gone.mp3"}; }, "gone.mp3"},
      {"a missing frame",
       [](BuildRequest& r, const std::string& d) {
         r.useFrame = true;
         r.framePath = d + "gone.bmp";
       },
       "gone.bmp"},
      {"a missing mask",
       [](BuildRequest& r, const std::string& d) {
         r.useMask = true;
         r.maskPath = d + "gone-mask.jpg";
       },
       "gone-mask.jpg"},
  };
  for (const Case& c : cases) {
    BuildRequest spoiled = request;
    c.spoil(spoiled, dir);
    std::swap(spoiled, request);
    host.log.clear();
    try {
      Build();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    std::swap(spoiled, request);
    EXPECT_EQ(host.log.back(), "idle") << c.what;
    EXPECT_EQ(Bytes(dir + "show.scr"), good) << c.what;
    EXPECT_EQ(Bytes(dir + "Install-show.exe"), goodInstaller) << c.what;
    EXPECT_FALSE(FileExists(dir + "show.scr.part")) << c.what;
  }
}

TEST_F(BuildTest, BuildingTwiceDependsOnlyOnTheSecondBuild) {
  request.sources = {Jpeg("a.jpg", 40, 30, 1), Jpeg("b.jpg", 40, 30, 2)};
  request.outputName = "twice";
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  request.sources.pop_back();
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  const std::vector<uint8_t> second = Bytes(dir + "twice.scr");
  std::filesystem::remove(dir + "twice.scr");
  std::filesystem::remove(dir + "Install-twice.exe");
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  EXPECT_EQ(Bytes(dir + "twice.scr"), second);
}

TEST_F(BuildTest, MissingResources) {
  request.sources = {Jpeg("a.jpg", 20, 20, 1)};
  request.outputName = "show";
  resources.items.erase("EXEFILE/installer");
  ASSERT_EQ(Build(), BuildStatus::InstallerFailed);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Create screensaver installer failed!"});
  EXPECT_EQ(dialogs.shown[0].caption, "Information");
  EXPECT_TRUE(FileExists(dir + "show.scr"));  // the saver stays, complete
  EXPECT_FALSE(FileExists(dir + "Install-show.exe"));
  const std::vector<uint8_t> saver = Bytes(dir + "show.scr");

  // Without the player image the command ends silently; the earlier file stays.
  dialogs.shown.clear();
  resources.items.erase("EXEFILE/head");
  request.sources.push_back(Jpeg("b.jpg", 20, 20, 2));
  EXPECT_EQ(Build(), BuildStatus::HeadNotWritten);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(Bytes(dir + "show.scr"), saver);
  EXPECT_EQ(host.log.back(), "idle");

  // Nor can a folder of the saver's name be replaced.
  resources = MemoryResources();
  std::filesystem::create_directories(dir + "folder.scr");
  request.outputName = "folder";
  EXPECT_EQ(Build(), BuildStatus::HeadNotWritten);
  EXPECT_FALSE(FileExists(dir + "folder.scr.part"));
}

TEST_F(BuildTest, TurnedPhotosArePreparedUprightOnTheirCanvas) {
  // A portrait photo of four coloured quarters, stored each of the eight
  // ways with the EXIF orientation that turns it back: prepared for the
  // build, it stands upright and pillarboxed, on the plain canvas and on
  // the larger pan-and-zoom one.
  const uint8_t colours[4][3] = {{40, 40, 230}, {60, 200, 40}, {220, 60, 40}, {250, 250, 250}};
  Bitmap upright(1500, 2000);
  for (int y = 0; y < 2000; ++y)
    for (int x = 0; x < 1500; ++x)
      std::copy_n(colours[(x >= 750) + 2 * (y >= 1000)], 3, upright.row(y) + x * 3);
  for (int o = 1; o <= 8; ++o) {
    std::vector<uint8_t> jpeg = EncodeJpeg(Orient(upright, o == 6 ? 8 : o == 8 ? 6 : o), 90);
    // An APP1 segment after SOI: little-endian TIFF, one entry, Orientation.
    const uint8_t app1[] = {0xFF, 0xE1, 0, 34, 'E',        'x', 'i', 'f', 0,    0, 'I', 'I',
                            42,   0,    8, 0,  0,          0,   1,   0,   0x12, 1, 3,   0,
                            1,    0,    0, 0,  uint8_t(o), 0,   0,   0,   0,    0, 0,   0};
    jpeg.insert(jpeg.begin() + 2, std::begin(app1), std::end(app1));
    const std::string path = dir + "turned" + std::to_string(o) + ".jpg";
    WriteWholeFile(path, jpeg);
    for (bool panZoom : {false, true}) {
      SCOPED_TRACE("orientation " + std::to_string(o) + (panZoom ? ", pan and zoom" : ""));
      const PreparedPicture p = PreparePicture(path, 1024, 768, nullptr, panZoom);
      const Bitmap got = DecodeJpeg(p.jpeg.data(), p.jpeg.size());
      const int cw = panZoom ? 1280 : 1024, ch = panZoom ? 960 : 768;
      ASSERT_EQ(got.width(), cw);
      ASSERT_EQ(got.height(), ch);
      const Rect r = DrawnRect(1500, 2000, cw, ch);
      ASSERT_EQ(r.height(), ch);
      for (int q = 0; q < 4; ++q) {
        const uint8_t* px = got.row(r.top + r.height() * (1 + 2 * (q / 2)) / 4) +
                            (r.left + r.width() * (1 + 2 * (q % 2)) / 4) * 3;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(px[k], colours[q][k], 8) << "quarter " << q;
      }
      for (int x : {r.left / 2, (r.right + cw) / 2}) {
        const uint8_t* px = got.row(ch / 2) + x * 3;
        EXPECT_LE(px[0] + px[1] + px[2], 3) << "border at " << x;
      }
    }
  }
}

TEST_F(BuildTest, ParallelBuildWritesTheSequentialBytes) {
  request.sources.clear();
  for (int i = 0; i < 13; ++i)
    request.sources.push_back(i % 3 == 2 ? Bmp("p" + std::to_string(i) + ".bmp", 70, 40, i)
                                         : Jpeg("p" + std::to_string(i) + ".jpg", 90, 90, i));
  request.useMask = true;
  WriteWholeFile(dir + "mask.jpg", EncodeJpeg(Pattern(30, 30, 9), 95));
  request.maskPath = dir + "mask.jpg";
  request.outputType = OutputType::ScrFile;
  request.outputName = "seq";
  request.threads = 1;
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  request.outputName = "par";
  request.threads = 5;
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  EXPECT_EQ(Bytes(dir + "seq.scr"), Bytes(dir + "par.scr"));

  // The pictures are those of the plain preparation steps.
  const std::vector<Seen> seen = Walk(dir + "par.scr");
  for (int i : {0, 2}) {
    Bitmap expected = LoadScaledPicture(request.sources[i], 64, 48);
    ApplyMask(expected, request.maskPath);
    EXPECT_EQ(seen[1 + i].body, EncodeJpeg(expected, 80)) << i;
  }
}

TEST_F(BuildTest, ParallelBuildReportsTheFirstFailureInListOrder) {
  request.sources.clear();
  for (int i = 0; i < 10; ++i)
    request.sources.push_back(Jpeg(std::to_string(i) + ".jpg", 50, 50, i));
  request.sources[6] = Make("6.jpg", "also junk");  // later: never reached
  request.sources[4] = Make("4.jpg", "junk");       // first in order
  request.threads = 4;
  try {
    Build();
    FAIL() << "no error";
  } catch (const PictureError& e) {
    EXPECT_NE(std::string(e.what()).find("4.jpg"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(dialogs.shown.empty());  // "file not support" was never reached
  EXPECT_FALSE(FileExists(state.SaverPath));
}

}  // namespace
}  // namespace build_test
}  // namespace glimmer

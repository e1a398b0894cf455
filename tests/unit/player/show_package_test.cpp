/*
 * Builds small screen saver files, loads them with LoadPackage or LoadPreviewPackage and checks
 * the result, the filled fields and the files on disk. Some savers go through PackageWriter,
 * others are put together chunk by chunk. A package starts with its settings (kind 0) and, when
 * well formed, closes with an empty chunk of kind 6; between them come pictures (1), music (2),
 * animations (3), effects (4) and the frame (5). Loads within one test share the temp folder, so
 * leftovers must be cleared where they could sway a later check.
 */
#include "core/player/show_package.h"

#include "core/package/reader.h"
#include "core/player/preview_package.h"
#include "core/player/slide_show.h"
#include "core/player/unpacked_files.h"
#include "player_fixture.h"

namespace glimmer {
namespace {

// Looks at the disk during the call, since a check after LoadPackage returns could not tell
// whether the file was already there when the event came. wrapperThen starts as true, so expecting
// false also fails if no movie event arrives.
class Recorder : public PackageEvents {
 public:
  void FirstMusicUnpacked(const std::string& p) override {
    music.push_back(p);
    musicOnDisk = FileExists(p);
  }
  void FirstMovieUnpacked(const std::string& p) override {
    movies.push_back(p);
    movieOnDisk = FileExists(p);
    wrapperThen = FileExists(SoundWrapperFileName(std::string(p, 0, p.rfind('/') + 1)));
  }
  std::vector<std::string> music, movies;
  bool musicOnDisk = false, movieOnDisk = false, wrapperThen = true;
};

using ShowPackageTest = PlayerTest;

TEST_F(ShowPackageTest, FivePictureSaverUnpacksItsPicturesAndFields) {
  SaverSettings s;  // the composer's defaults
  s.PictureCount = 5;
  std::vector<std::vector<uint8_t>> jpegs;
  const std::string path = root + "Five.scr";
  {
    File f(path, File::Mode::Write);
    // Puts 700 bytes in front of the package, so loading works only if the package is found away
    // from the start of the file.
    f.write(std::vector<uint8_t>(700, 0x4D));
    PackageWriter w(f);
    w.WriteSettings(s);
    for (int i = 0; i < 5; ++i) {
      jpegs.push_back(Jpeg(uint8_t(40 * i)));
      w.WriteImage(i, jpegs.back());
    }
    EffectSelection e;
    // Set in the order 88, 3, 40, while ChosenEffects must list the chosen indices in rising
    // order: 3, 40, 88.
    e.bytes[88] = e.bytes[3] = e.bytes[40] = 1;
    e.bytes[50] = 2;  // only exactly 1 counts
    w.WriteEffects(e);
    w.Finish();
    f.close();
  }
  ShowPackage show;
  Recorder events;
  ASSERT_EQ(LoadPackage(path, temp, show, &events), LoadResult::Loaded);
  EXPECT_EQ(show.ItemCount, 5);
  EXPECT_EQ(show.Interval, 8);
  EXPECT_EQ(show.QuitMode, 1);
  EXPECT_EQ(show.MusicCount, 0);
  EXPECT_TRUE(show.ActiveSettings == s);
  EXPECT_EQ(show.ChosenEffects, (std::vector<int>{3, 40, 88}));
  ASSERT_EQ(show.ExtractedFiles.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(show.ExtractedFiles[i], temp + "fpics" + std::to_string(i) + ".jpg");
    EXPECT_EQ(ReadWholeFile(show.ExtractedFiles[i]), jpegs[i]);
  }
  EXPECT_TRUE(show.MusicFiles.empty());
  EXPECT_TRUE(events.music.empty());
  EXPECT_EQ(ListDirectory(temp).size(), 5u);  // nothing else was written
}

TEST_F(ShowPackageTest, OnlyTheFirstThreeMagicBytesCount) {
  SaverSettings s;
  s.PictureCount = 1;
  std::vector<uint8_t> p;
  Chunk(p, 0, SettingsBody(s));
  Chunk(p, 1, Media(0, "jpg", 1, Jpeg(9)));
  Chunk(p, 6, {});
  ShowPackage a;
  EXPECT_EQ(LoadPackage(Saver("a.scr", p, "GLMx"), temp, a), LoadResult::Loaded);
  EXPECT_EQ(a.ItemCount, 1);
  std::filesystem::remove_all(temp);
  std::filesystem::create_directories(temp);
  // The first two differ from GLM in one letter, the last in case alone. A wrong magic is reported
  // as a result, not as an exception, and leaves temp empty.
  for (const char* magic : {"GLX1", "XLM1", "glm1"}) {
    ShowPackage b;
    EXPECT_EQ(LoadPackage(Saver("b.scr", p, magic), temp, b), LoadResult::NoPackage) << magic;
    EXPECT_TRUE(ListDirectory(temp).empty());
  }
}

TEST_F(ShowPackageTest, FlashSaverNamesItsAnimationsAndStartsTheFirstAtOnce) {
  SaverSettings s;
  s.Kind = 1;
  s.FlashCount = 2;
  s.PictureCount = 7;  // ignored for a Flash saver
  std::vector<uint8_t> p;
  Chunk(p, 0, SettingsBody(s));
  Chunk(p, 3, Media(0, ".swf", 0, {'A'}));
  Chunk(p, 3, Media(1, ".swf", 0, {'B', 'B'}));
  // Index 255 marks the placeholder, which is unpacked as nofile.swf instead of fscreen255.swf. It
  // is listed in ExtractedFiles but not counted in ItemCount, hence three files and two items
  // below.
  Chunk(p, 3, Media(255, ".swf", 0, {'W'}));
  Chunk(p, 6, {});
  ShowPackage show;
  Recorder events;
  ASSERT_EQ(LoadPackage(Saver("f.scr", p), temp, show, &events), LoadResult::Loaded);
  EXPECT_EQ(show.ItemCount, 2);
  EXPECT_EQ(show.ExtractedFiles,
            (std::vector<std::string>{temp + "fscreen0.swf", temp + "fscreen1.swf",
                                      temp + "nofile.swf"}));
  EXPECT_EQ(ReadWholeFile(temp + "fscreen1.swf"), (std::vector<uint8_t>{'B', 'B'}));
  EXPECT_EQ(ReadWholeFile(temp + "nofile.swf"), (std::vector<uint8_t>{'W'}));
  EXPECT_EQ(events.movies, (std::vector<std::string>{temp + "fscreen0.swf"}));
  EXPECT_TRUE(events.movieOnDisk);
  EXPECT_FALSE(events.wrapperThen);  // the placeholder comes after the animations

  // Started once the walk is over, as the show does, the first animation of
  // a first run already finds the wrapper that silences it.
  class Movie : public MovieView {
   public:
    void SetMovie(const std::string& p) override { log.push_back(p); }
    void SetBackgroundColor(int) override {}
    void SetVariable(const std::string& n, const std::string& v) override {
      log.push_back(n + "=" + v);
    }
    void Play() override { log.push_back("play"); }
    int TotalFrames() override { return 0; }
    int CurrentFrame() override { return 0; }
    std::vector<std::string> log;
  } movie;
  // The true asks for silence. As nofile.swf is now on disk, it is loaded in place of the
  // animation and gets the animation's path as swfname; the log then shows start=1 and no call of
  // Play. SetBackgroundColor records nothing here, so a call of it would not appear in the log.
  StartFirstMovie(movie, true, temp, events.movies[0]);
  EXPECT_EQ(movie.log,
            (std::vector<std::string>{temp + "nofile.swf", "swfname=" + temp + "fscreen0.swf",
                                      "start=1", "soundVolumn=0"}));
}

TEST_F(ShowPackageTest, MusicKeepsItsExtensionAndTheFirstStartsWhileReading) {
  SaverSettings s;
  s.PictureCount = 1;
  s.MusicCount = 2;
  std::vector<uint8_t> p;
  Chunk(p, 0, SettingsBody(s));
  Chunk(p, 1, Media(0, "jpg", 1, Jpeg(5)));
  Chunk(p, 2, Media(0, ".mp3", 2, {1, 2, 3}));
  Chunk(p, 2, Media(1, ".midi", 2, {4}));
  // The frame's bytes reach Frame.jpg unchanged although they begin with BM: unlike a picture, the
  // frame is not refused for not being a JPEG.
  Chunk(p, 5, {'B', 'M', 9});
  Chunk(p, 6, {});
  ShowPackage show;
  Recorder events;
  ASSERT_EQ(LoadPackage(Saver("m.scr", p), temp, show, &events), LoadResult::Loaded);
  EXPECT_EQ(show.MusicCount, 2);
  EXPECT_EQ(show.MusicFiles,
            (std::vector<std::string>{temp + "fscreen0.mp3", temp + "fscreen1.midi"}));
  EXPECT_EQ(show.ExtractedFiles.size(), 4u);
  EXPECT_EQ(show.ExtractedFiles[3], temp + "Frame.jpg");
  EXPECT_EQ(ReadWholeFile(temp + "Frame.jpg"), (std::vector<uint8_t>{'B', 'M', 9}));
  EXPECT_EQ(events.music, (std::vector<std::string>{temp + "fscreen0.mp3"}));
  EXPECT_TRUE(events.musicOnDisk);
}

TEST_F(ShowPackageTest, EffectCheckAppliesToPictureSaversWithAnEffectsChunk) {
  struct Case {
    uint8_t kind;
    bool effectsChunk;
    LoadResult result;
  } cases[] = {
      {0, true, LoadResult::NoEffects},
      {0, false, LoadResult::Loaded},  // no Effects chunk: no check
      {1, true, LoadResult::Loaded},
  };
  for (const auto& c : cases) {
    SaverSettings s;
    s.Kind = c.kind;
    s.UseFrame = 1;
    s.PictureCount = 1;
    s.FlashCount = 1;
    std::vector<uint8_t> p;
    Chunk(p, 0, SettingsBody(s));
    if (c.kind == 0)
      Chunk(p, 1, Media(0, "jpg", 1, Jpeg(5)));
    else
      Chunk(p, 3, Media(0, ".swf", 0, {'F'}));
    // 123 zero bytes choose no effect. The chunk stands before the frame's, so a missing Frame.jpg
    // shows that loading stopped at the effects.
    if (c.effectsChunk) Chunk(p, 4, std::vector<uint8_t>(123, 0));
    Chunk(p, 5, {'B', 'M'});
    Chunk(p, 6, {});
    ShowPackage show;
    EXPECT_EQ(LoadPackage(Saver("e.scr", p), temp, show), c.result) << int(c.kind);
    // The saver ends at the check: nothing after it is unpacked.
    EXPECT_EQ(FileExists(temp + "Frame.jpg"), c.result == LoadResult::Loaded);
    // The second row leaves a Frame.jpg. If it stayed, the third row would pass even when its own
    // frame was not unpacked.
    RemoveFile(temp + "Frame.jpg");
  }
}

TEST_F(ShowPackageTest, DamagedPackagesRaiseTheirMessage) {
  SaverSettings s;
  struct Case {
    const char* what;
    std::vector<uint8_t> package;
    std::string message;  // part of the error's text
  };
  std::vector<Case> cases;
  {
    std::vector<uint8_t> p;
    Chunk(p, 0, SettingsBody(s));
    Chunk(p, 9, {});
    cases.push_back({"unknown kind", p, kInvalidTagIdText});
  }
  {
    std::vector<uint8_t> p;
    Chunk(p, 0, SettingsBody(s));
    Chunk(p, 1, Media(0, "jpg", 1, std::vector<uint8_t>(40, 0x55)));
    Chunk(p, 6, {});
    cases.push_back({"picture that is not JPEG", p, "not a JPEG picture"});
  }
  // The extension becomes the end of a file name, so path separators in it are refused, and so is
  // one without its leading dot: ".a/b" fails for the slash, "mp3" for the missing dot.
  for (const char* ext : {"..\\..\\x", "/../a", ".a/b", "", "mp3"}) {
    std::vector<uint8_t> p;
    Chunk(p, 0, SettingsBody(s));
    Chunk(p, 2, Media(0, ext, 2, {1}));
    Chunk(p, 6, {});
    cases.push_back({ext, p, "invalid file extension"});
  }
  {
    std::vector<uint8_t> p;
    Chunk(p, 0, SettingsBody(s));
    // Written by hand to get a wrong length: kind 1, then a four-byte length with no body behind
    // it.
    p.push_back(1);
    const uint8_t huge[4] = {0xFF, 0xFF, 0, 0};  // runs past the package
    Append(p, huge, 4);
    cases.push_back({"long chunk", p, "damaged"});
  }
  for (const auto& c : cases) {
    ShowPackage show;
    try {
      LoadPackage(Saver("d.scr", c.package), temp, show);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
    }
    // Nothing is written outside the temporary folder.
    for (const auto& entry : std::filesystem::directory_iterator(root))
      EXPECT_TRUE(entry.path().filename() == "Temp" || entry.path().filename() == "d.scr")
          << c.what << " wrote " << entry.path();
  }
}

TEST_F(ShowPackageTest, PicturesAreNamedByTheirOrderSoLongListsKeepEveryPicture) {
  // 300 pictures, as the writer stores them: the Index repeats after 255.
  SaverSettings s;
  // The stored index is one byte, so picture 256 carries index 0 like the first one. Names taken
  // from that byte would leave 256 files, with 44 pictures written over earlier ones.
  s.PictureCount = 300;
  const std::string path = root + "Year.scr";
  std::vector<std::vector<uint8_t>> jpegs;
  {
    File f(path, File::Mode::Write);
    f.write(std::vector<uint8_t>(64, 0x4D));
    PackageWriter w(f);
    w.WriteSettings(s);
    for (int i = 0; i < 300; ++i) {
      // The first argument wraps at 256, but 256 % 3 is 1, so pictures i and i + 256 get different
      // second arguments: 8 for picture 0 and 9 for picture 256. Otherwise the comparison below
      // could not tell one from the other.
      jpegs.push_back(Jpeg(uint8_t(i), 8 + i % 3, 8));
      w.WriteImage(i, jpegs.back());
    }
    EffectSelection e;
    // At least one effect has to be chosen, or this picture saver would end as NoEffects.
    e.bytes[1] = 1;
    w.WriteEffects(e);
    w.Finish();
    f.close();
  }
  ShowPackage show;
  ASSERT_EQ(LoadPackage(path, temp, show), LoadResult::Loaded);
  EXPECT_EQ(show.ItemCount, 300);
  ASSERT_EQ(show.ExtractedFiles.size(), 300u);
  for (int i : {0, 1, 255, 256, 257, 299}) {
    EXPECT_EQ(show.ExtractedFiles[std::size_t(i)], PictureFileName(temp, i));
    EXPECT_EQ(ReadWholeFile(PictureFileName(temp, i)), jpegs[std::size_t(i)]) << i;
  }
  EXPECT_EQ(ListDirectory(temp).size(), 300u);
  // The preview unpacks under the same names.
  std::filesystem::remove_all(temp);
  std::filesystem::create_directories(temp);
  PreviewPackage preview;
  ASSERT_EQ(LoadPreviewPackage(path, temp, preview), PreviewLoadResult::Loaded);
  EXPECT_EQ(preview.ItemCount, 300);
  EXPECT_EQ(ReadWholeFile(PictureFileName(temp, 256)), jpegs[256]);
  EXPECT_EQ(ReadWholeFile(PictureFileName(temp, 0)), jpegs[0]);
}

TEST_F(ShowPackageTest, SettingsThatContradictTheChunksHoldNothingToShow) {
  // The kind and the counts go into the settings, the chunk numbers decide what really follows. A
  // picture count of 0 or less is not raised to match the chunks found, while one that is too high
  // is lowered: 5 counted with 2 present shows 2.
  struct Case {
    const char* what;
    uint8_t kind;
    int32_t pictures, animations;  // the counts in the settings
    int imageChunks, flashChunks;  // what the package carries
    int32_t shown;                 // 0: nothing to show
  } cases[] = {
      {"pictures", 0, 3, 0, 3, 0, 3},
      {"animations", 1, 0, 2, 0, 2, 2},
      {"picture count 0", 0, 0, 0, 2, 0, 0},
      {"negative picture count", 0, -4, 0, 2, 0, 0},
      {"unknown kind", 7, 2, 2, 2, 0, 0},
      {"Flash without animations", 1, 0, 2, 0, 0, 0},
      {"Flash with only the placeholder", 1, 0, 1, 0, -1, 0},
      {"pictures counted for a Flash saver", 1, 3, 0, 3, 0, 0},
      {"fewer pictures than counted", 0, 5, 0, 2, 0, 2},
  };
  for (const Case& c : cases) {
    SaverSettings s;
    s.Kind = c.kind;
    s.PictureCount = c.pictures;
    s.FlashCount = c.animations;
    std::vector<uint8_t> p;
    Chunk(p, 0, SettingsBody(s));
    for (int i = 0; i < c.imageChunks; ++i) Chunk(p, 1, Media(uint8_t(i), "jpg", 1, Jpeg(7)));
    // With flashChunks at -1 this loop does not run, yet the next line still adds the placeholder
    // because -1 is not 0. The result is a Flash saver holding nothing but its wrapper, which must
    // not count as an animation.
    for (int i = 0; i < c.flashChunks; ++i) Chunk(p, 3, Media(uint8_t(i), ".swf", 0, {'F'}));
    if (c.flashChunks != 0) Chunk(p, 3, Media(255, ".swf", 0, {'W'}));
    Chunk(p, 6, {});
    const std::string saver = Saver("c.scr", p);
    for (bool preview : {false, true}) {
      std::string error;
      int32_t shown = 0;
      try {
        if (preview) {
          PreviewPackage pp;
          LoadPreviewPackage(saver, temp, pp);
          shown = pp.ItemCount;
        } else {
          ShowPackage sp;
          LoadPackage(saver, temp, sp);
          shown = sp.ItemCount;
        }
      } catch (const PackageError& e) {
        // A PackageError alone is taken as a refusal; an exception of another type leaves the loop
        // and fails the test.
        error = e.what();
      }
      if (c.shown == 0) {
        EXPECT_EQ(error, "The screen saver is damaged: it holds nothing to show.")
            << c.what << (preview ? " (preview)" : "");
      } else {
        EXPECT_EQ(error, "") << c.what;
        EXPECT_EQ(shown, c.shown) << c.what << (preview ? " (preview)" : "");
      }
    }
  }
}

}  // namespace
}  // namespace glimmer

namespace glimmer {
namespace {

using UnpackFolderTest = PlayerTest;

// UnpackFolder creates a folder named after the id, glimmerdeck-12/ for id 12, and removes it with
// its contents when destroyed. The inner block ends both lifetimes, so temp can be checked as
// empty right after it.
TEST_F(UnpackFolderTest, EachProcessUnpacksIntoItsOwnFolderAndRemovesIt) {
  SaverSettings s;
  s.PictureCount = 1;
  s.MusicCount = 1;
  std::vector<uint8_t> p;
  Chunk(p, 0, SettingsBody(s));
  Chunk(p, 1, Media(0, "jpg", 1, Jpeg(3)));
  Chunk(p, 2, Media(0, ".wav", 2, {'R', 'I', 'F', 'F'}));
  Chunk(p, 6, {});
  const std::string saver = Saver("two.scr", p);
  // A folder a crashed process of one id left behind is cleared.
  std::filesystem::create_directories(temp + "glimmerdeck-12");
  WriteWholeFile(temp + "glimmerdeck-12/fpics7.jpg", std::vector<uint8_t>{1});
  {
    // Id 12 meets the leftover folder holding fpics7.jpg and must still start empty, or old files
    // would mix with the new ones.
    UnpackFolder a(temp, 12), b(temp, 13);
    EXPECT_EQ(a.path(), temp + "glimmerdeck-12/");
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(ListDirectory(a.path()).empty());
    // Two shows of one saver at once: neither touches the other's files.
    ShowPackage first, second;
    ASSERT_EQ(LoadPackage(saver, a.path(), first), LoadResult::Loaded);
    ASSERT_EQ(LoadPackage(saver, b.path(), second), LoadResult::Loaded);
    EXPECT_EQ(first.MusicFiles, std::vector<std::string>{a.path() + "fscreen0.wav"});
    EXPECT_EQ(second.MusicFiles, std::vector<std::string>{b.path() + "fscreen0.wav"});
    EXPECT_EQ(ListDirectory(temp).size(), 2u);
  }
  // Both went when their processes ended, with everything in them.
  EXPECT_TRUE(ListDirectory(temp).empty());
  // A temporary folder that cannot hold a folder is an error at start-up.
  EXPECT_THROW(UnpackFolder(root + "missing/", 1), FileError);
}

}  // namespace
}  // namespace glimmer

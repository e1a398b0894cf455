/*
 * Builds saver files with chosen chunks, loads them with LoadPackage under the show's and the
 * preview's unpack policy, and compares the result, the lists it fills, the events it sends and
 * the files on disk. The largest test first collects cases with an expected outcome for each mode,
 * then runs them all through one loop that empties the temporary folder before each load. Further
 * tests cover the preview's effect list, starting an animation after loading, long picture lists
 * and settings that disagree with the chunks. The last test gives two loads their own folders and
 * checks that these are removed.
 */
#include "core/player/load_package.h"

#include "core/base/text.h"
#include "core/package/reader.h"
#include "core/player/slide_show.h"
#include "core/player/unpacked_files.h"
#include "player_fixture.h"

namespace glimmer {
namespace {

// Notes the events of one load together with the state of the disk at the moment each arrives.
// That moment matters: once loading has finished, the files would be there whatever the order had
// been.
class Recorder : public PackageEvents {
 public:
  void FirstMusicUnpacked(const std::string& p) override {
    music.push_back(ExtractFileName(p));
    musicOnDisk = musicOnDisk && FileExists(p);
  }
  void FirstMovieUnpacked(const std::string& p) override {
    movies.push_back(ExtractFileName(p));
    movieOnDisk = movieOnDisk && FileExists(p);
    // The wrapper is looked for in the folder of the announced animation; the path is cut just
    // after its last slash. Once seen, the flag stays true.
    wrapperThen =
        wrapperThen || FileExists(SoundWrapperFileName(std::string(p, 0, p.rfind('/') + 1)));
  }
  std::vector<std::string> music, movies;
  // The two on-disk flags start true and drop at the first missing file, so a load that sends no
  // event passes them.
  bool musicOnDisk = true, movieOnDisk = true, wrapperThen = false;
};

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;

// What one mode makes of one package.
struct Outcome {
  LoadResult result = LoadResult::Loaded;
  bool raises = false;
  std::string error;  // part of the message of the error it raises
  // ExtractedFiles in order, by name in the temporary folder, with their
  // bytes; nothing else is in the folder afterwards.
  std::vector<std::pair<std::string, Bytes>> files;
  Names music;  // MusicFiles
  std::vector<int> effects;
  int32_t items = 0;             // ItemCount, when loaded
  Names firstMusic, firstMovie;  // the events, in order
};

struct Case {
  std::string what;
  std::string saver;
  Outcome show, preview;
  // Not owned. The settings it points to are declared outside the blocks that build the cases,
  // because the loop reads them after those blocks have closed.
  const SaverSettings* settings = nullptr;  // the fields kept, when given
};

using LoadPackageTest = PlayerTest;

// Every chunk kind, read by the show and by the preview: each unpacks what
// its policy keeps and nothing more, under the same names.
TEST_F(LoadPackageTest, ShowAndPreviewUnpackWhatTheirPolicyKeepsOfEachChunkKind) {
  std::vector<Case> cases;
  const Bytes j0 = Jpeg(0), j1 = Jpeg(60), j2 = Jpeg(120), j5 = Jpeg(5);

  // Settings and pictures, as the writer stores them; only exactly 1 chooses
  // an effect.
  SaverSettings five;
  five.PictureCount = 5;
  {
    std::vector<Bytes> jpegs;
    const std::string path = root + "Five.scr";
    File f(path, File::Mode::Write);
    // Filler in front of the package, so it does not begin at the start of the file.
    f.write(Bytes(700, 0x4D));
    PackageWriter w(f);
    w.WriteSettings(five);
    for (int i = 0; i < 5; ++i) {
      jpegs.push_back(Jpeg(uint8_t(40 * i)));
      w.WriteImage(i, jpegs.back());
    }
    EffectSelection e;
    // Set out of order on purpose: the loaded list is expected in ascending order, 3, 40, 88.
    // Entry 50 holds 2 and must be missing from it.
    e.bytes[88] = e.bytes[3] = e.bytes[40] = 1;
    e.bytes[50] = 2;
    w.WriteEffects(e);
    w.Finish();
    f.close();
    Outcome o;
    for (int i = 0; i < 5; ++i) o.files.push_back({"fpics" + std::to_string(i) + ".jpg", jpegs[i]});
    o.effects = {3, 40, 88};
    o.items = 5;
    cases.push_back({"five pictures", path, o, o, &five});
  }
  // A picture that is not JPEG: the show reads its header, the preview copies it.
  {
    SaverSettings s;
    s.PictureCount = 1;
    Bytes p;
    Chunk(p, 0, SettingsBody(s));
    Chunk(p, 1, Media(0, "jpg", 1, Bytes(40, 0x55)));
    Chunk(p, 6, {});
    Outcome show, preview;
    // No files are listed for the show, and the folder is compared even after an error, so the
    // show has to fail before it writes the picture.
    show.raises = true;
    show.error = "not a JPEG picture";
    preview.files = {{"fpics0.jpg", Bytes(40, 0x55)}};
    preview.items = 1;
    cases.push_back({"picture that is not JPEG", Saver("nojpeg.scr", p), show, preview});
  }
  // Music keeps its extension and the first is announced; the preview is
  // silent and frameless.
  SaverSettings musical;
  musical.PictureCount = 1;
  musical.MusicCount = 2;
  {
    Bytes p;
    Chunk(p, 0, SettingsBody(musical));
    Chunk(p, 1, Media(0, "jpg", 1, j5));
    Chunk(p, 2, Media(0, ".mp3", 2, {1, 2, 3}));
    Chunk(p, 2, Media(1, ".midi", 2, {4}));
    Chunk(p, 5, {'B', 'M', 9});
    Chunk(p, 6, {});
    Outcome show, preview;
    // The order follows the chunks in the package. The frame is stored as Frame.jpg even though
    // its bytes here begin with BM: the name is fixed and the content is copied unchanged.
    show.files = {{"fpics0.jpg", j5},
                  {"fscreen0.mp3", {1, 2, 3}},
                  {"fscreen1.midi", {4}},
                  {"Frame.jpg", {'B', 'M', 9}}};
    show.music = {"fscreen0.mp3", "fscreen1.midi"};
    show.firstMusic = {"fscreen0.mp3"};
    show.items = preview.items = 1;
    preview.files = {{"fpics0.jpg", j5}};
    cases.push_back({"music and frame", Saver("music.scr", p), show, preview, &musical});
  }
  // The same through the writer, with effects the preview never plays.
  SaverSettings framed;
  framed.PictureCount = 3;
  framed.MusicCount = 1;
  framed.UseFrame = 1;
  {
    Outcome show, preview;
    preview.files = {{"fpics0.jpg", j0}, {"fpics1.jpg", j1}, {"fpics2.jpg", j2}};
    // Effect 7 is on the preview's excluded list, so of the chosen 7 and 12 only 12 remains.
    preview.effects = {12};
    preview.items = show.items = 3;
    show.files = preview.files;
    show.files.push_back({"fscreen0.mp3", Bytes(64, 0x11)});
    show.files.push_back({"Frame.jpg", Jpeg(77)});
    show.music = {"fscreen0.mp3"};
    show.firstMusic = {"fscreen0.mp3"};
    show.effects = {7, 12};
    cases.push_back({"writer's picture saver", PictureSaver(3, {7, 12}), show, preview, &framed});
  }
  // Animations under their Index and extension, the placeholder as the sound
  // wrapper, after them; the first is announced once it is on disk.
  {
    SaverSettings s;
    s.PictureCount = 7;  // ignored for a Flash saver
    const Bytes p = TwoAnimations(s);
    Outcome o;
    o.files = {{"fscreen0.swf", {'A'}}, {"fscreen1.swf", {'B', 'B'}}, {"nofile.swf", {'W'}}};
    o.firstMovie = {"fscreen0.swf"};
    // Three files are unpacked but two items counted: the wrapper is not something to show.
    o.items = 2;
    cases.push_back({"animations", Saver("flash.scr", p), o, o});
  }
  {
    Outcome o;
    o.files = {{"fscreen0.swf", {'F', 'W', 'S', 1}}, {"nofile.swf", {'F', 'W', 'S', 2}}};
    o.firstMovie = {"fscreen0.swf"};
    o.items = 1;
    cases.push_back({"writer's Flash saver", FlashSaver(), o, o});
  }
  // The effect check: a picture saver needs an effect its mode plays, and
  // ends at the check (the frame after it is not unpacked).
  {
    // One row of the effect check. The rows differ in the saver's kind, in whether an Effects
    // chunk is present and in the effects chosen; the rest of the package is built the same way
    // for all of them.
    struct Row {
      const char* what;
      uint8_t kind;
      bool effectsChunk;
      std::vector<int> chosen;
      LoadResult show, preview;
      std::vector<int> showEffects, previewEffects;
    };
    const std::vector<int> excluded(PreviewExcludedEffects.begin(), PreviewExcludedEffects.end());
    // The check belongs to the Effects chunk, so a package without one loads. An excluded effect
    // still counts for the show: with only effect 7 the show loads and the preview reports
    // NoEffects. From 3, 9, 40, 119 and 88 the preview keeps 3, 40 and 88.
    const Row rows[] = {
        {"no effect chosen", 0, true, {}, LoadResult::NoEffects, LoadResult::NoEffects, {}, {}},
        {"no Effects chunk", 0, false, {}, LoadResult::Loaded, LoadResult::Loaded, {}, {}},
        {"Flash saver without effects",
         1,
         true,
         {},
         LoadResult::Loaded,
         LoadResult::Loaded,
         {},
         {}},
        {"only effect 7", 0, true, {7}, LoadResult::Loaded, LoadResult::NoEffects, {7}, {}},
        {"only excluded effects",
         0,
         true,
         excluded,
         LoadResult::Loaded,
         LoadResult::NoEffects,
         excluded,
         {}},
        {"some excluded",
         0,
         true,
         {3, 9, 40, 119, 88},
         LoadResult::Loaded,
         LoadResult::Loaded,
         {3, 9, 40, 88, 119},
         {3, 40, 88}},
    };
    for (const Row& r : rows) {
      SaverSettings s;
      s.Kind = r.kind;
      s.UseFrame = 1;
      s.PictureCount = 1;
      s.FlashCount = 1;
      Bytes p;
      Chunk(p, 0, SettingsBody(s));
      const std::pair<std::string, Bytes> item =
          r.kind == 0 ? std::make_pair(std::string("fpics0.jpg"), j5)
                      : std::make_pair(std::string("fscreen0.swf"), Bytes{'F'});
      if (r.kind == 0)
        Chunk(p, 1, Media(0, "jpg", 1, j5));
      else
        Chunk(p, 3, Media(0, ".swf", 0, {'F'}));
      if (r.effectsChunk) {
        // One byte for each effect, 0 to 122; a 1 marks it as chosen.
        Bytes e(123, 0);
        for (int i : r.chosen) e[std::size_t(i)] = 1;
        Chunk(p, 4, e);
      }
      Chunk(p, 5, {'B', 'M'});
      Chunk(p, 6, {});
      Outcome show, preview;
      show.result = r.show;
      preview.result = r.preview;
      // The item's chunk comes before the effects, so its file is already on disk when the check
      // ends the load and is expected in both modes. The frame comes after them and is expected
      // only from a show that loaded.
      show.files = preview.files = {item};
      if (r.show == LoadResult::Loaded) show.files.push_back({"Frame.jpg", {'B', 'M'}});
      show.effects = r.showEffects;
      preview.effects = r.previewEffects;
      // The count is expected to be 1 even for rows that end with NoEffects, since the loop
      // compares it whenever no error was raised.
      show.items = preview.items = 1;
      if (r.kind == 1) show.firstMovie = preview.firstMovie = {"fscreen0.swf"};
      cases.push_back({r.what, Saver(std::string(r.what) + ".scr", p), show, preview});
    }
  }
  // The trailer: only the first three magic bytes count.
  {
    SaverSettings s;
    s.PictureCount = 1;
    Bytes p;
    Chunk(p, 0, SettingsBody(s));
    Chunk(p, 1, Media(0, "jpg", 1, j5));
    Chunk(p, 6, {});
    Outcome loaded;
    loaded.files = {{"fpics0.jpg", j5}};
    loaded.items = 1;
    // The fourth byte differs and the package still loads. The three names below each break one of
    // the first three bytes or their case, and give the result NoPackage without an error.
    cases.push_back({"magic GLMx", Saver("GLMx.scr", p, "GLMx"), loaded, loaded});
    Outcome none;
    none.result = LoadResult::NoPackage;
    for (const char* magic : {"GLX1", "XLM1", "glm1"})
      cases.push_back({std::string("magic ") + magic, Saver(std::string(magic) + ".scr", p, magic),
                       none, none});
  }
  // Damaged packages raise their message in both modes and write nothing.
  {
    SaverSettings s;
    s.PictureCount = 1;
    // Adds a case that must raise in both modes and leave the folder empty. The number of cases so
    // far goes into the file name, which keeps the savers apart. An empty message accepts any
    // error text, though there must be some.
    auto damaged = [&](const std::string& what, const Bytes& p, const std::string& message) {
      Outcome o;
      o.raises = true;
      o.error = message;
      cases.push_back({what, Saver("damaged" + std::to_string(cases.size()) + ".scr", p), o, o});
    };
    Bytes unknown, truncated, escape, longChunk;
    Chunk(unknown, 0, SettingsBody(s));
    Chunk(unknown, 9, {});
    Chunk(unknown, 6, {});
    damaged("unknown kind", unknown, kInvalidTagIdText);
    Chunk(truncated, 0, SettingsBody(s));
    Chunk(truncated, 1, {1, 2});  // shorter than a media header
    Chunk(truncated, 6, {});
    damaged("short media header", truncated, "");
    SaverSettings f;
    f.Kind = uint8_t(SaverKind::Flash);
    f.FlashCount = 1;
    Chunk(escape, 0, SettingsBody(f));
    // If this extension were joined to the file name unchecked, its path steps could lead out of
    // the temporary folder. The check for root + "x" after the loop looks for such a file.
    Chunk(escape, 3, Media(1, ".\\..\\x", 0, {1, 2, 3}));
    Chunk(escape, 6, {});
    damaged("animation extension leaving the folder", escape, "");
    Chunk(longChunk, 0, SettingsBody(s));
    // The chunk's kind and length are appended by hand, so that it can claim more bytes than
    // follow it.
    longChunk.push_back(1);
    const uint8_t huge[4] = {0xFF, 0xFF, 0, 0};  // runs past the package
    Append(longChunk, huge, 4);
    damaged("long chunk", longChunk, "damaged");
    // A music name the show refuses; the preview never reads it.
    for (const char* ext : {"..\\..\\x", "/../a", ".a/b", "", "mp3"}) {
      Bytes p;
      Chunk(p, 0, SettingsBody(s));
      // The music stands before the picture, so the show must stop with nothing written, while the
      // preview passes over the chunk and reaches the picture. An empty extension and one without
      // its dot are refused too, although pictures carry "jpg" without a dot.
      Chunk(p, 2, Media(0, ext, 2, {1}));
      Chunk(p, 1, Media(0, "jpg", 1, j5));
      Chunk(p, 6, {});
      Outcome show, preview;
      show.raises = true;
      show.error = "invalid file extension";
      preview.files = {{"fpics0.jpg", j5}};
      preview.items = 1;
      cases.push_back({std::string("music extension ") + ext,
                       Saver("ext" + std::to_string(cases.size()) + ".scr", p), show, preview});
    }
  }

  for (const Case& c : cases) {
    for (bool preview : {false, true}) {
      const std::string what = c.what + (preview ? " (preview)" : " (show)");
      const Outcome& want = preview ? c.preview : c.show;
      // Each load starts with an empty folder; files left by the previous one would break the
      // exact listing below.
      std::filesystem::remove_all(temp);
      std::filesystem::create_directories(temp);
      LoadedPackage got;
      Recorder events;
      LoadResult result = LoadResult::NoPackage;
      std::string error;
      try {
        result = LoadPackage(c.saver, temp, preview ? kPreviewUnpack : kShowUnpack, got, &events);
      } catch (const std::exception& e) {
        error = e.what();
      }
      if (want.raises) {
        EXPECT_FALSE(error.empty()) << what << ": no error";
        // Only part of the message is compared. An empty expected text is found at position 0,
        // which is why the check above demands that an error was raised at all.
        EXPECT_NE(error.find(want.error), std::string::npos) << what << ": " << error;
      } else {
        EXPECT_EQ(error, "") << what;
      }
      // The folder holds what was unpacked and nothing else; nothing is
      // written outside it.
      Names files, names, listed;
      for (const auto& [name, bytes] : want.files) {
        // Full paths in unpacking order serve the comparison with ExtractedFiles; the bare names
        // are sorted for the folder listing, because a directory iterator gives no fixed order.
        files.push_back(temp + name);
        names.push_back(name);
        // A missing file is skipped here and reported by the listing comparison instead.
        if (FileExists(temp + name)) {
          EXPECT_EQ(ReadWholeFile(temp + name), bytes) << what << ": " << name;
        }
      }
      for (const auto& entry : std::filesystem::directory_iterator(temp))
        listed.push_back(entry.path().filename().string());
      std::sort(listed.begin(), listed.end());
      std::sort(names.begin(), names.end());
      EXPECT_EQ(listed, names) << what;
      for (const auto& entry : std::filesystem::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        // These are the names the tests themselves may put beside the temporary folder. A file
        // written there without one of these extensions, such as "x", fails the check.
        EXPECT_TRUE(name == "Temp" || ext == ".scr" || ext == ".swf" || ext == ".mp3" ||
                    name == "tile.jpg")
            << what << " wrote " << name;
      }
      EXPECT_TRUE(events.musicOnDisk) << what;
      EXPECT_TRUE(events.movieOnDisk) << what;
      EXPECT_FALSE(events.wrapperThen) << what;  // the placeholder comes after the animations
      // After an error the package may be only partly filled in, so the comparisons below apply to
      // loads that returned. The folder and event checks above hold in either case.
      if (!error.empty()) continue;

      EXPECT_EQ(result, want.result) << what;
      EXPECT_EQ(got.ExtractedFiles, files) << what;
      Names music;
      for (const auto& m : want.music) music.push_back(temp + m);
      EXPECT_EQ(got.MusicFiles, music) << what;
      EXPECT_EQ(got.ChosenEffects, want.effects) << what;
      EXPECT_EQ(got.ItemCount, want.items) << what;
      EXPECT_EQ(events.music, want.firstMusic) << what;
      EXPECT_EQ(events.movies, want.firstMovie) << what;
      if (c.settings) {
        EXPECT_TRUE(got.ActiveSettings == *c.settings) << what;
        EXPECT_EQ(got.Interval, c.settings->Interval) << what;
        EXPECT_EQ(got.QuitMode, c.settings->QuitMode) << what;
        // The count comes from the settings, not from the files unpacked: the preview of the music
        // case reports 2 although its MusicFiles list is empty.
        EXPECT_EQ(got.MusicCount, c.settings->MusicCount) << what;
      }
    }
  }
  EXPECT_FALSE(FileExists(root + "x"));
}

// The preview's list, which the settings dialog shares.
TEST_F(LoadPackageTest, PreviewExcludesItsNineteenEffects) {
  EXPECT_EQ(PreviewExcludedEffects.size(), 19u);
  for (int e : {7, 9, 16, 17, 24, 25, 26, 27, 33, 34, 47, 48, 49, 50, 51, 119, 120, 121, 122})
    EXPECT_TRUE(IsPreviewExcludedEffect(e)) << e;
  // Mostly neighbours of the excluded ranges, such as 8, 18, 52 and 118, to catch a range that is
  // one too wide; 123 lies just past the last effect.
  for (int e : {0, 1, 8, 12, 18, 52, 118, 123}) EXPECT_FALSE(IsPreviewExcludedEffect(e)) << e;
}

// Started once the walk is over, as the show does, the first animation of a
// first run already finds the wrapper that silences it.
TEST_F(LoadPackageTest, FirstAnimationStartedAfterTheWalkFindsTheSoundWrapper) {
  LoadedPackage show;
  Recorder events;
  ASSERT_EQ(
      LoadPackage(Saver("f.scr", TwoAnimations(SaverSettings{})), temp, kShowUnpack, show, &events),
      LoadResult::Loaded);
  // This must stop the test on failure, because movies[0] is read further down.
  ASSERT_EQ(events.movies, Names{"fscreen0.swf"});
  // Stands in for the movie control and writes the calls that matter here to a log, in order.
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
  StartFirstMovie(movie, true, temp, temp + events.movies[0]);
  // The wrapper is loaded in place of the animation, which it receives by name in a variable, and
  // the volume is set to 0. The whole log is compared, so a call to Play would fail the test.
  EXPECT_EQ(movie.log,
            (std::vector<std::string>{temp + "nofile.swf", "swfname=" + temp + "fscreen0.swf",
                                      "start=1", "soundVolumn=0"}));
}

TEST_F(LoadPackageTest, PicturesAreNamedByTheirOrderSoLongListsKeepEveryPicture) {
  // 300 pictures, as the writer stores them: the Index repeats after 255.
  SaverSettings s;
  s.PictureCount = 300;
  const std::string path = root + "Year.scr";
  std::vector<std::vector<uint8_t>> jpegs;
  {
    File f(path, File::Mode::Write);
    f.write(std::vector<uint8_t>(64, 0x4D));
    PackageWriter w(f);
    w.WriteSettings(s);
    for (int i = 0; i < 300; ++i) {
      // The first argument repeats after 255, so pictures 0 and 256 share it; the second tells
      // them apart, 8 + 0 % 3 = 8 against 8 + 256 % 3 = 9. A picture replaced by the one 256
      // places later would therefore show up in the bytes.
      jpegs.push_back(Jpeg(uint8_t(i), 8 + i % 3, 8));
      w.WriteImage(i, jpegs.back());
    }
    EffectSelection e;
    // Effect 1 is one the preview plays too; with an excluded one its load below would end with
    // NoEffects.
    e.bytes[1] = 1;
    w.WriteEffects(e);
    w.Finish();
    f.close();
  }
  LoadedPackage show;
  ASSERT_EQ(LoadPackage(path, temp, kShowUnpack, show), LoadResult::Loaded);
  EXPECT_EQ(show.ItemCount, 300);
  ASSERT_EQ(show.ExtractedFiles.size(), 300u);
  // Both ends of the list and the places around 256, where a name taken from a one-byte Index
  // would start again at 0.
  for (int i : {0, 1, 255, 256, 257, 299}) {
    EXPECT_EQ(show.ExtractedFiles[std::size_t(i)], PictureFileName(temp, i));
    EXPECT_EQ(ReadWholeFile(PictureFileName(temp, i)), jpegs[std::size_t(i)]) << i;
  }
  EXPECT_EQ(ListDirectory(temp).size(), 300u);
  // The preview unpacks under the same names.
  std::filesystem::remove_all(temp);
  // The folder is emptied first, so the files read below can only come from the preview's own
  // load.
  std::filesystem::create_directories(temp);
  LoadedPackage preview;
  ASSERT_EQ(LoadPackage(path, temp, kPreviewUnpack, preview), LoadResult::Loaded);
  EXPECT_EQ(preview.ItemCount, 300);
  EXPECT_EQ(ReadWholeFile(PictureFileName(temp, 256)), jpegs[256]);
  EXPECT_EQ(ReadWholeFile(PictureFileName(temp, 0)), jpegs[0]);
}

TEST_F(LoadPackageTest, SettingsThatContradictTheChunksHoldNothingToShow) {
  struct Case {
    const char* what;
    uint8_t kind;
    int32_t pictures, animations;  // the counts in the settings
    int imageChunks, flashChunks;  // what the package carries
    // This follows what can really be shown: five counted pictures with two carried give 2, while
    // a count of 0 gives nothing even though two pictures are there.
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
    for (int i = 0; i < c.flashChunks; ++i) Chunk(p, 3, Media(uint8_t(i), ".swf", 0, {'F'}));
    // The placeholder has Index 255. A flashChunks of -1 skips the loop above but still gets here,
    // which makes a package with the placeholder alone; 0 leaves out both.
    if (c.flashChunks != 0) Chunk(p, 3, Media(255, ".swf", 0, {'W'}));
    Chunk(p, 6, {});
    const std::string saver = Saver("c.scr", p);
    for (bool preview : {false, true}) {
      std::string error;
      int32_t shown = 0;
      try {
        if (preview) {
          LoadedPackage pp;
          LoadPackage(saver, temp, kPreviewUnpack, pp);
          shown = pp.ItemCount;
        } else {
          LoadedPackage sp;
          LoadPackage(saver, temp, kShowUnpack, sp);
          shown = sp.ItemCount;
        }
      } catch (const PackageError& e) {
        // Only PackageError is caught; an exception of another type would fail the test.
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

// Two folder objects with different ids stand for two processes running the same saver at the same
// time. Leaving the inner block destroys both, and that is what has to remove the folders.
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
    UnpackFolder a(temp, 12), b(temp, 13);
    EXPECT_EQ(a.path(), temp + "glimmerdeck-12/");
    EXPECT_NE(a.path(), b.path());
    // The file left behind under id 12 must be gone before anything is unpacked, or it would mix
    // with the new files.
    EXPECT_TRUE(ListDirectory(a.path()).empty());
    // Two shows of one saver at once: neither touches the other's files.
    LoadedPackage first, second;
    ASSERT_EQ(LoadPackage(saver, a.path(), kShowUnpack, first), LoadResult::Loaded);
    ASSERT_EQ(LoadPackage(saver, b.path(), kShowUnpack, second), LoadResult::Loaded);
    // Both loads give the music the same file name, so only the folder keeps the two paths apart.
    EXPECT_EQ(first.MusicFiles, std::vector<std::string>{a.path() + "fscreen0.wav"});
    EXPECT_EQ(second.MusicFiles, std::vector<std::string>{b.path() + "fscreen0.wav"});
    // The temporary folder itself holds just the two process folders; nothing was unpacked beside
    // them.
    EXPECT_EQ(ListDirectory(temp).size(), 2u);
  }
  // Both went when their processes ended, with everything in them.
  EXPECT_TRUE(ListDirectory(temp).empty());
  // A temporary folder that cannot hold a folder is an error at start-up.
  EXPECT_THROW(UnpackFolder(root + "missing/", 1), FileError);
}

}  // namespace
}  // namespace glimmer

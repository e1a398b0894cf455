#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "core/base/file.h"
#include "core/base/text.h"
#include "core/imaging/picture.h"
#include "core/package/reader.h"
#include "core/player/preview_package.h"
#include "core/player/unpacked_files.h"
#include "player_fixture.h"

namespace glimmer {
namespace {

// A transition component that really decodes what it loads and stays busy
// for a fixed number of ticks after each start.
class DecodingTransition : public TransitionView {
 public:
  explicit DecodingTransition(int busyTicks) : busyTicks_(busyTicks) {}
  bool Busy() override { return busyLeft_ > 0; }
  void Stop() override {}
  void SetStyle(int s) override { style_ = s; }
  void LoadPicture(const std::string& path) override {
    loaded_ = glimmer::LoadPicture(path);
    name_ = ExtractFileName(path);
  }
  void Execute() override {
    started.push_back(name_);
    styles.push_back(style_);
    startTicks.push_back(tick);
    greens.push_back(loaded_.at(loaded_.width() / 2, loaded_.height() / 2)[1]);
    busyLeft_ = busyTicks_;
  }
  void Run(SlideShow& show, int n) {
    for (int i = 0; i < n; ++i) {
      ++tick;
      show.Tick(this, nullptr);
      if (busyLeft_ > 0 && startTicks.back() != tick) --busyLeft_;
    }
  }
  int tick = 0;
  std::vector<std::string> started;
  std::vector<int> styles, startTicks, greens;

 private:
  int busyTicks_, busyLeft_ = 0, style_ = -1;
  Bitmap loaded_;
  std::string name_;
};

class FakeMovie : public MovieView {
 public:
  void SetMovie(const std::string& p) override { movies.push_back(ExtractFileName(p)); }
  void SetBackgroundColor(int) override {}
  void SetVariable(const std::string&, const std::string&) override {}
  void Play() override { ++plays; }
  int TotalFrames() override { return 40; }
  int CurrentFrame() override { return frame; }
  std::vector<std::string> movies;
  int plays = 0, frame = 0;
};

class PreviewTest : public PlayerTest {
 protected:
  // Head + package + trailer, written piece by piece.
  std::string RawSaver(const std::string& name, const std::vector<uint8_t>& package,
                       const char* magic = "GLM1") {
    const std::string path = root + name;
    File f(path, File::Mode::Write);
    f.write(std::vector<uint8_t>(200, 0x4D));
    f.write(package);
    uint8_t trailer[8];
    std::memcpy(trailer, magic, 4);
    PutI32(trailer + 4, int32_t(package.size()));
    f.write(std::vector<uint8_t>(trailer, trailer + 8));
    f.close();
    return path;
  }
  // A picture saver with music and a frame, and the given chosen effects.
  std::string PictureSaver(int pictures, const std::vector<int>& effects) {
    SaverSettings s;  // Interval 8
    s.PictureCount = pictures;
    s.MusicCount = 1;
    s.UseFrame = 1;
    const std::string music = root + "song.mp3", frame = root + "tile.jpg";
    WriteWholeFile(music, std::vector<uint8_t>(64, 0x11));
    WriteWholeFile(frame, Jpeg(77));
    const std::string path = root + "Pictures.scr";
    File f(path, File::Mode::Write);
    f.write(std::vector<uint8_t>(600, 0x4D));
    PackageWriter w(f);
    w.WriteSettings(s);
    for (int i = 0; i < pictures; ++i) w.WriteImage(i, Jpeg(uint8_t(60 * i)));
    w.WriteMusic(0, music);
    EffectSelection e;
    for (int i : effects) e.bytes[std::size_t(i)] = 1;
    w.WriteEffects(e);
    w.WriteFrame(frame);
    w.Finish();
    f.close();
    return path;
  }
};

TEST_F(PreviewTest, PictureSaverUnpacksOnlyPicturesAndPlaysThemInOrderAtItsPace) {
  const std::string saver = PictureSaver(3, {7, 12});
  PreviewPackage p;
  ASSERT_EQ(LoadPreviewPackage(saver, temp, p), PreviewLoadResult::Loaded);
  EXPECT_EQ(p.ItemCount, 3);
  EXPECT_EQ(p.Interval, 8);
  EXPECT_EQ(p.ChosenEffects, std::vector<int>{12});  // 7 is never played here
  const std::vector<std::string> pics = {"fpics0.jpg", "fpics1.jpg", "fpics2.jpg"};
  ASSERT_EQ(p.UnpackedFiles.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(p.UnpackedFiles[i], temp + pics[i]);
  // No music file and no frame: only the pictures were written.
  EXPECT_EQ(ListDirectory(temp).size(), 3u);

  std::vector<int> draws;
  SlideShow show = MakePreviewShow(p, temp, [&](int n) {
    draws.push_back(n);
    return n - 1;
  });
  DecodingTransition t(2);  // busy through the two ticks after each start
  t.Run(show, 40);
  // The first picture at the first tick, then 8 counted ticks after each
  // transition has ended; package order, repeated.
  EXPECT_EQ(t.startTicks, (std::vector<int>{1, 11, 21, 31}));
  EXPECT_EQ(t.started, (std::vector<std::string>{pics[0], pics[1], pics[2], pics[0]}));
  EXPECT_EQ(t.styles, (std::vector<int>(4, 12)));
  EXPECT_EQ(draws, (std::vector<int>(4, 1)));
  // The unpacked files are the package's pictures (green = 255 - 60 i).
  ASSERT_EQ(t.greens.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(t.greens[i], 255 - 60 * int(i % 3), 6) << i;
}

TEST_F(PreviewTest, RandomDrawPicksAmongTheUsableEffects) {
  PreviewPackage p;
  ASSERT_EQ(LoadPreviewPackage(PictureSaver(2, {3, 9, 40, 119, 88}), temp, p),
            PreviewLoadResult::Loaded);
  EXPECT_EQ(p.ChosenEffects, (std::vector<int>{3, 40, 88}));
  int r = 0;
  SlideShow show = MakePreviewShow(p, temp, [&](int n) { return r++ % n; });
  DecodingTransition t(0);
  show.Interval = 1;
  t.Run(show, 6);
  EXPECT_EQ(t.styles, (std::vector<int>{3, 40, 88, 3, 40, 88}));
}

TEST_F(PreviewTest, PictureSaverWithOnlyExcludedEffectsEndsWithTheEffectError) {
  const std::vector<int> all(PreviewExcludedEffects.begin(), PreviewExcludedEffects.end());
  for (const std::vector<int>& effects : {std::vector<int>{7}, all, std::vector<int>{}}) {
    PreviewPackage p;
    EXPECT_EQ(LoadPreviewPackage(PictureSaver(1, effects), temp, p), PreviewLoadResult::NoEffects);
  }
  // The list the settings dialog shares.
  EXPECT_EQ(PreviewExcludedEffects.size(), 19u);
  for (int e : {7, 9, 16, 17, 24, 25, 26, 27, 33, 34, 47, 48, 49, 50, 51, 119, 120, 121, 122})
    EXPECT_TRUE(IsPreviewExcludedEffect(e)) << e;
  for (int e : {0, 1, 8, 12, 18, 52, 118, 123}) EXPECT_FALSE(IsPreviewExcludedEffect(e)) << e;
}

TEST_F(PreviewTest, FlashSaverStartsAnimationZeroAndUnpacksThePlaceholderUnplayed) {
  SaverSettings s;
  s.Kind = uint8_t(SaverKind::Flash);
  s.FlashCount = 1;
  const std::string anim = root + "a.swf", wrapper = root + "nofile.swf";
  WriteWholeFile(anim, std::vector<uint8_t>{'F', 'W', 'S', 1});
  WriteWholeFile(wrapper, std::vector<uint8_t>{'F', 'W', 'S', 2});
  const std::string path = root + "Flash.scr";
  {
    File f(path, File::Mode::Write);
    f.write(std::vector<uint8_t>(300, 0x4D));
    PackageWriter w(f);
    w.WriteSettings(s);
    w.WriteFlash(0, anim);
    w.WriteFlash(-1, wrapper);
    w.WriteEffects(EffectSelection{});  // a Flash saver needs no effect
    w.Finish();
    f.close();
  }
  std::vector<std::string> played;
  PreviewPackage p;
  ASSERT_EQ(LoadPreviewPackage(path, temp, p,
                               [&](const std::string& m) {
                                 EXPECT_TRUE(FileExists(m));  // on disk before it plays
                                 played.push_back(m);
                               }),
            PreviewLoadResult::Loaded);
  EXPECT_EQ(played, std::vector<std::string>{temp + "fscreen0.swf"});
  EXPECT_EQ(p.UnpackedFiles,
            (std::vector<std::string>{temp + "fscreen0.swf", temp + "nofile.swf"}));
  EXPECT_EQ(ReadWholeFile(temp + "nofile.swf"), ReadWholeFile(wrapper));

  SlideShow show = MakePreviewShow(p, temp, [](int) { return 0; });
  FakeMovie movie;
  for (int frame : {0, 20, 34, 35, 39, 10, 36}) {
    movie.frame = frame;
    show.Tick(nullptr, &movie);
  }
  // Restarted each time it was within its last five frames; never the wrapper.
  EXPECT_EQ(movie.movies, (std::vector<std::string>(3, "fscreen0.swf")));
  EXPECT_EQ(movie.plays, 3);  // at frames 35, 39 and 36
}

TEST_F(PreviewTest, NoPackageDamageAndUnsafeNamesAreRefused) {
  SaverSettings s;
  s.PictureCount = 1;
  std::vector<uint8_t> ok;
  Chunk(ok, 0, SettingsBody(s));
  Chunk(ok, 1, Media(0, "jpg", 1, Jpeg(9)));
  Chunk(ok, 6, {});
  {
    PreviewPackage p;
    EXPECT_EQ(LoadPreviewPackage(RawSaver("x.scr", ok, "GLX1"), temp, p),
              PreviewLoadResult::NoPackage);
    EXPECT_EQ(LoadPreviewPackage(RawSaver("y.scr", ok, "GLMx"), temp, p),
              PreviewLoadResult::Loaded);  // the fourth magic byte is not examined
  }
  struct Case {
    const char* name;
    std::vector<uint8_t> package;
    std::string message;
  };
  std::vector<uint8_t> unknown, escape, truncated;
  Chunk(unknown, 0, SettingsBody(s));
  Chunk(unknown, 9, {});
  Chunk(unknown, 6, {});
  SaverSettings f;
  f.Kind = uint8_t(SaverKind::Flash);
  f.FlashCount = 1;
  Chunk(escape, 0, SettingsBody(f));
  Chunk(escape, 3, Media(1, ".\\..\\x", 0, {1, 2, 3}));
  Chunk(escape, 6, {});
  Chunk(truncated, 0, SettingsBody(s));
  Chunk(truncated, 1, {1, 2});  // shorter than a media header
  Chunk(truncated, 6, {});
  for (const Case& c : {Case{"unknown.scr", unknown, kInvalidTagIdText},
                        Case{"escape.scr", escape, ""}, Case{"short.scr", truncated, ""}}) {
    std::filesystem::remove_all(temp);
    std::filesystem::create_directories(temp);
    PreviewPackage p;
    try {
      LoadPreviewPackage(RawSaver(c.name, c.package), temp, p);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const std::exception& e) {
      if (!c.message.empty()) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos);
      }
    }
    EXPECT_TRUE(ListDirectory(temp).empty()) << c.name;
  }
  EXPECT_FALSE(FileExists(root + "x"));
}

}  // namespace
}  // namespace glimmer

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "core/base/file.h"
#include "core/base/text.h"
#include "core/imaging/picture.h"
#include "core/package/reader.h"
#include "core/player/load_package.h"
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
  void LoadPicture(const std::string& path, int) override {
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

using PreviewTest = PlayerTest;

TEST_F(PreviewTest, PictureSaverPlaysItsPicturesInOrderAtItsPace) {
  const std::string saver = PictureSaver(3, {7, 12});
  // What it unpacks is the loading tests' matter; here, how it plays.
  LoadedPackage p;
  ASSERT_EQ(LoadPackage(saver, temp, kPreviewUnpack, p), LoadResult::Loaded);
  ASSERT_EQ(p.ChosenEffects, std::vector<int>{12});  // 7 is never played here
  const std::vector<std::string> pics = {"fpics0.jpg", "fpics1.jpg", "fpics2.jpg"};

  std::vector<int> draws;
  SlideShow show = MakeSlideShow(p, temp, [&](int n) {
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
  LoadedPackage p;
  ASSERT_EQ(LoadPackage(PictureSaver(2, {3, 9, 40, 119, 88}), temp, kPreviewUnpack, p),
            LoadResult::Loaded);
  ASSERT_EQ(p.ChosenEffects, (std::vector<int>{3, 40, 88}));
  int r = 0;
  SlideShow show = MakeSlideShow(p, temp, [&](int n) { return r++ % n; });
  DecodingTransition t(0);
  show.Interval = 1;
  t.Run(show, 6);
  EXPECT_EQ(t.styles, (std::vector<int>{3, 40, 88, 3, 40, 88}));
}

TEST_F(PreviewTest, FlashSaverRestartsAnimationZeroAndNeverPlaysThePlaceholder) {
  LoadedPackage p;
  ASSERT_EQ(LoadPackage(FlashSaver(), temp, kPreviewUnpack, p), LoadResult::Loaded);

  SlideShow show = MakeSlideShow(p, temp, [](int) { return 0; });
  FakeMovie movie;
  for (int frame : {0, 20, 34, 35, 39, 10, 36}) {
    movie.frame = frame;
    show.Tick(nullptr, &movie);
  }
  // Restarted each time it was within its last five frames; never the wrapper.
  EXPECT_EQ(movie.movies, (std::vector<std::string>(3, "fscreen0.swf")));
  EXPECT_EQ(movie.plays, 3);  // at frames 35, 39 and 36
}

}  // namespace
}  // namespace glimmer

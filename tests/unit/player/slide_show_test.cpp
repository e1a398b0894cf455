/*
 * Drives SlideShow::Tick by hand against fake views that log what they are told, so timing, order
 * and effects can be checked without a screen. A picture show (first argument 0) gets a
 * TransitionView and a null movie, an animation show (1) the reverse. Random choices come from a
 * function passed to the constructor: First for fixed results, a seeded generator for the shuffle
 * tests. The last two tests put nofile.swf on disk or take it away, as its presence decides how an
 * animation is started.
 */
#include "core/player/slide_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <stdexcept>

#include "core/base/file.h"
#include "core/base/text.h"
#include "player_fixture.h"

namespace glimmer {
namespace {

// A transition component whose transitions last a fixed number of ticks.
class FakeTransition : public TransitionView {
 public:
  explicit FakeTransition(int busyTicks) : busyTicks_(busyTicks) {}
  bool Busy() override { return busyLeft_ > 0; }
  void Stop() override { ++stops; }
  void SetStyle(int s) override { style = s; }
  void LoadPicture(const std::string& path, int) override {
    // Noted before the possible throw, so a test can learn which picture failed; loaded changes
    // only on success.
    tried = ExtractFileName(path);
    if (failLoads > 0) {
      --failLoads;
      throw std::runtime_error("cannot load " + path);
    }
    loaded = path;
  }
  void Execute() override {
    started.push_back(ExtractFileName(loaded));
    styles.push_back(style);
    startTicks.push_back(tick);
    busyLeft_ = busyTicks_;
  }
  // Runs one tick of the show; transitions progress between ticks.
  void Tick(SlideShow& show, int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++tick;
      show.Tick(this, nullptr);
      // The tick that starts a transition does not use up any of its length. With busyTicks 2 a
      // start at tick 1 is busy at ticks 2 and 3 and idle from tick 4. startTicks cannot be empty
      // here, since busyLeft_ is raised only in Execute, after the push.
      if (busyLeft_ > 0 && startTicks.back() != tick) --busyLeft_;
    }
  }
  int tick = 0, stops = 0, style = -1, failLoads = 0;
  std::string loaded, tried;
  std::vector<std::string> started;
  std::vector<int> styles, startTicks;

 private:
  int busyTicks_, busyLeft_ = 0;
};

int First(int) { return 0; }

TEST(SlideShow, IntervalEightCountsIdleTicksAfterEachTransition) {
  // Transitions here are busy through the two ticks after their start.
  FakeTransition t(2);
  SlideShow show(0, 3, 8, {5}, "T/", First);
  t.Tick(show, 40);
  // The first picture starts at once. Its transition is busy at ticks 2 and 3, then the eight idle
  // ticks 4 to 11 pass and the next one starts on the eighth, tick 11. Busy ticks do not count, so
  // the period is 10, not 8.
  EXPECT_EQ(t.startTicks, (std::vector<int>{1, 11, 21, 31}));
  EXPECT_EQ(t.started,
            (std::vector<std::string>{"fpics0.jpg", "fpics1.jpg", "fpics2.jpg", "fpics0.jpg"}));
  EXPECT_EQ(t.stops, 4);
}

TEST(SlideShow, IntervalZeroOrNegativeStartsAtEveryIdleTick) {
  // All three intervals act like 1: a start at tick 1, busy at tick 2, idle and started again at
  // tick 3.
  for (int interval : {0, -5, 1}) {
    FakeTransition t(1);
    SlideShow show(0, 2, interval, {5}, "T/", First);
    t.Tick(show, 6);
    EXPECT_EQ(t.startTicks, (std::vector<int>{1, 3, 5})) << interval;
  }
}

TEST(SlideShow, LongIntervalWaitsForTheCountToPass100) {
  FakeTransition t(0);
  // The idle count begins at 100, which lets shorter intervals start on the first tick. An
  // interval of 103 is reached after 101, 102 and 103, so the start comes at tick 3.
  SlideShow show(0, 1, 103, {5}, "T/", First);
  t.Tick(show, 3);
  EXPECT_EQ(t.startTicks, (std::vector<int>{3}));
}

TEST(SlideShow, EffectsAreDrawnFromTheChosenOnes) {
  FakeTransition t(0);
  std::vector<int> draws;
  int next = 0;
  SlideShow show(0, 4, 1, {7, 12, 99}, "T/", [&](int n) {
    draws.push_back(n);
    return (next++) % n;
  });
  // The function gets the length of the effect list and returns an index into it: 0, 1, 2, 0 picks
  // 7, 12, 99, 7. Four draws for four pictures also show that nothing else is drawn while Shuffle
  // is off.
  t.Tick(show, 4);
  EXPECT_EQ(t.styles, (std::vector<int>{7, 12, 99, 7}));
  EXPECT_EQ(draws, (std::vector<int>{3, 3, 3, 3}));
  // Without an effect list every transition is effect 0.
  FakeTransition plain(0);
  SlideShow none(0, 2, 1, {}, "T/", First);
  plain.Tick(none, 2);
  EXPECT_EQ(plain.styles, (std::vector<int>{0, 0}));
}

TEST(SlideShow, PictureThatFailsIsTriedAgainAfterTheInterval) {
  FakeTransition t(0);
  t.failLoads = 1;
  SlideShow show(0, 3, 4, {5}, "T/", First);
  // The failure leaves NextItem alone but restarts the idle count. Ticks 2 to 5 make up the
  // interval of 4, so the same picture starts at tick 5.
  EXPECT_THROW(t.Tick(show), std::runtime_error);
  EXPECT_EQ(show.NextItem, 0);
  t.Tick(show, 4);
  EXPECT_EQ(t.startTicks, (std::vector<int>{5}));
  EXPECT_EQ(t.started, (std::vector<std::string>{"fpics0.jpg"}));
}

TEST(SlideShow, NothingHappensWithoutItems) {
  FakeTransition t(0);
  SlideShow show(0, 0, 1, {5}, "T/", First);
  t.Tick(show, 5);
  EXPECT_TRUE(t.started.empty());
  EXPECT_EQ(show.IdleTicks, 100);
}

TEST(SlideShow, RandomOrderWalksAFreshPermutationEachRoundWithoutRepeats) {
  for (int n : {2, 3, 7}) {
    for (unsigned seed : {1u, 2u, 99u}) {
      std::mt19937 gen(seed);
      FakeTransition t(0);
      SlideShow show(0, n, 1, {5}, "T/",
                     [&](int k) { return std::uniform_int_distribution<int>(0, k - 1)(gen); });
      show.Shuffle = true;
      const int rounds = 40;
      t.Tick(show, n * rounds);
      ASSERT_EQ(t.started.size(), std::size_t(n * rounds));
      std::set<std::vector<std::string>> orders;
      for (int r = 0; r < rounds; ++r) {
        std::vector<std::string> round(t.started.begin() + r * n, t.started.begin() + (r + 1) * n);
        // Stored before sorting, because sorted rounds would all be equal and the set would hold a
        // single order.
        orders.insert(round);
        std::sort(round.begin(), round.end());
        std::vector<std::string> all;
        for (int i = 0; i < n; ++i) all.push_back("fpics" + std::to_string(i) + ".jpg");
        EXPECT_EQ(round, all) << "round " << r << " of " << n << " is not a permutation";
      }
      for (std::size_t i = 1; i < t.started.size(); ++i)
        EXPECT_NE(t.started[i], t.started[i - 1]) << "picture twice in a row at " << i;
      // Rounds differ: the order is dealt anew each time (two pictures can
      // only alternate, so every round repeats the first).
      EXPECT_EQ(orders.size() > 3, n > 2) << n;
    }
  }
}

TEST(SlideShow, RandomOrderDealsEveryAllowedOrderAlike) {
  // Three pictures: after a round ending in picture p, the four orders that
  // do not begin with p come about equally often.
  std::mt19937 gen(7);
  FakeTransition t(0);
  SlideShow show(0, 3, 1, {5}, "T/",
                 [&](int k) { return std::uniform_int_distribution<int>(0, k - 1)(gen); });
  show.Shuffle = true;
  const int rounds = 6000;
  t.Tick(show, 3 * rounds);
  std::map<std::string, int> seen;
  for (int r = 1; r < rounds; ++r) {
    // The key is the last picture of the round before, a colon and this round's order, such as
    // "2:013". The digit sits at position 5 of "fpics2.jpg". Round 0 is left out as nothing
    // precedes it.
    std::string key = t.started[std::size_t(r * 3 - 1)].substr(5, 1) + ":";
    for (int i = 0; i < 3; ++i) key += t.started[std::size_t(r * 3 + i)].substr(5, 1);
    ++seen[key];
  }
  EXPECT_EQ(seen.size(), 12u);  // 3 last pictures x 4 allowed orders
  for (const auto& [key, count] : seen) {
    EXPECT_NE(key[0], key[2]) << key;
    // 5999 rounds over 12 keys give about 500 each. The margin of 120 is more than five standard
    // deviations, so an even deal passes whichever way the library maps the generator's numbers.
    EXPECT_NEAR(count, (rounds - 1) / 12.0, 120) << key;
  }
}

TEST(SlideShow, RandomOrderRetriesAPictureThatFailedAndOnePictureStillShows) {
  std::mt19937 gen(3);
  FakeTransition t(0);
  SlideShow show(0, 4, 1, {5}, "T/",
                 [&](int k) { return std::uniform_int_distribution<int>(0, k - 1)(gen); });
  show.Shuffle = true;
  t.Tick(show, 2);
  t.failLoads = 1;
  EXPECT_THROW(t.Tick(show), std::runtime_error);
  // Taken from tried, as loaded still names the picture before. The interval of 1 brings the retry
  // on the very next tick.
  const std::string failed = t.tried;
  t.Tick(show, 2);
  ASSERT_EQ(t.started.size(), 4u);
  EXPECT_EQ(t.started[2], failed);  // the same picture again, the round goes on
  EXPECT_EQ(std::set<std::string>(t.started.begin(), t.started.end()).size(), 4u);

  FakeTransition one(0);
  SlideShow single(0, 1, 1, {5}, "T/", First);
  // With one picture the rule against repeats has to give way, or the show would stop after the
  // first.
  single.Shuffle = true;
  one.Tick(single, 3);
  EXPECT_EQ(one.started, (std::vector<std::string>{"fpics0.jpg", "fpics0.jpg", "fpics0.jpg"}));
}

class FakeMovie : public MovieView {
 public:
  void SetMovie(const std::string& p) override { log.push_back("movie " + ExtractFileName(p)); }
  void SetBackgroundColor(int c) override { log.push_back("background " + std::to_string(c)); }
  void SetVariable(const std::string& n, const std::string& v) override {
    log.push_back(n + "=" + (n == "swfname" ? ExtractFileName(v) : v));
  }
  void Play() override {
    log.push_back("play");
    frame = 0;
  }
  int TotalFrames() override { return total; }
  int CurrentFrame() override { return frame; }
  int total = 20, frame = 0;
  std::vector<std::string> log;
};

TEST(SlideShow, AnimationsFollowEachOtherNearTheirEnd) {
  FakeMovie m;
  SlideShow show(1, 3, 8, {}, "T/", First);
  // The frame each tick finds: of 20 frames, 15 and later count as the end.
  const int frames[] = {3, 15, 14, 19, 0, 15, 15, 2, 16, 15};
  std::vector<std::string> starts;
  for (int f : frames) {
    m.frame = f;
    m.log.clear();
    show.Tick(nullptr, &m);
    // Loading the movie is the first call of a start, so log[0] is "movie " and a file name;
    // substr(6) drops that prefix. An empty log means the animation was left playing.
    starts.push_back(m.log.empty() ? "-" : ExtractFileName(m.log[0].substr(6)));
  }
  // Animation 0 already plays from loading, so it comes once more first.
  EXPECT_EQ(starts,
            (std::vector<std::string>{"-", "fscreen0.swf", "-", "fscreen1.swf", "-", "fscreen2.swf",
                                      "fscreen0.swf", "-", "fscreen1.swf", "fscreen2.swf"}));
}

TEST(SlideShow, OneAnimationRestartsEachTimeItNearsItsEnd) {
  FakeMovie m;
  SlideShow show(1, 1, 8, {}, "T/", First);
  const int frames[] = {15, 3, 19, 16};
  std::vector<std::string> log;
  for (int f : frames) {
    m.frame = f;
    m.log.clear();
    show.Tick(nullptr, &m);
    log.push_back(m.log.empty() ? "-" : m.log[0] + "," + m.log.back());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"movie fscreen0.swf,play", "-",
                                           "movie fscreen0.swf,play", "movie fscreen0.swf,play"}));
  EXPECT_EQ(show.NextItem, 0);
}

using FirstMovieTest = PlayerTest;

TEST_F(FirstMovieTest, LaterAnimationsPlayLoudUnlessTheSoundIsRemoved) {
  WriteWholeFile(temp + "nofile.swf", std::vector<uint8_t>{1});
  struct Case {
    const char* name;
    bool remove;
    bool wrapperOnDisk;
    std::vector<std::string> log;
  } cases[] = {
      {"loud saver: directly, with their sound", false, true, {"movie fscreen1.swf", "play"}},
      {"sound removed: through the wrapper, silenced",
       true,
       true,
       {"movie nofile.swf", "background 0", "swfname=fscreen1.swf", "start=1", "soundVolumn=0"}},
      {"sound removed but the wrapper gone: directly", true, false, {"movie fscreen1.swf", "play"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is not put back, so the row without a wrapper has to stay last.
    if (!c.wrapperOnDisk) std::remove((temp + "nofile.swf").c_str());
    FakeMovie m;
    SlideShow show(1, 2, 8, {}, temp, First);
    show.RemoveFlashSound = c.remove;
    show.NextItem = 1;
    // Frame 19 of 20 counts as the end, so a single tick starts animation 1.
    m.frame = 19;
    show.Tick(nullptr, &m);
    EXPECT_EQ(m.log, c.log);
  }
}

// The wrapper is used only if silence is asked for and nofile.swf exists. The file is therefore
// written after the first case, where the animation plays directly even though silence was asked
// for, and before the other two.
TEST_F(FirstMovieTest, WrapperSilencesTheFirstAnimationOnlyWhenPresentAndAsked) {
  FakeMovie direct;
  StartFirstMovie(direct, true, temp, temp + "fscreen0.swf");  // no wrapper on disk yet
  EXPECT_EQ(direct.log, (std::vector<std::string>{"movie fscreen0.swf", "play"}));

  WriteWholeFile(temp + "nofile.swf", std::vector<uint8_t>{1});
  FakeMovie loud;
  StartFirstMovie(loud, false, temp, temp + "fscreen0.swf");
  EXPECT_EQ(loud.log, (std::vector<std::string>{"movie fscreen0.swf", "play"}));

  FakeMovie wrapped;
  StartFirstMovie(wrapped, true, temp, temp + "fscreen0.swf");
  EXPECT_EQ(wrapped.log,
            (std::vector<std::string>{"movie nofile.swf", "background 0", "swfname=fscreen0.swf",
                                      "start=1", "soundVolumn=0"}));
}

}  // namespace
}  // namespace glimmer

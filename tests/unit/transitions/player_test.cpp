#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "core/transitions/transition.h"
#include "core/transitions/transition_player.h"
#include "tests/unit/transitions/pictures.h"

namespace glimmer {
namespace {

using std::chrono::milliseconds;
using testing::Pattern;

constexpr int kW = 12, kH = 8;
constexpr int kWipe = 1;

struct Recorder {
  std::mutex m;
  std::vector<Bitmap> frames;
  std::vector<milliseconds> times;
  std::shared_ptr<ManualClock> clock;
  void attach(TransitionPlayer& p) {
    p.setFrameCallback([this](const Bitmap& f) {
      std::lock_guard<std::mutex> g(m);
      frames.push_back(f);
      times.push_back(clock ? clock->now() : milliseconds(0));
    });
  }
  std::size_t count() {
    std::lock_guard<std::mutex> g(m);
    return frames.size();
  }
};

Bitmap Frame(const TransitionPlayer& p) {
  Bitmap copy;
  p.withFrame([&](const Bitmap& f) { copy = f; });
  return copy;
}

class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() : clock(std::make_shared<ManualClock>()), player(clock) {
    rec.clock = clock;
    player.setSize(kW, kH);
    // Show picture a first, at once.
    player.setStyle(0);
    player.loadPicture(a);
    player.execute();
    rec.attach(player);
    player.loadPicture(b);
    player.setStyle(kWipe);
  }
  Bitmap Expected(double p) {
    Bitmap out(kW, kH, PixelFormat::Bgra32);
    RenderTransition(kWipe, p, a, b, out);
    return out;
  }

  Bitmap a = Pattern(kW, kH, 1), b = Pattern(kW, kH, 2);
  std::shared_ptr<ManualClock> clock;
  TransitionPlayer player;
  Recorder rec;
};

TEST_F(PlayerTest, DefaultsAreThoseOfTheShow) {
  TransitionPlayer p;
  EXPECT_EQ(p.step(), 4);
  EXPECT_EQ(p.delay(), 40);
  EXPECT_TRUE(p.threaded());
  EXPECT_FALSE(p.busy());
  p.setStyle(151);
  p.setStep(0);
  p.setStep(101);
  p.setDelay(-1);
  EXPECT_EQ(p.style(), 0);
  EXPECT_EQ(p.step(), 4);
  EXPECT_EQ(p.delay(), 40);
  p.setStyle(150);
  EXPECT_EQ(p.style(), 150);
}

TEST_F(PlayerTest, TimerDrivenRunShowsTwentyFiveFramesFortyMillisecondsApart) {
  player.setThreaded(false);
  EXPECT_EQ(Frame(player), a);
  player.execute();
  EXPECT_TRUE(player.busy());
  ASSERT_EQ(rec.count(), 1u);  // the first frame comes at once
  for (int t = 1; t <= 1000; ++t) {
    clock->advance(milliseconds(1));
    player.tick();
    EXPECT_EQ(player.busy(), t < 1000) << t;
  }
  ASSERT_EQ(rec.count(), 25u);
  for (int k = 1; k <= 25; ++k) {
    EXPECT_EQ(rec.times[k - 1], milliseconds(40 * (k - 1))) << k;
    EXPECT_EQ(rec.frames[k - 1], Expected(k * 0.04)) << k;
  }
  EXPECT_EQ(rec.frames.back(), b);
  EXPECT_EQ(Frame(player), b);
}

TEST_F(PlayerTest, LateTicksSkipFramesButNeverTheLast) {
  player.setThreaded(false);
  player.setStep(10);  // 10 frames
  player.execute();
  clock->advance(milliseconds(130));
  player.tick();  // due: frame 4
  ASSERT_EQ(rec.count(), 2u);
  EXPECT_EQ(rec.frames[1], Expected(0.4));
  clock->advance(milliseconds(10000));
  player.tick();
  EXPECT_EQ(rec.frames.back(), b);
  EXPECT_FALSE(player.busy());
}

TEST_F(PlayerTest, StopMidwayShowsTheNewPictureAtOnce) {
  for (bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "timer");
    player.setThreaded(threaded);
    player.loadPicture(threaded ? a : b);
    const int waits = clock->waits();
    player.execute();
    if (threaded) {
      ASSERT_TRUE(clock->awaitWaits(waits + 1));
    }
    clock->advance(milliseconds(40));
    player.tick();
    EXPECT_TRUE(player.busy());
    player.stop();
    EXPECT_FALSE(player.busy());
    EXPECT_EQ(Frame(player), threaded ? a : b);
    player.stop();  // idle: nothing happens
    EXPECT_FALSE(player.busy());
  }
}

TEST_F(PlayerTest, AnimationThreadFollowsTheClock) {
  player.execute();
  int waits = 0;
  for (int k = 1; k <= 25; ++k) {
    ASSERT_TRUE(clock->awaitWaits(++waits)) << "frame " << k;
    ASSERT_EQ(rec.count(), static_cast<std::size_t>(k));
    EXPECT_TRUE(player.busy());
    clock->advance(milliseconds(40));
  }
  // The last frame has had its 40 ms: the thread ends the run.
  for (int spins = 0; player.busy() && spins < 10000000; ++spins) std::this_thread::yield();
  EXPECT_FALSE(player.busy());
  ASSERT_EQ(rec.count(), 25u);
  for (int k = 1; k <= 25; ++k) EXPECT_EQ(rec.frames[k - 1], Expected(k * 0.04)) << k;
}

TEST_F(PlayerTest, StartingAgainMidwayCarriesOnFromWhatIsShown) {
  player.setThreaded(false);
  player.execute();
  clock->advance(milliseconds(40 * 9));
  player.tick();  // frame 10, 40 %
  const Bitmap midway = Frame(player);
  ASSERT_EQ(midway, Expected(0.4));
  player.setStyle(72);  // cross-fade to a third picture
  const Bitmap c = Pattern(kW, kH, 3);
  player.loadPicture(c);
  player.execute();
  Bitmap expected(kW, kH, PixelFormat::Bgra32);
  RenderTransition(72, 0.04, midway, c, expected);
  EXPECT_EQ(Frame(player), expected);
}

TEST_F(PlayerTest, CustomStyleAndMissingPictureEndAtOnce) {
  player.setStyle(0);
  player.execute();
  EXPECT_FALSE(player.busy());
  EXPECT_EQ(Frame(player), b);

  TransitionPlayer empty(clock);
  empty.setSize(4, 4);
  empty.setStyle(kWipe);
  empty.execute();  // nothing loaded
  EXPECT_FALSE(empty.busy());
  EXPECT_EQ(Frame(empty), Bitmap(4, 4, PixelFormat::Bgra32));
}

TEST_F(PlayerTest, LoadedPicturesAreLaidOutToTheComponentSize) {
  player.setThreaded(false);
  player.setStretch(true);
  player.loadPicture(testing::Solid(3, 2, 10, 20, 30));
  player.setStyle(0);
  player.execute();
  EXPECT_EQ(Frame(player), testing::Solid(kW, kH, 10, 20, 30));
  player.setSize(5, 5);  // the picture on show is laid out again
  EXPECT_EQ(Frame(player), testing::Solid(5, 5, 10, 20, 30));
}

// Busy, stop, start and frame reads from two threads while the animation
// runs on its own; run under the sanitizer builds, this finds races.
TEST(TransitionPlayerStress, GuiCallsWhileTheAnimationRuns) {
  TransitionPlayer player;
  player.setSize(33, 21);
  player.setDelay(0);
  player.setStep(5);
  std::atomic<int> callbacks{0};
  player.setFrameCallback([&](const Bitmap& f) {
    EXPECT_EQ(f.width(), 33);
    ++callbacks;
  });
  const Bitmap pics[] = {Pattern(33, 21, 1), Pattern(40, 10, 2), Pattern(20, 30, 3)};
  std::atomic<bool> done{false};
  std::thread painter([&] {
    while (!done) {
      player.withFrame([](const Bitmap& f) { EXPECT_EQ(f.height(), 21); });
      (void)player.busy();
    }
  });
  std::mt19937 rng(7);
  for (int i = 0; i < 300; ++i) {
    switch (rng() % 5) {
      case 0:
        player.setStyle(static_cast<int>(rng() % 151));
        break;
      case 1:
        player.loadPicture(pics[rng() % 3]);
        break;
      case 2:
        player.stop();
        EXPECT_FALSE(player.busy());
        break;
      default:
        player.setStretch(rng() % 2);
        player.execute();
    }
  }
  player.stop();
  done = true;
  painter.join();
  EXPECT_FALSE(player.busy());
  EXPECT_GT(callbacks.load(), 0);
}

}  // namespace
}  // namespace glimmer

namespace glimmer {
namespace {

// A picture with pan-and-zoom: after its transition the frames follow its
// path at the frame rate until the path's end, with the caption over each;
// the next transition starts from the last view.
TEST(PanZoomPlayer, FramesFollowThePathAtTheFrameRateAndTheNextTransitionStartsThere) {
  auto clock = std::make_shared<ManualClock>();
  TransitionPlayer player(clock);
  player.setSize(kW, kH);
  player.setFrameRate(10);  // a frame every 100 ms
  Recorder rec;
  rec.clock = clock;
  rec.attach(player);
  const Bitmap picture = Pattern(15, 10, 4);  // 1.25 times the component
  PictureExtras extras;
  extras.panZoom = true;
  extras.item = 3;
  extras.duration = milliseconds(1000);
  extras.caption = testing::Solid(3, 2, 0, 0, 0);  // opaque black, premultiplied
  extras.captionX = 1;
  extras.captionY = 5;
  player.loadPicture(picture, extras);
  player.setStyle(0);  // at once
  // Counted before the pan thread starts: on a busy machine it may already be
  // waiting for its first frame when execute returns.
  int waits = clock->waits();
  player.execute();
  EXPECT_FALSE(player.busy());

  const PanZoomPath path(15, 10, kW, kH, 3);
  auto expected = [&](double t) {
    Bitmap f(kW, kH, PixelFormat::Bgra32);
    RenderPanZoom(picture, path.At(t), f);
    DrawOverlay(f, extras.caption, 1, 5);
    return f;
  };
  EXPECT_EQ(Frame(player), expected(0));
  for (int k = 1; k <= 10; ++k) {
    ASSERT_TRUE(clock->awaitWaits(++waits)) << k;
    clock->advance(milliseconds(100));
    for (int spins = 0; rec.count() < std::size_t(k + 1) && spins < 10000000; ++spins)
      std::this_thread::yield();
    ASSERT_EQ(rec.count(), std::size_t(k + 1));
    EXPECT_EQ(rec.frames.back(), expected(k / 10.0)) << k;
    EXPECT_EQ(rec.times.back(), milliseconds(100 * k));
  }
  EXPECT_FALSE(rec.frames[1] == rec.frames[10]);
  EXPECT_EQ(testing::PixelAt(Frame(player), 1, 5), 0xFF000000u) << "the caption stays over it";
  // At the path's end the view rests: no more waits, no more frames.
  clock->advance(milliseconds(1000));
  EXPECT_EQ(rec.count(), 11u);

  // The next picture comes in from the last view.
  const Bitmap last = Frame(player);
  const Bitmap next = Pattern(kW, kH, 5);
  player.loadPicture(next);
  player.setStyle(kWipe);
  player.setThreaded(false);
  player.execute();
  Bitmap first(kW, kH, PixelFormat::Bgra32);
  RenderTransition(kWipe, 0.04, last, next, first);
  EXPECT_EQ(Frame(player), first);
}

}  // namespace
}  // namespace glimmer

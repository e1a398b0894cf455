/*
 * Checks how a show spreads over several monitors. A table of arrangements goes through
 * LayOutMonitors, which must put the primary first, drop empty rectangles and clones lying inside
 * the primary, and mark which rectangles play the show. Then one SlideShow ticks a
 * MonitorTransitions that passes its calls on to three recording views, whose call lists show
 * which picture and which effect reached them. The show and the fan-out share one random source,
 * so the order of draws decides the expected styles.
 */
#include "core/player/monitor_layout.h"

#include <gtest/gtest.h>

#include "core/player/slide_show.h"

namespace glimmer {
namespace {

TEST(MonitorLayout, WhichMonitorsTheShowCovers) {
  struct Case {
    const char* what;
    std::vector<MonitorInfo> monitors;
    bool everyMonitor;
    std::vector<Rect> covered;  // primary first
    // Runs parallel to covered. False means the monitor is covered but plays nothing, as in the
    // primary-only row, where both rectangles come back but only the first is true.
    std::vector<bool> slideShow;
  } cases[] = {
      {"one monitor", {{{0, 0, 1920, 1080}, true}}, true, {{0, 0, 1920, 1080}}, {true}},
      {"side by side",
       {{{0, 0, 1920, 1080}, true}, {{1920, 0, 3840, 1080}, false}},
       true,
       {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}},
       {true, true}},
      {"stacked",
       {{{0, 0, 1920, 1080}, true}, {{0, 1080, 1920, 2160}, false}},
       true,
       {{0, 0, 1920, 1080}, {0, 1080, 1920, 2160}},
       {true, true}},
      {"different sizes, primary listed second",
       {{{2560, 0, 3840, 1024}, false}, {{0, 0, 2560, 1440}, true}},
       true,
       {{0, 0, 2560, 1440}, {2560, 0, 3840, 1024}},
       {true, true}},
      {"left of the primary: negative coordinates",
       {{{0, 0, 1920, 1080}, true}, {{-1280, -200, 0, 824}, false}},
       true,
       {{0, 0, 1920, 1080}, {-1280, -200, 0, 824}},
       {true, true}},
      {"a mirrored pair",
       {{{0, 0, 1920, 1080}, true}, {{0, 0, 1920, 1080}, false}},
       true,
       {{0, 0, 1920, 1080}},
       {true}},
      {"a smaller clone of the primary",
       {{{0, 0, 1920, 1080}, true}, {{0, 0, 1024, 768}, false}, {{1920, 0, 3200, 1024}, false}},
       true,
       {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}},
       {true, true}},
      {"primary monitor only: the others black",
       {{{0, 0, 1920, 1080}, true}, {{1920, 0, 3840, 1080}, false}},
       false,
       {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}},
       {true, false}},
      {"touching is not overlapping",
       {{{0, 0, 1000, 1000}, true}, {{1000, 1000, 2000, 2000}, false}},
       true,
       {{0, 0, 1000, 1000}, {1000, 1000, 2000, 2000}},
       {true, true}},
      {"none says primary: the first",
       {{{-1920, 0, 0, 1080}, false}, {{0, 0, 1920, 1080}, false}},
       true,
       {{-1920, 0, 0, 1080}, {0, 0, 1920, 1080}},
       {true, true}},
      {"an empty monitor is left out",
       {{{0, 0, 0, 0}, false}, {{0, 0, 800, 600}, true}},
       true,
       {{0, 0, 800, 600}},
       {true}},
      {"no monitors", {}, true, {}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<ShowMonitor> shown = LayOutMonitors(c.monitors, c.everyMonitor);
    // The sizes must agree before the loop indexes covered and slideShow, so a mismatch ends the
    // test here.
    ASSERT_EQ(shown.size(), c.covered.size()) << c.what;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].rect, c.covered[i]) << c.what << " #" << i;
      EXPECT_EQ(shown[i].primary, i == 0) << c.what << " #" << i;
      EXPECT_EQ(shown[i].slideShow, c.slideShow[i]) << c.what << " #" << i;
    }
  }
}

// A transition component that records what the show asked of it.
struct RecordingView : TransitionView {
  bool busy = false;
  std::vector<std::string> calls;
  bool Busy() override { return busy; }
  void Stop() override { calls.push_back("stop"); }
  void SetStyle(int style) override { calls.push_back("style " + std::to_string(style)); }
  void LoadPicture(const std::string& path, int) override { calls.push_back("load " + path); }
  void Execute() override { calls.push_back("execute"); }
};

TEST(MonitorTransitions, SamePictureEachItsOwnEffectWaitingForAll) {
  RecordingView a, b, c;
  std::vector<int> draws = {0, 2, 1, 1};  // the show's draw, then one per other monitor
  std::size_t next = 0;
  // Captures by reference, so the show and the fan-out use up one sequence although both are given
  // the function. The show draws 0 and a gets style 10; then 2 gives b style 30 and 1 gives c
  // style 20.
  RandomIndex random = [&](int n) {
    EXPECT_EQ(n, 3);
    return draws[next++ % draws.size()];
  };
  MonitorTransitions all({&a, &b, &c}, {10, 20, 30}, random);
  SlideShow show(0, 2, 3, {10, 20, 30}, "T/", random);
  show.Tick(&all, nullptr);
  EXPECT_EQ(a.calls,
            (std::vector<std::string>{"stop", "style 10", "load T/fpics0.jpg", "execute"}));
  EXPECT_EQ(b.calls,
            (std::vector<std::string>{"stop", "style 30", "load T/fpics0.jpg", "execute"}));
  EXPECT_EQ(c.calls,
            (std::vector<std::string>{"stop", "style 20", "load T/fpics0.jpg", "execute"}));

  // One monitor still busy: the tick is not counted on any.
  b.busy = true;
  // While b is busy, five ticks leave the idle count at 0 and a still holds only the four calls of
  // the first picture.
  for (int i = 0; i < 5; ++i) show.Tick(&all, nullptr);
  EXPECT_EQ(show.IdleTicks, 0);
  EXPECT_EQ(a.calls.size(), 4u);
  b.busy = false;
  // The ticks held back by b were not counted, so it takes three free ones to bring up the second
  // picture.
  for (int i = 0; i < 3; ++i) show.Tick(&all, nullptr);
  EXPECT_EQ(a.calls.back(), "execute");
  // A picture adds four calls to a view, so the second round starts at index 4 with stop, and
  // index 6 is its load.
  EXPECT_EQ(a.calls[6], "load T/fpics1.jpg");
  EXPECT_EQ(c.calls[6], "load T/fpics1.jpg");
}

}  // namespace
}  // namespace glimmer

#include "core/swf/sound/mixer.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace glimmer::swf::sound {
namespace {

using test::MakeSound;

std::vector<int16_t> Mix(SoundMixer& m, std::size_t frames) {
  std::vector<int16_t> out(frames * 2, 12345);
  m.mix(out.data(), frames);
  return out;
}

std::vector<int16_t> Left(const std::vector<int16_t>& stereo) {
  std::vector<int16_t> l;
  for (std::size_t i = 0; i < stereo.size(); i += 2) l.push_back(stereo[i]);
  return l;
}

// 0, 10, 20, ...: halfway values stay whole.
std::vector<int16_t> Ramp(int n) {
  std::vector<int16_t> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<int16_t>(10 * i));
  return v;
}

TEST(Mixer, VolumeScalesAndZeroIsSilent) {
  auto loud = MakeSound(std::vector<int16_t>(1000, 20000));
  for (auto [volume, expect] :
       {std::pair{100, 20000}, {50, 10000}, {0, 0}, {-3, 0}, {250, 20000}}) {
    SoundMixer m;
    m.setVolume(volume);
    m.startSound(loud, {});
    m.startSound(loud, {});  // two at once: clipped, not wrapped
    auto out = Mix(m, 500);
    const int want = std::min(expect * 2, 32767);
    for (int16_t v : out) ASSERT_EQ(v, want) << "volume " << volume;
  }
  SoundMixer idle;
  for (int16_t v : Mix(idle, 64)) ASSERT_EQ(v, 0);  // nothing playing: silence, not garbage
}

TEST(Mixer, MonoGoesToBothSidesStereoKeepsThem) {
  SoundMixer m;
  m.startSound(MakeSound({100, 200}, 44100, 1), {});
  EXPECT_EQ(Mix(m, 3), (std::vector<int16_t>{100, 100, 200, 200, 0, 0}));
  m.startSound(MakeSound({1, -1, 2, -2}, 44100, 2), {});
  EXPECT_EQ(Mix(m, 2), (std::vector<int16_t>{1, -1, 2, -2}));
  EXPECT_EQ(m.playingCount(), 0u);
}

TEST(Mixer, LowerRatesAreResampledToTheOutputRate) {
  // 11025 Hz: four output frames per source frame, straight in between.
  SoundMixer m;
  m.startSound(MakeSound({0, 400, 800}, 11025), {});
  auto l = Left(Mix(m, 14));
  EXPECT_EQ(l,
            (std::vector<int16_t>{0, 100, 200, 300, 400, 500, 600, 700, 800, 800, 800, 800, 0, 0}));
  // A 5.5 kHz sound plays eight times its frames.
  SoundMixer n;
  n.startSound(MakeSound(std::vector<int16_t>(100, 7), 5512.5), {});
  auto l2 = Left(Mix(n, 1000));
  EXPECT_EQ(std::count(l2.begin(), l2.end(), 7), 800);
}

TEST(Mixer, LoopsAndInOutPoints) {
  struct Case {
    const char* name;
    double rate;
    int frames;
    SoundInfo info;
    std::vector<int16_t> expect;
  };
  SoundInfo loops;
  loops.hasLoops = true;
  loops.loopCount = 3;
  SoundInfo inOut;
  inOut.hasInPoint = inOut.hasOutPoint = true;
  inOut.inPoint = 2;
  inOut.outPoint = 5;
  SoundInfo inOutLoops = inOut;
  inOutLoops.hasLoops = true;
  inOutLoops.loopCount = 2;
  SoundInfo zeroLoops;
  zeroLoops.hasLoops = true;
  zeroLoops.loopCount = 0;
  // In and out points count 44 kHz samples: at 22050 Hz, 4..10 is frames 2..5.
  SoundInfo halfRate;
  halfRate.hasInPoint = halfRate.hasOutPoint = true;
  halfRate.inPoint = 4;
  halfRate.outPoint = 10;
  SoundInfo pastEnd;
  pastEnd.hasInPoint = true;
  pastEnd.inPoint = 50;
  SoundInfo outPastEnd;
  outPastEnd.hasOutPoint = true;
  outPastEnd.outPoint = 1000;
  const std::vector<Case> cases = {
      {"three loops", 44100, 4, loops, {0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0, 0}},
      {"in and out", 44100, 8, inOut, {20, 30, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"in, out, loops", 44100, 8, inOutLoops, {20, 30, 40, 20, 30, 40, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"zero loops once", 44100, 4, zeroLoops, {0, 10, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"half rate", 22050, 8, halfRate, {20, 25, 30, 35, 40, 45, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"in past the end", 44100, 4, pastEnd, std::vector<int16_t>(14, 0)},
      {"out past the end", 44100, 4, outPastEnd, {0, 10, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SoundMixer m;
    m.startSound(MakeSound(Ramp(c.frames), c.rate), c.info);
    EXPECT_EQ(Left(Mix(m, 14)), c.expect) << c.name;
  }
}

TEST(Mixer, EnvelopeFadesEachSideAcrossLoops) {
  SoundInfo info;
  info.hasLoops = true;
  info.loopCount = 10;
  // Left fades out and right fades in over 100 frames, then both hold.
  info.envelope = {{0, 32768, 0}, {100, 0, 32768}};
  SoundMixer m;
  m.startSound(MakeSound(std::vector<int16_t>(40, 10000)), info);
  auto out = Mix(m, 400);
  EXPECT_EQ(out[0], 10000);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2 * 50], 5000);  // in the second loop: the envelope runs on
  EXPECT_EQ(out[2 * 50 + 1], 5000);
  EXPECT_EQ(out[2 * 200], 0);
  EXPECT_EQ(out[2 * 200 + 1], 10000);
  EXPECT_EQ(out[2 * 399 + 1], 10000);  // the tenth loop's last frame
}

TEST(Mixer, SyncRules) {
  auto a = MakeSound(std::vector<int16_t>(1000, 100));
  auto b = MakeSound(std::vector<int16_t>(1000, 1));
  SoundInfo start, noMultiple, stop;
  noMultiple.syncNoMultiple = true;
  stop.syncStop = true;

  SoundMixer m;
  m.startSound(a, start);
  m.startSound(a, start);       // a plain start adds an instance
  m.startSound(a, noMultiple);  // one is playing: no third
  m.startSound(b, noMultiple);  // none of b is: it starts
  EXPECT_EQ(m.playingCount(), 3u);
  EXPECT_EQ(Mix(m, 10)[0], 201);
  m.startSound(a, stop);  // every a ends, b plays on
  EXPECT_FALSE(m.isPlaying(a));
  EXPECT_TRUE(m.isPlaying(b));
  EXPECT_EQ(Mix(m, 10)[0], 1);
  m.startSound(b, stop);
  EXPECT_EQ(m.playingCount(), 0u);
  EXPECT_EQ(Mix(m, 10)[0], 0);
  // After a sound ends, no-multiple starts it again.
  m.startSound(a, noMultiple);
  Mix(m, 2000);
  m.startSound(a, noMultiple);
  EXPECT_TRUE(m.isPlaying(a));
  m.stopAllSounds();
  EXPECT_EQ(m.playingCount(), 0u);
}

}  // namespace
}  // namespace glimmer::swf::sound

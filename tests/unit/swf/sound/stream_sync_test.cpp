// Stream sound paces its timeline: a timeline that draws slowly skips frames
// and its sound stays where the frames are.
#include <gtest/gtest.h>

#include "core/swf/sound/mixer.h"
#include "helpers.h"
#include "tests/support/fake_wave_output.h"

namespace glimmer::swf::sound {
namespace {

constexpr double kFps = 12;
constexpr std::size_t kPerFrame = 3675;  // 44100 / 12

SoundStreamHeadTag PcmHead() {
  SoundStreamHeadTag h;
  h.stream = {SoundFormat::LittleEndianPcm, 3, true, false};
  h.playback = h.stream;
  h.sampleCount = kPerFrame;
  return h;
}

// Every frame's block is a constant: 10 times (its frame + 1), so a sample
// heard tells which frame's block it came from.
std::vector<uint8_t> Block(int64_t frame) {
  test::Body b;
  for (std::size_t i = 0; i < kPerFrame; ++i) b.u16(static_cast<uint32_t>((frame + 1) * 10));
  return b.b;
}

// A timeline that hands over its blocks and asks the sound how far to go.
struct FakeTimeline {
  SoundMixer& mixer;
  SoundMixer::StreamId id;
  int64_t frame = 0;
  int drawn = 0, skipped = 0;
  std::vector<bool> hasBlock;

  FakeTimeline(SoundMixer& m, int64_t frames) : mixer(m), hasBlock(frames, true) {
    id = mixer.openStream(PcmHead(), kFps);
  }
  void push(int64_t f) {
    if (f < static_cast<int64_t>(hasBlock.size()) && hasBlock[f]) {
      auto b = Block(f);
      mixer.streamBlock(id, f, b.data(), b.size());
    }
  }
  void start() { push(0); }
  void tick() {
    const int64_t due = mixer.streamFramesDue(id, frame);
    for (int64_t i = 0; i < due; ++i) push(++frame);
    if (due > 0) {
      ++drawn;
      skipped += static_cast<int>(due - 1);
    }
  }
};

// The frame whose block a sample heard at output frame t must come from.
int64_t FrameAt(std::size_t t) { return static_cast<int64_t>(t / kPerFrame); }

TEST(StreamSync, SlowDrawingSkipsFramesAndTheSoundKeepsUp) {
  SoundMixer mixer;
  FakeWaveOutput out;
  ASSERT_TRUE(out.Open(SoundMixer::kRate, SoundMixer::kChannels, mixer));
  // Each frame takes three frame periods to draw; the lead covers one
  // drawing and one device block.
  mixer.setStreamLead(3 * kPerFrame + out.BlockFrames());
  FakeTimeline tl(mixer, 400);
  tl.start();
  const int ticks = 40;
  for (int i = 0; i < ticks; ++i) {
    tl.tick();
    out.Pump(3 * kPerFrame);  // the time the drawing took
  }
  // At the last tick 117 frame periods had gone by: the timeline is at
  // frame 117 plus the lead's three, not at frame 40, and two of every three
  // frames were not drawn.
  EXPECT_NEAR(static_cast<double>(tl.frame), 117 + 3, 1.5);
  EXPECT_EQ(tl.drawn, ticks);
  EXPECT_GE(tl.skipped, 75);
  // Every sample heard is the block of the frame its time belongs to, with
  // no hole after the start.
  const std::size_t heard = out.played.size() / 2;
  ASSERT_EQ(heard, ticks * 3 * kPerFrame);
  for (std::size_t t = 0; t < heard; t += 97)
    ASSERT_EQ(out.played[2 * t], (FrameAt(t) + 1) * 10) << "at output frame " << t;
}

TEST(StreamSync, WithoutLeadALateBlockIsCutNotDelayed) {
  SoundMixer mixer;
  FakeWaveOutput out;
  out.Open(SoundMixer::kRate, SoundMixer::kChannels, mixer);
  FakeTimeline tl(mixer, 400);
  tl.start();
  for (int i = 0; i < 30; ++i) {
    tl.tick();
    out.Pump(3 * kPerFrame);
  }
  // The sound never falls behind its time: what is heard is either the
  // right frame's block or silence where a block came too late.
  const std::size_t heard = out.played.size() / 2;
  std::size_t silent = 0;
  for (std::size_t t = 0; t < heard; ++t) {
    const int16_t v = out.played[2 * t];
    if (v == 0) {
      ++silent;
      continue;
    }
    ASSERT_EQ(v, (FrameAt(t) + 1) * 10) << "at output frame " << t;
  }
  EXPECT_GT(silent, 0u);
  EXPECT_NEAR(static_cast<double>(tl.frame), 87, 1.5);
}

TEST(StreamSync, AFastTimelineWaitsForTheSound) {
  SoundMixer mixer;
  FakeWaveOutput out;
  out.blockFrames = 256;
  out.Open(SoundMixer::kRate, SoundMixer::kChannels, mixer);
  mixer.setStreamLead(out.BlockFrames());
  FakeTimeline tl(mixer, 400);
  tl.start();
  // Ticks four times a frame period: three of four find nothing due.
  for (int i = 0; i < 200; ++i) {
    tl.tick();
    out.Pump(kPerFrame / 4);
  }
  EXPECT_NEAR(static_cast<double>(tl.frame), 50, 1.5);
  EXPECT_EQ(tl.skipped, 0);
  EXPECT_EQ(tl.drawn, tl.frame);
}

TEST(StreamSync, BlocksAfterASilentStretchStartAtTheirFrame) {
  SoundMixer mixer;
  FakeWaveOutput out;
  out.Open(SoundMixer::kRate, SoundMixer::kChannels, mixer);
  mixer.setStreamLead(2 * kPerFrame);
  FakeTimeline tl(mixer, 40);
  for (int f = 5; f < 20; ++f) tl.hasBlock[f] = false;
  tl.start();
  for (int i = 0; i < 120; ++i) {
    tl.tick();
    out.Pump(kPerFrame / 3);
  }
  auto at = [&](int64_t frame) { return out.played[2 * (frame * kPerFrame + kPerFrame / 2)]; };
  EXPECT_EQ(at(3), 40);
  EXPECT_EQ(at(10), 0);
  EXPECT_EQ(at(20), 210);
  EXPECT_EQ(at(25), 260);
}

TEST(StreamSync, ABlockFarAheadIsDroppedNotPaddedWithSilence) {
  SoundMixer mixer;
  auto id = mixer.openStream(PcmHead(), kFps);
  auto b0 = Block(0);
  mixer.streamBlock(id, 0, b0.data(), b0.size());
  // A billion frames ahead would take terabytes of silence to reach.
  auto far = Block(7);
  mixer.streamBlock(id, 1000000000, far.data(), far.size());
  std::vector<int16_t> out(2 * 2 * kPerFrame);
  mixer.mix(out.data(), 2 * kPerFrame);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[2 * (kPerFrame + 10)], 0);
}

TEST(StreamSync, AnMp3StreamPlaysItsToneAtTheOutputRate) {
  const std::vector<uint8_t> mp3 = test::Mp3Fixture();
  SoundStreamHeadTag head;
  head.stream = {SoundFormat::Mp3, 2, true, false};
  head.playback = head.stream;
  head.sampleCount = 1838;
  SoundMixer mixer;
  auto id = mixer.openStream(head, kFps);
  std::vector<int16_t> out;
  // Blocks of 700 bytes hold a little more than a frame's 1838 samples.
  int64_t frame = 0;
  for (std::size_t at = 0; at < mp3.size(); at += 700, ++frame) {
    test::Body b;
    b.u16(1838).u16(0).add(
        std::vector<uint8_t>(mp3.begin() + at, mp3.begin() + std::min(at + 700, mp3.size())));
    mixer.streamBlock(id, frame, b.b.data(), b.b.size());
    std::vector<int16_t> buf(2 * kPerFrame);
    mixer.mix(buf.data(), kPerFrame);
    out.insert(out.end(), buf.begin(), buf.end());
  }
  for (int i = 0; i < 4; ++i) {
    std::vector<int16_t> buf(2 * kPerFrame);
    mixer.mix(buf.data(), kPerFrame);
    out.insert(out.end(), buf.begin(), buf.end());
  }
  // All 22 MP3 frames (12672 samples at 22050 Hz) play once, at twice as
  // many output frames, then silence.
  std::size_t lastSound = 0;
  for (std::size_t i = 0; i < out.size() / 2; ++i)
    if (out[2 * i] != 0) lastSound = i;
  EXPECT_NEAR(static_cast<double>(lastSound), 2 * 12672, 300);
  EXPECT_NEAR(test::Frequency(out, 2, SoundMixer::kRate, 4000, 22000), 1000, 10);
}

TEST(StreamSync, StreamsFollowTheVolumeAndSkippedFormatsStillKeepTime) {
  SoundMixer mixer;
  mixer.setVolume(0);
  FakeWaveOutput out;
  out.Open(SoundMixer::kRate, SoundMixer::kChannels, mixer);
  FakeTimeline tl(mixer, 100);
  tl.start();
  for (int i = 0; i < 20; ++i) {
    tl.tick();
    out.Pump(kPerFrame);
  }
  for (int16_t v : out.played) ASSERT_EQ(v, 0);
  EXPECT_NEAR(static_cast<double>(tl.frame), 20, 1);

  // A Nellymoser stream plays nothing, but its timeline is paced as usual.
  SoundStreamHeadTag nelly = PcmHead();
  nelly.stream.format = SoundFormat::Nellymoser;
  SoundMixer m2;
  auto id = m2.openStream(nelly, kFps);
  std::vector<int16_t> buf(2 * kPerFrame * 5);
  m2.mix(buf.data(), kPerFrame * 5);
  EXPECT_EQ(m2.streamFrameReached(id), 5);
  m2.closeStream(id);
  EXPECT_EQ(m2.streamFramesDue(id, 0), 1);  // gone: the timeline keeps its own pace
}

}  // namespace
}  // namespace glimmer::swf::sound

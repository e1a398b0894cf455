#include "core/swf/playback/movie_playback.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/file.h"
#include "core/swf/display.h"
#include "core/swf/sound_wrapper.h"
#include "tools/swfwriter/swf_writer.h"

namespace glimmer::swf {
namespace {

using swfw::Bytes;

// Raw little-endian PCM, 44.1 kHz, 16-bit mono.
constexpr uint8_t kPcm44Mono16 = 3 << 4 | 3 << 2 | 2;

std::vector<uint8_t> Samples(std::size_t n, int16_t value) {
  std::vector<uint8_t> b;
  for (std::size_t i = 0; i < n; ++i) {
    b.push_back(static_cast<uint8_t>(value & 0xFF));
    b.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  return b;
}

// A movie of `frames` frames at `fps` whose stream carries one block of
// constant samples per frame.
std::vector<uint8_t> StreamMovie(int frames, double fps) {
  const auto perFrame = static_cast<std::size_t>(44100 / fps);
  Bytes tags;
  Bytes head;
  head.u8(3 << 2 | 2);  // playback 44 kHz 16-bit mono
  head.u8(kPcm44Mono16);
  head.u16(static_cast<uint32_t>(perFrame));
  swfw::Tag(tags, 18, head.b);
  for (int f = 0; f < frames; ++f) {
    swfw::Tag(tags, 19, Samples(perFrame, 8000), true);
    swfw::ShowFrame(tags);
  }
  return swfw::Movie(6, {0, 6400, 0, 4800}, fps, frames, tags.b);
}

// A movie with a red stage that starts a short event sound in frame 1.
std::vector<uint8_t> EventSoundMovie(int frames, double fps) {
  Bytes tags;
  swfw::SetBackgroundColor(tags, 255, 0, 0);
  Bytes def;
  def.u16(1);
  def.u8(kPcm44Mono16);
  def.u32(44100);
  def.add(Samples(44100, 12000));
  swfw::Tag(tags, 14, def.b, true);
  Bytes start;
  start.u16(1);
  start.u8(0);  // no sound info options
  swfw::Tag(tags, 15, start.b);
  for (int f = 0; f < frames; ++f) swfw::ShowFrame(tags);
  return swfw::Movie(6, {0, 6400, 0, 4800}, fps, frames, tags.b);
}

std::string Temp(const std::string& name) { return testing::TempDir() + "playback_" + name; }

int MaxAbs(sound::SoundMixer& mixer, std::size_t frames) {
  std::vector<int16_t> out(frames * 2);
  mixer.mix(out.data(), frames);
  int m = 0;
  for (int16_t v : out) m = std::max(m, std::abs(static_cast<int>(v)));
  return m;
}

TEST(MoviePlayback, StreamSoundPacesTheTimelineAndSkipsFramesWhenDrawingLags) {
  const std::string path = Temp("stream.swf");
  WriteWholeFile(path, StreamMovie(100, 10));
  sound::SoundMixer mixer;
  MoviePlayback p(&mixer, 1024);
  ASSERT_TRUE(p.load(path));
  EXPECT_EQ(p.step(0), 1);
  EXPECT_EQ(p.currentFrame(), 0);
  // The sound has not moved: the timeline keeps to it, whatever the clock says.
  p.step(150);
  const int held = p.currentFrame();
  EXPECT_LE(held, 1);
  EXPECT_EQ(p.step(300), 0);
  // A second of sound plays while the window was too busy to draw: the next
  // step catches up all at once, skipping the frames in between.
  mixer.mix(std::vector<int16_t>(44100 * 2).data(), 44100);
  const int ran = p.step(400);
  EXPECT_GE(ran, 9);
  EXPECT_LE(ran, 11);
  EXPECT_EQ(p.currentFrame(), held + ran);
  // And the sound heard is the stream's own samples.
  EXPECT_GT(MaxAbs(mixer, 2048), 7000);
  std::remove(path.c_str());
}

TEST(MoviePlayback, WithoutAnOutputTheTimelineKeepsItsOwnClock) {
  const std::string path = Temp("clock.swf");
  WriteWholeFile(path, StreamMovie(100, 10));
  sound::SoundMixer mixer;
  MoviePlayback p(&mixer, 0);  // nothing pulls the mixer
  ASSERT_TRUE(p.load(path));
  p.step(0);
  EXPECT_EQ(p.step(50), 0);
  EXPECT_EQ(p.step(100), 1);
  EXPECT_EQ(p.step(310), 2);
  EXPECT_EQ(p.currentFrame(), 3);
  std::remove(path.c_str());
}

TEST(MoviePlayback, MissingOrBrokenFilesLoadNothing) {
  MoviePlayback p(nullptr, 0);
  EXPECT_FALSE(p.load(Temp("absent.swf")));
  const std::string broken = Temp("broken.swf");
  WriteWholeFile(broken, std::vector<uint8_t>{'F', 'W', 'S', 6, 1});
  EXPECT_FALSE(p.load(broken));
  EXPECT_EQ(p.step(0), 0);
  EXPECT_EQ(p.totalFrames(), 0);
  std::remove(broken.c_str());
}

TEST(MoviePlayback, EventSoundsPlayDirectlyAndTheWrapperSilencesThem) {
  const std::string child = Temp("child.swf"), wrapper = Temp("nofile.swf");
  WriteWholeFile(child, EventSoundMovie(25, 10));
  // The wrapper of the composer's folder: 800 x 600 at 30 frames per second.
  WriteWholeFile(wrapper, MakeSoundWrapperMovie(SwfStage{}));

  {
    sound::SoundMixer mixer;
    MoviePlayback direct(&mixer, 1024);
    ASSERT_TRUE(direct.load(child));
    direct.step(0);
    EXPECT_EQ(mixer.playingCount(), 1u);
    EXPECT_GT(MaxAbs(mixer, 1024), 11000);
  }

  sound::SoundMixer mixer;
  MoviePlayback p(&mixer, 1024);
  ASSERT_TRUE(p.load(wrapper));
  p.setBackgroundColor(0);
  p.setVariable("swfname", child);
  p.setVariable("start", "1");
  p.setVariable("soundVolumn", "0");
  p.step(0);  // the wrapper asks for the movie; it comes in at the frame's end
  mixer.mix(std::vector<int16_t>(4096 * 2).data(), 4096);
  for (int t = 1; t <= 3; ++t) p.step(t * 100.0);
  // The carried movie's frames, rate and stage, not the wrapper's.
  EXPECT_EQ(p.totalFrames(), 25);
  EXPECT_GE(p.currentFrame(), 1);
  EXPECT_DOUBLE_EQ(p.frameRate(), 10);
  EXPECT_EQ(mixer.playingCount(), 1u);  // its sound started ...
  EXPECT_EQ(mixer.volume(), 0);         // ... and is silent
  EXPECT_EQ(MaxAbs(mixer, 1024), 0);
  EXPECT_EQ(p.player()->stageMovie().file().stage.width(), 6400);
  Bitmap shot(640, 240, PixelFormat::Bgra32);
  p.setBackgroundColor(-1);
  p.render(shot);
  const uint8_t* mid = shot.row(120) + 320 * 4;
  EXPECT_EQ(mid[2], 255);  // red: the carried movie's background
  EXPECT_EQ(mid[1], 0);
  std::remove(child.c_str());
  std::remove(wrapper.c_str());
}

TEST(TimelineSound, TheMoviesVolumeHoldsBeforeItsSoundStarts) {
  // The wrapper turns the volume down in the frame that brings the sound in;
  // the output thread must never mix that sound at the old volume.
  sound::SoundMixer mixer;
  TimelineSound sound(mixer);
  int scriptVolume = 0;
  sound.volume = [&] { return scriptVolume; };
  auto clip = std::make_shared<MovieClip>();
  clip->movie = std::make_shared<const MovieDef>(EventSoundMovie(1, 10));
  Bytes def;
  def.u16(1);
  def.u8(kPcm44Mono16);
  def.u32(100);
  def.add(Samples(100, 12000));
  const uint8_t start[] = {1, 0, 0};
  sound.frameEntered(*clip, 1, false);
  sound.frameTag(*clip, 14, def.b.data(), def.b.size(), false);
  ASSERT_EQ(mixer.volume(), 100);
  sound.frameTag(*clip, 15, start, sizeof start, false);
  EXPECT_EQ(mixer.playingCount(), 1u);
  EXPECT_EQ(mixer.volume(), 0);
  EXPECT_EQ(MaxAbs(mixer, 100), 0);
  // A goto passing through a frame starts none of its event sounds.
  const std::size_t before = mixer.playingCount();
  sound.frameEntered(*clip, 1, true);
  sound.frameTag(*clip, 15, start, sizeof start, true);
  EXPECT_EQ(mixer.playingCount(), before);
}

}  // namespace
}  // namespace glimmer::swf

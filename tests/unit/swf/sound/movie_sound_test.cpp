/*
 * Runs MovieSound on hand-built tag bodies and judges the outcome by mixing from the SoundMixer it
 * was given. Definitions go in first, start tags then find them by number or name, and the mixed
 * samples show which ones began. Formats that can't be decoded must land in the skipped list
 * instead of playing.
 */
#include "core/swf/sound/movie_sound.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace glimmer::swf::sound {
namespace {

using test::Body;
using test::FormatByte;

// Rate code 3 is 44.1 kHz, so the mixer doesn't resample and value comes out unchanged. The header
// takes seven bytes: id, format, frame count.
std::vector<uint8_t> DefinePcm(uint16_t id, int16_t value, int frames) {
  Body b;
  b.u16(id).u8(FormatByte(3, 3, true, false)).u32(static_cast<uint32_t>(frames));
  for (int i = 0; i < frames; ++i) b.u16(static_cast<uint16_t>(value));
  return b.b;
}

// Each call also moves the mixer on by 16 frames.
int16_t FirstLeft(SoundMixer& m) {
  std::vector<int16_t> out(2 * 16);
  m.mix(out.data(), 16);
  return out[0];
}

TEST(MovieSound, TagBodiesDefineAndStartSounds) {
  SoundMixer mixer;
  MovieSound movie(mixer);
  auto a = DefinePcm(1, 300, 100);
  auto again = DefinePcm(1, 999, 100);  // a second definition of id 1 is ignored
  auto b = DefinePcm(2, 20, 100);
  movie.defineSound(a.data(), a.size());
  movie.defineSound(again.data(), again.size());
  movie.defineSound(b.data(), b.size());
  movie.nameSound("Chime", 2);

  Body start;
  start.u16(1).u8(0);
  movie.startSound(start.b.data(), start.b.size());
  Body start2;
  start2.b = {'C', 'h', 'i', 'm', 'e', 0, 0};
  movie.startSound2(start2.b.data(), start2.b.size());
  // 300 from id 1 plus 20 from Chime; with the second definition of id 1 it would be 1019.
  EXPECT_EQ(FirstLeft(mixer), 320);

  // Unknown ids and names, and damaged bodies, start nothing.
  mixer.stopAllSounds();
  Body unknown;
  unknown.u16(9).u8(0);
  movie.startSound(unknown.b.data(), unknown.b.size());
  Body unnamed;
  unnamed.b = {'X', 0, 0};
  movie.startSound2(unnamed.b.data(), unnamed.b.size());
  // Two bytes hold the id but no flags byte.
  movie.startSound(start.b.data(), 2);
  movie.defineSound(a.data(), 5);
  EXPECT_EQ(FirstLeft(mixer), 0);
  EXPECT_TRUE(movie.skipped().empty());
}

TEST(MovieSound, SkippedFormatsAreListedAndStreamsOpen) {
  SoundMixer mixer;
  MovieSound movie(mixer);
  Body nelly;
  nelly.u16(3).u8(FormatByte(6, 1, true, false)).u32(100).u32(0);
  movie.defineSound(nelly.b.data(), nelly.b.size());
  Body speexHead;
  speexHead.u8(0x02).u8(FormatByte(11, 1, true, false)).u16(320);
  EXPECT_NE(movie.openStream(speexHead.b.data(), speexHead.b.size(), 12), 0);
  EXPECT_EQ(movie.skipped(), (std::vector<std::string>{"Nellymoser sound", "Speex sound"}));
  // The Speex stream above still got a nonzero id; a head cut to one byte gets 0.
  EXPECT_EQ(movie.openStream(speexHead.b.data(), 1, 12), 0);
  Body start;
  start.u16(3).u8(0);
  movie.startSound(start.b.data(), start.b.size());
  EXPECT_EQ(mixer.playingCount(), 0u);
}

}  // namespace
}  // namespace glimmer::swf::sound

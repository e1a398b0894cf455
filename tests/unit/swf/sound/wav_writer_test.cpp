/*
 * Mixes one second of sound into a WAV file, then reads it back to check the header, the lengths
 * and the samples. The writer has to finish before the file is read, since the header lengths must
 * match the whole run.
 */
#include "core/swf/sound/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/base/file.h"
#include "core/swf/sound/mixer.h"
#include "helpers.h"

namespace glimmer::swf::sound {
namespace {

// Reads little-endian. The top byte is widened first so its shift can't reach the sign bit of an
// int. There is no bounds check: at + 3 must lie inside b.
uint32_t U32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(WavWriter, WritesTheMixedRunWithItsLengths) {
  const std::string path = ::testing::TempDir() + "glimmer_swf_sound_test.wav";
  SoundMixer mixer;
  mixer.startSound(test::MakeSound(std::vector<int16_t>(10000, -2)), {});
  {
    WavWriter wav(path, SoundMixer::kRate, SoundMixer::kChannels);
    // 7 frames a second does not divide 44100: the shares still add up.
    for (int f = 0; f < 7; ++f) MixFrameToWav(mixer, wav, 7, f);
    EXPECT_EQ(wav.frames(), 44100u);
    wav.finish();
  }
  const std::vector<uint8_t> b = ReadWholeFile(path);
  std::remove(path.c_str());
  // 44 header bytes plus four per stereo frame make 176444. The length at offset 4 leaves out the
  // first eight, giving 176436.
  ASSERT_EQ(b.size(), 44u + 44100u * 4);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(U32(b, 24), 44100u);
  EXPECT_EQ(U32(b, 28), 44100u * 4);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(U32(b, 40), 44100u * 4);
  EXPECT_EQ(b[44], 0xFE);  // -2, little-endian
  EXPECT_EQ(b[45], 0xFF);
  EXPECT_EQ(b[44 + 10000 * 4], 0);  // the sound ended
}

TEST(WavWriter, AnUnwritablePathThrows) {
  EXPECT_THROW(WavWriter("/nonexistent-folder/x.wav", 44100, 2), FileError);
}

}  // namespace
}  // namespace glimmer::swf::sound

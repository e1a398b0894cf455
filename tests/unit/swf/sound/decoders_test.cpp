#include "core/swf/sound/decoders.h"

#include <gtest/gtest.h>

#include "helpers.h"

namespace glimmer::swf::sound {
namespace {

using test::BitWriter;
using test::Body;
using test::FormatByte;

DefineSoundTag Tag(int format, int rateCode, bool is16, bool stereo, uint32_t count,
                   const std::vector<uint8_t>& data) {
  DefineSoundTag t;
  t.info = {static_cast<SoundFormat>(format), rateCode, is16, stereo};
  t.sampleCount = count;
  t.data = data.data();
  t.size = data.size();
  return t;
}

TEST(Pcm, EightBitIsUnsignedSixteenBitSignedLittleEndian) {
  const std::vector<uint8_t> eight = {0, 128, 255};
  for (int format : {0, 3}) {
    DecodedSound s = DecodeDefineSound(Tag(format, 1, false, false, 3, eight));
    EXPECT_EQ(s.samples, (std::vector<int16_t>{-32768, 0, 32512})) << format;
    EXPECT_EQ(s.rate, 11025);
  }
  // Stereo 16-bit; the odd byte at the end is no frame.
  const std::vector<uint8_t> sixteen = {0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80, 0x01, 0x00, 0x7F};
  DecodedSound s = DecodeDefineSound(Tag(0, 3, true, true, 2, sixteen));
  EXPECT_EQ(s.channels, 2);
  EXPECT_EQ(s.samples, (std::vector<int16_t>{0x1234, -1, -32768, 1}));
}

TEST(Pcm, SampleCountCutsButNeverReadsBeyondTheData) {
  const std::vector<uint8_t> data = {1, 0, 2, 0, 3, 0, 4, 0};
  EXPECT_EQ(DecodeDefineSound(Tag(3, 3, true, false, 2, data)).samples,
            (std::vector<int16_t>{1, 2}));
  // A count of four billion gets the four samples there are.
  EXPECT_EQ(DecodeDefineSound(Tag(3, 3, true, false, 0xFFFFFFFF, data)).frames(), 4u);
}

TEST(Adpcm, FourBitMonoPacketDecodesToHandWorkedValues) {
  BitWriter w;
  w.put(2, 2);      // 4 bits a sample
  w.put(1000, 16);  // first sample
  w.put(0, 6);      // step index 0: step 7
  w.put(0x7, 4);    // +(7 + 3 + 1 + 0) = +11, index + 8 -> 8 (step 16)
  w.put(0x8, 4);    // sign only: -(16 >> 3) = -2, index - 1 -> 7 (step 14)
  w.put(0x3, 4);    // at step 14: +(7 + 3 + 1) = +11
  // The byte's last four bits would be one more code: the sound's sample
  // count is what ends it.
  std::vector<int16_t> out;
  DecodeAdpcm(w.b.data(), w.b.size(), 1, 4, out);
  EXPECT_EQ(out, (std::vector<int16_t>{1000, 1011, 1009, 1020}));
}

TEST(Adpcm, TwoBitStereoClampsAtTheTop) {
  BitWriter w;
  w.put(0, 2);  // 2 bits a sample
  w.put(static_cast<uint16_t>(-5), 16);
  w.put(10, 6);  // step 19
  w.put(32760, 16);
  w.put(88, 6);  // step 32767
  w.put(1, 2);   // left: +(19 + 9) = +28
  w.put(1, 2);   // right: +(32767 + 16383), clamped
  std::vector<int16_t> out;
  DecodeAdpcm(w.b.data(), w.b.size(), 2, 2, out);
  EXPECT_EQ(out, (std::vector<int16_t>{-5, 32760, 23, 32767}));
}

TEST(Adpcm, PacketsHold4096FramesThenANewHeader) {
  BitWriter w;
  w.put(3, 2);  // 5 bits
  w.put(0, 16);
  w.put(0, 6);
  for (int i = 0; i < 4095; ++i) w.put(0, 5);
  w.put(static_cast<uint16_t>(-1234), 16);
  w.put(0, 6);
  w.put(0, 5);
  std::vector<int16_t> out;
  DecodeAdpcm(w.b.data(), w.b.size(), 1, 1 << 20, out);
  ASSERT_EQ(out.size(), 4098u);
  EXPECT_EQ(out[4096], -1234);
}

TEST(Adpcm, ShortBlocksAndLyingCountsAreCut) {
  // The code size and ten bits: shorter than a packet header, no sound.
  BitWriter w;
  w.put(2, 2);
  w.put(0x3FF, 10);
  std::vector<int16_t> out;
  DecodeAdpcm(w.b.data(), w.b.size(), 1, 100, out);
  EXPECT_TRUE(out.empty());
  // The sample count claims 100000 frames; the data holds two and three
  // bits of a third (2 + 22 + 5 + 3 bits: four whole bytes).
  BitWriter v;
  v.put(3, 2);  // 5 bits
  v.put(500, 16);
  v.put(0, 6);
  v.put(0x07, 5);  // at step 7: +(3 + 1 + 0) = +4
  v.put(0x7, 3);   // the start of a code
  ASSERT_EQ(v.b.size(), 4u);
  DecodedSound s = DecodeDefineSound(Tag(1, 3, true, false, 100000, v.b));
  EXPECT_EQ(s.samples, (std::vector<int16_t>{500, 504}));
  EXPECT_TRUE(DecodeDefineSound(Tag(1, 3, true, false, 5, {})).samples.empty());
}

TEST(Mp3, DefineSoundDecodesTheToneToItsSampleCount) {
  const std::vector<uint8_t> mp3 = test::Mp3Fixture();
  Body data;
  data.u16(0).add(mp3);  // no seek samples
  DecodedSound s = DecodeDefineSound(Tag(2, 2, true, false, 11025, data.b));
  EXPECT_EQ(s.rate, 22050);
  EXPECT_EQ(s.channels, 1);
  EXPECT_EQ(s.frames(), 11025u);
  // Past the decoder's start-up, a clean 1 kHz tone of about the amplitude
  // it was made with.
  EXPECT_NEAR(test::Frequency(s.samples, 1, 22050, 2000), 1000, 10);
  int peak = 0;
  for (std::size_t i = 2000; i < s.samples.size(); ++i) peak = std::max<int>(peak, s.samples[i]);
  EXPECT_NEAR(peak, 12000, 1500);
}

TEST(Mp3, StreamBlocksOfAnySizeDecodeToWholeFrames) {
  const std::vector<uint8_t> mp3 = test::Mp3Fixture();
  std::vector<int16_t> whole;
  Mp3Decoder one;
  one.decode(mp3.data(), mp3.size(), kMaxSoundFrames, whole);
  // 11025 samples take 22 frames of 576 with the encoder's delay and padding.
  EXPECT_EQ(whole.size(), 22u * 576);

  StreamDecoder stream(SoundFormatInfo{SoundFormat::Mp3, 2, true, false});
  std::vector<int16_t> pieces;
  for (std::size_t at = 0; at < mp3.size(); at += 217)
    stream.decodeBlock(mp3.data() + at, std::min<std::size_t>(217, mp3.size() - at),
                       kMaxSoundFrames, pieces);
  EXPECT_EQ(pieces, whole);
  EXPECT_EQ(stream.rate(), 22050);
}

TEST(Mp3, TruncatedAndGarbageDataEndTheSound) {
  const std::vector<uint8_t> mp3 = test::Mp3Fixture();
  std::vector<int16_t> whole;
  Mp3Decoder full;
  full.decode(mp3.data(), mp3.size(), kMaxSoundFrames, whole);

  Body cut;
  cut.u16(0).add(std::vector<uint8_t>(mp3.begin(), mp3.begin() + mp3.size() / 2 + 7));
  DecodedSound s = DecodeDefineSound(Tag(2, 2, true, false, 11025, cut.b));
  EXPECT_GT(s.frames(), 0u);
  EXPECT_LT(s.frames(), whole.size());

  std::vector<uint8_t> junk(6000);
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 37 + 0xF0);
  Body j;
  j.u16(0).add(junk);
  DecodedSound g = DecodeDefineSound(Tag(2, 2, true, false, 100000, j.b));
  EXPECT_LE(g.frames(), 100000u);
  // One byte is not even the seek field.
  EXPECT_TRUE(DecodeDefineSound(Tag(2, 2, true, false, 10, {0x01})).samples.empty());
}

TEST(Mp3, SeekSamplesAreSkipped) {
  const std::vector<uint8_t> mp3 = test::Mp3Fixture();
  Body plain, seek;
  plain.u16(0).add(mp3);
  seek.u16(300).add(mp3);
  DecodedSound a = DecodeDefineSound(Tag(2, 2, true, false, 5000, plain.b));
  DecodedSound b = DecodeDefineSound(Tag(2, 2, true, false, 5000, seek.b));
  ASSERT_EQ(b.frames(), 5000u);
  EXPECT_TRUE(std::equal(b.samples.begin(), b.samples.begin() + 4000, a.samples.begin() + 300));
}

TEST(SkippedFormats, GiveNoSamplesAndAName) {
  const std::vector<uint8_t> data(64, 0x55);
  DecodedSound n = DecodeDefineSound(Tag(6, 1, true, false, 64, data));
  EXPECT_TRUE(n.samples.empty());
  EXPECT_EQ(n.skipped, "Nellymoser sound");
  EXPECT_EQ(DecodeDefineSound(Tag(11, 1, true, false, 64, data)).skipped, "Speex sound");
  StreamDecoder speex(SoundFormatInfo{SoundFormat::Speex, 1, true, false});
  EXPECT_TRUE(speex.skipped());
}

}  // namespace
}  // namespace glimmer::swf::sound

/*
 * Feeds hand-built tag bodies to the sound tag parsers and checks the fields they return. The
 * bodies are little-endian and carry no tag header, so byte 0 is already the first field. The
 * stream block parser also takes the parsed stream head, because the format in it decides how a
 * block begins. Bodies that end too early must throw SwfError, while SkippedSoundNote answers them
 * with an empty string.
 */
#include "core/swf/sound/sound_tags.h"

#include <gtest/gtest.h>

#include "core/swf/records.h"
#include "helpers.h"

namespace glimmer::swf::sound {
namespace {

using test::Body;
using test::FormatByte;

TEST(SoundTags, DefineSoundReadsFormatCountAndData) {
  Body b;
  // The format byte comes to 0x10 + 0x08 + 0x02 + 0x01 = 0x1B: ADPCM, rate code 2, 16-bit, stereo.
  // The sound data starts after the seven header bytes, which leaves a size of 2.
  b.u16(7).u8(FormatByte(1, 2, true, true)).u32(4096).u8(0xAB).u8(0xCD);
  DefineSoundTag t = ParseDefineSound(b.b.data(), b.b.size());
  EXPECT_EQ(t.id, 7);
  EXPECT_EQ(t.info.format, SoundFormat::Adpcm);
  EXPECT_EQ(t.info.rate(), 22050);
  EXPECT_TRUE(t.info.is16Bit);
  EXPECT_EQ(t.info.channels(), 2);
  EXPECT_EQ(t.sampleCount, 4096u);
  ASSERT_EQ(t.size, 2u);
  EXPECT_EQ(t.data[1], 0xCD);
  // Rate code 0 isn't a whole number of hertz, so rate() has to return a floating-point value.
  EXPECT_DOUBLE_EQ((SoundFormatInfo{SoundFormat::Mp3, 0, true, false}.rate()), 5512.5);
}

TEST(SoundTags, SoundInfoWithEveryField) {
  Body b;
  // The flags run from 0x20 for stop down to 0x01 for in, but the fields follow from the low bit
  // up: in, out, loops, envelope. The envelope is a count, here 2, then position, left and right
  // for each point.
  b.u16(3)
      .u8(0x3F)  // stop, no-multiple, envelope, loops, out, in
      .u32(100)
      .u32(2000)
      .u16(5)
      .u8(2)
      .u32(0)
      .u16(32768)
      .u16(0)
      .u32(44100)
      .u16(0)
      .u16(32768);
  StartSoundTag t = ParseStartSound(b.b.data(), b.b.size());
  EXPECT_EQ(t.soundId, 3);
  EXPECT_TRUE(t.info.syncStop);
  EXPECT_TRUE(t.info.syncNoMultiple);
  EXPECT_EQ(t.info.inPoint, 100u);
  EXPECT_EQ(t.info.outPoint, 2000u);
  EXPECT_EQ(t.info.loopCount, 5);
  ASSERT_EQ(t.info.envelope.size(), 2u);
  EXPECT_EQ(t.info.envelope[1].pos44, 44100u);
  EXPECT_EQ(t.info.envelope[1].right, 32768);

  Body plain;
  plain.b = {'s', 'n', 'd', 0, 0x00};
  StartSound2Tag t2 = ParseStartSound2(plain.b.data(), plain.b.size());
  EXPECT_EQ(t2.className, "snd");
  EXPECT_FALSE(t2.info.syncStop || t2.info.hasInPoint || t2.info.hasLoops);
  // With no loops flag the count stays at 1, not 0.
  EXPECT_EQ(t2.info.loopCount, 1);
}

TEST(SoundTags, StreamHeadAndMp3Block) {
  Body h;
  // 0x0E is rate code 3 and 16-bit with the format bits left at zero. 0xFFFE has to be read as a
  // signed value.
  h.u8(0x0E).u8(FormatByte(2, 3, true, false)).u16(1152).u16(0xFFFE);  // latency -2
  SoundStreamHeadTag head = ParseSoundStreamHead(h.b.data(), h.b.size());
  EXPECT_EQ(head.playback.rate(), 44100);
  EXPECT_TRUE(head.playback.is16Bit);
  EXPECT_EQ(head.stream.format, SoundFormat::Mp3);
  EXPECT_EQ(head.sampleCount, 1152);
  EXPECT_EQ(head.latencySeek, -2);

  Body blk;
  // An MP3 block opens with its sample count and seek value; size leaves out these four bytes.
  blk.u16(1152).u16(10).u8(0xFF).u8(0xFB);
  SoundStreamBlockTag block = ParseSoundStreamBlock(head, blk.b.data(), blk.b.size());
  EXPECT_EQ(block.sampleCount, 1152);
  EXPECT_EQ(block.seekSamples, 10);
  EXPECT_EQ(block.size, 2u);

  // ADPCM blocks are data only.
  head.stream.format = SoundFormat::Adpcm;
  // The same six bytes now count as data in full, so size is 6 where MP3 gave 2.
  block = ParseSoundStreamBlock(head, blk.b.data(), blk.b.size());
  EXPECT_EQ(block.size, blk.b.size());
}

TEST(SoundTags, ShortBodiesThrow) {
  Body b;
  b.u16(1).u8(0x20);  // no sample count
  EXPECT_THROW(ParseDefineSound(b.b.data(), b.b.size()), SwfError);
  Body info;
  // A point takes eight bytes, so three need 24 and only four follow.
  info.u16(1).u8(0x08).u8(3).u32(0);  // three envelope points promised, none there
  EXPECT_THROW(ParseStartSound(info.b.data(), info.b.size()), SwfError);
  Body noNul;
  noNul.b = {'a', 'b'};
  EXPECT_THROW(ParseStartSound2(noNul.b.data(), noNul.b.size()), SwfError);
  SoundStreamHeadTag head;
  head.stream.format = SoundFormat::Mp3;
  Body blk;
  // The sample count is there, but not the seek value that must follow it in MP3.
  blk.u16(1152);
  EXPECT_THROW(ParseSoundStreamBlock(head, blk.b.data(), blk.b.size()), SwfError);
}

TEST(SoundTags, SkippedFormatsHaveNames) {
  EXPECT_EQ(SkippedSoundName(SoundFormat::Nellymoser8k), "Nellymoser sound");
  EXPECT_EQ(SkippedSoundName(SoundFormat::Speex), "Speex sound");
  EXPECT_EQ(SkippedSoundName(static_cast<SoundFormat>(9)), "unknown sound format 9");
  EXPECT_EQ(SkippedSoundName(SoundFormat::Mp3), "");
  EXPECT_TRUE(IsDecodable(SoundFormat::LittleEndianPcm));
  EXPECT_FALSE(IsDecodable(SoundFormat::Nellymoser));

  Body nelly;
  nelly.u16(1).u8(FormatByte(6, 1, true, false)).u32(10);
  EXPECT_EQ(SkippedSoundNote(kDefineSound, nelly.b.data(), nelly.b.size()), "Nellymoser sound");
  EXPECT_EQ(SkippedSoundNote(kStartSound, nelly.b.data(), nelly.b.size()), "");
  Body speexHead;
  // A stream head has its stream format in the second byte, a sound definition in the third, so
  // the note depends on the tag code passed in.
  speexHead.u8(0x02).u8(FormatByte(11, 1, true, false)).u16(320);
  EXPECT_EQ(SkippedSoundNote(kSoundStreamHead2, speexHead.b.data(), speexHead.b.size()),
            "Speex sound");
  Body mp3;
  mp3.u16(1).u8(FormatByte(2, 3, true, true)).u32(10);
  EXPECT_EQ(SkippedSoundNote(kDefineSound, mp3.b.data(), mp3.b.size()), "");
  EXPECT_EQ(SkippedSoundNote(kDefineSound, mp3.b.data(), 2), "");  // too short to say
}

}  // namespace
}  // namespace glimmer::swf::sound

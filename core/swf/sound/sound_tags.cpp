#include "core/swf/sound/sound_tags.h"

#include "core/swf/records.h"

namespace glimmer::swf::sound {

bool IsDecodable(SoundFormat format) {
  switch (format) {
    case SoundFormat::NativePcm:
    case SoundFormat::Adpcm:
    case SoundFormat::Mp3:
    case SoundFormat::LittleEndianPcm:
      return true;
    default:
      return false;
  }
}

std::string SkippedSoundName(SoundFormat format) {
  switch (format) {
    case SoundFormat::NativePcm:
    case SoundFormat::Adpcm:
    case SoundFormat::Mp3:
    case SoundFormat::LittleEndianPcm:
      return {};
    case SoundFormat::Nellymoser16k:
    case SoundFormat::Nellymoser8k:
    case SoundFormat::Nellymoser:
      return "Nellymoser sound";
    case SoundFormat::Speex:
      return "Speex sound";
  }
  return "unknown sound format " + std::to_string(static_cast<int>(format));
}

namespace {

// UB4 format, UB2 rate, UB1 16-bit, UB1 stereo: one byte.
SoundFormatInfo ReadFormat(Reader& r) {
  SoundFormatInfo f;
  f.format = static_cast<SoundFormat>(r.ub(4));
  f.rateCode = static_cast<int>(r.ub(2));
  f.is16Bit = r.flag();
  f.stereo = r.flag();
  return f;
}

SoundInfo ReadSoundInfo(Reader& r) {
  SoundInfo s;
  r.ub(2);
  s.syncStop = r.flag();
  s.syncNoMultiple = r.flag();
  bool hasEnvelope = r.flag();
  s.hasLoops = r.flag();
  s.hasOutPoint = r.flag();
  s.hasInPoint = r.flag();
  if (s.hasInPoint) s.inPoint = r.u32();
  if (s.hasOutPoint) s.outPoint = r.u32();
  if (s.hasLoops) s.loopCount = r.u16();
  if (hasEnvelope) {
    int n = r.u8();
    s.envelope.reserve(n);
    for (int i = 0; i < n; ++i) {
      EnvelopePoint p;
      p.pos44 = r.u32();
      p.left = r.u16();
      p.right = r.u16();
      s.envelope.push_back(p);
    }
  }
  return s;
}

}  // namespace

DefineSoundTag ParseDefineSound(const uint8_t* body, std::size_t size) {
  Reader r(body, size);
  DefineSoundTag t;
  t.id = r.u16();
  t.info = ReadFormat(r);
  t.sampleCount = r.u32();
  t.data = r.here();
  t.size = r.remaining();
  return t;
}

SoundInfo ParseSoundInfo(const uint8_t* body, std::size_t size, std::size_t* used) {
  Reader r(body, size);
  SoundInfo s = ReadSoundInfo(r);
  if (used) *used = r.pos();
  return s;
}

StartSoundTag ParseStartSound(const uint8_t* body, std::size_t size) {
  Reader r(body, size);
  StartSoundTag t;
  t.soundId = r.u16();
  t.info = ReadSoundInfo(r);
  return t;
}

StartSound2Tag ParseStartSound2(const uint8_t* body, std::size_t size) {
  Reader r(body, size);
  StartSound2Tag t;
  t.className = r.cstring();
  t.info = ReadSoundInfo(r);
  return t;
}

SoundStreamHeadTag ParseSoundStreamHead(const uint8_t* body, std::size_t size) {
  Reader r(body, size);
  SoundStreamHeadTag h;
  r.ub(4);
  int playbackRate = static_cast<int>(r.ub(2));
  h.playback.rateCode = playbackRate;
  h.playback.is16Bit = r.flag();
  h.playback.stereo = r.flag();
  h.stream = ReadFormat(r);
  h.playback.format = h.stream.format;
  h.sampleCount = r.u16();
  // Writers often leave the latency out of a stream with no blocks.
  if (h.stream.format == SoundFormat::Mp3 && r.remaining() >= 2) h.latencySeek = r.s16();
  return h;
}

SoundStreamBlockTag ParseSoundStreamBlock(const SoundStreamHeadTag& head, const uint8_t* body,
                                          std::size_t size) {
  Reader r(body, size);
  SoundStreamBlockTag b;
  if (head.stream.format == SoundFormat::Mp3) {
    b.sampleCount = r.u16();
    b.seekSamples = r.s16();
  }
  b.data = r.here();
  b.size = r.remaining();
  return b;
}

std::string SkippedSoundNote(int tagCode, const uint8_t* body, std::size_t size) {
  try {
    if (tagCode == kDefineSound) return SkippedSoundName(ParseDefineSound(body, size).info.format);
    if (tagCode == kSoundStreamHead || tagCode == kSoundStreamHead2)
      return SkippedSoundName(ParseSoundStreamHead(body, size).stream.format);
  } catch (const SwfError&) {
  }
  return {};
}

}  // namespace glimmer::swf::sound

#pragma once
// The sound tags of a movie, read into plain values: DefineSound, the sound
// info of StartSound and StartSound2, SoundStreamHead/2 and SoundStreamBlock.
// Bodies are the tag bodies without the tag header; the data of a sound
// stays a view into the body, which the caller keeps alive.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace glimmer::swf::sound {

enum class SoundFormat : uint8_t {
  NativePcm = 0,  // uncompressed, in the writer's byte order: little-endian on x86
  Adpcm = 1,
  Mp3 = 2,
  LittleEndianPcm = 3,
  Nellymoser16k = 4,
  Nellymoser8k = 5,
  Nellymoser = 6,
  Speex = 11,
};

struct SoundFormatInfo {
  SoundFormat format = SoundFormat::NativePcm;
  int rateCode = 0;  // 0 = 5.5 kHz, 1 = 11 kHz, 2 = 22 kHz, 3 = 44 kHz
  bool is16Bit = false;
  bool stereo = false;

  // 5512.5, 11025, 22050 or 44100.
  double rate() const { return 44100.0 / (8 >> rateCode); }
  int channels() const { return stereo ? 2 : 1; }
};

// Whether we decode the format; the others are skipped with a note.
bool IsDecodable(SoundFormat format);
// "Nellymoser sound", "Speex sound", "unknown sound format 9"; empty for the
// formats we play. `glimmer-swf info` prints it after "skipped: ".
std::string SkippedSoundName(SoundFormat format);

struct DefineSoundTag {
  uint16_t id = 0;
  SoundFormatInfo info;
  uint32_t sampleCount = 0;  // per channel, as the file claims
  const uint8_t* data = nullptr;
  std::size_t size = 0;
};

struct EnvelopePoint {
  uint32_t pos44 = 0;  // in 44 kHz samples from the start of the playing
  uint16_t left = 0;   // 0 .. 32768
  uint16_t right = 0;
};

struct SoundInfo {
  bool syncStop = false;
  bool syncNoMultiple = false;
  bool hasInPoint = false, hasOutPoint = false, hasLoops = false;
  uint32_t inPoint = 0;   // 44 kHz samples
  uint32_t outPoint = 0;  // 44 kHz samples
  uint16_t loopCount = 1;
  std::vector<EnvelopePoint> envelope;
};

struct StartSoundTag {
  uint16_t soundId = 0;
  SoundInfo info;
};

struct StartSound2Tag {
  std::string className;
  SoundInfo info;
};

struct SoundStreamHeadTag {
  SoundFormatInfo playback;  // what the writer suggests; we mix at our own rate
  SoundFormatInfo stream;
  uint16_t sampleCount = 0;  // average samples per block, per channel
  int16_t latencySeek = 0;   // MP3 only
};

struct SoundStreamBlockTag {
  // MP3 blocks start with their sample count and seek; the others are data only.
  uint16_t sampleCount = 0;
  int16_t seekSamples = 0;
  const uint8_t* data = nullptr;
  std::size_t size = 0;
};

// The tag codes of sound.
enum SoundTagCode : int {
  kDefineSound = 14,
  kStartSound = 15,
  kSoundStreamHead = 18,
  kSoundStreamBlock = 19,
  kSoundStreamHead2 = 45,
  kStartSound2 = 89,
};

// For `glimmer-swf info`: the SkippedSoundName of a DefineSound or
// SoundStreamHead/2 body whose format we do not play ("Nellymoser sound");
// empty for every other tag, a playable format or a body too short to say.
std::string SkippedSoundNote(int tagCode, const uint8_t* body, std::size_t size);

// Each throws SwfError for a body too short for its fields.
DefineSoundTag ParseDefineSound(const uint8_t* body, std::size_t size);
SoundInfo ParseSoundInfo(const uint8_t* body, std::size_t size, std::size_t* used = nullptr);
StartSoundTag ParseStartSound(const uint8_t* body, std::size_t size);
StartSound2Tag ParseStartSound2(const uint8_t* body, std::size_t size);
SoundStreamHeadTag ParseSoundStreamHead(const uint8_t* body, std::size_t size);
SoundStreamBlockTag ParseSoundStreamBlock(const SoundStreamHeadTag& head, const uint8_t* body,
                                          std::size_t size);

}  // namespace glimmer::swf::sound

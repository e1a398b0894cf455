#pragma once
// The sound decoders: uncompressed PCM (8-bit unsigned, 16-bit signed,
// little-endian), the SWF flavour of ADPCM (2 to 5 bits a sample) and MP3
// through libmpg123. Each decodes what its data holds and stops at the
// first thing that does not fit: a short block, a lying count or a broken
// frame cut the sound, they never read past the data.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/swf/sound/sound_tags.h"

namespace glimmer::swf::sound {

// No sound of ours grows beyond ten minutes at 44 kHz, whatever its
// counts say: the cap bounds what a small hostile file can make us allocate.
constexpr std::size_t kMaxSoundFrames = 44100u * 600u;

// Interleaved 16-bit samples at the sound's own rate.
struct DecodedSound {
  double rate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;
  std::string skipped;  // SkippedSoundName of a format we do not play
  // Frames as the tag counts them (a decoder may give a few less).
  std::size_t declaredFrames = 0;

  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// Appends at most maxFrames frames of PCM.
void DecodePcm(const SoundFormatInfo& info, const uint8_t* data, std::size_t size,
               std::size_t maxFrames, std::vector<int16_t>& out);

// Appends the ADPCM packets of one block (a DefineSound's data or one stream
// block): a 2-bit code size, then packets of 4096 frames, each starting with
// a 16-bit sample and a 6-bit step index per channel.
void DecodeAdpcm(const uint8_t* data, std::size_t size, int channels, std::size_t maxFrames,
                 std::vector<int16_t>& out);

// MP3 frames fed in pieces, as a stream hands them over block by block; the
// decoder keeps its state (the bit reservoir) between pieces.
class Mp3Decoder {
 public:
  Mp3Decoder();
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  // Appends the frames the data completes, at most maxFrames. The first
  // frame fixes the rate and channels; a stream that changes them later is
  // cut there.
  void decode(const uint8_t* data, std::size_t size, std::size_t maxFrames,
              std::vector<int16_t>& out);
  bool hasFormat() const { return rate_ > 0; }
  long rate() const { return rate_; }
  int channels() const { return channels_; }
  bool failed() const { return failed_; }

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  long rate_ = 0;
  int channels_ = 0;
  bool failed_ = false;
};

// A DefineSound decoded whole, cut to its sample count (and after an MP3
// sound's seek samples). A format we do not play gives no samples and a
// `skipped` name.
DecodedSound DecodeDefineSound(const DefineSoundTag& tag);

// The decoder of one stream: blocks in, samples at its own rate out.
class StreamDecoder {
 public:
  explicit StreamDecoder(const SoundFormatInfo& info);
  // Appends the block's frames (at most maxFrames).
  void decodeBlock(const uint8_t* data, std::size_t size, std::size_t maxFrames,
                   std::vector<int16_t>& out);
  double rate() const;
  int channels() const;
  bool skipped() const { return !IsDecodable(info_.format); }

 private:
  SoundFormatInfo info_;
  std::unique_ptr<Mp3Decoder> mp3_;
};

}  // namespace glimmer::swf::sound

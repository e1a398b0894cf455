#pragma once
// The mixed sound of a run as a WAV file (PCM, 16-bit little-endian), so
// that sound can be checked without a sound card:
//
//   WavWriter wav(path, SoundMixer::kRate, SoundMixer::kChannels);
//   each frame:  run the frame's tags, then
//                mixer.mix(buf, n); wav.write(buf, n);   // n = 44100 / fps
//   at the end:  wav.finish();
//
// MixFrameToWav does the middle step with the right share of samples.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace glimmer {
class File;
}

namespace glimmer::swf::sound {

class SoundMixer;

class WavWriter {
 public:
  // Creates the file; throws FileError when it cannot.
  WavWriter(const std::string& path, int rate, int channels);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  void write(const int16_t* samples, std::size_t frames);
  // Writes the lengths into the header and closes; throws on a failed write.
  void finish();
  uint64_t frames() const { return frames_; }

 private:
  std::unique_ptr<File> file_;
  int channels_;
  int rate_;
  uint64_t frames_ = 0;
};

// The 44-byte header of a PCM WAV file holding `frames` frames.
std::vector<uint8_t> WavHeader(int rate, int channels, uint64_t frames);

// Mixes frame number `frame` (0-based) of a movie at `frameRate` and writes
// it: the frames' shares are counted from the start, so a rate that does
// not divide 44100 loses no samples over the run.
void MixFrameToWav(SoundMixer& mixer, WavWriter& wav, double frameRate, int64_t frame);
// The same share, mixed and handed back (interleaved) instead.
std::vector<int16_t> MixFrame(SoundMixer& mixer, double frameRate, int64_t frame);

}  // namespace glimmer::swf::sound

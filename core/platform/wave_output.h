#pragma once
// A wave output: a sound device fed with 16-bit interleaved blocks that it
// pulls from a source as its buffers drain. The source is called from the
// output's own thread, so it guards its state itself.
#include <cstddef>
#include <cstdint>

namespace glimmer {

class WaveSource {
 public:
  virtual ~WaveSource() = default;
  // Fills exactly `frames` frames (frames * channels samples); silence
  // where there is nothing to play.
  virtual void FillWave(int16_t* out, std::size_t frames) = 0;
};

class WaveOutput {
 public:
  virtual ~WaveOutput() = default;
  // Starts pulling from the source; false when there is no device or it
  // refuses the format (the caller plays on silently). The source must
  // outlive the output or its Close.
  virtual bool Open(int rate, int channels, WaveSource& source) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // The frames pulled ahead of what is heard at most: a stream's lead
  // should cover one block of it.
  virtual std::size_t BlockFrames() const = 0;
};

}  // namespace glimmer

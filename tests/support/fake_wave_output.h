#pragma once
// A wave output for tests, in place of a sound device.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/platform/wave_output.h"

namespace glimmer {

// In tests: pulls only when told to, and keeps what it pulled.
class FakeWaveOutput : public WaveOutput {
 public:
  bool Open(int rate, int channels, WaveSource& source) override;
  void Close() override { source_ = nullptr; }
  bool IsOpen() const override { return source_ != nullptr; }
  std::size_t BlockFrames() const override { return blockFrames; }

  // Pulls `frames` frames in blocks of blockFrames, as a device would.
  void Pump(std::size_t frames);

  bool refuse = false;  // Open fails, as with no device
  std::size_t blockFrames = 1024;
  int rate = 0, channels = 0;
  std::vector<int16_t> played;

 private:
  WaveSource* source_ = nullptr;
};

}  // namespace glimmer

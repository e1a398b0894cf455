#pragma once
// The wave output over waveOut: a few short buffers (about 100 ms in all)
// refilled on a thread of their own as the device finishes each, so the
// window's thread never waits for the sound card and the MCI music plays on
// beside it.
#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/platform/wave_output.h"

namespace glimmer {

class WinWaveOutput : public WaveOutput {
 public:
  static constexpr int kBuffers = 4;
  static constexpr int kBufferMs = 25;

  WinWaveOutput() = default;
  ~WinWaveOutput() override { Close(); }
  WinWaveOutput(const WinWaveOutput&) = delete;
  WinWaveOutput& operator=(const WinWaveOutput&) = delete;

  bool Open(int rate, int channels, WaveSource& source) override;
  void Close() override;
  bool IsOpen() const override { return device_ != nullptr; }
  std::size_t BlockFrames() const override { return blockFrames_; }
  // Frames handed to the device so far (the refill thread counts them).
  uint64_t FramesWritten() const { return written_.load(); }

 private:
  void Run();
  void Refill(WAVEHDR& h);

  HWAVEOUT device_ = nullptr;
  HANDLE event_ = nullptr;
  WaveSource* source_ = nullptr;
  int channels_ = 2;
  std::size_t blockFrames_ = 0;
  std::vector<std::vector<int16_t>> data_;
  WAVEHDR headers_[kBuffers] = {};
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> written_{0};
};

}  // namespace glimmer

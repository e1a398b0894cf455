#include "win32/platform/win_wave_output.h"

#include <mmsystem.h>

namespace glimmer {

bool WinWaveOutput::Open(int rate, int channels, WaveSource& source) {
  Close();
  WAVEFORMATEX fmt = {};
  fmt.wFormatTag = WAVE_FORMAT_PCM;
  fmt.nChannels = static_cast<WORD>(channels);
  fmt.nSamplesPerSec = static_cast<DWORD>(rate);
  fmt.wBitsPerSample = 16;
  fmt.nBlockAlign = static_cast<WORD>(channels * 2);
  fmt.nAvgBytesPerSec = fmt.nSamplesPerSec * fmt.nBlockAlign;
  // Auto-reset: one wake-up may stand for several finished buffers, so the
  // thread looks at all of them each time.
  event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!event_) return false;
  HWAVEOUT dev = nullptr;
  if (waveOutOpen(&dev, WAVE_MAPPER, &fmt, reinterpret_cast<DWORD_PTR>(event_), 0,
                  CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    CloseHandle(event_);
    event_ = nullptr;
    return false;
  }
  device_ = dev;
  source_ = &source;
  channels_ = channels;
  blockFrames_ = static_cast<std::size_t>(rate) * kBufferMs / 1000;
  data_.assign(kBuffers, std::vector<int16_t>(blockFrames_ * static_cast<std::size_t>(channels)));
  for (int i = 0; i < kBuffers; ++i) {
    WAVEHDR& h = headers_[i];
    h = WAVEHDR{};
    h.lpData = reinterpret_cast<LPSTR>(data_[i].data());
    h.dwBufferLength = static_cast<DWORD>(data_[i].size() * sizeof(int16_t));
    waveOutPrepareHeader(device_, &h, sizeof h);
    h.dwFlags |= WHDR_DONE;  // empty: the thread fills it first
  }
  stop_ = false;
  written_ = 0;
  thread_ = std::thread(&WinWaveOutput::Run, this);
  return true;
}

void WinWaveOutput::Refill(WAVEHDR& h) {
  auto* samples = reinterpret_cast<int16_t*>(h.lpData);
  source_->FillWave(samples, blockFrames_);
  h.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
  if (waveOutWrite(device_, &h, sizeof h) == MMSYSERR_NOERROR) {
    written_ += blockFrames_;
  } else {
    h.dwFlags |= WHDR_DONE;  // tried again at the next wake-up
  }
}

void WinWaveOutput::Run() {
  while (!stop_) {
    for (WAVEHDR& h : headers_) {
      if (stop_) break;
      if (h.dwFlags & WHDR_DONE) Refill(h);
    }
    // A finished buffer sets the event; the timeout only guards against a
    // driver that forgets to.
    WaitForSingleObject(event_, 50);
  }
}

void WinWaveOutput::Close() {
  if (!device_) return;
  stop_ = true;
  SetEvent(event_);
  if (thread_.joinable()) thread_.join();
  waveOutReset(device_);
  for (WAVEHDR& h : headers_) waveOutUnprepareHeader(device_, &h, sizeof h);
  waveOutClose(device_);
  device_ = nullptr;
  CloseHandle(event_);
  event_ = nullptr;
  source_ = nullptr;
}

}  // namespace glimmer

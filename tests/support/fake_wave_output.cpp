/*
 * Hands samples from the source given to Open to the test: Pump asks for them block by block and
 * appends them to played.
 */
#include "tests/support/fake_wave_output.h"

#include <algorithm>

namespace glimmer {

bool FakeWaveOutput::Open(int r, int c, WaveSource& source) {
  if (refuse) return false;
  rate = r;
  channels = c;
  source_ = &source;
  return true;
}

void FakeWaveOutput::Pump(std::size_t frames) {
  while (source_ && frames > 0) {
    // The last block may be shorter: with blocks of 1024, 2500 frames go as 1024, 1024 and 452.
    const std::size_t n = std::min(frames, blockFrames);
    const std::size_t at = played.size();
    played.resize(at + n * static_cast<std::size_t>(channels));
    source_->FillWave(played.data() + at, n);
    frames -= n;
  }
}

}  // namespace glimmer

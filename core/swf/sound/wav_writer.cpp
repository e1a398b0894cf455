#include "core/swf/sound/wav_writer.h"

#include <algorithm>
#include <cmath>

#include "core/base/file.h"
#include "core/swf/sound/mixer.h"

namespace glimmer::swf::sound {

namespace {
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}
}  // namespace

std::vector<uint8_t> WavHeader(int rate, int channels, uint64_t frames) {
  const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
  // A RIFF file cannot say more than 4 GiB; the lengths saturate.
  const uint64_t data = std::min<uint64_t>(frames * blockAlign, 0xFFFFFFFFu - 36);
  std::vector<uint8_t> h;
  h.insert(h.end(), {'R', 'I', 'F', 'F'});
  Put32(h, static_cast<uint32_t>(36 + data));
  h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(h, 16);
  Put16(h, 1);  // PCM
  Put16(h, static_cast<uint32_t>(channels));
  Put32(h, static_cast<uint32_t>(rate));
  Put32(h, static_cast<uint32_t>(rate) * blockAlign);
  Put16(h, blockAlign);
  Put16(h, 16);
  h.insert(h.end(), {'d', 'a', 't', 'a'});
  Put32(h, static_cast<uint32_t>(data));
  return h;
}

WavWriter::WavWriter(const std::string& path, int rate, int channels)
    : file_(std::make_unique<File>(path, File::Mode::Write)), channels_(channels), rate_(rate) {
  file_->write(WavHeader(rate_, channels_, 0));
}

WavWriter::~WavWriter() {
  try {
    finish();
  } catch (...) {
    // A destructor cannot report; finish() called directly does.
  }
}

void WavWriter::write(const int16_t* samples, std::size_t frames) {
  if (!file_) return;
  std::vector<uint8_t> bytes(frames * static_cast<std::size_t>(channels_) * 2);
  for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels_); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(samples[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
  }
  file_->write(bytes);
  frames_ += frames;
}

void WavWriter::finish() {
  if (!file_) return;
  std::unique_ptr<File> f = std::move(file_);
  f->seek(0);
  f->write(WavHeader(rate_, channels_, frames_));
  f->close();
}

void MixFrameToWav(SoundMixer& mixer, WavWriter& wav, double frameRate, int64_t frame) {
  std::vector<int16_t> buf = MixFrame(mixer, frameRate, frame);
  wav.write(buf.data(), buf.size() / SoundMixer::kChannels);
}

std::vector<int16_t> MixFrame(SoundMixer& mixer, double frameRate, int64_t frame) {
  if (frameRate <= 0) frameRate = 100;
  const auto edge = [&](int64_t f) {
    return static_cast<int64_t>(
        std::llround(static_cast<double>(f) * SoundMixer::kRate / frameRate));
  };
  const std::size_t n = static_cast<std::size_t>(edge(frame + 1) - edge(frame));
  std::vector<int16_t> buf(n * SoundMixer::kChannels);
  mixer.mix(buf.data(), n);
  return buf;
}

}  // namespace glimmer::swf::sound

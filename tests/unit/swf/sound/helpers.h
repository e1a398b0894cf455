#pragma once
// Tag bodies and sounds built by hand for the sound tests.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/file.h"
#include "core/swf/sound/decoders.h"

namespace glimmer::swf::sound::test {

struct Body {
  std::vector<uint8_t> b;
  Body& u8(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Body& u16(uint32_t v) { return u8(v).u8(v >> 8); }
  Body& u32(uint32_t v) { return u16(v).u16(v >> 16); }
  Body& add(const std::vector<uint8_t>& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
};

// MSB-first bits, as ADPCM packs them.
struct BitWriter {
  std::vector<uint8_t> b;
  int used = 8;
  void put(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      if (used == 8) {
        b.push_back(0);
        used = 0;
      }
      if ((v >> i) & 1) b.back() |= static_cast<uint8_t>(0x80 >> used);
      ++used;
    }
  }
};

inline uint8_t FormatByte(int format, int rateCode, bool is16, bool stereo) {
  return static_cast<uint8_t>(format << 4 | rateCode << 2 | (is16 ? 2 : 0) | (stereo ? 1 : 0));
}

// A mono or stereo sound of the given samples at a rate, as the mixer gets it.
inline std::shared_ptr<const DecodedSound> MakeSound(std::vector<int16_t> samples,
                                                     double rate = 44100, int channels = 1) {
  auto s = std::make_shared<DecodedSound>();
  s->rate = rate;
  s->channels = channels;
  s->samples = std::move(samples);
  return s;
}

inline std::vector<uint8_t> Mp3Fixture() {
  return ReadWholeFile(std::string(GLIMMER_SOURCE_DIR) +
                       "/tests/unit/swf/sound/data/tone1k_22050_mono.mp3");
}

// Frequency from the rising zero crossings of one channel.
inline double Frequency(const std::vector<int16_t>& s, int channels, double rate,
                        std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int crossings = 0;
  std::size_t first = 0, last = 0;
  for (std::size_t i = from + 1; i < std::min(to, s.size() / channels); ++i) {
    if (s[(i - 1) * channels] < 0 && s[i * channels] >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * rate / static_cast<double>(last - first);
}

}  // namespace glimmer::swf::sound::test

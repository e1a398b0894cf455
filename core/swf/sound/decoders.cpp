#include "core/swf/sound/decoders.h"

#include <mpg123.h>

#include <algorithm>
#include <mutex>

namespace glimmer::swf::sound {

void DecodePcm(const SoundFormatInfo& info, const uint8_t* data, std::size_t size,
               std::size_t maxFrames, std::vector<int16_t>& out) {
  const std::size_t channels = static_cast<std::size_t>(info.channels());
  const std::size_t bytesPerFrame = channels * (info.is16Bit ? 2 : 1);
  const std::size_t frames = std::min(size / bytesPerFrame, maxFrames);
  const std::size_t n = frames * channels;
  out.reserve(out.size() + n);
  if (info.is16Bit) {
    for (std::size_t i = 0; i < n; ++i)
      out.push_back(static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8));
  } else {
    // 8-bit sound is unsigned, centred on 128.
    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<int16_t>((data[i] - 128) * 256));
  }
}

namespace {

const int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Index changes by the code's magnitude, for 2, 3, 4 and 5 bits a sample.
const int kIndex2[2] = {-1, 2};
const int kIndex3[4] = {-1, -1, 2, 4};
const int kIndex4[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
const int kIndex5[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
const int* const kIndexTables[4] = {kIndex2, kIndex3, kIndex4, kIndex5};

// MSB-first bits that report the end instead of throwing: a short block
// simply ends the sound.
class Bits {
 public:
  Bits(const uint8_t* data, std::size_t size) : data_(data), bitsTotal_(size * 8) {}
  std::size_t left() const { return bitsTotal_ - pos_; }
  uint32_t take(int n) {  // caller checks left() first
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++pos_) v = v << 1 | ((data_[pos_ >> 3] >> (7 - (pos_ & 7))) & 1);
    return v;
  }

 private:
  const uint8_t* data_;
  std::size_t bitsTotal_;
  std::size_t pos_ = 0;
};

struct AdpcmChannel {
  int sample = 0;
  int index = 0;
};

}  // namespace

void DecodeAdpcm(const uint8_t* data, std::size_t size, int channels, std::size_t maxFrames,
                 std::vector<int16_t>& out) {
  if (channels < 1 || channels > 2) return;
  Bits bits(data, size);
  if (bits.left() < 2) return;
  const int codeBits = static_cast<int>(bits.take(2)) + 2;
  const int* indexTable = kIndexTables[codeBits - 2];
  const uint32_t signBit = 1u << (codeBits - 1);
  const std::size_t headerBits = 22u * channels;
  const std::size_t frameBits = static_cast<std::size_t>(codeBits) * channels;
  AdpcmChannel ch[2];
  std::size_t frames = 0;
  while (frames < maxFrames && bits.left() >= headerBits) {
    for (int c = 0; c < channels; ++c) {
      ch[c].sample = static_cast<int16_t>(bits.take(16));
      ch[c].index = static_cast<int>(bits.take(6));
      if (ch[c].index > 88) ch[c].index = 88;
      out.push_back(static_cast<int16_t>(ch[c].sample));
    }
    ++frames;
    for (int i = 1; i < 4096 && frames < maxFrames && bits.left() >= frameBits; ++i, ++frames) {
      for (int c = 0; c < channels; ++c) {
        const uint32_t code = bits.take(codeBits);
        int step = kStepTable[ch[c].index];
        // delta = step * (magnitude + 0.5) / 2^(bits - 2), built bit by bit
        // as the encoder did, so the rounding matches.
        int diff = 0;
        for (uint32_t k = signBit >> 1; k; k >>= 1, step >>= 1)
          if (code & k) diff += step;
        diff += step;
        int s = (code & signBit) ? ch[c].sample - diff : ch[c].sample + diff;
        ch[c].sample = std::clamp(s, -32768, 32767);
        ch[c].index = std::clamp(ch[c].index + indexTable[code & (signBit - 1)], 0, 88);
        out.push_back(static_cast<int16_t>(ch[c].sample));
      }
    }
  }
}

struct Mp3Decoder::Handle {
  mpg123_handle* mh = nullptr;
  ~Handle() {
    if (mh) mpg123_delete(mh);
  }
};

namespace {
void InitMpg123() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}
}  // namespace

Mp3Decoder::Mp3Decoder() : handle_(std::make_unique<Handle>()) {
  InitMpg123();
  int err = 0;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) {
    failed_ = true;
    return;
  }
  handle_->mh = mh;
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // The movie's own counts say where a sound starts and ends; no guessing
  // of encoder gaps on top.
  mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
  mpg123_format_none(mh);
  const long* rates = nullptr;
  std::size_t count = 0;
  mpg123_rates(&rates, &count);
  for (std::size_t i = 0; i < count; ++i)
    mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(mh) != MPG123_OK) failed_ = true;
}

Mp3Decoder::~Mp3Decoder() = default;

void Mp3Decoder::decode(const uint8_t* data, std::size_t size, std::size_t maxFrames,
                        std::vector<int16_t>& out) {
  if (failed_ || !handle_->mh) return;
  mpg123_handle* mh = handle_->mh;
  if (size > 0 && mpg123_feed(mh, data, size) != MPG123_OK) {
    failed_ = true;
    return;
  }
  std::size_t frames = 0;
  unsigned char buf[4608 * 2];
  // Every pass either consumes fed bytes or ends: NEED_MORE, an error or
  // the frame cap stop the loop.
  for (;;) {
    std::size_t done = 0;
    int rc = mpg123_read(mh, buf, sizeof buf, &done);
    if (rc == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(mh, &rate, &channels, &encoding);
      if (rate_ == 0) {
        rate_ = rate;
        channels_ = channels;
      } else if (rate != rate_ || channels != channels_) {
        failed_ = true;
        return;
      }
      continue;
    }
    if (done > 0 && channels_ > 0) {
      const std::size_t samples = done / 2;
      std::size_t take = samples / static_cast<std::size_t>(channels_);
      take = std::min(take, maxFrames - frames);
      const std::size_t n = take * static_cast<std::size_t>(channels_);
      for (std::size_t i = 0; i < n; ++i)
        out.push_back(static_cast<int16_t>(buf[2 * i] | buf[2 * i + 1] << 8));
      frames += take;
      if (frames >= maxFrames) return;
    }
    if (rc == MPG123_OK) continue;
    if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) return;
    // A broken frame: mpg123 resyncs on the next read when it can; a
    // decoder that reports an error without progress is given up.
    if (done == 0) {
      failed_ = true;
      return;
    }
  }
}

DecodedSound DecodeDefineSound(const DefineSoundTag& tag) {
  DecodedSound s;
  s.rate = tag.info.rate();
  s.channels = tag.info.channels();
  const std::size_t maxFrames = std::min<std::size_t>(tag.sampleCount, kMaxSoundFrames);
  s.declaredFrames = maxFrames;
  switch (tag.info.format) {
    case SoundFormat::NativePcm:
    case SoundFormat::LittleEndianPcm:
      DecodePcm(tag.info, tag.data, tag.size, maxFrames, s.samples);
      break;
    case SoundFormat::Adpcm:
      DecodeAdpcm(tag.data, tag.size, s.channels, maxFrames, s.samples);
      break;
    case SoundFormat::Mp3: {
      if (tag.size < 2) break;
      const int seek = static_cast<int16_t>(tag.data[0] | tag.data[1] << 8);
      const std::size_t skip = seek > 0 ? static_cast<std::size_t>(seek) : 0;
      Mp3Decoder mp3;
      mp3.decode(tag.data + 2, tag.size - 2, std::min(maxFrames + skip, kMaxSoundFrames),
                 s.samples);
      if (!mp3.hasFormat()) break;
      s.rate = static_cast<double>(mp3.rate());
      s.channels = mp3.channels();
      const std::size_t skipSamples =
          std::min(skip * static_cast<std::size_t>(s.channels), s.samples.size());
      s.samples.erase(s.samples.begin(), s.samples.begin() + skipSamples);
      const std::size_t keep = maxFrames * static_cast<std::size_t>(s.channels);
      if (s.samples.size() > keep) s.samples.resize(keep);
      break;
    }
    default:
      s.skipped = SkippedSoundName(tag.info.format);
      break;
  }
  return s;
}

StreamDecoder::StreamDecoder(const SoundFormatInfo& info) : info_(info) {
  if (info.format == SoundFormat::Mp3) mp3_ = std::make_unique<Mp3Decoder>();
}

double StreamDecoder::rate() const {
  if (mp3_ && mp3_->hasFormat()) return static_cast<double>(mp3_->rate());
  return info_.rate();
}

int StreamDecoder::channels() const { return info_.channels(); }

void StreamDecoder::decodeBlock(const uint8_t* data, std::size_t size, std::size_t maxFrames,
                                std::vector<int16_t>& out) {
  switch (info_.format) {
    case SoundFormat::NativePcm:
    case SoundFormat::LittleEndianPcm:
      DecodePcm(info_, data, size, maxFrames, out);
      break;
    case SoundFormat::Adpcm:
      DecodeAdpcm(data, size, info_.channels(), maxFrames, out);
      break;
    case SoundFormat::Mp3: {
      // The stream's queue keeps the head's channel count; frames whose
      // count differs are converted.
      std::vector<int16_t> pcm;
      mp3_->decode(data, size, maxFrames, pcm);
      const int from = mp3_->channels(), to = info_.channels();
      if (from == to) {
        out.insert(out.end(), pcm.begin(), pcm.end());
      } else if (from == 1 && to == 2) {
        for (int16_t v : pcm) {
          out.push_back(v);
          out.push_back(v);
        }
      } else if (from == 2 && to == 1) {
        for (std::size_t i = 0; i + 1 < pcm.size(); i += 2)
          out.push_back(static_cast<int16_t>((pcm[i] + pcm[i + 1]) / 2));
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace glimmer::swf::sound

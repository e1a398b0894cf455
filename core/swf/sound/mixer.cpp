#include "core/swf/sound/mixer.h"

#include <algorithm>
#include <cmath>

#include "core/swf/records.h"

namespace glimmer::swf::sound {

namespace {

// The envelope's levels (0 .. 32768 = as recorded) at output frame `at`,
// straight between its points and held before the first and after the last.
void EnvelopeAt(const std::vector<EnvelopePoint>& env, uint64_t at, double& left, double& right) {
  if (env.empty()) {
    left = right = 1;
    return;
  }
  if (at <= env.front().pos44) {
    left = env.front().left / 32768.0;
    right = env.front().right / 32768.0;
    return;
  }
  for (std::size_t i = 1; i < env.size(); ++i) {
    const EnvelopePoint& b = env[i];
    if (at > b.pos44) continue;
    const EnvelopePoint& a = env[i - 1];
    const double span = static_cast<double>(b.pos44) - a.pos44;
    const double t = span > 0 ? (static_cast<double>(at) - a.pos44) / span : 1;
    left = (a.left + (b.left - a.left) * t) / 32768.0;
    right = (a.right + (b.right - a.right) * t) / 32768.0;
    return;
  }
  left = env.back().left / 32768.0;
  right = env.back().right / 32768.0;
}

}  // namespace

void SoundMixer::startSound(const Sound& sound, const SoundInfo& info) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!sound) return;
  if (info.syncStop) {
    for (Instance& in : instances_)
      if (in.sound == sound) in.done = true;
    return;
  }
  if (info.syncNoMultiple) {
    for (const Instance& in : instances_)
      if (in.sound == sound && !in.done) return;
  }
  const std::size_t frames = sound->frames();
  if (frames == 0) return;
  Instance in;
  in.sound = sound;
  in.step = sound->rate / kRate;
  // In and out points count 44 kHz samples whatever the sound's own rate.
  in.start = info.hasInPoint ? info.inPoint * in.step : 0;
  in.end = static_cast<double>(frames);
  if (info.hasOutPoint && info.outPoint * in.step < in.end) in.end = info.outPoint * in.step;
  if (in.start >= in.end) return;
  in.pos = in.start;
  in.loopsLeft = info.hasLoops ? std::max<int>(1, info.loopCount) : 1;
  in.envelope = info.envelope;
  instances_.push_back(std::move(in));
}

void SoundMixer::stopSound(const Sound& sound) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Instance& in : instances_)
    if (in.sound == sound) in.done = true;
}

void SoundMixer::stopAllSounds() {
  std::lock_guard<std::mutex> lock(mutex_);
  instances_.clear();
  for (auto& [id, s] : streams_) {
    const std::size_t ch = static_cast<std::size_t>(s.decoder->channels());
    s.queueStart += s.queue.size() / ch - s.head;
    s.queue.clear();
    s.head = 0;
  }
}

bool SoundMixer::isPlaying(const Sound& sound) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Instance& in : instances_)
    if (in.sound == sound && !in.done) return true;
  return false;
}

double SoundMixer::position(const Sound& sound) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = instances_.rbegin(); it != instances_.rend(); ++it)
    if (it->sound == sound && !it->done && sound && sound->rate > 0) return it->pos / sound->rate;
  return -1;
}

std::size_t SoundMixer::playingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<std::size_t>(std::count_if(instances_.begin(), instances_.end(),
                                                [](const Instance& in) { return !in.done; }));
}

SoundMixer::StreamId SoundMixer::openStream(const SoundStreamHeadTag& head, double frameRate) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stream s;
  s.decoder = std::make_unique<StreamDecoder>(head.stream);
  s.tag = head;
  // A timeline without a rate still gets a clock that moves: a frame in a
  // hundredth of a second.
  s.frameRate = frameRate > 0 ? frameRate : 100;
  const StreamId id = nextStream_++;
  streams_.emplace(id, std::move(s));
  return id;
}

void SoundMixer::streamBlock(StreamId id, int64_t frameIndex, const uint8_t* body,
                             std::size_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = streams_.find(id);
  if (it == streams_.end()) return;
  Stream& s = it->second;
  if (s.decoder->skipped()) return;
  SoundStreamBlockTag block;
  try {
    block = ParseSoundStreamBlock(s.tag, body, size);
  } catch (const SwfError&) {
    return;  // too short for its own fields: nothing to play
  }
  const std::size_t ch = static_cast<std::size_t>(s.decoder->channels());
  const std::size_t queued = s.queue.size() / ch - s.head;
  const std::size_t cap = static_cast<std::size_t>(s.decoder->rate()) * kMaxStreamSeconds;
  if (queued >= cap) return;
  std::vector<int16_t> pcm;
  s.decoder->decodeBlock(block.data, block.size, cap - queued, pcm);
  if (pcm.empty()) return;
  // A block after a silent stretch starts at its own frame; blocks in a row
  // follow each other without a gap, whatever their lengths.
  const double perFrame = s.decoder->rate() / s.frameRate;
  const double framePos = static_cast<double>(frameIndex) * perFrame;
  const uint64_t queueEnd = s.queueStart + queued;
  if (static_cast<double>(queueEnd) + perFrame < framePos) {
    const uint64_t at = static_cast<uint64_t>(framePos);
    if (queued == 0) {
      s.queueStart = at;
    } else {
      // Silence over the gap keeps the queue one run, within its cap.
      const uint64_t gap = at - queueEnd;
      if (queued + gap + pcm.size() / ch > cap) return;
      s.queue.insert(s.queue.end(), static_cast<std::size_t>(gap) * ch, 0);
    }
  }
  s.queue.insert(s.queue.end(), pcm.begin(), pcm.end());
}

void SoundMixer::closeStream(StreamId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  streams_.erase(id);
}

int64_t SoundMixer::streamFrameReached(StreamId id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = streams_.find(id);
  if (it == streams_.end()) return -1;
  const Stream& s = it->second;
  return static_cast<int64_t>(
      std::floor(static_cast<double>(s.elapsed + lead_) * s.frameRate / kRate));
}

int64_t SoundMixer::streamFramesDue(StreamId id, int64_t frameIndex) const {
  const int64_t reached = streamFrameReached(id);
  if (reached < 0) return 1;  // no such stream: the timeline keeps its own pace
  return std::max<int64_t>(0, reached - frameIndex);
}

void SoundMixer::setStreamLead(std::size_t outputFrames) {
  std::lock_guard<std::mutex> lock(mutex_);
  lead_ = outputFrames;
}

void SoundMixer::setVolume(int v) {
  std::lock_guard<std::mutex> lock(mutex_);
  volume_ = std::clamp(v, 0, 100);
}

int SoundMixer::volume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return volume_;
}

void SoundMixer::mixInstance(Instance& in, int32_t* acc, std::size_t frames) {
  const DecodedSound& snd = *in.sound;
  const std::size_t ch = static_cast<std::size_t>(snd.channels);
  const std::size_t last = snd.frames() - 1;
  const int16_t* s = snd.samples.data();
  for (std::size_t i = 0; i < frames && !in.done; ++i) {
    const std::size_t i0 = std::min(static_cast<std::size_t>(in.pos), last);
    const std::size_t i1 = std::min(i0 + 1, last);
    const double f = in.pos - static_cast<double>(i0);
    double l = s[i0 * ch] + (s[i1 * ch] - s[i0 * ch]) * f;
    double r = l;
    if (ch == 2) r = s[i0 * 2 + 1] + (s[i1 * 2 + 1] - s[i0 * 2 + 1]) * f;
    if (!in.envelope.empty()) {
      double gl, gr;
      EnvelopeAt(in.envelope, in.played, gl, gr);
      l *= gl;
      r *= gr;
    }
    acc[2 * i] += static_cast<int32_t>(std::lrint(l));
    acc[2 * i + 1] += static_cast<int32_t>(std::lrint(r));
    in.pos += in.step;
    ++in.played;
    if (in.pos >= in.end) {
      if (--in.loopsLeft <= 0) {
        in.done = true;
      } else {
        in.pos = in.start + std::fmod(in.pos - in.end, in.end - in.start);
      }
    }
  }
}

void SoundMixer::mixStream(Stream& s, int32_t* acc, std::size_t frames) {
  const std::size_t ch = static_cast<std::size_t>(s.decoder->channels());
  const double step = s.decoder->rate() / kRate;
  const std::size_t queued = s.queue.size() / ch - s.head;
  const double first = static_cast<double>(s.queueStart);
  const double end = first + static_cast<double>(queued);
  for (std::size_t i = 0; i < frames; ++i, s.playhead += step) {
    if (s.playhead < first || s.playhead >= end) continue;  // nothing here: silence
    const double rel = s.playhead - first;
    const std::size_t i0 = static_cast<std::size_t>(rel);
    const std::size_t i1 = std::min(i0 + 1, queued - 1);
    const double f = rel - static_cast<double>(i0);
    const int16_t* a = &s.queue[(s.head + i0) * ch];
    const int16_t* b = &s.queue[(s.head + i1) * ch];
    const double l = a[0] + (b[0] - a[0]) * f;
    const double r = ch == 2 ? a[1] + (b[1] - a[1]) * f : l;
    acc[2 * i] += static_cast<int32_t>(std::lrint(l));
    acc[2 * i + 1] += static_cast<int32_t>(std::lrint(r));
  }
  s.elapsed += frames;
  trim(s);
}

// Drops what the playhead has passed; the queue keeps the end of what was
// handed over, so a late block is cut by what it missed.
void SoundMixer::trim(Stream& s) {
  const std::size_t ch = static_cast<std::size_t>(s.decoder->channels());
  const std::size_t queued = s.queue.size() / ch - s.head;
  const double passed = std::floor(s.playhead) - static_cast<double>(s.queueStart);
  if (passed <= 0) return;
  const std::size_t drop = std::min(queued, static_cast<std::size_t>(passed));
  s.head += drop;
  s.queueStart += drop;
  if (s.head * 2 > s.queue.size() / ch) {
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(s.head * ch));
    s.head = 0;
  }
}

void SoundMixer::mix(int16_t* out, std::size_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  acc_.assign(frames * kChannels, 0);
  for (Instance& in : instances_)
    if (!in.done) mixInstance(in, acc_.data(), frames);
  instances_.erase(std::remove_if(instances_.begin(), instances_.end(),
                                  [](const Instance& in) { return in.done; }),
                   instances_.end());
  for (auto& [id, s] : streams_) mixStream(s, acc_.data(), frames);
  const int v = volume_;
  for (std::size_t i = 0; i < frames * kChannels; ++i) {
    const int64_t x = static_cast<int64_t>(acc_[i]) * v / 100;
    out[i] = static_cast<int16_t>(std::clamp<int64_t>(x, -32768, 32767));
  }
}

}  // namespace glimmer::swf::sound

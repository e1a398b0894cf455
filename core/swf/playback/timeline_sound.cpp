#include "core/swf/playback/timeline_sound.h"

#include <algorithm>

#include "core/swf/display.h"

namespace glimmer::swf {

namespace {
enum : uint16_t {
  kDefineSound = 14,
  kStartSound = 15,
  kSoundStreamHead = 18,
  kSoundStreamBlock = 19,
  kSoundStreamHead2 = 45,
  kStartSound2 = 89,
};
}  // namespace

TimelineSound::~TimelineSound() {
  for (auto& c : clips_)
    if (c.second.stream) mixer_.closeStream(c.second.stream);
  mixer_.stopAllSounds();
}

TimelineSound::ClipState& TimelineSound::state(MovieClip& clip) {
  auto it = clips_.find(&clip);
  // An entry whose clip died and whose address came back belongs to the new clip.
  if (it != clips_.end() && it->second.self.expired()) {
    if (it->second.stream) mixer_.closeStream(it->second.stream);
    clips_.erase(it);
    it = clips_.end();
  }
  if (it == clips_.end()) {
    ClipState s;
    s.self = clip.shared_from_this();
    it = clips_.emplace(&clip, s).first;
  }
  return it->second;
}

sound::MovieSound& TimelineSound::movieSound(MovieClip& clip) {
  auto it = movies_.find(clip.movie.get());
  if (it == movies_.end()) {
    Movie m{clip.movie, std::make_unique<sound::MovieSound>(mixer_)};
    for (const auto& e : clip.movie->exports()) m.sound->nameSound(e.first, e.second);
    order_.push_back(clip.movie.get());
    it = movies_.emplace(clip.movie.get(), std::move(m)).first;
  }
  return *it->second.sound;
}

void TimelineSound::frameEntered(MovieClip& clip, int frame, bool seeking) {
  ClipState& s = state(clip);
  if (s.stream) {
    const bool next = frame == s.lastFrame + 1 || (frame == 1 && s.lastFrame == clip.totalFrames());
    if (next && !seeking) {
      ++s.index;
    } else {
      mixer_.closeStream(s.stream);
      s.stream = 0;
    }
  }
  s.lastFrame = frame;
}

void TimelineSound::frameTag(MovieClip& clip, uint16_t code, const uint8_t* body, std::size_t size,
                             bool seeking) {
  if (volume && code != kDefineSound) mixer_.setVolume(volume());
  switch (code) {
    case kDefineSound:
      movieSound(clip).defineSound(body, size);
      break;
    case kStartSound:
      if (!seeking) movieSound(clip).startSound(body, size);
      break;
    case kStartSound2:
      if (!seeking) movieSound(clip).startSound2(body, size);
      break;
    case kSoundStreamHead:
    case kSoundStreamHead2: {
      ClipState& s = state(clip);
      if (s.stream) break;  // met again on a loop: the stream goes on
      if (seeking) break;
      s.stream = movieSound(clip).openStream(body, size, clip.movie->file().frameRate);
      s.index = 0;
      break;
    }
    case kSoundStreamBlock: {
      ClipState& s = state(clip);
      if (s.stream && !seeking) mixer_.streamBlock(s.stream, s.index, body, size);
      break;
    }
    default:
      break;
  }
}

void TimelineSound::startScriptSound(MovieClip& clip, uint16_t soundId, double offsetSeconds,
                                     int loops, int left, int right) {
  auto s = movieSound(clip).sound(soundId);
  if (!s) return;
  if (volume) mixer_.setVolume(volume());
  sound::SoundInfo info;
  if (offsetSeconds > 0) {
    info.hasInPoint = true;
    info.inPoint = static_cast<uint32_t>(std::min(offsetSeconds, 3600.0) * 44100);
  }
  info.hasLoops = true;
  info.loopCount = static_cast<uint16_t>(std::clamp(loops, 1, 65535));
  // The levels as an envelope of one point.
  auto level = [](int v) { return static_cast<uint16_t>(std::clamp(v, 0, 100) * 32768 / 100); };
  info.envelope.push_back({0, level(left), level(right)});
  mixer_.startSound(s, info);
}

void TimelineSound::stopScriptSound(MovieClip& clip, uint16_t soundId) {
  if (auto s = movieSound(clip).sound(soundId)) mixer_.stopSound(s);
}

bool TimelineSound::scriptSoundPlaying(MovieClip& clip, uint16_t soundId) {
  auto s = movieSound(clip).sound(soundId);
  return s && mixer_.isPlaying(s);
}

double TimelineSound::scriptSoundDuration(MovieClip& clip, uint16_t soundId) {
  auto s = movieSound(clip).sound(soundId);
  // As the tag counts it: what the sound lasts in the reference.
  if (!s || s->rate <= 0) return 0;
  return static_cast<double>(s->declaredFrames ? s->declaredFrames : s->frames()) / s->rate;
}

double TimelineSound::scriptSoundPosition(MovieClip& clip, uint16_t soundId) {
  auto s = movieSound(clip).sound(soundId);
  double at = s ? mixer_.position(s) : -1;
  return at > 0 ? at : 0;
}

sound::SoundMixer::StreamId TimelineSound::streamOf(const MovieClip& clip) const {
  auto it = clips_.find(&clip);
  return it == clips_.end() || it->second.self.expired() ? 0 : it->second.stream;
}

int64_t TimelineSound::streamFrameIndex(const MovieClip& clip) const {
  auto it = clips_.find(&clip);
  return it == clips_.end() ? 0 : it->second.index;
}

void TimelineSound::closeStream(const MovieClip& clip) {
  auto it = clips_.find(&clip);
  if (it == clips_.end() || !it->second.stream) return;
  mixer_.closeStream(it->second.stream);
  it->second.stream = 0;
}

void TimelineSound::prune() {
  for (auto it = clips_.begin(); it != clips_.end();) {
    auto self = it->second.self.lock();
    // A clip detached from the tree (removed, or its level replaced) has
    // no parent and is no level root any more; the weak pointer tells.
    if (!self) {
      if (it->second.stream) mixer_.closeStream(it->second.stream);
      it = clips_.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<std::string> TimelineSound::skipped() const {
  std::vector<std::string> out;
  for (const MovieDef* d : order_) {
    const auto& s = movies_.at(d).sound->skipped();
    out.insert(out.end(), s.begin(), s.end());
  }
  return out;
}

}  // namespace glimmer::swf

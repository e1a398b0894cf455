#pragma once
// Feeds a movie's sound tags to the mixer as its timelines run: the sounds
// each movie defines, the event sounds its frames start, and one stream per
// clip whose frames count on from the stream's head (through loops back to
// frame 1), so the stream can pace the timeline. A goto through frames, or a
// clip that stops, ends its stream; the next head opens a new one.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/swf/movie.h"
#include "core/swf/sound/mixer.h"
#include "core/swf/sound/movie_sound.h"
#include "core/swf/timeline_hooks.h"

namespace glimmer::swf {

class DisplayObject;

class TimelineSound : public TimelineHooks {
 public:
  explicit TimelineSound(sound::SoundMixer& mixer) : mixer_(mixer) {}
  // Its streams close and its event sounds end.
  ~TimelineSound() override;
  TimelineSound(const TimelineSound&) = delete;
  TimelineSound& operator=(const TimelineSound&) = delete;

  void frameEntered(MovieClip& clip, int frame, bool seeking) override;
  void frameTag(MovieClip& clip, uint16_t code, const uint8_t* body, std::size_t size,
                bool seeking) override;
  void stopAllSounds() override { mixer_.stopAllSounds(); }
  void startScriptSound(MovieClip& clip, uint16_t soundId, double offsetSeconds, int loops,
                        int left, int right) override;
  void stopScriptSound(MovieClip& clip, uint16_t soundId) override;
  bool scriptSoundPlaying(MovieClip& clip, uint16_t soundId) override;
  double scriptSoundDuration(MovieClip& clip, uint16_t soundId) override;
  double scriptSoundPosition(MovieClip& clip, uint16_t soundId) override;

  // The clip's open stream (0 for none) and the frame index it has reached.
  sound::SoundMixer::StreamId streamOf(const MovieClip& clip) const;
  int64_t streamFrameIndex(const MovieClip& clip) const;
  void closeStream(const MovieClip& clip);
  // Closes the streams of clips that are gone from the display tree.
  void prune();
  // The sounds of every movie so far that are not played (their formats'
  // names), in definition order.
  std::vector<std::string> skipped() const;
  sound::SoundMixer& mixer() { return mixer_; }

  // The movie's volume (0..100) as its scripts set it: applied before a
  // sound starts or a stream block comes in, so that a sound started in the
  // frame that turned the volume down is never heard at the old volume.
  std::function<int()> volume;

 private:
  struct ClipState {
    std::weak_ptr<DisplayObject> self;
    sound::SoundMixer::StreamId stream = 0;
    int64_t index = 0;
    int lastFrame = 0;
  };
  struct Movie {
    std::shared_ptr<const MovieDef> def;  // keeps the address a key
    std::unique_ptr<sound::MovieSound> sound;
  };
  ClipState& state(MovieClip& clip);
  sound::MovieSound& movieSound(MovieClip& clip);

  sound::SoundMixer& mixer_;
  std::map<const MovieClip*, ClipState> clips_;
  std::map<const MovieDef*, Movie> movies_;
  std::vector<const MovieDef*> order_;
};

}  // namespace glimmer::swf

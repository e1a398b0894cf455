#pragma once
// What the timelines tell an observer as they run, so that the sound side
// can follow them without the player knowing about sound.
#include <cstddef>
#include <cstdint>

namespace glimmer::swf {

class MovieClip;

class TimelineHooks {
 public:
  virtual ~TimelineHooks() = default;
  // The clip shows `frame` (1-based) next; `seeking` when a goto only passes
  // through it (its actions and event sounds do not run).
  virtual void frameEntered(MovieClip& clip, int frame, bool seeking) = 0;
  // A tag of that frame which the timeline itself does not act on.
  virtual void frameTag(MovieClip& clip, uint16_t code, const uint8_t* body, std::size_t size,
                        bool seeking) = 0;
  // The StopSounds action.
  virtual void stopAllSounds() = 0;

  // The Sound object's side: a sound the clip's movie defines, by id, at
  // `left` and `right` levels 0..100, from `offsetSeconds` in, `loops`
  // times. Without a sound side nothing plays and nothing is playing.
  virtual void startScriptSound(MovieClip& clip, uint16_t soundId, double offsetSeconds, int loops,
                                int left, int right) {
    (void)clip, (void)soundId, (void)offsetSeconds, (void)loops, (void)left, (void)right;
  }
  virtual void stopScriptSound(MovieClip& clip, uint16_t soundId) { (void)clip, (void)soundId; }
  virtual bool scriptSoundPlaying(MovieClip& clip, uint16_t soundId) {
    (void)clip, (void)soundId;
    return false;
  }
  // In seconds; 0 for a sound that is not there.
  virtual double scriptSoundDuration(MovieClip& clip, uint16_t soundId) {
    (void)clip, (void)soundId;
    return 0;
  }
  // Seconds into the sound where it plays now; 0 when it does not.
  virtual double scriptSoundPosition(MovieClip& clip, uint16_t soundId) {
    (void)clip, (void)soundId;
    return 0;
  }
};

}  // namespace glimmer::swf

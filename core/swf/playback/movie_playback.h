#pragma once
// A movie as a host control plays it: loaded from a file, advanced at its
// frame rate (or, while its stream sound plays through an output, as fast
// as the sound goes, skipping frames rather than falling behind), with its
// sound fed to a mixer, drawn "show all" into a bitmap of the host's size.
//
// A movie handed another one through "swfname" is a loader (the sound
// wrapper): once it carries that movie in level 1, the frames reported are
// level 1's, and the stage size, frame rate and background are level 1's.
#include <cstddef>
#include <memory>
#include <string>

#include "core/imaging/bitmap.h"
#include "core/swf/playback/timeline_sound.h"
#include "core/swf/player.h"
#include "core/swf/sound/mixer.h"

namespace glimmer::swf {

class MoviePlayback {
 public:
  // mixer: where the sound goes, or null for a silent movie. outputBlockFrames:
  // the block size of the output pulling that mixer, 0 when none pulls (the
  // timeline then keeps its own clock).
  MoviePlayback(sound::SoundMixer* mixer, std::size_t outputBlockFrames);
  ~MoviePlayback();

  // Loads the movie file; false (and nothing loaded) for a file that does
  // not exist or is not a movie we can read.
  bool load(const std::string& path);
  bool loaded() const { return player_ != nullptr; }

  void setVariable(const std::string& name, const std::string& value);
  std::string getVariable(const std::string& name) const;
  void play();
  void stop();
  bool playing() const;
  int totalFrames() const;
  int currentFrame() const;  // counted from 0
  double frameRate() const;  // frames per second, brought into 1 .. 120

  // Advances the frames due at nowMs (any steady clock in milliseconds);
  // the first call shows frame 1. Returns how many frames ran.
  int step(double nowMs);
  // 0xRRGGBB, or -1 for the movie's own colour.
  void setBackgroundColor(int color) { background_ = color; }
  void render(Bitmap& target) const;

  Player* player() { return player_.get(); }
  TimelineSound* sound() { return sound_.get(); }

  // At most this many frames run in one step to catch up with the sound.
  static constexpr int kMaxCatchUp = 30;

 private:
  MovieClip* shownRoot() const;  // level 1 while a loader carries it, else level 0
  void advanceOne(double nowMs);

  sound::SoundMixer* mixer_;
  std::size_t outputBlockFrames_;
  std::unique_ptr<TimelineSound> sound_;
  std::unique_ptr<Player> player_;
  bool carrier_ = false;
  bool started_ = false;
  int background_ = -1;
  double originMs_ = 0, nextDueMs_ = 0;
};

}  // namespace glimmer::swf

#pragma once
// A playing movie: the levels with their display trees, frames advanced one
// at a time, the actions they run, and drawing into a bitmap "show all".
// The host calls advance() at the movie's frame rate and tells the clock.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/imaging/bitmap.h"
#include "core/swf/display.h"
#include "core/swf/movie.h"
#include "core/swf/timeline_hooks.h"
#include "core/swf/value.h"

namespace glimmer::swf {

class Vm;
class Canvas;

struct LoadedMovie {
  std::vector<uint8_t> bytes;
  std::string url;  // where it was found, for the loads it makes
};

struct PlayerLimits {
  long actionsPerFrame = 1'000'000;
  double secondsPerFrame = 2.0;
  int callDepth = 256;
};

class Player {
 public:
  // Plays the movie in level 0.
  explicit Player(std::shared_ptr<const MovieDef> movie, PlayerLimits limits = {});
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Reads a movie from its bytes; `url` is where relative loads start from.
  static std::unique_ptr<Player> FromBytes(const std::vector<uint8_t>& bytes,
                                           const std::string& url = {});

  const MovieDef& movie() const { return *levels_.at(0).def; }

  // One frame: each timeline moves on (the first call shows frame 1), then
  // the actions of the frame run, then movies asked for are loaded.
  void advance();
  uint64_t framesAdvanced() const { return tick_; }

  // Draws every level into target (Bgra32), the stage fitted "show all" on
  // the background colour.
  void render(Bitmap& target) const;

  // Level 0's root timeline.
  int currentFrame() const;  // 1-based, 0 before the first advance
  int totalFrames() const;
  bool playing() const;
  void play();
  void stop();
  void gotoFrame(int frame, bool play);  // 1-based

  // The host sets a variable at any time: "name", "/clip:name" or
  // "_root.clip.name", relative to level 0's root.
  void setVariable(const std::string& path, const std::string& value);
  // The variable as text ("" when it does not exist).
  std::string getVariable(const std::string& path);

  // Milliseconds getTimer() reports; the host advances it.
  void setTimeMs(double ms) { timeMs_ = ms; }
  double timeMs() const { return timeMs_; }
  void seedRandom(uint32_t seed) { random_.seed(seed); }

  // The global volume the Sound object sets (0..100).
  int volume() const { return volume_; }
  // trace() output, one line each.
  std::function<void(const std::string&)> onTrace;
  // Loads a movie's bytes for loadMovieNum/loadMovie; `url` as the script
  // gave it, `base` the loading movie's own url. Throws when it cannot.
  std::function<LoadedMovie(const std::string& url, const std::string& base)> loader;
  // Told of the frames and of the sound tags as the timelines run; not owned.
  TimelineHooks* hooks = nullptr;
  // The level whose stage size and background fix the stage: a loader movie
  // in level 0 hands them to the movie it carries in level 1. Level 0 when
  // that level does not exist.
  int stageLevel = 0;
  const MovieDef& stageMovie() const;
  // Wall clock in seconds, for the script time limit.
  std::function<double()> wallClock;
  // What Date() reads, in ms since 1970 UTC; the system clock when unset.
  std::function<double()> dateClock;

  // The stage colour: the movie's own unless the host sets another.
  Rgba background() const { return hasBackground_ ? background_ : stageMovie().background(); }
  void setBackground(Rgba c) {
    background_ = c;
    hasBackground_ = true;
  }
  MovieClip* level(int n) const;
  std::vector<int> levelNumbers() const;
  // Messages of scripts stopped by a limit, and of loads that failed.
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  friend class Vm;
  friend struct Interp;
  struct Level {
    std::shared_ptr<const MovieDef> def;
    std::shared_ptr<MovieClip> root;
  };
  struct QueuedScript {
    std::weak_ptr<DisplayObject> clip;
    std::shared_ptr<const MovieDef> def;
    std::size_t offset, size;
    // Instead of the bytes: the clip's method of this name (onEnterFrame...).
    std::string method = {};
    // Unload handlers run on a clip already taken off the stage, and keep
    // it alive until they have.
    bool evenIfRemoved = false;
    std::shared_ptr<DisplayObject> keep = {};
  };
  struct PendingLoad {
    std::string url;
    int level = -1;                     // a level, or
    std::weak_ptr<DisplayObject> clip;  // a clip to load into
    std::string base;
  };

  std::shared_ptr<MovieClip> makeRoot(std::shared_ptr<const MovieDef> def, int levelNumber);
  void runInitActions(const std::shared_ptr<const MovieDef>& def, MovieClip& root);
  // Timelines.
  void advanceClip(MovieClip& clip);
  void runFrame(MovieClip& clip, int frame, bool runActions);
  void gotoClipFrame(MovieClip& clip, int frame, bool play);
  void placeObject(MovieClip& clip, int version, Reader& r, int frame);
  void removeDepth(MovieClip& clip, int depth);
  std::shared_ptr<DisplayObject> instantiate(MovieClip& parent, uint16_t id, int depth);
  void initClip(MovieClip& clip);
  void unlink(DisplayObject& obj);
  static void Detach(DisplayObject& obj);
  void runQueue();
  // Clip events (clip_events.cpp): the clip's onClipEvent handlers for the
  // event and then its method of that name, queued in that order.
  static std::vector<ClipAction> ReadClipActions(Reader& r, int version, const uint8_t* base);
  void queueClipEvent(MovieClip& clip, uint32_t event, const char* method);
  void queueUnload(DisplayObject& obj);
  void runLoads();
  void loadInto(const PendingLoad& load);
  void warn(const std::string& text);
  // Drawing.
  void drawClip(class Canvas& canvas, const MovieClip& clip, const Matrix& m,
                const ColorTransform& cx) const;
  // Filters and blend modes (display_layers.cpp): an object drawn into a
  // layer of its own.
  static bool NeedsLayer(const DisplayObject& obj);
  void drawLayered(Canvas& canvas, const DisplayObject& obj, const Matrix& m,
                   const ColorTransform& cx) const;

  PlayerLimits limits_;
  Heap heap_;  // before the levels, so clips never outlive their objects
  std::unique_ptr<Vm> vm_;
  std::map<int, Level> levels_;
  std::vector<QueuedScript> queue_;
  std::vector<PendingLoad> loads_;
  std::vector<std::string> warnings_;
  // While a backward goto rebuilds a clip: that clip and its old children.
  std::map<int, std::shared_ptr<DisplayObject>>* rebuildFrom_ = nullptr;
  MovieClip* rebuildClip_ = nullptr;
  uint64_t tick_ = 0;
  int instanceCount_ = 0;
  double timeMs_ = 0;
  int volume_ = 100;
  Rgba background_;
  bool hasBackground_ = false;
  std::mt19937 random_{12345};
};

}  // namespace glimmer::swf

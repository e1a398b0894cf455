#pragma once
// A playing movie: the levels with their display trees, frames advanced one
// at a time, the actions they run, and drawing into a bitmap "show all".
// The host calls advance() at the movie's frame rate and tells the clock.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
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
  // Input from the host, handled at once (clip events, the handlers of
  // what is under the pointer, Mouse and Key listeners). Positions are in
  // pixels of the bitmap render() drew into last.
  void mouseMove(double x, double y);
  // `which`: 1 the left button, whose presses the movie hears; 2 the right
  // and 4 the middle, which only Key.isDown sees.
  void mouseButton(bool down, int which = 1);
  // `code` is the Windows virtual-key code the movie sees through Key,
  // `ascii` the character it types (0 for none).
  void key(bool down, int code, int ascii);
  // The host's view: its size in device pixels, which pointer positions
  // are given in, and the device pixels to one logical pixel (the monitor's
  // DPI scale). Under "noScale" Stage reports the view in logical pixels
  // and the movie draws at that scale; its listeners hear of new sizes.
  void setViewSize(int width, int height, double scale = 1);
  // The monitor in device pixels; System.capabilities reports it in
  // logical pixels. The view's size until set.
  void setScreenSize(int width, int height);
  bool mouseHidden() const { return mouseHidden_; }
  // The pointer is over a button or a clip with press/release handlers
  // whose useHandCursor is on.
  bool handCursor();
  // What keys go to first (Selection.setFocus); false when it had it already.
  bool setFocus(MovieClip* clip);
  // Buttons, text fields, clips that take the pointer or whose focusEnabled is on.
  bool canFocus(const MovieClip& clip) const;
  // A button, or a clip with press, release or roll handlers.
  bool takesPointer(const MovieClip& clip) const;
  MovieClip* focus();

  MovieClip* level(int n) const;
  std::vector<int> levelNumbers() const;
  // The script objects alive now, and a collection of those unreachable
  // at once (advance() collects as the heap grows).
  std::size_t objectCount() const { return heap_.size(); }
  void collectGarbage();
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
    // Instead: the registered class whose constructor makes the clip.
    Object* construct = nullptr;
    // Instead: this broadcaster sends `method` with the clip.
    Object* broadcaster = nullptr;
  };
  struct PendingLoad {
    std::string url;
    int level = -1;                     // a level, or
    std::weak_ptr<DisplayObject> clip;  // a clip to load into
    std::string base;
    Object* listener = nullptr;  // a MovieClipLoader to tell
  };

  std::shared_ptr<MovieClip> makeRoot(std::shared_ptr<const MovieDef> def, int levelNumber);
  void runInitActions(MovieClip& root, int frame);
  // Timelines.
  void advanceClip(MovieClip& clip);
  // Puts a new clip on the list frames run through.
  void enlist(MovieClip& clip);
  bool onStage(const MovieClip& clip) const;
  // A PlaceObject tag as read.
  struct Placement {
    bool move = false, hasChar = false, hasMatrix = false, hasCx = false, hasRatio = false,
         hasName = false, hasClip = false, hasFilters = false;
    uint16_t id = 0, ratio = 0;
    int depth = 0, clipDepth = 0;
    Matrix matrix;
    ColorTransform cx;
    std::string name;
    int blend = -1, visible = -1, cache = -1;
    std::vector<Filter> filters;
    std::vector<ClipAction> actions;
    // What the later placement sets, over this one.
    void fold(const Placement& later);
  };
  static Placement ReadPlacement(Reader& r, int version, const MovieDef& def);
  // The frames a goto goes through, gathered per depth before anything is
  // placed: what stands there at the start (`existing`), or the placement
  // that put something new there and at which frame, with the changes
  // since folded in; and the target frame's actions.
  struct GotoMerge {
    struct Slot {
      bool existing = false, fresh = false, changed = false;
      Placement p;
      int frame = 0;
      int order = 0;                        // of its placement or first change
      std::shared_ptr<DisplayObject> keep;  // going back: the child that stays
    };
    std::map<int, Slot> slots;
    std::vector<std::pair<int, QueuedScript>> actions;  // with their order
    int order = 0;  // placements and actions are applied in the order of their tags
    void place(Player& player, Placement p, int frame);
  };
  void runFrame(MovieClip& clip, int frame, bool runActions, GotoMerge* merge = nullptr);
  // The control tags of frame `frame`'s place in the timeline, the clip's
  // current frame left as it is; into `merge` when given.
  void runFrameTags(MovieClip& clip, int frame, bool runActions, GotoMerge* merge = nullptr);
  void gotoClipFrame(MovieClip& clip, int frame, bool play);
  void placeObject(MovieClip& clip, const Placement& p, int frame);
  void placeFailed(int depth);
  void removeDepth(MovieClip& clip, int depth);
  std::shared_ptr<DisplayObject> instantiate(MovieClip& parent, uint16_t id, int depth);
  // `construct`: a registered class's constructor is queued (attachMovie
  // calls it at once itself).
  void initClip(MovieClip& clip, bool construct = true);
  void unlink(DisplayObject& obj);
  // A button shows the records of this state (ButtonStateBits) as its
  // children: those of the state before that it lacks go, the others come.
  void showButtonState(MovieClip& button, uint8_t state);
  static void Detach(DisplayObject& obj);
  // Before a removed subtree loses its links: each clip's path in it.
  void rememberPaths(MovieClip& clip, std::vector<std::string> names);
  void runQueue();

 public:
  // startDrag: the clip follows the pointer (its origin, or where it was
  // taken when not locked to the centre), within a box of its parent's
  // pixels when constrained.
  void startDrag(MovieClip& clip, bool lockCenter, const double* box);
  void stopDrag() {
    dragTo();
    drag_.clip.reset();
  }
  // The pointer in stage twips.
  double mouseX() const { return mouseX_; }
  double mouseY() const { return mouseY_; }
  // Stage twips to the view's device pixels.
  const Matrix& toView() const { return toPixels_; }
  bool keyDown(int code) const { return code >= 0 && code < 256 && keysDown_[code]; }
  // Each press of the key (or mouse button) turns it on or off.
  bool keyToggled(int code) const { return code >= 0 && code < 256 && keysToggled_[code]; }

 private:
  // Clip events (clip_events.cpp): the clip's onClipEvent handlers for the
  // event and then its method of that name, queued in that order.
  static std::vector<ClipAction> ReadClipActions(Reader& r, int version, const uint8_t* base);
  void queueClipEvent(MovieClip& clip, uint32_t event, const char* method,
                      std::vector<QueuedScript>* into = nullptr);
  void queueUnload(DisplayObject& obj);
  void runLoads();
  void loadInto(const PendingLoad& load);
  // A MovieClipLoader's load is in: its listeners are told.
  void loaded(const PendingLoad& load, MovieClip& clip);
  void warn(const std::string& text);
  // Input (clip_events.cpp).
  void queueEverywhere(uint32_t event, const char* method, int keyCode = -1);
  bool queueButtonKeys(MovieClip& clip, int keyCode, int depth);
  MovieClip* mouseTarget(MovieClip& clip, const Matrix& toStage, int depth);
  MovieClip* mouseTarget();

 public:
  // The stage point (twips) is on what the object draws through `m` (its
  // twips to the stage's): inside its shapes' fills or on their lines.
  // `pointer`: as the pointer finds things, where what is hidden is not
  // there and a button is its hit state.
  bool hitsPoint(const DisplayObject& o, const Matrix& m, double x, double y, bool pointer,
                 int depth = 0) const;

 private:
  // `instead`: the button conditions that run, when not the event's own.
  void queueButtonEvent(MovieClip& clip, uint32_t event, const char* method, uint16_t instead = 0);
  // keyCode >= 0: the actions of that key press instead of the conditions.
  void queueButtonActions(MovieClip& button, uint16_t conditions, int keyCode);
  void hoverTo(MovieClip* now);
  void focusables(MovieClip& clip, const Matrix& m, int depth,
                  std::vector<std::pair<MovieClip*, Point>>& out);
  void moveFocus(bool backwards);
  // After a frame: what the pointer is over may have come or gone.
  void repick();
  bool enabled(const MovieClip& clip) const;
  // The clip, while it is on the stage.
  MovieClip* live(const std::weak_ptr<DisplayObject>& w) const;
  // Pressed elsewhere, the pointer dragged onto it presses it.
  bool trackAsMenu(const MovieClip& clip) const;
  void afterInput();
  void dragTo();
  // The deepest clip whose drawing is under the pointer, the dragged one
  // and what is in it aside; null for none (or a level's root).
  MovieClip* dropTarget(MovieClip& clip, const Matrix& m, const MovieClip& dragged, int depth);
  // Drawing.
  void drawClip(class Canvas& canvas, const MovieClip& clip, const Matrix& m,
                const ColorTransform& cx) const;
  // The stage's twips to the target's pixels, as the scale mode fits them.
  Matrix fitStage(int width, int height) const;
  // The object's twips to the target's pixels in the render under way.
  Matrix stageMatrix(const DisplayObject& o) const;
  mutable Matrix toPixels_ = Matrix::Scale(0.05, 0.05);
  // Filters and blend modes (display_layers.cpp): an object drawn into a
  // layer of its own.
  static bool NeedsLayer(const DisplayObject& obj);
  void drawLayered(Canvas& canvas, const DisplayObject& obj, const Matrix& m,
                   const ColorTransform& cx) const;

  PlayerLimits limits_;
  Heap heap_;  // before the levels, so clips never outlive their objects
  std::unique_ptr<Vm> vm_;
  std::map<int, Level> levels_;
  // Scripts to run: initialize handlers before construct handlers and
  // class constructors, and those before the rest (frame actions and the
  // other events), each queue in its order, whenever they were queued.
  std::vector<QueuedScript> queue_, initQueue_, constructQueue_;
  std::vector<PendingLoad> loads_;
  std::vector<std::string> warnings_;
  uint64_t tick_ = 0;
  int instanceCount_ = 0;
  // Every clip made, oldest first: the order frames run in, backwards.
  std::vector<std::weak_ptr<DisplayObject>> execList_;
  std::vector<std::weak_ptr<DisplayObject>> removedThisFrame_;
  // Removed clips kept until the next frame for their unload handlers.
  std::vector<std::shared_ptr<DisplayObject>> unloading_;
  double timeMs_ = 0;
  int volume_ = 100;
  Rgba background_;
  bool hasBackground_ = false;
  std::mt19937 random_{12345};
  // The init actions that ran, by movie and their index in it.
  std::set<std::pair<std::shared_ptr<const MovieDef>, std::size_t>> initRun_;
  std::vector<std::shared_ptr<const MovieDef>> imports_;  // movies whose assets were imported
  // Input state: the pointer in stage twips, the keys held down.
  double mouseX_ = 0, mouseY_ = 0;
  bool mouseDown_ = false, mouseHidden_ = false;
  std::vector<bool> keysDown_ = std::vector<bool>(256), keysToggled_ = std::vector<bool>(256);
  int lastKey_ = 0, lastAscii_ = 0;
  int viewWidth_ = 0, viewHeight_ = 0, screenWidth_ = 0, screenHeight_ = 0;
  double viewScale_ = 1;
  std::weak_ptr<DisplayObject> hovered_, pressed_, focus_;
  // Over something, and pressing something, even if it went away since.
  bool hovering_ = false, pressing_ = false;
  bool pointerKnown_ = false;  // the host has told where the pointer is
  struct Drag {
    std::weak_ptr<DisplayObject> clip;
    bool lockCenter = false, constrained = false;
    double offsetX = 0, offsetY = 0;                  // pointer to the clip's origin, parent twips
    double left = 0, top = 0, right = 0, bottom = 0;  // parent twips
  } drag_;
  // Stage, Mouse and Key: the objects their listeners are kept on.
  Object* stageObject_ = nullptr;
  Object* mouseObject_ = nullptr;
  Object* keyObject_ = nullptr;
  Object* selectionObject_ = nullptr;
  std::string scaleMode_ = "showAll", align_, displayState_ = "normal";
  // What Stage.width/height report; viewChanged() refits the stage to the
  // view and tells the listeners when that report moved from `before`.
  double stageExtent(bool width) const;
  void viewChanged(double beforeWidth, double beforeHeight);
  // getBounds of an empty clip has given the wider empty value.
  bool wideEmptyBounds_ = false;
};

}  // namespace glimmer::swf

#pragma once
// The display tree: every placed character is a DisplayObject at a depth of
// its parent clip; sprites, buttons and each level's root are MovieClips
// with their own display list and (sprites and roots) their own timeline.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/swf/graphics/filters.h"
#include "core/swf/movie.h"
#include "core/swf/records.h"

namespace glimmer::swf {

class Object;
class MovieClip;
namespace gfx {
class Drawing;
}

// The events of onClipEvent handlers (PlaceObject's clip actions), as the
// bits of their flags.
enum ClipEvent : uint32_t {
  kEventLoad = 0x1,
  kEventEnterFrame = 0x2,
  kEventUnload = 0x4,
  kEventMouseMove = 0x8,
  kEventMouseDown = 0x10,
  kEventMouseUp = 0x20,
  kEventKeyDown = 0x40,
  kEventKeyUp = 0x80,
  kEventData = 0x100,
  kEventInitialize = 0x200,
  kEventPress = 0x400,
  kEventRelease = 0x800,
  kEventReleaseOutside = 0x1000,
  kEventRollOver = 0x2000,
  kEventRollOut = 0x4000,
  kEventDragOver = 0x8000,
  kEventDragOut = 0x10000,
  kEventKeyPress = 0x20000,
  kEventConstruct = 0x40000,
};
// One handler: the events it answers and its actions in the movie's bytes.
struct ClipAction {
  uint32_t events = 0;
  uint8_t keyCode = 0;  // for kEventKeyPress
  std::size_t offset = 0, size = 0;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  virtual ~DisplayObject() = default;
  virtual MovieClip* asClip() { return nullptr; }

  uint16_t characterId = 0;
  int depth = 0;
  Matrix matrix;
  ColorTransform colorTransform;
  uint16_t ratio = 0;
  // A morph's bounds keep the ratio last shown until a frame shows the new
  // one, as the reference reads them after a goto.
  uint16_t shownRatio = 0;
  uint64_t ratioTick = 0;
  void setRatio(uint16_t r, uint64_t tick, bool fresh) {
    shownRatio = fresh ? r : ratioTick == tick ? shownRatio : ratio;
    ratio = r;
    ratioTick = tick;
  }
  uint16_t boundsRatio(uint64_t tick) const { return ratioTick == tick ? shownRatio : ratio; }
  std::string name;
  int clipDepth = 0;  // non-zero: a mask for the depths above it up to this
  BlendMode blendMode = BlendMode::Normal;
  std::vector<Filter> filters;  // drawn in this order
  bool cacheAsBitmap = false;
  bool visible = true;
  // Once a script moves or changes it, the timeline no longer does.
  bool scriptTransformed = false;
  // The frame of its parent's timeline whose placement made it (0: made
  // by a script): going back, the same placement finds it again.
  int placeFrame = 0;
  MovieClip* parent = nullptr;
  std::shared_ptr<const MovieDef> movie;
};

// A clip's children by depth. Lookups by name go through an index built
// when first needed after the list or a child's name changed (any
// non-const access counts as a change), so that a timeline of thousands of
// clips still finds a variable in time.
class DisplayList {
 public:
  using Map = std::map<int, std::shared_ptr<DisplayObject>>;
  Map::const_iterator begin() const { return map_.begin(); }
  Map::const_iterator end() const { return map_.end(); }
  Map::const_reverse_iterator rbegin() const { return map_.rbegin(); }
  Map::const_reverse_iterator rend() const { return map_.rend(); }
  Map::const_iterator find(int depth) const { return map_.find(depth); }
  const std::shared_ptr<DisplayObject>& at(int depth) const { return map_.at(depth); }
  std::size_t size() const { return map_.size(); }
  bool empty() const { return map_.empty(); }
  // Changes.
  Map& map() {
    touch();
    return map_;
  }
  Map::iterator begin() { return map().begin(); }
  Map::iterator end() { return map_.end(); }
  Map::reverse_iterator rbegin() { return map().rbegin(); }
  Map::reverse_iterator rend() { return map_.rend(); }
  Map::iterator find(int depth) { return map().find(depth); }
  std::shared_ptr<DisplayObject>& operator[](int depth) { return map()[depth]; }
  void erase(int depth) { map().erase(depth); }
  Map::iterator erase(Map::iterator it) { return map().erase(it); }
  void insert(const Map::value_type& v) { map().insert(v); }
  // A child was renamed.
  void touch() { indexed_ = false; }
  // The first child in depth order with this name (ASCII case folded when
  // `caseless`), or null.
  DisplayObject* named(const std::string& name, bool caseless) const;

 private:
  Map map_;
  mutable bool indexed_ = false;
  mutable std::multimap<std::string, std::pair<int, DisplayObject*>> byName_;  // folded names
  mutable uint64_t firsts_ = 0;  // their first bytes, modulo 64
};

class MovieClip : public DisplayObject {
 public:
  MovieClip* asClip() override { return this; }

  // Null for a button (its children are the records of the state it shows).
  const Timeline* timeline = nullptr;
  bool isButton = false;
  uint8_t buttonState = 0;  // kButtonUp, kButtonOver or kButtonDown once shown
  // A video or an editable text field: no timeline or children, but an
  // object that scripts reach by name and depth (a text field draws its
  // character).
  bool isVideo = false;
  bool isTextField = false;
  int level = 0;         // the level whose tree this clip is in
  int currentFrame = 0;  // 1-based; 0 before the first frame ran
  bool playing = true;
  // Stopped on its last frame after running the tags that follow that
  // frame's ShowFrame; a new frame clears it.
  bool ranTrailingTags = false;
  bool enlisted = false;  // on the player's list of clips to run
  // Removed, and kept in its parent's list only until the next frame for
  // its unload handlers.
  bool unloading = false;
  // Ran its frame in this tick already (new clips run frame 1 when placed).
  uint64_t lastTick = 0;
  int nesting = 0;  // clips above it
  Object* object = nullptr;
  DisplayList children;
  std::vector<ClipAction> clipActions;
  Rect fieldBounds;  // a text field a script made: its box (it has no character)
  // Those actions lie in the movie whose timeline placed the clip, which a
  // movie loaded into the clip does not replace.
  const std::shared_ptr<const MovieDef>& actionsMovie() const {
    return parent ? parent->movie : movie;
  }
  // What the drawing methods drew, beneath the children; null until then.
  std::shared_ptr<gfx::Drawing> drawing;
  // setMask: the clip whose shape this one shows through, and on the mask's
  // side how many clips it masks (a mask is not drawn itself).
  std::weak_ptr<DisplayObject> mask;
  int maskUsers = 0;
  // Taken off the stage this frame: the names from its level down to it it
  // had, so that its unload handlers (and its children's) still see its
  // path. Cleared when the next frame starts.
  std::vector<std::string> formerNames;
  // The MovieClipLoader to tell onLoadInit once the movie loaded into this
  // clip has run its first frame.
  Object* loadListener = nullptr;
  // Dragged: the slash path of the clip it was last dragged over.
  std::string dropTarget;

  // _lockroot: scripts below it (a movie loaded into it) take it as _root.
  bool lockRoot = false;

  int totalFrames() const { return timeline ? timeline->totalFrames() : 1; }
  DisplayObject* childAt(int depth) const {
    auto it = children.find(depth);
    return it == children.end() ? nullptr : it->second.get();
  }
  // The child clip named so (without case up to SWF 6).
  DisplayObject* childNamed(const std::string& name, bool caseless) const;
  MovieClip* root();
  // What _root names for this clip's scripts: the nearest clip up the tree
  // that locks the root, or the root.
  MovieClip* scriptRoot();
};

// Depths from here up are the scripts' (AS depth 0); the timeline's lie below.
constexpr int kScriptDepths = 16384;

// A clip placed this many levels deep is the last: its own children are not
// made, so a sprite that places itself ends.
constexpr int kMaxClipNesting = 64;

}  // namespace glimmer::swf

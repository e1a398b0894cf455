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

// The events of onClipEvent handlers (PlaceObject's clip actions), as the
// bits of their flags.
enum ClipEvent : uint32_t {
  kEventLoad = 0x1,
  kEventEnterFrame = 0x2,
  kEventUnload = 0x4,
  kEventInitialize = 0x200,
  kEventConstruct = 0x40000,
};
// One handler: the events it answers and its actions in the movie's bytes.
struct ClipAction {
  uint32_t events = 0;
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
  std::string name;
  int clipDepth = 0;  // non-zero: a mask for the depths above it up to this
  BlendMode blendMode = BlendMode::Normal;
  std::vector<Filter> filters;  // drawn in this order
  bool cacheAsBitmap = false;
  bool visible = true;
  // Once a script moves or changes it, the timeline no longer does.
  bool scriptTransformed = false;
  MovieClip* parent = nullptr;
  std::shared_ptr<const MovieDef> movie;
};

class MovieClip : public DisplayObject {
 public:
  MovieClip* asClip() override { return this; }

  // Null for a button (its up state is a fixed set of children).
  const Timeline* timeline = nullptr;
  bool isButton = false;
  int level = 0;         // the level whose tree this clip is in
  int currentFrame = 0;  // 1-based; 0 before the first frame ran
  bool playing = true;
  // Ran its frame in this tick already (new clips run frame 1 when placed).
  uint64_t lastTick = 0;
  int nesting = 0;  // clips above it
  Object* object = nullptr;
  std::map<int, std::shared_ptr<DisplayObject>> children;  // by depth
  std::vector<ClipAction> clipActions;

  int totalFrames() const { return timeline ? timeline->totalFrames() : 1; }
  DisplayObject* childAt(int depth) const {
    auto it = children.find(depth);
    return it == children.end() ? nullptr : it->second.get();
  }
  // The child clip named so (without case up to SWF 6).
  DisplayObject* childNamed(const std::string& name, bool caseless) const;
  MovieClip* root();
};

// A clip placed this many levels deep is the last: its own children are not
// made, so a sprite that places itself ends.
constexpr int kMaxClipNesting = 64;

}  // namespace glimmer::swf

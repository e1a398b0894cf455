// Reclaiming the objects scripts no longer reach. Every function call makes
// objects (its locals, its arguments), so a movie whose clips run handlers
// every frame would otherwise fill the heap within minutes and stop; a
// screen saver plays for hours.
//
// Runs between frames only, when no activation holds objects on the C++
// stack. The roots: the objects of the built-ins (native functions keep
// some of them in their closures), every clip in the levels, the timers,
// the registers and stack frame scripts share, the registered classes, the Sound
// objects playing, Stage, Mouse and Key, and the clips the pointer and a
// drag hold. A clip's object keeps the objects of its whole subtree (a
// removed clip still answers for its children), and a function keeps the
// clip it was defined on.
#include <unordered_map>

#include "core/swf/actions.h"
#include "core/swf/player.h"

namespace glimmer::swf {

void Heap::sweep(std::size_t keep, const std::vector<bool>& live) {
  std::size_t out = keep;
  for (std::size_t i = keep; i < objects_.size(); ++i)
    if (i < live.size() && live[i]) objects_[out++] = std::move(objects_[i]);
  objects_.resize(out);
}

void Vm::collect(bool always) {
  Heap& h = heap();
  // Collect when the heap has doubled since the last time, and at least
  // this many objects were made: the cost stays a fraction of the work.
  constexpr std::size_t kMinGrowth = 20000;
  if (!always && h.size() < std::max(2 * liveAfterCollect_, liveAfterCollect_ + kMinGrowth)) return;
  std::unordered_map<const Object*, std::size_t> index;
  index.reserve(h.size());
  for (std::size_t i = 0; i < h.size(); ++i) index.emplace(h.at(i), i);
  std::vector<bool> live(h.size(), false);
  std::vector<const Object*> work;
  auto mark = [&](const Object* o) {
    if (!o) return;
    auto it = index.find(o);
    if (it == index.end() || live[it->second]) return;
    live[it->second] = true;
    work.push_back(o);
  };
  auto markValue = [&](const Value& v) { mark(v.object()); };
  // A clip and everything below it.
  std::vector<const DisplayObject*> clips;
  auto markClip = [&](const DisplayObject* d) {
    clips.push_back(d);
    while (!clips.empty()) {
      const DisplayObject* c = clips.back();
      clips.pop_back();
      const MovieClip* m = const_cast<DisplayObject*>(c)->asClip();
      if (!m) continue;
      mark(m->object);
      mark(m->loadListener);
      for (const auto& child : m->children) clips.push_back(child.second.get());
    }
  };

  for (std::size_t i = 0; i < builtinObjects_ && i < h.size(); ++i) mark(h.at(i));
  for (const auto& l : player_.levels_) markClip(l.second.root.get());
  for (const auto& d : player_.unloading_) markClip(d.get());  // kept for their unload handlers
  // Scripts queued for the next frame (unload handlers of clips a load
  // removed) keep their clips and what they call.
  for (const auto* q : {&player_.queue_, &player_.initQueue_, &player_.constructQueue_})
    for (const auto& s : *q) {
      if (auto c = s.clip.lock()) markClip(c.get());
      mark(s.construct);
      mark(s.broadcaster);
    }
  for (const Timer& t : timers_) {
    markValue(t.function);
    mark(t.self);
    for (const Value& v : t.args) markValue(v);
    if (auto b = t.base.lock()) markClip(b.get());
  }
  for (const Value& v : globalRegisters_) markValue(v);
  for (const Value& v : sharedStack_) markValue(v);
  for (const auto& c : registeredClasses_) mark(c.second);
  for (const Object* s : playingSounds_) mark(s);
  mark(player_.stageObject_);
  mark(player_.mouseObject_);
  mark(player_.keyObject_);
  mark(player_.selectionObject_);
  for (const auto* held : {&player_.hovered_, &player_.pressed_, &player_.drag_.clip})
    if (auto d = held->lock()) markClip(d.get());

  while (!work.empty()) {
    const Object* o = work.back();
    work.pop_back();
    mark(o->proto());
    for (const Object::Property& p : o->properties()) {
      markValue(p.value);
      mark(p.getter);
      mark(p.setter);
    }
    for (const Object::Watcher& w : o->watchers) {
      markValue(w.callback);
      markValue(w.data);
    }
    if (o->script) {
      for (const Object* s : o->script->scope) mark(s);
      if (auto t = o->script->target.lock()) markClip(t.get());
    }
    mark(o->superThis);
    mark(o->superHome);
    for (const Object* i : o->interfaces) mark(i);
    markValue(o->primitive);
    if (o->isDisplay)
      if (auto d = o->display.lock()) markClip(d.get());
  }
  h.sweep(builtinObjects_, live);
  liveAfterCollect_ = h.size();
}

}  // namespace glimmer::swf

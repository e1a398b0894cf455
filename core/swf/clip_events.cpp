// Clip events: the onClipEvent handlers PlaceObject gives a clip, and the
// event methods (onEnterFrame, onLoad, onUnload) scripts give it, queued
// with the frame's actions in the order the reference player runs them.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/swf/actions.h"
#include "core/swf/graphics/characters.h"
#include "core/swf/graphics/drawing.h"
#include "core/swf/player.h"

namespace glimmer::swf {

std::vector<ClipAction> Player::ReadClipActions(Reader& r, int version, const uint8_t* base) {
  // Up to version 5 the event flags are 16 bits, then 32.
  auto flags = [&]() -> uint32_t { return version <= 5 ? r.u16() : r.u32(); };
  std::vector<ClipAction> out;
  r.u16();  // reserved
  // The union of the events below: the reference answers only those in it.
  uint32_t all = flags();
  for (int i = 0; i < 1024; ++i) {
    uint32_t events = 0;
    try {
      events = flags();
    } catch (const SwfError&) {
      break;  // a record cut short keeps the handlers before the cut
    }
    if (events == 0) break;
    std::size_t size = r.u32();
    if (size > r.remaining()) size = r.remaining();
    std::size_t start = r.pos();
    ClipAction a;
    if (version >= 6 && (events & kEventKeyPress) && size > 0) {  // key press: its key code
      a.keyCode = r.u8();
      --size;
    }
    a.events = events & all;
    a.offset = static_cast<std::size_t>(r.here() - base);
    a.size = size;
    out.push_back(a);
    r.seek(start + (r.pos() - start) + size);
  }
  return out;
}

void Player::queueClipEvent(MovieClip& clip, uint32_t event, const char* method,
                            std::vector<QueuedScript>* into) {
  if (!into) into = &queue_;
  auto self = clip.shared_from_this();
  bool removed = event == kEventUnload;
  for (const auto& a : clip.clipActions)
    if (a.events & event) {
      QueuedScript s{self, clip.actionsMovie(), a.offset, a.size};
      s.evenIfRemoved = removed;
      if (removed) s.keep = self;
      into->push_back(std::move(s));
    }
  if (method && clip.object) {
    QueuedScript s{self, clip.movie, 0, 0};
    s.method = method;
    s.evenIfRemoved = removed;
    if (removed) s.keep = self;
    into->push_back(std::move(s));
  }
}

// The children of a removed clip unload before it, from the lowest depth.
void Player::queueUnload(DisplayObject& obj) {
  MovieClip* c = obj.asClip();
  if (!c || !c->parent) return;
  for (auto& child : c->children) queueUnload(*child.second);
  queueClipEvent(*c, kEventUnload, "onUnload");
}

}  // namespace glimmer::swf

namespace glimmer::swf {

namespace {

constexpr uint32_t kButtonEvents = kEventPress | kEventRelease | kEventReleaseOutside |
                                   kEventRollOver | kEventRollOut | kEventDragOver | kEventDragOut;
const char* const kButtonMethods[] = {"onPress",   "onRelease",  "onReleaseOutside", "onRollOver",
                                      "onRollOut", "onDragOver", "onDragOut"};

bool Alive(const MovieClip& c, const Player& p) {
  const MovieClip* r = &c;
  while (r->parent) r = r->parent;
  return p.level(r->level) == r;
}

}  // namespace

// Every clip on the stage hears it, the most recently made first, as
// frames run; a level's root hears it through its methods.
void Player::queueEverywhere(uint32_t event, const char* method, int keyCode) {
  std::vector<std::shared_ptr<MovieClip>> order;
  for (auto it = execList_.rbegin(); it != execList_.rend(); ++it)
    if (auto d = it->lock())
      if (MovieClip* m = d->asClip(); m && !m->isButton && onStage(*m))
        order.push_back(std::static_pointer_cast<MovieClip>(d));
  for (auto& c : order) {
    MovieClip& clip = *c;
    if (keyCode >= 0) {
      // on(keyPress "..."): the handlers of that key alone.
      for (const auto& a : clip.clipActions)
        if ((a.events & kEventKeyPress) && a.keyCode == keyCode)
          queue_.push_back({c, clip.actionsMovie(), a.offset, a.size});
    } else {
      queueClipEvent(clip, event, method);
    }
  }
  // Buttons' own key actions, in the tree's order.
  if (keyCode >= 0)
    for (auto& l : levels_)
      if (queueButtonKeys(*l.second.root, keyCode, 0)) break;
}

// The first shown button with actions for the key takes it; a button
// inside a button hears no keys.
bool Player::queueButtonKeys(MovieClip& clip, int keyCode, int depth) {
  if (depth > kMaxClipNesting || !clip.visible) return false;
  if (clip.isButton) {
    std::size_t before = queue_.size();
    queueButtonActions(clip, 0, keyCode);
    return queue_.size() > before;
  }
  std::vector<std::shared_ptr<DisplayObject>> kids;
  for (auto& c : clip.children) kids.push_back(c.second);
  for (auto& k : kids)
    if (MovieClip* m = k->asClip(); m && m->parent == &clip)
      if (queueButtonKeys(*m, keyCode, depth + 1)) return true;
  return false;
}

// A clip answers the pointer when it has press, release or roll handlers
// (as clip actions or methods) or is a button; the topmost one under the
// pointer takes it, before its children.
MovieClip* Player::mouseTarget(MovieClip& clip, const Matrix& toStage, int depth) {
  if (depth > kMaxClipNesting || !clip.visible) return nullptr;
  for (auto it = clip.children.rbegin(); it != clip.children.rend(); ++it) {
    MovieClip* m = it->second->asClip();
    if (!m || m->maskUsers > 0) continue;
    if (MovieClip* hit = mouseTarget(*m, toStage * m->matrix, depth + 1)) return hit;
  }
  if (!clip.parent || !takesPointer(clip)) return nullptr;
  return hitsPoint(clip, toStage, mouseX_, mouseY_, true, depth) ? &clip : nullptr;
}

bool Player::takesPointer(const MovieClip& clip) const {
  if (clip.isButton) return true;
  for (const auto& a : clip.clipActions)
    if (a.events & kButtonEvents) return true;
  if (clip.object)
    for (const char* name : kButtonMethods)
      if (const Value* v = clip.object->lookup(name, true); v && v->object()) return true;
  return false;
}

bool Player::canFocus(const MovieClip& clip) const {
  if (clip.isButton || clip.isTextField || takesPointer(clip)) return true;
  const Value* v = clip.object ? clip.object->lookup("focusEnabled", false) : nullptr;
  return v && Vm::ToBoolean(7, *v);
}

bool Player::hitsPoint(const DisplayObject& o, const Matrix& m, double x, double y, bool pointer,
                       int depth) const {
  if (depth > kMaxClipNesting || (pointer && !o.visible) || !o.movie || !m.invertible())
    return false;
  const GraphicsLibrary& lib = o.movie->graphics();
  const Point p = m.inverted().apply(x, y);
  const MovieClip* c = const_cast<DisplayObject&>(o).asClip();
  if (!c) return lib.hitTest(o.characterId, o.ratio, p.x, p.y);
  if (c->isButton && pointer) {
    if (const auto* records = lib.buttonRecords(c->characterId))
      for (const auto& rec : *records)
        if ((rec.states & kButtonHit) && rec.matrix.invertible()) {
          Point q = rec.matrix.inverted().apply(p);
          if (lib.hitTest(rec.characterId, 0, q.x, q.y)) return true;
        }
    return false;
  }
  if (c->isTextField && !c->characterId) {
    const Rect& r = c->fieldBounds;
    return p.x >= r.xMin && p.x <= r.xMax && p.y >= r.yMin && p.y <= r.yMax;
  }
  if (c->isTextField) return lib.hitTest(c->characterId, 0, p.x, p.y);
  if (c->drawing && !c->drawing->empty() && gfx::ShapeContains(c->drawing->shape(), p.x, p.y))
    return true;
  // A child under a clip-depth mask counts only inside the mask, and the
  // mask itself not at all.
  const DisplayObject* mask = nullptr;
  bool inMask = false;
  for (const auto& entry : c->children) {
    const DisplayObject& child = *entry.second;
    if (mask && child.depth > mask->clipDepth) mask = nullptr;
    if (child.clipDepth > 0) {
      mask = &child;
      inMask = hitsPoint(child, m * child.matrix, x, y, false, depth + 1);
      continue;
    }
    if (mask && !inMask) continue;
    if (hitsPoint(child, m * child.matrix, x, y, pointer, depth + 1)) return true;
  }
  return false;
}

MovieClip* Player::mouseTarget() {
  for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
    MovieClip& root = *it->second.root;
    if (MovieClip* hit = mouseTarget(root, root.matrix, 0)) return hit;
  }
  return nullptr;
}

// A button's own actions for the transition: they run on the timeline the
// button stands in.
void Player::queueButtonActions(MovieClip& button, uint16_t conditions, int keyCode) {
  if (!button.isButton || !button.parent || !button.movie) return;
  const auto* actions = button.movie->buttonActions(button.characterId);
  if (!actions) return;
  auto parent = button.parent->shared_from_this();
  for (const ButtonAction& a : *actions) {
    bool due = keyCode >= 0 ? (a.conditions >> 9) == keyCode : (a.conditions & conditions) != 0;
    if (due) queue_.push_back({parent, button.movie, a.offset, a.size});
  }
}

void Player::queueButtonEvent(MovieClip& clip, uint32_t event, const char* method,
                              uint16_t instead) {
  // The event's conditions, and the state the button shows after it.
  static const std::tuple<uint32_t, uint16_t, uint8_t> kConditions[] = {
      {kEventPress, kButtonOverUpToOverDown, kButtonDown},
      {kEventRelease, kButtonOverDownToOverUp, kButtonOver},
      {kEventReleaseOutside, kButtonOutDownToIdle, kButtonUp},
      {kEventRollOver, kButtonIdleToOverUp, kButtonOver},
      {kEventRollOut, kButtonOverUpToIdle, kButtonUp},
      {kEventDragOut, kButtonOverDownToOutDown, kButtonOver},
      {kEventDragOver, kButtonOutDownToOverDown, kButtonDown}};
  for (const auto& [e, conditions, state] : kConditions)
    if (e == event) {
      if (clip.isButton) showButtonState(clip, state);
      queueButtonActions(clip, instead ? instead : conditions, -1);
    }
  auto self = clip.shared_from_this();
  for (const auto& a : clip.clipActions)
    if (a.events & event) queue_.push_back({self, clip.actionsMovie(), a.offset, a.size});
  if (clip.object && clip.object->display.lock().get() == &clip) {
    QueuedScript s{self, clip.movie, 0, 0};
    s.method = method;
    queue_.push_back(std::move(s));
  }
}

bool Player::trackAsMenu(const MovieClip& clip) const {
  if (clip.object)
    if (const Value* v = clip.object->lookup("trackAsMenu", false)) return Vm::ToBoolean(7, *v);
  return clip.isButton && clip.movie && clip.movie->graphics().buttonTracksAsMenu(clip.characterId);
}

bool Player::enabled(const MovieClip& clip) const {
  if (clip.object && clip.object->display.lock().get() == &clip)
    if (const Value* e = clip.object->lookup("enabled", false); e && e->isBoolean())
      return e->boolean();
  return true;
}

MovieClip* Player::live(const std::weak_ptr<DisplayObject>& w) const {
  auto d = w.lock();
  MovieClip* c = d ? d->asClip() : nullptr;
  return c && Alive(*c, *this) ? c : nullptr;
}

// A disabled clip is found under the pointer but hears nothing, and is not
// taken as hovered. When what the pointer was over went away (a timeline
// that placed it anew), what stands there now takes its place, and its
// press, without a word.
void Player::hoverTo(MovieClip* now) {
  MovieClip* was = live(hovered_);
  MovieClip* held = live(pressed_);
  const bool lostHover = hovering_ && !was, lostPress = pressing_ && !held && mouseDown_;
  if (was == now) return;
  if (was && enabled(*was)) {
    if (held == was)
      queueButtonEvent(*was, kEventDragOut, "onDragOut");
    else if (!held)
      queueButtonEvent(*was, kEventRollOut, "onRollOut");
  }
  hovered_.reset();
  hovering_ = false;
  if (!now || !enabled(*now)) return;
  hovered_ = now->shared_from_this();
  hovering_ = true;
  if (lostHover && (!mouseDown_ || lostPress)) {
    if (lostPress) pressed_ = hovered_;
  } else if (held == now) {
    queueButtonEvent(*now, kEventDragOver, "onDragOver");
  } else if (lostPress || (mouseDown_ && trackAsMenu(*now))) {
    // A menu item takes over a press made elsewhere, even on nothing.
    pressed_ = hovered_;
    pressing_ = true;
    queueButtonEvent(*now, kEventDragOver, "onDragOver", kButtonIdleToOverDown);
  } else if (!mouseDown_) {
    queueButtonEvent(*now, kEventRollOver, "onRollOver");
  }
}

void Player::repick() {
  if (!pointerKnown_) return;
  vm_->beginFrame();
  hoverTo(mouseTarget());
  afterInput();
}

// The handlers input queued run at once, and so does what they queued.
void Player::afterInput() {
  runQueue();
  runLoads();
}

void Player::mouseMove(double x, double y) {
  Point p = toPixels_.inverted().apply(x, y);
  if (p.x == mouseX_ && p.y == mouseY_ && pointerKnown_) return;
  pointerKnown_ = true;
  mouseX_ = p.x;
  mouseY_ = p.y;
  vm_->beginFrame();
  dragTo();
  queueEverywhere(kEventMouseMove, "onMouseMove");
  runQueue();
  if (mouseObject_) vm_->broadcast(mouseObject_, "onMouseMove", {});
  hoverTo(mouseTarget());
  afterInput();
}

void Player::mouseButton(bool down, int which) {
  if (which != 1 && which != 2 && which != 4) return;
  if (down && !keysDown_[which]) keysToggled_[which] = !keysToggled_[which];
  keysDown_[which] = down;
  if (which != 1 || down == mouseDown_) return;
  mouseDown_ = down;
  vm_->beginFrame();
  uint32_t event = down ? kEventMouseDown : kEventMouseUp;
  queueEverywhere(event, down ? "onMouseDown" : "onMouseUp");
  runQueue();
  if (mouseObject_) vm_->broadcast(mouseObject_, down ? "onMouseDown" : "onMouseUp", {});
  MovieClip* over = mouseTarget();
  if (over && !enabled(*over)) over = nullptr;
  if (down) {
    if (over) {
      pressed_ = over->shared_from_this();
      pressing_ = true;
      queueButtonEvent(*over, kEventPress, "onPress");
    }
  } else if (pressing_) {
    MovieClip* p = live(pressed_);
    pressed_.reset();
    pressing_ = false;
    if (p && enabled(*p)) {
      if (p == over)
        queueButtonEvent(*p, kEventRelease, "onRelease");
      else
        queueButtonEvent(*p, kEventReleaseOutside, "onReleaseOutside");
    }
    // Released elsewhere: what is under the pointer now is rolled over.
    if (p != over) {
      hovered_.reset();
      hovering_ = false;
      hoverTo(over);
    }
  }
  afterInput();
}

// A key goes to the clip events, then to what has the focus, then to Key's
// listeners, then to the keyPress handlers. A key that none of those took
// moves the focus (Tab, with Shift backwards) or presses what has it
// (Space).
void Player::key(bool down, int code, int ascii) {
  if (code < 0 || code > 255) return;
  if (down && !keysDown_[code]) keysToggled_[code] = !keysToggled_[code];
  keysDown_[code] = down;
  lastKey_ = code;
  if (down) lastAscii_ = ascii;
  vm_->beginFrame();
  queueEverywhere(down ? kEventKeyDown : kEventKeyUp, nullptr);
  if (MovieClip* f = live(focus_); f && f->object && f->object->display.lock().get() == f) {
    QueuedScript s{f->shared_from_this(), f->movie, 0, 0};
    s.method = down ? "onKeyDown" : "onKeyUp";
    queue_.push_back(std::move(s));
  }
  runQueue();
  if (keyObject_) vm_->broadcast(keyObject_, down ? "onKeyDown" : "onKeyUp", {});
  bool taken = false;
  if (down) {
    // on(keyPress): the arrows and other keys have codes of their own below 32.
    static const std::pair<int, int> kSpecial[] = {{37, 1},  {39, 2},  {36, 3},  {35, 4},  {45, 5},
                                                   {46, 6},  {8, 8},   {13, 13}, {38, 14}, {40, 15},
                                                   {33, 16}, {34, 17}, {9, 18},  {27, 19}};
    int press = ascii;
    for (const auto& k : kSpecial)
      if (k.first == code) press = k.second;
    std::size_t before = queue_.size();
    if (press > 0) queueEverywhere(kEventKeyPress, nullptr, press);
    taken = queue_.size() > before;
    runQueue();
  }
  if (down && !taken && code == 9) {
    moveFocus(keysDown_[16]);
  } else if (down && !taken && code == 32) {
    if (MovieClip* f = live(focus_); f && enabled(*f)) {
      queueButtonEvent(*f, kEventPress, "onPress");
      queueButtonEvent(*f, kEventRelease, "onRelease");
    }
  }
  afterInput();
}

bool Player::setFocus(MovieClip* now) {
  MovieClip* was = live(focus_);
  if (was == now) return false;
  focus_.reset();
  if (now) focus_ = now->shared_from_this();
  auto object = [](MovieClip* c) { return c && c->object ? Value(c->object) : Value::Null(); };
  if (selectionObject_) vm_->broadcast(selectionObject_, "onSetFocus", {object(was), object(now)});
  return true;
}

MovieClip* Player::focus() { return live(focus_); }

// Buttons, and clips that take the pointer or whose tabEnabled is set,
// on the stage and shown; those with a tabIndex alone, in its order, when
// any has one, otherwise from the top left.
void Player::focusables(MovieClip& clip, const Matrix& m, int depth,
                        std::vector<std::pair<MovieClip*, Point>>& out) {
  if (depth > kMaxClipNesting || !clip.visible) return;
  if (clip.parent && !clip.isTextField && !clip.isVideo) {
    const Value* tab = clip.object ? clip.object->lookup("tabEnabled", false) : nullptr;
    if (tab && !tab->isUndefined() ? Vm::ToBoolean(7, *tab) : takesPointer(clip)) {
      Rect r;
      Point at{m.tx, m.ty};
      if (vm_->clipBounds(clip, m, r)) at = {double(r.xMin), double(r.yMin)};
      out.push_back({&clip, at});
    }
  }
  if (clip.isButton) return;
  for (auto& c : clip.children)
    if (MovieClip* k = c.second->asClip(); k && k->parent == &clip)
      focusables(*k, m * k->matrix, depth + 1, out);
}

void Player::moveFocus(bool backwards) {
  std::vector<std::pair<MovieClip*, Point>> all;
  for (auto& l : levels_) focusables(*l.second.root, l.second.root->matrix, 0, all);
  auto index = [](MovieClip* c) {
    const Value* v = c->object ? c->object->lookup("tabIndex", false) : nullptr;
    return v && v->isNumber() ? v->number() : std::nan("");
  };
  std::vector<std::pair<MovieClip*, Point>> indexed;
  for (auto& e : all)
    if (!std::isnan(index(e.first))) indexed.push_back(e);
  if (!indexed.empty()) {
    all = indexed;
    std::stable_sort(all.begin(), all.end(),
                     [&](const auto& a, const auto& b) { return index(a.first) < index(b.first); });
  } else {
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
      return a.second.y != b.second.y ? a.second.y < b.second.y : a.second.x < b.second.x;
    });
  }
  if (all.empty()) return;
  MovieClip* now = focus();
  std::size_t n = all.size(), at = n;
  for (std::size_t i = 0; i < n; ++i)
    if (all[i].first == now) at = i;
  std::size_t next = at == n     ? (backwards ? n - 1 : 0)
                     : backwards ? (at + n - 1) % n
                                 : (at + 1) % n;
  setFocus(all[next].first);
}

void Player::setViewSize(int width, int height, double scale) {
  if (!(scale > 0 && scale <= 16)) scale = 1;
  if (width == viewWidth_ && height == viewHeight_ && scale == viewScale_) return;
  const bool first = viewWidth_ <= 0;  // the view the movie starts in is no change
  const double w0 = stageExtent(true), h0 = stageExtent(false);
  viewWidth_ = width;
  viewHeight_ = height;
  viewScale_ = scale;
  if (first) {
    toPixels_ = fitStage(width, height);
    return;
  }
  vm_->beginFrame();
  viewChanged(w0, h0);
  afterInput();
}

void Player::setScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

double Player::stageExtent(bool width) const {
  if (scaleMode_ == "noScale" && viewWidth_ > 0)
    return std::round((width ? viewWidth_ : viewHeight_) / viewScale_);
  const Rect& r = stageMovie().file().stage;
  return std::round((width ? r.width() : r.height()) / 20.0);
}

void Player::viewChanged(double beforeWidth, double beforeHeight) {
  if (viewWidth_ > 0) toPixels_ = fitStage(viewWidth_, viewHeight_);
  if (stageObject_ && (stageExtent(true) != beforeWidth || stageExtent(false) != beforeHeight))
    vm_->broadcast(stageObject_, "onResize", {});
}

bool Player::handCursor() {
  MovieClip* over = mouseTarget();
  if (!over) return false;
  if (over->object)
    if (const Value* v = over->object->lookup("useHandCursor", false)) return Vm::ToBoolean(7, *v);
  return true;
}

void Player::startDrag(MovieClip& clip, bool lockCenter, const double* box) {
  if (!clip.parent) return;
  drag_ = Drag{};
  drag_.clip = clip.shared_from_this();
  drag_.lockCenter = lockCenter;
  // stageMatrix maps to pixels; the pointer is in stage twips.
  Matrix parentToStage = toPixels_.inverted() * stageMatrix(*clip.parent);
  Point p = parentToStage.inverted().apply(mouseX_, mouseY_);
  drag_.offsetX = lockCenter ? 0 : clip.matrix.tx - p.x;
  drag_.offsetY = lockCenter ? 0 : clip.matrix.ty - p.y;
  if (box) {
    drag_.constrained = true;
    drag_.left = std::min(box[0], box[2]) * 20;
    drag_.right = std::max(box[0], box[2]) * 20;
    drag_.top = std::min(box[1], box[3]) * 20;
    drag_.bottom = std::max(box[1], box[3]) * 20;
  }
  dragTo();
}

void Player::dragTo() {
  auto held = drag_.clip.lock();
  MovieClip* c = held ? held->asClip() : nullptr;
  if (!c || !c->parent || !Alive(*c, *this)) {
    drag_.clip.reset();
    return;
  }
  Matrix parentToStage = toPixels_.inverted() * stageMatrix(*c->parent);
  Point p = parentToStage.inverted().apply(mouseX_, mouseY_);
  double x = p.x + drag_.offsetX, y = p.y + drag_.offsetY;
  if (drag_.constrained) {
    x = std::clamp(x, drag_.left, drag_.right);
    y = std::clamp(y, drag_.top, drag_.bottom);
  }
  c->matrix.tx = x;
  c->matrix.ty = y;
  c->scriptTransformed = true;
  MovieClip* over = nullptr;
  for (auto it = levels_.rbegin(); it != levels_.rend() && !over; ++it)
    over = dropTarget(*it->second.root, it->second.root->matrix, *c, 0);
  c->dropTarget = over ? vm_->targetPath(*over, true) : std::string();
}

MovieClip* Player::dropTarget(MovieClip& clip, const Matrix& m, const MovieClip& dragged,
                              int depth) {
  if (depth > kMaxClipNesting) return nullptr;
  for (auto it = clip.children.rbegin(); it != clip.children.rend(); ++it) {
    DisplayObject& child = *it->second;
    if (&child == &dragged || child.clipDepth > 0) continue;
    MovieClip* m2 = child.asClip();
    if (!hitsPoint(child, m * child.matrix, mouseX_, mouseY_, true)) continue;
    if (!m2) return clip.parent ? &clip : nullptr;
    MovieClip* inner = dropTarget(*m2, m * child.matrix, dragged, depth + 1);
    return inner ? inner : m2;
  }
  return nullptr;
}

}  // namespace glimmer::swf

#include "core/swf/player.h"

#include <algorithm>
#include <chrono>

#include "core/swf/actions.h"
#include "core/swf/graphics/drawing.h"
#include "core/swf/graphics/graphics.h"
#include "core/swf/text.h"

namespace glimmer::swf {

namespace {

// Clips whose paths a frame's removals remember, at most.
constexpr std::size_t kMaxRemembered = 1 << 16;

std::string Folded(const std::string& s) { return LowerText(s); }

bool HasUnloadHandler(const MovieClip& c) {
  for (const auto& a : c.clipActions)
    if (a.events & kEventUnload) return true;
  if (c.object && c.object->lookup("onUnload", false)) return true;
  for (const auto& child : c.children)
    if (const MovieClip* m = child.second->asClip(); m && m->parent == &c && HasUnloadHandler(*m))
      return true;
  return false;
}

}  // namespace

DisplayObject* DisplayList::named(const std::string& n, bool caseless) const {
  if (!indexed_) {
    byName_.clear();
    for (const auto& c : map_)
      if (!c.second->name.empty())
        byName_.emplace(Folded(c.second->name), std::make_pair(c.first, c.second.get()));
    indexed_ = true;
  }
  // Folded names gather every spelling; the lowest depth that matches wins.
  auto range = byName_.equal_range(Folded(n));
  DisplayObject* best = nullptr;
  int bestDepth = 0;
  for (auto it = range.first; it != range.second; ++it)
    if ((!best || it->second.first < bestDepth) && SameName(it->second.second->name, n, caseless)) {
      best = it->second.second;
      bestDepth = it->second.first;
    }
  return best;
}

DisplayObject* MovieClip::childNamed(const std::string& n, bool caseless) const {
  return children.named(n, caseless);
}

MovieClip* MovieClip::root() {
  MovieClip* c = this;
  while (c->parent) c = c->parent;
  return c;
}

MovieClip* MovieClip::scriptRoot() {
  MovieClip* c = this;
  while (c->parent && !c->lockRoot) c = c->parent;
  return c;
}

Player::Player(std::shared_ptr<const MovieDef> movie, PlayerLimits limits) : limits_(limits) {
  wallClock = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  vm_ = std::make_unique<Vm>(*this);
  levels_[0] = {movie, makeRoot(movie, 0)};
}

Player::~Player() = default;

std::unique_ptr<Player> Player::FromBytes(const std::vector<uint8_t>& bytes,
                                          const std::string& url) {
  return std::make_unique<Player>(std::make_shared<const MovieDef>(bytes, url));
}

std::shared_ptr<MovieClip> Player::makeRoot(std::shared_ptr<const MovieDef> def, int levelNumber) {
  auto root = std::make_shared<MovieClip>();
  root->movie = def;
  root->timeline = &def->root();
  root->level = levelNumber;
  root->depth = levelNumber;
  root->name = "_level" + std::to_string(levelNumber);
  root->object = vm_->makeClipObject(*root);
  return root;
}

MovieClip* Player::level(int n) const {
  auto it = levels_.find(n);
  return it == levels_.end() ? nullptr : it->second.root.get();
}

std::vector<int> Player::levelNumbers() const {
  std::vector<int> out;
  for (const auto& l : levels_) out.push_back(l.first);
  return out;
}

const MovieDef& Player::stageMovie() const {
  auto it = levels_.find(stageLevel);
  return it != levels_.end() ? *it->second.def : movie();
}

int Player::currentFrame() const { return levels_.at(0).root->currentFrame; }
int Player::totalFrames() const { return levels_.at(0).root->totalFrames(); }
bool Player::playing() const { return levels_.at(0).root->playing; }
void Player::play() { levels_.at(0).root->playing = true; }
void Player::stop() { levels_.at(0).root->playing = false; }

void Player::gotoFrame(int frame, bool play) {
  vm_->beginFrame();
  gotoClipFrame(*levels_.at(0).root, frame, play);
  runQueue();
}

void Player::collectGarbage() { vm_->collect(true); }

void Player::warn(const std::string& text) {
  if (warnings_.size() < 100) warnings_.push_back(text);
}

void Player::advance() {
  ++tick_;
  for (auto& w : removedThisFrame_)
    if (auto d = w.lock())
      if (MovieClip* m = d->asClip()) m->formerNames.clear();
  removedThisFrame_.clear();
  vm_->beginFrame();
  // Clips run in one list over every level, the most recently made first
  // (so a parent after the children it placed), as the reference does.
  // Clips gone from the stage leave the list for good.
  std::vector<std::shared_ptr<MovieClip>> order;
  order.reserve(execList_.size());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < execList_.size(); ++i) {
    auto d = execList_[i].lock();
    MovieClip* m = d ? d->asClip() : nullptr;
    if (!m || !onStage(*m)) continue;
    execList_[kept++] = execList_[i];
    order.push_back(std::static_pointer_cast<MovieClip>(d));
  }
  execList_.resize(kept);
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (onStage(**it)) advanceClip(**it);
  runQueue();
  vm_->runTimers();
  vm_->pollSounds();
  runQueue();
  runLoads();
  repick();
  vm_->collect();
}

void Player::advanceClip(MovieClip& clip) {
  if (clip.lastTick == tick_) return;
  clip.lastTick = tick_;
  // A clip's enterFrame handlers run before the actions of its new frame;
  // a root's onEnterFrame too, from its second frame on.
  if (clip.parent || clip.currentFrame > 0) queueClipEvent(clip, kEventEnterFrame, "onEnterFrame");
  if (clip.timeline) {
    if (clip.currentFrame == 0) {
      runFrame(clip, 1, true);
    } else if (clip.playing) {
      const Timeline& t = *clip.timeline;
      int loaded = t.framesLoaded();
      if (clip.currentFrame < loaded) {
        runFrame(clip, clip.currentFrame + 1, true);
      } else if (loaded > 1 && t.hasEnd) {
        gotoClipFrame(clip, 1, true);  // loops as a goto to frame 1
      } else {
        // It stops, but the tags after its last ShowFrame still run, once.
        clip.playing = false;
        if (!clip.ranTrailingTags) {
          clip.ranTrailingTags = true;
          runFrameTags(clip, loaded + 1, true);
        }
      }
    }
  }
}

void Player::enlist(MovieClip& clip) {
  if (clip.enlisted || clip.isVideo || clip.isTextField) return;
  clip.enlisted = true;
  execList_.push_back(clip.shared_from_this());
}

bool Player::onStage(const MovieClip& clip) const {
  const MovieClip* top = &clip;
  while (top->parent) top = top->parent;
  return level(top->level) == top;
}

void Player::runInitActions(MovieClip& root, int frame) {
  // Each runs once, at once, when the timeline first reaches (or passes)
  // its frame: the classes it registers are there for the clips the frame
  // places.
  auto self = std::static_pointer_cast<MovieClip>(root.shared_from_this());
  auto def = root.movie;
  const auto& all = def->initActions();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].frame != frame || !initRun_.insert({def, i}).second) continue;
    try {
      vm_->runScript(self, def, all[i].offset, all[i].size);
    } catch (const ScriptLimit& e) {
      warn(e.message);
    }
  }
}

void Player::runFrame(MovieClip& clip, int frame, bool runActions) {
  clip.currentFrame = frame;
  clip.ranTrailingTags = false;
  if (hooks) hooks->frameEntered(clip, frame, !runActions);
  runFrameTags(clip, frame, runActions);
}

void Player::runFrameTags(MovieClip& clip, int frame, bool runActions) {
  const Timeline& t = *clip.timeline;
  if (frame < 1 || static_cast<std::size_t>(frame - 1) >= t.frameStarts.size()) return;
  const MovieDef& def = *clip.movie;
  const uint8_t* d = def.data();
  // A root timeline's init actions come first (even when a goto passes
  // the frame), then the frame's own actions and the first frames of the
  // clips it places, in the order of their tags.
  if (clip.movie && clip.timeline == &clip.movie->root()) runInitActions(clip, frame);
  std::size_t mark = queue_.size();
  TagWalker walker(d, t.frameStarts[frame - 1], t.end);
  TagHeader tag;
  auto self = clip.shared_from_this();
  while (walker.next(tag) && tag.code != kShowFrame) {
    Reader r(d + tag.bodyOffset, tag.length);
    try {
      switch (tag.code) {
        case kPlaceObject:
          placeObject(clip, 1, r, frame);
          break;
        case kPlaceObject2:
          placeObject(clip, 2, r, frame);
          break;
        case kPlaceObject3:
        case 94:  // PlaceObject4: PlaceObject3 and AMF data we do not read
          placeObject(clip, 3, r, frame);
          break;
        case kRemoveObject:
          r.u16();
          removeDepth(clip, r.u16());
          break;
        case kRemoveObject2:
          removeDepth(clip, r.u16());
          break;
        case kDoAction:
          if (runActions) {
            queue_.push_back({self, clip.movie, tag.bodyOffset, tag.length});
            queue_.back().frameAction = true;
          }
          break;
        default:
          if (hooks) hooks->frameTag(clip, tag.code, d + tag.bodyOffset, tag.length, !runActions);
          break;
      }
    } catch (const SwfError&) {
      // A damaged control tag is passed over; the frame plays on.
    }
  }
  // The initialize handlers and class constructors of the clips placed
  // here run before the frame's own actions, and the clip events raised
  // here after them, as the reference does.
  auto first = std::stable_partition(queue_.begin() + static_cast<std::ptrdiff_t>(mark),
                                     queue_.end(), [](const QueuedScript& q) { return q.early; });
  std::stable_partition(first, queue_.end(), [](const QueuedScript& q) { return q.frameAction; });
}

void Player::gotoClipFrame(MovieClip& clip, int frame, bool play) {
  // A clip taken off the stage keeps its frame.
  if (!clip.timeline || (!clip.parent && level(clip.level) != &clip)) return;
  frame = std::clamp(frame, 1, clip.totalFrames());
  if (frame == clip.currentFrame) {
    clip.playing = play;
    return;
  }
  if (frame > clip.currentFrame) {
    for (int f = clip.currentFrame + 1; f <= frame; ++f) runFrame(clip, f, f == frame);
  } else {
    // Backwards: the display list is rebuilt from the first frame. Objects
    // the timeline placed that are still there at the target frame keep
    // their instance (a running sprite is not restarted); scripted ones
    // (depths from 16384 up) stay as they are.
    std::map<int, std::shared_ptr<DisplayObject>> old;
    old.swap(clip.children.map());
    for (auto it = old.begin(); it != old.end();)
      if (it->first >= 16384) {
        clip.children.insert(*it);
        it = old.erase(it);
      } else {
        ++it;
      }
    auto savedFrom = rebuildFrom_;
    auto savedClip = rebuildClip_;
    rebuildFrom_ = &old;
    rebuildClip_ = &clip;
    for (int f = 1; f <= frame; ++f) runFrame(clip, f, f == frame);
    rebuildFrom_ = savedFrom;
    rebuildClip_ = savedClip;
    for (auto& o : old) unlink(*o.second);
  }
  clip.playing = play;
}

std::shared_ptr<DisplayObject> Player::instantiate(MovieClip& parent, uint16_t id, int depth) {
  const MovieDef& def = *parent.movie;
  std::shared_ptr<DisplayObject> obj;
  if (const Timeline* t = def.sprite(id)) {
    auto clip = std::make_shared<MovieClip>();
    clip->timeline = t;
    obj = clip;
  } else if (def.isButton(id)) {
    auto clip = std::make_shared<MovieClip>();
    clip->isButton = true;
    obj = clip;
  } else if (def.isVideo(id) || (def.isEditText(id) && def.graphics().has(id))) {
    auto clip = std::make_shared<MovieClip>();
    clip->isVideo = def.isVideo(id);
    clip->isTextField = !clip->isVideo;
    obj = clip;
  } else if (def.graphics().has(id)) {
    obj = std::make_shared<DisplayObject>();
  } else {
    return nullptr;
  }
  obj->characterId = id;
  obj->depth = depth;
  obj->parent = &parent;
  obj->movie = parent.movie;
  return obj;
}

void Player::initClip(MovieClip& clip, bool construct) {
  clip.level = clip.parent ? clip.parent->level : 0;
  clip.nesting = clip.parent ? clip.parent->nesting + 1 : 0;
  clip.object = vm_->makeClipObject(clip);
  if (clip.isVideo || clip.isTextField) return;
  if (clip.nesting >= kMaxClipNesting) {
    clip.timeline = nullptr;  // too deep: shown empty
    return;
  }
  if (clip.isButton) {
    showButtonState(clip, kButtonUp);
    return;
  }
  clip.lastTick = tick_;
  std::size_t early = queue_.size();
  queueClipEvent(clip, kEventInitialize | kEventConstruct, nullptr);
  // A sprite whose linkage name has a registered class is made as one:
  // the class's prototype now, its constructor before the first frame's
  // actions.
  Object* cls = construct ? vm_->registeredClass(*clip.movie, clip.characterId) : nullptr;
  if (cls) {
    if (const Value* p = cls->lookup("prototype", false); p && p->object())
      clip.object->setProto(p->object());
    QueuedScript s{clip.shared_from_this(), clip.movie, 0, 0};
    s.construct = cls;
    queue_.push_back(std::move(s));
  }
  for (std::size_t i = early; i < queue_.size(); ++i) queue_[i].early = true;
  runFrame(clip, 1, true);
  queueClipEvent(clip, kEventLoad, "onLoad");
}

void Player::showButtonState(MovieClip& button, uint8_t state) {
  if (button.buttonState == state || !button.movie) return;
  button.buttonState = state;
  const auto* records = button.movie->graphics().buttonRecords(button.characterId);
  if (!records) return;
  auto shown = [&](int depth, uint16_t id) {
    for (const auto& rec : *records)
      if ((rec.states & state) && rec.depth == depth && rec.characterId == id) return true;
    return false;
  };
  // What both states show stays as it is.
  std::vector<DisplayObject*> gone;
  for (auto& c : button.children)
    if (!shown(c.first, c.second->characterId)) gone.push_back(c.second.get());
  for (DisplayObject* o : gone) unlink(*o);
  for (const auto& rec : *records) {
    if (!(rec.states & state) || button.childAt(rec.depth)) continue;
    auto child = instantiate(button, rec.characterId, rec.depth);
    if (!child) continue;
    child->matrix = rec.matrix;
    child->colorTransform = rec.colorTransform;
    child->filters = rec.filters;
    child->blendMode = rec.blendMode;
    button.children[rec.depth] = child;
    if (MovieClip* m = child->asClip()) {
      m->name = "instance" + std::to_string(++instanceCount_);
      initClip(*m);
    }
  }
}

void Player::placeObject(MovieClip& clip, int version, Reader& r, int frame) {
  (void)frame;
  bool move = false, hasChar = false, hasMatrix = false, hasCx = false, hasRatio = false,
       hasName = false, hasClip = false;
  uint16_t id = 0, ratio = 0;
  int depth = 0, clipDepth = 0;
  Matrix matrix;
  ColorTransform cx;
  std::string name;
  int blend = -1, visible = -1, cache = -1;
  bool hasFilters = false;
  std::vector<Filter> filters;
  std::vector<ClipAction> actions;
  if (version == 1) {
    id = r.u16();
    depth = r.u16();
    hasChar = hasMatrix = true;
    matrix = ReadMatrix(r);
    if (!r.atEnd()) {
      cx = ReadColorTransform(r, false);
      hasCx = true;
    }
  } else {
    uint8_t f = r.u8();
    uint8_t f2 = version >= 3 ? r.u8() : 0;
    depth = r.u16();
    move = f & 0x01;
    hasChar = f & 0x02;
    hasMatrix = f & 0x04;
    hasCx = f & 0x08;
    hasRatio = f & 0x10;
    hasName = f & 0x20;
    hasClip = f & 0x40;
    if (version >= 3 && ((f2 & 0x08) || ((f2 & 0x10) && hasChar))) r.cstring();  // class name
    if (hasChar) id = r.u16();
    if (hasMatrix) matrix = ReadMatrix(r);
    if (hasCx) cx = ReadColorTransform(r, true);
    if (hasRatio) ratio = r.u16();
    if (hasName) name = MovieText(r.cstring(), clip.movie->version());
    if (hasClip) clipDepth = r.u16();
    if (version >= 3) {
      try {
        if (f2 & 0x01) {
          hasFilters = true;
          ReadFilterList(r, filters);
        }
        if (f2 & 0x02) blend = r.u8();
        if (f2 & 0x04) cache = r.u8();
        if (f2 & 0x20) visible = r.u8();
        if (f2 & 0x40) ReadRgba(r);  // opaque background, not drawn
      } catch (const SwfError&) {
        // A damaged list keeps the filters read before the damage.
      }
    }
    if (f & 0x80) {
      try {
        actions = ReadClipActions(r, clip.movie->version(), clip.movie->data());
      } catch (const SwfError&) {
      }
    }
  }
  auto apply = [&](DisplayObject& o, bool fresh) {
    if (hasMatrix && (fresh || !o.scriptTransformed)) o.matrix = matrix;
    if (hasCx && (fresh || !o.scriptTransformed)) o.colorTransform = cx;
    if (hasRatio) o.setRatio(ratio, tick_, fresh);
    if (hasName && o.name != name) {
      o.name = name;
      if (o.parent) o.parent->children.touch();
    }
    if (hasClip) o.clipDepth = clipDepth;
    if (blend >= 0) o.blendMode = BlendModeFromByte(blend);
    if (hasFilters) o.filters = filters;
    if (cache >= 0) o.cacheAsBitmap = cache != 0;
    if (visible >= 0) o.visible = visible != 0;
  };
  DisplayObject* existing = clip.childAt(depth);
  if (!hasChar) {
    if (move && existing) apply(*existing, false);
    return;
  }
  if (move && existing) {
    // Replace: the depth shows another character with the same placement.
    if (!existing->asClip() && !clip.movie->sprite(id) && !clip.movie->isButton(id)) {
      if (clip.movie->graphics().has(id)) existing->characterId = id;
      apply(*existing, false);
      return;
    }
  }
  // Going back in the timeline, the instance that stood here stays.
  if (rebuildFrom_ && rebuildClip_ == &clip && !move) {
    auto it = rebuildFrom_->find(depth);
    if (it != rebuildFrom_->end() && it->second->characterId == id) {
      auto keep = it->second;
      rebuildFrom_->erase(it);
      if (existing) unlink(*clip.children[depth]);
      keep->matrix = Matrix{};
      keep->colorTransform = ColorTransform{};
      keep->ratio = keep->shownRatio = 0;
      keep->clipDepth = 0;
      keep->filters.clear();
      keep->blendMode = BlendMode::Normal;
      keep->scriptTransformed = false;
      apply(*keep, true);
      clip.children[depth] = keep;
      return;
    }
  }
  auto obj = instantiate(clip, id, depth);
  if (!obj) return;
  if (move && existing) {
    obj->matrix = existing->matrix;
    obj->colorTransform = existing->colorTransform;
    obj->name = existing->name;
    obj->clipDepth = existing->clipDepth;
    obj->setRatio(existing->ratio, tick_, true);
  }
  apply(*obj, true);
  if (existing) unlink(*clip.children[depth]);
  clip.children[depth] = obj;
  if (MovieClip* m = obj->asClip()) {
    // Unnamed clips and text fields are "instance1", "instance2"... as in
    // the reference; videos stay unnamed.
    if (m->name.empty() && !m->isVideo) m->name = "instance" + std::to_string(++instanceCount_);
    m->clipActions = std::move(actions);
    initClip(*m);
  }
}

void Player::unlink(DisplayObject& obj) {
  queueUnload(obj);
  // Only a clip with unload handlers to run stays reachable by its path
  // this frame; others are gone at once.
  if (MovieClip* m = obj.asClip(); m && m->parent && HasUnloadHandler(*m)) {
    std::vector<std::string> names;
    for (const DisplayObject* o = m; o->parent; o = o->parent) names.push_back(o->name);
    std::reverse(names.begin(), names.end());
    rememberPaths(*m, std::move(names));
  }
  std::shared_ptr<DisplayObject> hold;  // alive until its subtree is detached
  if (obj.parent) {
    auto it = obj.parent->children.find(obj.depth);
    if (it != obj.parent->children.end() && it->second.get() == &obj) {
      hold = it->second;
      obj.parent->children.erase(it);
    }
  }
  Detach(obj);
}

void Player::rememberPaths(MovieClip& clip, std::vector<std::string> names) {
  if (removedThisFrame_.size() < kMaxRemembered)
    removedThisFrame_.push_back(clip.shared_from_this());
  else
    return;
  for (auto& c : clip.children)
    if (MovieClip* m = c.second->asClip(); m && m->parent == &clip) {
      auto sub = names;
      sub.push_back(m->name);
      rememberPaths(*m, std::move(sub));
    }
  clip.formerNames = std::move(names);
}

// A removed subtree keeps its lists but no parent links: scripts still
// holding one of its clips find it gone.
void Player::Detach(DisplayObject& obj) {
  obj.parent = nullptr;
  if (MovieClip* m = obj.asClip())
    for (auto& c : m->children) Detach(*c.second);
}

void Player::removeDepth(MovieClip& clip, int depth) {
  if (DisplayObject* o = clip.childAt(depth)) unlink(*o);
}

void Player::runQueue() {
  std::size_t i = 0;
  try {
    for (; i < queue_.size(); ++i) {
      QueuedScript s = queue_[i];
      auto obj = s.clip.lock();
      if (!obj || !s.def) continue;
      MovieClip* clip = obj->asClip();
      if (!clip) continue;
      bool removed = !clip->parent && level(clip->level) != clip;
      if (removed && !s.evenIfRemoved) continue;
      auto c = std::static_pointer_cast<MovieClip>(obj);
      if (s.construct)
        vm_->construct(c, s.construct);
      else if (!s.method.empty())
        vm_->runMethod(c, s.method);
      else
        vm_->runScript(c, s.def, s.offset, s.size);
    }
  } catch (const ScriptLimit& e) {
    warn(e.message);
  }
  queue_.clear();
}

void Player::runLoads() {
  auto loads = std::move(loads_);
  loads_.clear();
  for (const auto& l : loads) {
    try {
      loadInto(l);
    } catch (const std::exception& e) {
      warn("Could not load " + l.url + ": " + e.what());
    }
  }
}

void Player::loadInto(const PendingLoad& l) {
  if (l.url.empty()) {  // unload
    if (l.level > 0) {
      auto it = levels_.find(l.level);
      if (it != levels_.end()) {
        Detach(*it->second.root);
        levels_.erase(it);
      }
    } else if (l.level == 0) {
      auto kids = levels_.at(0).root->children;
      for (auto& c : kids) unlink(*c.second);
      levels_.at(0).root->playing = false;
    }
    return;
  }
  if (!loader) throw SwfError("loading movies is not available here");
  LoadedMovie got = loader(l.url, l.base);
  auto def = std::make_shared<const MovieDef>(got.bytes, got.url);
  if (l.level >= 0) {
    auto old = levels_.find(l.level);
    if (old != levels_.end()) {
      auto kids = old->second.root->children;
      for (auto& c : kids) unlink(*c.second);
    }
    levels_[l.level] = {def, makeRoot(def, l.level)};
    return;
  }
  auto target = l.clip.lock();
  MovieClip* clip = target ? target->asClip() : nullptr;
  if (!clip) return;
  auto kids = clip->children;
  for (auto& c : kids) unlink(*c.second);
  clip->movie = def;
  clip->timeline = &def->root();
  clip->characterId = 0;
  clip->currentFrame = 0;
  clip->playing = true;
  clip->lastTick = 0;
}

void Player::setVariable(const std::string& path, const std::string& value) {
  vm_->beginFrame();
  vm_->setVariableFromHost(*levels_.at(0).root, path, value);
}

std::string Player::getVariable(const std::string& path) {
  vm_->beginFrame();
  Value v = vm_->getVariableFromHost(*levels_.at(0).root, path);
  if (v.isUndefined()) return {};
  Activation act;
  act.version = movie().version();
  act.vm = vm_.get();
  return Vm::ToString(act, v);
}

Matrix Player::fitStage(int width, int height) const {
  const Rect& stage = stageMovie().file().stage;
  double sw = stage.width() / 20.0, sh = stage.height() / 20.0;
  if (sw <= 0 || sh <= 0 || width <= 0 || height <= 0) return Matrix::Scale(0.05, 0.05);
  double sx = width / sw, sy = height / sh;
  if (scaleMode_ == "noScale") {
    sx = sy = 1;
  } else if (scaleMode_ == "exactFit") {
  } else if (scaleMode_ == "noBorder") {
    sx = sy = std::max(sx, sy);
  } else {
    sx = sy = std::min(sx, sy);
  }
  auto has = [&](char c) {
    for (char a : align_)
      if (a == c || a == c - 'A' + 'a') return true;
    return false;
  };
  double ox = (width - sw * sx) / 2, oy = (height - sh * sy) / 2;
  if (has('L'))
    ox = 0;
  else if (has('R'))
    ox = width - sw * sx;
  if (has('T'))
    oy = 0;
  else if (has('B'))
    oy = height - sh * sy;
  return Matrix::Translate(ox, oy) * Matrix::Scale(sx / 20, sy / 20) *
         Matrix::Translate(-stage.xMin, -stage.yMin);
}

void Player::render(Bitmap& target) const {
  Canvas canvas(target);
  canvas.clear(background());
  const Rect& stage = stageMovie().file().stage;
  if (stage.width() <= 0 || stage.height() <= 0 || target.empty()) return;
  toPixels_ = fitStage(target.width(), target.height());
  for (const auto& l : levels_) {
    const MovieClip& root = *l.second.root;
    if (!root.visible) continue;
    if (NeedsLayer(root))
      drawLayered(canvas, root, toPixels_ * root.matrix, root.colorTransform);
    else
      drawClip(canvas, root, toPixels_ * root.matrix, root.colorTransform);
  }
}

Matrix Player::stageMatrix(const DisplayObject& o) const {
  Matrix m = o.matrix;
  for (const DisplayObject* p = o.parent; p; p = p->parent) m = p->matrix * m;
  return toPixels_ * m;
}

void Player::drawClip(Canvas& canvas, const MovieClip& clip, const Matrix& m,
                      const ColorTransform& cx) const {
  // What the drawing methods drew lies beneath the children.
  if (clip.drawing && !clip.drawing->empty())
    canvas.drawShape(clip.movie->graphics(), clip.drawing->shape(), m, cx);
  if (clip.isTextField) canvas.draw(clip.movie->graphics(), clip.characterId, m, cx);
  std::vector<int> masks;
  for (const auto& entry : clip.children) {
    const DisplayObject& o = *entry.second;
    while (!masks.empty() && entry.first > masks.back()) {
      canvas.popMask();
      masks.pop_back();
    }
    Matrix om = m * o.matrix;
    ColorTransform ocx = cx * o.colorTransform;
    bool mask = o.clipDepth > 0;
    const MovieClip* c = const_cast<DisplayObject&>(o).asClip();
    if (!mask && (!o.visible || (c && c->maskUsers > 0))) continue;
    // setMask: the clip shows only inside its mask clip's shape, wherever
    // that one stands.
    auto scripted = c ? c->mask.lock() : nullptr;
    const MovieClip* maskClip = scripted ? scripted->asClip() : nullptr;
    if (maskClip && (!maskClip->parent && level(maskClip->level) != maskClip)) maskClip = nullptr;
    // Within a mask only coverage counts, and a mask whose own content
    // leads back here (an ancestor, or masks that hold each other's clips)
    // would otherwise recurse without end.
    if (canvas.buildingMask()) maskClip = nullptr;
    if (maskClip) {
      canvas.beginMask();
      drawClip(canvas, *maskClip, stageMatrix(*maskClip), ColorTransform{});
      canvas.endMask();
    }
    if (!mask && !canvas.buildingMask() && NeedsLayer(o)) {
      drawLayered(canvas, o, om, ocx);
      if (maskClip) canvas.popMask();
      continue;
    }
    if (mask) canvas.beginMask();
    if (c)
      drawClip(canvas, *c, om, ocx);
    else
      canvas.draw(o.movie->graphics(), o.characterId, om, ocx, o.ratio);
    if (mask) {
      canvas.endMask();
      masks.push_back(o.clipDepth);
    }
    if (maskClip) canvas.popMask();
  }
  while (!masks.empty()) {
    canvas.popMask();
    masks.pop_back();
  }
}

}  // namespace glimmer::swf

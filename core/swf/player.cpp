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

}  // namespace

DisplayObject* DisplayList::named(const std::string& n, bool caseless) const {
  if (!indexed_) {
    byName_.clear();
    firsts_ = 0;
    for (const auto& c : map_)
      if (!c.second->name.empty()) {
        std::string folded = Folded(c.second->name);
        firsts_ |= uint64_t{1} << (folded[0] & 63);
        byName_.emplace(std::move(folded), std::make_pair(c.first, c.second.get()));
      }
    indexed_ = true;
  }
  // Most names looked for are no child's: an ASCII first letter whose
  // folded form starts no child's folded name ends the search.
  if (n.empty()) return nullptr;
  if (auto c0 = static_cast<unsigned char>(n[0]); c0 < 0x80) {
    if (c0 >= 'A' && c0 <= 'Z') c0 ^= 0x20;
    if (!(firsts_ >> (c0 & 63) & 1)) return nullptr;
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
  // A movie may ask for less nesting than ours (the call at its limit fails), never more.
  if (movie && movie->maxRecursion() > 0)
    limits_.callDepth = std::min(limits_.callDepth, movie->maxRecursion() - 1);
  wallClock = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  vm_ = std::make_unique<Vm>(*this);
  levels_[0] = {movie, makeRoot(movie, 0)};
  // Until a frame is drawn, a pixel is 20 twips from the stage's corner.
  if (movie) {
    const Rect& s = movie->file().stage;
    toPixels_ = Matrix::Scale(0.05, 0.05) * Matrix::Translate(-s.xMin, -s.yMin);
  }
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
  // Clips kept for their unload handlers go now.
  auto unloading = std::move(unloading_);
  unloading_.clear();
  for (auto& d : unloading) {
    if (MovieClip* p = d->parent) {
      auto it = p->children.find(d->depth);
      if (it != p->children.end() && it->second == d) p->children.erase(it);
    }
    Detach(*d);
  }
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
  if (clip.lastTick == tick_ || clip.unloading) return;
  clip.lastTick = tick_;
  // A clip's enterFrame handlers run before the actions of its new frame;
  // a root's onEnterFrame too, from its second frame on.
  if (clip.parent || clip.currentFrame > 0) queueClipEvent(clip, kEventEnterFrame, "onEnterFrame");
  if (clip.timeline) {
    if (clip.currentFrame == 0) {
      runFrame(clip, 1, true);
      // A level's root loads after its first frame's actions.
      if (!clip.parent) queueClipEvent(clip, kEventLoad, "onLoad");
      if (clip.loadListener) {
        QueuedScript s{clip.shared_from_this(), clip.movie, 0, 0, "onLoadInit"};
        s.broadcaster = clip.loadListener;
        clip.loadListener = nullptr;
        queue_.push_back(std::move(s));
      }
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
      if (all[i].importUrl.empty()) {
        vm_->runScript(self, def, all[i].offset, all[i].size);
        continue;
      }
      // An import loads the other movie now; its init actions all run on
      // the importing clip.
      if (!loader || imports_.size() >= 64) continue;
      LoadedMovie got = loader(all[i].importUrl, def->url());
      auto from = std::make_shared<const MovieDef>(got.bytes, got.url);
      imports_.push_back(from);
      for (const auto& a : from->initActions())
        if (a.importUrl.empty()) vm_->runScript(self, from, a.offset, a.size);
    } catch (const ScriptLimit& e) {
      warn(e.message);
    } catch (const std::exception& e) {
      warn("Could not import " + all[i].importUrl + ": " + e.what());
    }
  }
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
  // Its initialize and construct handlers run before the actions already
  // queued; a sprite whose linkage name has a registered class is made as
  // one: the class's prototype now, its constructor with the construct
  // handlers. Then its load handlers, and its first frame.
  queueClipEvent(clip, kEventInitialize, nullptr, &initQueue_);
  queueClipEvent(clip, kEventConstruct, nullptr, &constructQueue_);
  Object* cls = construct ? vm_->registeredClass(*clip.movie, clip.characterId) : nullptr;
  if (cls) {
    if (const Value* p = cls->lookup("prototype", false); p && p->object())
      clip.object->setProto(p->object());
    QueuedScript s{clip.shared_from_this(), clip.movie, 0, 0};
    s.construct = cls;
    constructQueue_.push_back(std::move(s));
  }
  queueClipEvent(clip, kEventLoad, "onLoad");
  runFrame(clip, 1, true);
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

void Player::runFrame(MovieClip& clip, int frame, bool runActions, GotoMerge* merge) {
  clip.currentFrame = frame;
  clip.ranTrailingTags = false;
  if (hooks) hooks->frameEntered(clip, frame, !runActions);
  runFrameTags(clip, frame, runActions, merge);
}

void Player::runFrameTags(MovieClip& clip, int frame, bool runActions, GotoMerge* merge) {
  const Timeline& t = *clip.timeline;
  if (frame < 1 || static_cast<std::size_t>(frame - 1) >= t.frameStarts.size()) return;
  const MovieDef& def = *clip.movie;
  const uint8_t* d = def.data();
  // A root timeline's init actions come first (even when a goto passes
  // the frame), then the tags in their order: a clip placed before an
  // action has its load handlers and first frame queued before it.
  if (clip.movie && clip.timeline == &clip.movie->root()) runInitActions(clip, frame);
  TagWalker walker(d, t.frameStarts[frame - 1], t.end);
  TagHeader tag;
  auto self = clip.shared_from_this();
  while (walker.next(tag) && tag.code != kShowFrame) {
    Reader r(d + tag.bodyOffset, tag.length);
    try {
      switch (tag.code) {
        case kPlaceObject:
        case kPlaceObject2:
        case kPlaceObject3:
        case 94: {  // PlaceObject4: PlaceObject3 and AMF data we do not read
          int version = tag.code == kPlaceObject ? 1 : tag.code == kPlaceObject2 ? 2 : 3;
          Placement p = ReadPlacement(r, version, def);
          if (merge)
            merge->place(*this, std::move(p), frame);
          else
            placeObject(clip, p, frame);
          break;
        }
        case kRemoveObject:
        case kRemoveObject2: {
          if (tag.code == kRemoveObject) r.u16();
          int depth = r.u16();
          if (merge)
            merge->slots.erase(depth);
          else
            removeDepth(clip, depth);
          break;
        }
        case kDoAction:
          if (runActions) {
            QueuedScript s{self, clip.movie, tag.bodyOffset, tag.length};
            if (merge)
              merge->actions.emplace_back(merge->order++, std::move(s));
            else
              queue_.push_back(std::move(s));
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
}

void Player::GotoMerge::place(Player& player, Placement p, int frame) {
  auto it = slots.find(p.depth);
  if (p.hasChar && !p.move) {
    if (it != slots.end()) {
      player.placeFailed(p.depth);
      return;
    }
    Slot& s = slots[p.depth];
    s.fresh = true;
    s.frame = frame;
    s.order = order++;
    s.p = std::move(p);
  } else if (it != slots.end()) {
    if (p.hasChar) it->second.frame = frame;
    if (!it->second.fresh && !it->second.changed) it->second.order = order++;
    it->second.p.fold(p);
    it->second.changed = true;
  }
}

void Player::Placement::fold(const Placement& later) {
  if (later.hasChar) {
    hasChar = true;
    id = later.id;
  }
  if (later.hasMatrix) {
    hasMatrix = true;
    matrix = later.matrix;
  }
  if (later.hasCx) {
    hasCx = true;
    cx = later.cx;
  }
  if (later.hasRatio) {
    hasRatio = true;
    ratio = later.ratio;
  }
  if (later.hasName) {
    hasName = true;
    name = later.name;
  }
  if (later.hasClip) {
    hasClip = true;
    clipDepth = later.clipDepth;
  }
  if (later.hasFilters) {
    hasFilters = true;
    filters = later.filters;
  }
  if (later.blend >= 0) blend = later.blend;
  if (later.visible >= 0) visible = later.visible;
  if (later.cache >= 0) cache = later.cache;
  if (!later.actions.empty()) actions = later.actions;
}

void Player::gotoClipFrame(MovieClip& clip, int frame, bool play) {
  // A clip taken off the stage keeps its frame.
  if (!clip.timeline || (!clip.parent && level(clip.level) != &clip)) return;
  // Past the last frame it stops on the last, without that frame's actions
  // (only the target frame's actions run, and that frame has none).
  bool actions = frame <= clip.totalFrames();
  frame = std::clamp(frame, 1, clip.totalFrames());
  if (frame == clip.currentFrame) {
    clip.playing = play;
    return;
  }
  // The frames on the way are gone through as one change to the display
  // list: what the last of them leaves at each depth is placed, and what
  // stood between is never made. Backwards the timeline starts from its
  // first frame: a child it placed that the same placement would put
  // there again stays (a running sprite is not restarted), the rest it
  // placed goes; clips made at script depths stay as they are.
  bool back = frame < clip.currentFrame;
  GotoMerge merge;
  if (!back)
    for (const auto& c : clip.children) {
      GotoMerge::Slot& s = merge.slots[c.first];
      s.existing = true;
      s.p.move = true;
      s.p.depth = c.first;
    }
  clip.playing = play;
  for (int f = back ? 1 : clip.currentFrame + 1; f <= frame; ++f)
    runFrame(clip, f, actions && f == frame, &merge);
  std::vector<std::shared_ptr<DisplayObject>> gone;
  for (const auto& c : clip.children) {
    auto s = merge.slots.find(c.first);
    DisplayObject& o = *c.second;
    if (back) {
      if (c.first >= kScriptDepths || (o.asClip() && o.asClip()->unloading)) continue;
      if (s != merge.slots.end() && s->second.fresh && !s->second.keep &&
          o.characterId == s->second.p.id && o.placeFrame == s->second.frame) {
        s->second.keep = c.second;
        continue;
      }
    } else if (s != merge.slots.end() && s->second.existing) {
      continue;
    }
    gone.push_back(c.second);
  }
  for (auto& o : gone) unlink(*o);
  // What changed, and the target frame's actions, in the order of their tags.
  std::vector<std::pair<int, GotoMerge::Slot*>> changes;
  for (auto& entry : merge.slots)
    if (entry.second.keep || entry.second.fresh || entry.second.changed)
      changes.emplace_back(entry.second.order, &entry.second);
  std::sort(changes.begin(), changes.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t nextAction = 0;
  for (auto& change : changes) {
    while (nextAction < merge.actions.size() && merge.actions[nextAction].first < change.first)
      queue_.push_back(std::move(merge.actions[nextAction++].second));
    GotoMerge::Slot& s = *change.second;
    if (s.keep) {
      DisplayObject& keep = *s.keep;
      keep.matrix = Matrix{};
      keep.colorTransform = ColorTransform{};
      keep.ratio = 0;
      keep.clipDepth = 0;
      keep.filters.clear();
      keep.blendMode = BlendMode::Normal;
      keep.scriptTransformed = false;
      s.p.move = true;
      s.p.hasChar = false;
      placeObject(clip, s.p, s.frame);
      keep.shownRatio = keep.ratio;  // it stays, so its bounds follow at once
    } else {
      placeObject(clip, s.p, s.frame);
    }
  }
  while (nextAction < merge.actions.size())
    queue_.push_back(std::move(merge.actions[nextAction++].second));
}

Player::Placement Player::ReadPlacement(Reader& r, int version, const MovieDef& def) {
  Placement p;
  if (version == 1) {
    p.id = r.u16();
    p.depth = r.u16();
    p.hasChar = p.hasMatrix = true;
    p.matrix = ReadMatrix(r);
    if (!r.atEnd()) {
      p.cx = ReadColorTransform(r, false);
      p.hasCx = true;
    }
    return p;
  }
  uint8_t f = r.u8();
  uint8_t f2 = version >= 3 ? r.u8() : 0;
  p.depth = r.u16();
  p.move = f & 0x01;
  p.hasChar = f & 0x02;
  p.hasMatrix = f & 0x04;
  p.hasCx = f & 0x08;
  p.hasRatio = f & 0x10;
  p.hasName = f & 0x20;
  p.hasClip = f & 0x40;
  if (version >= 3 && ((f2 & 0x08) || ((f2 & 0x10) && p.hasChar))) r.cstring();  // class name
  if (p.hasChar) p.id = r.u16();
  if (p.hasMatrix) p.matrix = ReadMatrix(r);
  if (p.hasCx) p.cx = ReadColorTransform(r, true);
  if (p.hasRatio) p.ratio = r.u16();
  if (p.hasName) p.name = MovieText(r.cstring(), def.version());
  if (p.hasClip) p.clipDepth = r.u16();
  if (version >= 3) {
    try {
      if (f2 & 0x01) {
        p.hasFilters = true;
        ReadFilterList(r, p.filters);
      }
      if (f2 & 0x02) p.blend = r.u8();
      if (f2 & 0x04) p.cache = r.u8();
      if (f2 & 0x20) p.visible = r.u8();
      if (f2 & 0x40) ReadRgba(r);  // opaque background, not drawn
    } catch (const SwfError&) {
      // A damaged list keeps the filters read before the damage.
    }
  }
  if (f & 0x80) {
    try {
      p.actions = ReadClipActions(r, def.version(), def.data());
    } catch (const SwfError&) {
    }
  }
  return p;
}

void Player::placeFailed(int depth) {
  // The reference reports it among the trace lines.
  if (onTrace) onTrace("Warning: Failed to place object at depth " + std::to_string(depth) + ".");
}

void Player::placeObject(MovieClip& clip, const Placement& p, int frame) {
  auto apply = [&](DisplayObject& o, bool fresh) {
    if (p.hasMatrix && (fresh || !o.scriptTransformed)) o.matrix = p.matrix;
    if (p.hasCx && (fresh || !o.scriptTransformed)) o.colorTransform = p.cx;
    if (p.hasRatio) o.setRatio(p.ratio, tick_, fresh);
    if (p.hasName && o.name != p.name) {
      o.name = p.name;
      if (o.parent) o.parent->children.touch();
    }
    if (p.hasClip) o.clipDepth = p.clipDepth;
    if (p.blend >= 0) o.blendMode = BlendModeFromByte(p.blend);
    if (p.hasFilters) o.filters = p.filters;
    if (p.cache >= 0) o.cacheAsBitmap = p.cache != 0;
    if (p.visible >= 0) o.visible = p.visible != 0;
  };
  DisplayObject* existing = clip.childAt(p.depth);
  if (!p.hasChar) {
    if (p.move && existing) apply(*existing, false);
    return;
  }
  if (existing && !p.move) {
    // Placing on an occupied depth fails; a move replaces.
    placeFailed(p.depth);
    return;
  }
  if (existing) {
    // Replace: the depth shows another character with the same placement.
    if (!existing->asClip() && !clip.movie->sprite(p.id) && !clip.movie->isButton(p.id)) {
      if (clip.movie->graphics().has(p.id)) existing->characterId = p.id;
      apply(*existing, false);
      return;
    }
  }
  auto obj = instantiate(clip, p.id, p.depth);
  if (!obj) return;
  obj->placeFrame = frame;
  if (existing) {
    obj->matrix = existing->matrix;
    obj->colorTransform = existing->colorTransform;
    obj->name = existing->name;
    obj->clipDepth = existing->clipDepth;
    obj->setRatio(existing->ratio, tick_, true);
  }
  apply(*obj, true);
  if (existing) unlink(*clip.children[p.depth]);
  clip.children[p.depth] = obj;
  if (MovieClip* m = obj->asClip()) {
    // Unnamed clips and text fields are "instance1", "instance2"... as in
    // the reference; videos stay unnamed.
    if (m->name.empty() && !m->isVideo) m->name = "instance" + std::to_string(++instanceCount_);
    m->clipActions = p.actions;
    initClip(*m);
  }
}

namespace {

bool HasUnloadHandler(const MovieClip& clip, int nesting = 0) {
  for (const auto& a : clip.clipActions)
    if (a.events & kEventUnload) return true;
  if (clip.object)
    if (const Value* v = clip.object->lookup("onUnload", true); v && v->object()) return true;
  if (nesting < kMaxClipNesting)
    for (const auto& c : clip.children)
      if (const MovieClip* m = const_cast<DisplayObject&>(*c.second).asClip();
          m && HasUnloadHandler(*m, nesting + 1))
        return true;
  return false;
}

void MarkUnloading(MovieClip& clip) {
  clip.unloading = true;
  for (auto& c : clip.children)
    if (MovieClip* m = c.second->asClip()) MarkUnloading(*m);
}

}  // namespace

void Player::unlink(DisplayObject& obj) {
  MovieClip* clip = obj.asClip();
  if (clip && clip->unloading) return;  // it goes when the next frame starts
  queueUnload(obj);
  // A clip with unload handlers (its own or below it) stays in its parent's
  // list until the next frame starts, below the timeline's depths (at -1
  // minus its depth), where its handlers and other scripts still find it;
  // it no longer plays or shows.
  if (clip && clip->parent && HasUnloadHandler(*clip) && unloading_.size() < kMaxRemembered) {
    MovieClip& parent = *clip->parent;
    int to = -1 - clip->depth;
    auto it = parent.children.find(clip->depth);
    if (!parent.childAt(to) && it != parent.children.end() && it->second.get() == clip) {
      auto hold = it->second;
      parent.children.erase(it);
      clip->depth = to;
      parent.children[to] = hold;
      MarkUnloading(*clip);
      unloading_.push_back(hold);
      return;
    }
  }
  // Only a clip with unload handlers to run stays reachable by its path
  // this frame; others are gone at once.
  if (MovieClip* m = clip; m && m->parent && HasUnloadHandler(*m)) {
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
  std::size_t next[3] = {0, 0, 0};
  std::vector<QueuedScript>* queues[3] = {&initQueue_, &constructQueue_, &queue_};
  try {
    for (;;) {
      int q = 0;
      while (q < 3 && next[q] >= queues[q]->size()) ++q;
      if (q == 3) break;
      QueuedScript s = (*queues[q])[next[q]++];
      auto obj = s.clip.lock();
      if (!obj || !s.def) continue;
      MovieClip* clip = obj->asClip();
      if (!clip) continue;
      bool removed = clip->unloading || (!clip->parent && level(clip->level) != clip);
      if (removed && !s.evenIfRemoved) continue;
      auto c = std::static_pointer_cast<MovieClip>(obj);
      if (s.broadcaster)
        vm_->broadcast(s.broadcaster, s.method, {Value(c->object)});
      else if (s.construct)
        vm_->construct(c, s.construct);
      else if (!s.method.empty())
        vm_->runMethod(c, s.method);
      else
        vm_->runScript(c, s.def, s.offset, s.size);
    }
  } catch (const ScriptLimit& e) {
    warn(e.message);
  }
  for (auto* q : queues) q->clear();
}

void Player::runLoads() {
  auto loads = std::move(loads_);
  loads_.clear();
  for (const auto& l : loads) {
    try {
      loadInto(l);
    } catch (const std::exception& e) {
      warn("Could not load " + l.url + ": " + e.what());
      if (l.listener) {
        auto target = l.clip.lock();
        MovieClip* c = target ? target->asClip() : level(l.level);
        vm_->broadcast(l.listener, "onLoadError",
                       {c ? Value(c->object) : Value(), Value("URLNotFound"), Value(0)});
      }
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
    } else if (auto target = l.clip.lock()) {
      // A clip unloaded keeps its place but shows and plays nothing.
      if (MovieClip* clip = target->asClip()) {
        auto kids = clip->children;
        for (auto& c : kids) unlink(*c.second);
        clip->drawing.reset();
        clip->timeline = nullptr;
        clip->currentFrame = 0;
        clip->playing = false;
      }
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
      Detach(*old->second.root);  // what stays for its unload handlers loses the old root
    }
    levels_[l.level] = {def, makeRoot(def, l.level)};
    loaded(l, *levels_[l.level].root);
    return;
  }
  auto target = l.clip.lock();
  MovieClip* clip = target ? target->asClip() : nullptr;
  if (!clip) return;
  auto kids = clip->children;
  for (auto& c : kids) unlink(*c.second);
  clip->movie = def;
  clip->timeline = &def->root();
  clip->currentFrame = 0;
  clip->playing = true;
  clip->lastTick = 0;
  // The clip's load handlers run before the new movie's first frame.
  queueClipEvent(*clip, kEventLoad, "onLoad");
  loaded(l, *clip);
}

void Player::loaded(const PendingLoad& l, MovieClip& clip) {
  if (!l.listener) return;
  clip.loadListener = l.listener;
  double bytes = static_cast<double>(clip.movie->file().data.size());
  vm_->broadcast(l.listener, "onLoadStart", {Value(clip.object)});
  vm_->broadcast(l.listener, "onLoadProgress", {Value(clip.object), Value(bytes), Value(bytes)});
  vm_->broadcast(l.listener, "onLoadComplete", {Value(clip.object), Value(0)});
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
    sx = sy = viewScale_;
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
  if (clip.isTextField && clip.characterId)
    canvas.draw(clip.movie->graphics(), clip.characterId, m, cx);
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
    if (c && c->unloading) continue;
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

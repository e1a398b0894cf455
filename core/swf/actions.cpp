#include "core/swf/actions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/swf/builtins.h"
#include "core/swf/graphics/drawing.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Flow { Normal, Return };

bool IsDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The level a variable name such as "_level2" names, or -1. As in the
// reference, the digits after "_level" count and whatever follows them
// does not ("_level0x" is level 0).
int LevelOf(const std::string& lowName) {
  if (lowName.size() < 7 || lowName.compare(0, 6, "_level") != 0) return -1;
  int level = 0;
  std::size_t i = 6;
  for (; i < lowName.size() && lowName[i] >= '0' && lowName[i] <= '9'; ++i)
    level = std::min(level * 10 + (lowName[i] - '0'), 1 << 24);
  return i == 6 ? -1 : level;
}

// A script's number as an integer in [lo, hi]; NaN is 0.
long Whole(double d, long lo = -1000000000L, long hi = 1000000000L) {
  if (std::isnan(d)) return 0;
  if (d <= lo) return lo;
  if (d >= hi) return hi;
  return static_cast<long>(d);
}

}  // namespace

// The interpreter of one block of actions.
struct Interp {
  Interp(Vm& v, Activation& a, std::vector<Value>& s) : vm(v), act(a), stack(s) {}
  Vm& vm;
  Activation& act;
  std::vector<Value>& stack;

  Value pop() {
    if (stack.empty()) return Value();
    Value v = std::move(stack.back());
    stack.pop_back();
    return v;
  }
  void push(Value v) {
    if (stack.size() > 1'000'000) throw ScriptLimit{"A script's stack grew past its limit."};
    stack.push_back(std::move(v));
  }
  // A function's own registers; past them (and outside DefineFunction2
  // functions) the four global ones.
  Value getRegister(std::size_t id) {
    if (id < act.registers.size()) return act.registers[id];
    return id < Vm::kGlobalRegisters ? vm.globalRegisters_[id] : Value();
  }
  void setRegister(std::size_t id, Value v) {
    if (id < act.registers.size())
      act.registers[id] = std::move(v);
    else if (id < Vm::kGlobalRegisters)
      vm.globalRegisters_[id] = std::move(v);
  }
  double num(const Value& v) { return Vm::ToNumber(act, v); }
  std::string str(const Value& v) { return Vm::ToString(act, v); }
  bool boolean(const Value& v) { return Vm::ToBoolean(act.version, v); }
  // Booleans in every version; version 4 prints them as 1 and 0.
  Value logical(bool b) { return Value(b); }
  bool caseless() const { return act.caseless(); }

  // The target; once it has left the stage, the clip now at its path.
  MovieClip* targetClip() {
    MovieClip* t = act.target ? act.target->asClip() : nullptr;
    if (!t || OnStage(*t, vm.player())) return t;
    // A target taken off the stage: the clip now at its path, or else the
    // script's own clip, or when that went too, its movie's root.
    if (Object* o = t->object ? vm.live(t->object) : nullptr)
      if (auto d = o->display.lock())
        if (MovieClip* now = d->asClip()) return now;
    MovieClip* b = act.base ? act.base->asClip() : nullptr;
    if (b && OnStage(*b, vm.player())) return b;
    return rootOf(b ? b : t);
  }
  // A frame script's `this`: its own clip, also under a tellTarget, while
  // that is on the stage.
  MovieClip* thisClip() {
    MovieClip* b = act.base ? act.base->asClip() : nullptr;
    return b && OnStage(*b, vm.player()) ? b : scopeClip();
  }
  static bool OnStage(MovieClip& c, Player& p) {
    MovieClip* r = c.root();
    return p.level(r->level) == r;
  }
  // Names are looked up on the target: once it leaves the stage, on what
  // stands in for it.
  void refreshTimeline() {
    if (act.timelineScope < 0 || static_cast<std::size_t>(act.timelineScope) >= act.scope.size())
      return;
    Object* o = act.scope[static_cast<std::size_t>(act.timelineScope)];
    if (!o || !o->isDisplay) return;
    auto d = o->display.lock();
    MovieClip* c = d ? d->asClip() : nullptr;
    if (!c || !OnStage(*c, vm.player())) retarget();
  }
  // Where names and paths start: the target, or the root of the script's
  // own clip when a tellTarget named no clip (plain timeline actions then
  // do nothing, but gotoAndPlay and gotoAndStop move that root).
  MovieClip* scopeClip() {
    MovieClip* c = targetClip();
    if (c) return c;
    return rootOf(act.base ? act.base->asClip() : nullptr);
  }
  // The root of a clip's movie, also when the clip was taken off the stage.
  MovieClip* rootOf(MovieClip* c) {
    if (!c) return nullptr;
    MovieClip* r = c->root();
    Player& p = vm.player();
    if (p.level(r->level) == r) return r;
    for (int n : p.levelNumbers())
      if (MovieClip* l = p.level(n); l && l->movie == c->movie) return l;
    return p.level(0);
  }
  // tellTarget: a path from the script's own clip, as variables' paths
  // are read; "" is that clip again.
  void setTarget(const std::string& path) {
    MovieClip* base = act.base ? act.base->asClip() : nullptr;
    MovieClip* c = base;
    if (!path.empty()) {
      Object* o = base ? resolvePath(base->object, path, true, false) : nullptr;
      c = clipOf(Value(o));
    }
    // A clip taken off the stage is no target.
    bool removed = c && !c->parent && vm.player().level(c->level) != c;
    act.target = c && !removed ? c->shared_from_this() : nullptr;
    retarget();
  }

  // After a tellTarget names are looked up on the new target (or the root
  // when it named no clip) in place of the timeline.
  void retarget() {
    if (act.timelineScope < 0 || static_cast<std::size_t>(act.timelineScope) >= act.scope.size())
      return;
    MovieClip* c = scopeClip();
    if (c && c->object) act.scope[static_cast<std::size_t>(act.timelineScope)] = c->object;
  }
  MovieClip* clipOf(const Value& v) {
    if (Object* o = vm.live(v.object()))
      if (o->isDisplay)
        if (auto d = o->display.lock()) return d->asClip();
    return nullptr;
  }
  // A scope's object; a clip gone from the stage gives the root of its
  // movie.
  Object* scopeObject(Object* o) {
    if (!o->isDisplay) return o;
    if (Object* l = vm.live(o)) return l;
    auto d = o->display.lock();
    MovieClip* r = rootOf(d ? d->asClip() : nullptr);
    if (!r) r = vm.player().level(0);
    return r && r->object ? r->object : o;
  }
  Object* clipObject(MovieClip* c) { return c ? c->object : nullptr; }
  // The script's own clip was taken off the stage (by what it just
  // called): the reference ends the script there.
  bool baseGone() {
    MovieClip* b = act.base ? act.base->asClip() : nullptr;
    return b && !b->parent && vm.player().level(b->level) != b;
  }

  // ---- properties of clips -------------------------------------------------
  bool getClipProperty(MovieClip& c, const std::string& rawName, Value& out) {
    // Every clip property starts with '_', which no other letter folds to.
    if (rawName.empty() || rawName[0] != '_') return false;
    std::string folded = Lower(rawName);
    std::string_view n = folded;
    const Matrix& m = c.matrix;
    if (n == "_x")
      out = m.tx / 20;
    else if (n == "_y")
      out = m.ty / 20;
    else if (n == "_xscale")
      out = transformOf(c).xscale;
    else if (n == "_yscale")
      out = transformOf(c).yscale;
    else if (n == "_rotation")
      out = transformOf(c).rotation;
    else if (n == "_alpha")
      out = c.colorTransform.am * 100;
    else if (n == "_visible")
      out = logical(c.visible);
    else if (n == "_currentframe")
      out = c.currentFrame;
    else if (n == "_totalframes" || n == "_framesloaded")
      out = c.totalFrames();
    else if (n == "_name")
      out = Value(c.parent ? c.name : std::string());  // a root has no name
    else if (n == "_target")
      out = Value(vm.targetPath(c, true));
    else if (n == "_url")
      out = Value(c.movie ? c.movie->url() : std::string());
    else if (n == "_parent")
      out = c.parent ? Value(c.parent->object) : Value();
    else if (n == "_root")
      out = Value(c.scriptRoot()->object);
    else if (n == "_global" && act.version >= 6)
      out = Value(vm.global_);
    else if (n == "_width" || n == "_height") {
      Rect b;
      bool any = false;
      bounds(c, c.matrix, b, any, 0);
      out = any ? (n == "_width" ? b.width() : b.height()) / 20.0 : 0.0;
    } else if (n == "_quality")
      out = Value("HIGH");
    else if (n == "_highquality")
      out = 1;
    else if (n == "_focusrect")
      out = 1;
    else if (n == "_soundbuftime")
      out = 5;
    else if (n == "_xmouse" || n == "_ymouse") {
      // The pointer in the clip's own pixels, in whole twips, as the
      // reference finds it: from the view's device pixels (in twips) through
      // the inverse of the clip's matrix to them moved to whole pixels (half
      // to even), that inverse's move in whole twips too; a clip that cannot
      // be inverted reads the device pixels as twips.
      Matrix view = vm.player().toView();
      for (double* v : {&view.a, &view.b, &view.c, &view.d, &view.tx, &view.ty}) *v *= 20;
      Matrix m2 = c.matrix;
      for (const DisplayObject* p = c.parent; p; p = p->parent) m2 = p->matrix * m2;
      m2 = view * m2;
      Point at = view.apply(vm.player().mouseX(), vm.player().mouseY());
      double mx = at.x, my = at.y;
      if (!m2.invertible()) {
        out = (n == "_xmouse" ? mx : my) / 400;
      } else {
        m2.tx = std::nearbyint(m2.tx / 20) * 20;
        m2.ty = std::nearbyint(m2.ty / 20) * 20;
        Matrix inv = m2.inverted();
        inv.tx = std::floor(inv.tx + 0.5);
        inv.ty = std::floor(inv.ty + 0.5);
        Point p = inv.apply(mx, my);
        out = std::floor((n == "_xmouse" ? p.x : p.y) + 0.5) / 20;
      }
    } else if (n == "_droptarget")
      out = Value(c.dropTarget);
    else if (n == "_lockroot")
      out = Value(c.lockRoot);
    else
      return false;
    return true;
  }

  void bounds(const DisplayObject& o, const Matrix& m, Rect& acc, bool& any, int depth,
              bool edges = false) {
    if (depth > kMaxClipNesting) return;
    auto add = [&](const Rect& r, const Matrix& mm) {
      if (r.xMin == 0 && r.xMax == 0 && r.yMin == 0 && r.yMax == 0) return;
      Point ps[4] = {mm.apply(r.xMin, r.yMin), mm.apply(r.xMax, r.yMin), mm.apply(r.xMin, r.yMax),
                     mm.apply(r.xMax, r.yMax)};
      for (const Point& p : ps) {
        int32_t x = static_cast<int32_t>(Whole(std::floor(p.x), INT32_MIN / 2, INT32_MAX / 2)),
                y = static_cast<int32_t>(Whole(std::floor(p.y), INT32_MIN / 2, INT32_MAX / 2));
        if (!any) {
          acc = {x, x, y, y};
          any = true;
        }
        acc.xMin = std::min(acc.xMin, x);
        acc.xMax = std::max(acc.xMax, x);
        acc.yMin = std::min(acc.yMin, y);
        acc.yMax = std::max(acc.yMax, y);
      }
    };
    if (const MovieClip* c = const_cast<DisplayObject&>(o).asClip()) {
      if (Rect r; c->drawing && c->drawing->bounds(r, edges)) add(r, m);
      if (c->isTextField && c->movie)
        add(c->characterId ? c->movie->graphics().bounds(c->characterId) : c->fieldBounds, m);
      for (const auto& ch : c->children)
        bounds(*ch.second, m * ch.second->matrix, acc, any, depth + 1, edges);
    } else if (o.movie) {
      add(o.movie->graphics().bounds(o.characterId, o.boundsRatio(vm.player().framesAdvanced()),
                                     edges),
          m);
    }
  }

  // A clip's scales and rotation as scripts last set them, while its
  // matrix is what they made; otherwise read from the matrix.
  Vm::ClipTransform transformOf(MovieClip& c) {
    const Matrix& m = c.matrix;
    auto it = vm.clipTransforms_.find(&c);
    if (it != vm.clipTransforms_.end()) {
      const Vm::ClipTransform& t = it->second;
      if (t.clip.lock().get() == &c && t.a == m.a && t.b == m.b && t.c == m.c && t.d == m.d)
        return t;
    }
    Vm::ClipTransform t;
    t.xscale = std::sqrt(m.a * m.a + m.b * m.b) * 100;
    t.yscale = std::sqrt(m.c * m.c + m.d * m.d) * 100;
    t.rotation = std::atan2(m.b, m.a) * 180 / kPi;
    return t;
  }
  void setTransform(MovieClip& c, Vm::ClipTransform t) {
    Matrix& m = c.matrix;
    double sx = t.xscale / 100, sy = t.yscale / 100, rot = t.rotation * kPi / 180;
    m.a = sx * std::cos(rot);
    m.b = sx * std::sin(rot);
    m.c = -sy * std::sin(rot);
    m.d = sy * std::cos(rot);
    t.clip = c.shared_from_this();
    t.a = m.a;
    t.b = m.b;
    t.c = m.c;
    t.d = m.d;
    if (vm.clipTransforms_.size() > 100000) vm.clipTransforms_.clear();
    vm.clipTransforms_[&c] = std::move(t);
  }

  // _width or _height: the scales that give the clip's box that size. On a
  // rotated clip the reference player solves for the box around the
  // rotated content, changing the other scale too; an empty clip gets
  // both scales 0.
  void setSize(MovieClip& c, bool width, double size) {
    Rect b;
    bool any = false;
    bounds(c, Matrix{}, b, any, 0);
    double w = any ? b.width() / 20.0 : 0, h = any ? b.height() / 20.0 : 0;
    Vm::ClipTransform t = transformOf(c);
    double rad = t.rotation * kPi / 180;
    double cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    double sx = t.xscale / 100, sy = t.yscale / 100;
    double along = width ? w : h;
    double targetX = along != 0 ? size / w : 0, targetY = along != 0 ? size / h : 0;
    double nx, ny;
    if (width) {
      double ratio = h / w;
      nx = ratio * (cs * targetX + sn * targetY) / ((cs + ratio * sn) * (ratio * cs + sn));
      ny = (sn * sx + ratio * cs * sy) / (ratio * cs + sn);
    } else {
      double ratio = w / h;
      nx = (ratio * cs * sx + sn * sy) / (ratio * cs + sn);
      ny = ratio * (sn * targetX + cs * targetY) / ((cs + ratio * sn) * (ratio * cs + sn));
    }
    t.xscale = std::isfinite(nx) ? nx * 100 : 0;
    t.yscale = std::isfinite(ny) ? ny * 100 : 0;
    setTransform(c, t);
  }

  bool setClipProperty(MovieClip& c, const std::string& rawName, const Value& v) {
    if (rawName.empty() || rawName[0] != '_') return false;
    std::string folded = Lower(rawName);
    std::string_view n = folded;
    Matrix& m = c.matrix;
    // undefined and null leave the numbers as they are.
    double d = v.isNullish() ? NAN : num(v);
    bool finite = std::isfinite(d);
    // Positions are whole twips.
    if (n == "_x") {
      if (finite) m.tx = std::trunc(d * 20);
    } else if (n == "_y") {
      if (finite) m.ty = std::trunc(d * 20);
    } else if (n == "_xscale" || n == "_yscale" || n == "_rotation") {
      if (finite) {
        Vm::ClipTransform t = transformOf(c);
        if (n == "_xscale") {
          t.xscale = d;
        } else if (n == "_yscale") {
          t.yscale = d;
        } else {
          // Kept within -180..180.
          d = std::fmod(d, 360);
          if (d > 180) d -= 360;
          if (d < -180) d += 360;
          t.rotation = d;
        }
        setTransform(c, t);
      }
    } else if (n == "_alpha") {
      if (finite) c.colorTransform.am = d / 100;
    } else if (n == "_visible") {
      if (!std::isnan(d)) c.visible = d != 0;  // "false" and {} are NaN: no change
    } else if (n == "_name") {
      c.name = str(v);
      if (c.parent) c.parent->children.touch();
    } else if (n == "_width" || n == "_height") {
      if (finite) setSize(c, n == "_width", d);
    } else if (n == "_lockroot") {
      c.lockRoot = boolean(v);
      return true;
    } else if (n == "_quality" || n == "_highquality" || n == "_focusrect" ||
               n == "_soundbuftime") {
    } else
      return false;
    c.scriptTransformed = true;
    return true;
  }

  // super(...): the __constructor__ found from the function's home up (no
  // __resolve), run on this with the prototype above where it was found as
  // its home.
  Value callSuper(Object* sup, const std::vector<Value>& args) {
    Object* home = SuperHome(sup);
    Object* from = home && !home->isDisplay ? home : nullptr;
    for (int i = 0; from && i < 256 && !from->findVisible("__constructor__", false, act.version);
         ++i)
      from = from->proto();
    Value ctor = from ? readProperty(from, sup->superThis, "__constructor__") : Value();
    vm.superNext_ = true;
    return vm.call(act, ctor, sup->superThis, args, from ? from->proto() : nullptr);
  }

  // A super's home, as far up this's prototypes as when it was made: a
  // prototype replaced since (this.__proto__ = ...) takes its place.
  static Object* SuperHome(Object* sup) {
    if (sup->superDepth < 0) return sup->superHome;
    Object* h = sup->superThis->proto();
    for (int i = 0; h && i < sup->superDepth; ++i) h = h->proto();
    return h;
  }
  // Where a super's lookups start: the prototype above its function's
  // home. A clip there ends them.
  static Object* superStart(Object* sup) {
    Object* home = SuperHome(sup);
    Object* p = home && !home->isDisplay ? home->proto() : nullptr;
    return p && !p->isDisplay ? p : nullptr;
  }

  // ---- members -------------------------------------------------------------
  // `resolve`: a member the object lacks is asked of its __resolve.
  Value getMember(const Value& target, const std::string& name, bool resolve = true) {
    if (target.isString() || target.isNumber() || target.isBoolean()) {
      bool plain = false;
      Value o = vm.toObject(act, target, &plain);
      if (!plain) return o.isObject() ? getMember(o, name, resolve) : Value();
    }
    if (target.isString()) {
      if (name == "length") return static_cast<double>(UnitCount(target.string()));
      if (const Value* v = vm.stringProto_->lookup(name, caseless())) return *v;
      return Value();
    }
    if (target.isNumber() || target.isBoolean()) {
      Object* proto = target.isNumber() ? vm.numberProto_ : vm.booleanProto_;
      if (const Value* v = proto->lookup(name, caseless())) return *v;
      return Value();
    }
    Object* o = vm.live(target.object());
    if (!o) return Value();
    if (o->superHome) {
      // super.x: read from above the home, with this as `this`.
      Object* start = superStart(o);
      if (isProtoName(name)) return start && start->proto() ? Value(start->proto()) : Value();
      return start ? readProperty(start, o->superThis, name) : Value();
    }
    if (isProtoName(name)) return protoOf(o);
    if (o->isDisplay) {
      auto d = o->display.lock();
      MovieClip* c = d ? d->asClip() : nullptr;
      if (const auto* p = o->findVisible(name, caseless(), act.version)) return readFound(o, p, o);
      if (name == "__proto__") return o->proto() ? Value(o->proto()) : Value();
      if (Value lv;
          !name.empty() && name[0] == '_' && levelName(caseless() ? Lower(name) : name, lv))
        return lv;  // a level before a child of that name
      if (c) {
        // A named shape has no object of its own: the reference gives its clip's.
        if (DisplayObject* child = c->childNamed(name, caseless()))
          // A child with no object of its own (a shape) stands for its parent.
          return Value(child->asClip() ? child->asClip()->object : c->object);
        Value out;
        if (getClipProperty(*c, name, out)) return out;
      }
      return o->proto() ? readProperty(o->proto(), o, name) : Value();
    }
    return readProperty(o, o, name, resolve);
  }

  // A getter, setter or watcher call of one property. Past 65 of them
  // nested for the same property (up to version 6, past one) the call is
  // left out, as the reference player does, so a watcher that sets its own
  // property ends.
  struct PropertyCall {
    Vm& vm;
    std::pair<const Object*, std::string> key;
    bool allowed;
    PropertyCall(Interp& in, const Object* o, const std::string& name)
        : vm(in.vm), key(o, Lower(name)) {
      int& n = vm.propertyCalls_[key];
      allowed = n < (in.act.version <= 6 ? 1 : 65);
      if (allowed) ++n;
    }
    ~PropertyCall() {
      auto it = vm.propertyCalls_.find(key);
      if (allowed && it != vm.propertyCalls_.end() && --it->second == 0)
        vm.propertyCalls_.erase(it);
    }
    PropertyCall(const PropertyCall&) = delete;
    PropertyCall& operator=(const PropertyCall&) = delete;
  };

  // Getters and setters count their nesting per addProperty: one deleted
  // and added again inside its own getter starts afresh.
  static std::string AccessorKey(const Object::Property& p) {
    return p.name + '\x01' + std::to_string(p.accessorId);
  }

  // A property found from `from` up the prototype chain, read through its
  // getter where addProperty gave it one (with `self` as this).
  Value readProperty(Object* from, Object* self, const std::string& name, bool resolve = false) {
    const Object* holder = from;
    const Object::Property* p = nullptr;
    for (int i = 0; holder && i < 256 && !p; ++i) {
      p = holder->findVisible(name, caseless(), act.version);
      if (!p) holder = holder->proto();
    }
    // A prototype chain without end stops the whole script, as in the
    // reference player.
    if (!p && holder) throw SwfError("A script's prototype chain has no end.");
    if (!p) return resolve ? resolveMissing(from, self, name) : Value();
    return readFound(holder, p, self);
  }
  // The value of a property found on `holder`.
  Value readFound(const Object* holder, const Object::Property* p, Object* self) {
    if (p->getter) {
      Object* getter = p->getter;
      Value stored = p->value;
      PropertyCall guard(*this, holder, AccessorKey(*p));
      if (!guard.allowed) return stored;  // too deep: the stored value
      return vm.call(act, Value(getter), self, {}, const_cast<Object*>(holder));
    }
    return p->value;
  }

  // A member an object lacks: from version 6 the first object-valued
  // __resolve up its prototypes is asked for it, when it is a function.
  Value resolveMissing(Object* from, Object* self, const std::string& name) {
    if (act.version < 6 || name == "__resolve") return Value();
    const Object* o = from;
    for (int i = 0; o && i < 256; ++i, o = o->proto()) {
      const Object::Property* r = o->findVisible("__resolve", caseless(), act.version);
      Object* fn = r && !r->getter ? r->value.object() : nullptr;
      if (!fn || fn->isDisplay) continue;
      return fn->isFunction() ? vm.call(act, Value(fn), self, {Value(name)}) : Value();
    }
    return Value();
  }

  // A plain write to an object: through the watcher of the name first, then
  // a setter up the chain, past read-only properties.
  // __proto__ is a property of its own kind: it holds any value, and only
  // an object in it is a prototype. A value that is no object is kept in a
  // hidden property of that name.
  bool isProtoName(const std::string& name) const {
    // ASCII only: no other letter folds into these.
    static const std::string kProto = "__proto__";
    return name.size() == kProto.size() && SameName(name, kProto, caseless());
  }
  static Value protoOf(Object* o) {
    if (const Object::Property* p = o->findOwn("__proto__", false)) return p->value;
    return o->proto() ? Value(o->proto()) : Value();
  }
  static void setProtoValue(Object* o, const Value& v) {
    o->setProto(v.object());
    if (v.isObject())
      o->remove("__proto__", false);
    else
      o->setHidden("__proto__", v);
  }
  // delete o.__proto__
  static bool removeProto(Object* o) {
    const Object::Property* p = o->findOwn("__proto__", false);
    if (p && p->dontDelete) return false;
    bool had = p || o->proto();
    o->remove("__proto__", false);
    o->setProto(nullptr);
    return had;
  }

  void writeProperty(Object* o, const std::string& name, Value v, bool toProto = false) {
    bool thrown = false;
    Value thrownValue;
    if (const Object::Watcher* w = o->watcherOf(name, caseless())) {
      const Object::Property* stored =
          toProto ? nullptr : o->lookupProperty(name, caseless(), act.version);
      Value old = toProto ? protoOf(o) : stored ? stored->value : Value();
      Value callback = w->callback, data = w->data;
      // A watcher of an own getter/setter pair shares their count.
      bool accessor = stored && (stored->getter || stored->setter) && o->findOwn(name, caseless());
      PropertyCall guard(*this, o, accessor ? AccessorKey(*stored) : name);
      if (guard.allowed) try {
          v = vm.call(act, callback, o, {Value(name), old, v, data});
        } catch (ScriptThrow& t) {
          // A watcher that throws leaves the property undefined.
          v = Value();
          thrown = true;
          thrownValue = t.value;
        }
    }
    if (toProto)
      setProtoValue(o, v);
    else
      storeProperty(o, name, std::move(v));
    if (thrown) throw ScriptThrow{thrownValue};
  }

  void storeProperty(Object* o, const std::string& name, Value v) {
    Object::Property* own = o->findOwn(name, caseless());
    if (own && own->hiddenIn(act.version)) own = nullptr;
    const Object::Property* p = own ? own : o->lookupProperty(name, caseless(), act.version);
    if (p && (p->getter || p->setter)) {
      Object* setter = p->setter;
      const Object* holder = o;
      while (holder && !holder->findVisible(name, caseless(), act.version))
        holder = holder->proto();
      if (setter) {
        PropertyCall guard(*this, holder, AccessorKey(*p));
        if (guard.allowed) vm.call(act, Value(setter), o, {v}, const_cast<Object*>(holder));
      }
      // What a getter too deep in recursion gives: stored after the setter
      // ran, so the outermost write is what stays.
      if (own)
        if (Object::Property* p2 = o->findOwn(name, caseless()); p2 && (p2->getter || p2->setter))
          p2->value = v;
      return;
    }
    if (own && own->readOnly) return;
    o->set(name, std::move(v), caseless());
  }

  void setMember(const Value& target, const std::string& name, const Value& v) {
    Object* o = vm.live(target.object());
    if (!o || name.empty()) return;  // a property without a name is never made
    if (o->isDisplay) {
      if (auto d = o->display.lock())
        if (MovieClip* c = d->asClip()) {
          if (setClipProperty(*c, name, v)) return;
          // The clip's read-only properties (_currentframe, _url...) stay.
          std::string low = Lower(name);
          Value dummy;
          if (name.size() > 1 && name[0] == '_' && act.version >= 5 && low != "_root" &&
              low != "_parent" && low != "_global" && getClipProperty(*c, name, dummy))
            return;
        }
    }
    if (isProtoName(name)) {
      writeProperty(o, name, v, true);
      return;
    }
    if (o->isArray) {
      // An array's length and elements are 32-bit integers: a shorter
      // length drops the elements past it, an element at or past the end
      // lengthens it (wrapping round as the reference does).
      int32_t index;
      if (name == "length") {
        dropElements(o, ToInt32(num(v)));
      } else if (ArrayIndex(name, index) && index >= ToInt32(num(lengthOf(o)))) {
        int32_t length = static_cast<int32_t>(static_cast<uint32_t>(index) + 1);
        dropElements(o, length);
        o->setHidden("length", Value(static_cast<double>(length)));
      }
    }
    writeProperty(o, name, v);
  }

  Value lengthOf(Object* o) {
    const Object::Property* len = o->findOwn("length", false);
    return len ? len->value : Value();
  }
  // Removes the elements from `length` to the array's present length.
  void dropElements(Object* o, int32_t length) {
    Value old = lengthOf(o);
    if (!old.isNumber()) return;
    int32_t from = std::max<int32_t>(length, 0), to = ToInt32(old.number());
    if (from >= to) return;
    std::vector<std::string> gone;
    for (const auto& p : o->properties()) {
      int32_t i;
      if (!p.name.empty() && p.name[0] != '-' && ArrayIndex(p.name, i) && i >= from && i < to &&
          std::to_string(i) == p.name)
        gone.push_back(p.name);
    }
    for (const auto& k : gone) o->remove(k, false);
  }
  // A name as an element index: a decimal integer after leading space,
  // wrapping to 32 bits.
  static bool ArrayIndex(const std::string& name, int32_t& out) {
    std::size_t i = 0;
    while (i < name.size() && (name[i] == ' ' || (name[i] >= '\t' && name[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < name.size() && (name[i] == '+' || name[i] == '-')) negative = name[i++] == '-';
    if (i == name.size()) return false;
    uint32_t v = 0;
    for (; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return false;
      v = v * 10 + static_cast<uint32_t>(name[i] - '0');
    }
    out = static_cast<int32_t>(negative ? 0u - v : v);
    return true;
  }

  // Whether `proto` is on v's prototype chain, or an interface one of the
  // prototypes there implements.
  // A primitive as an object, made by the global String, Number or Boolean
  // of the moment (a script may have replaced them); others are themselves.
  Value asObject(const Value& v) { return vm.toObject(act, v); }
  // The prototype instanceof and casts test against: the class's own
  // property as stored, its getter and version bits aside (a primitive one
  // is made an object, which nothing derives from).
  Object* classPrototype(const Value& ctor) {
    Object* c = vm.live(asObject(ctor).object());
    const Object::Property* p = c ? c->findOwn("prototype", caseless()) : nullptr;
    Object* proto = p ? asObject(p->value).object() : nullptr;
    // A clip is never a prototype to the reference.
    return proto && !proto->isDisplay ? proto : nullptr;
  }

  bool instanceOf(const Value& v, Object* proto) {
    Object* o = vm.live(v.object());
    if (!o || !proto) return false;
    std::function<bool(Object*, int)> implements = [&](Object* p, int depth) {
      if (depth > 16) return false;
      for (Object* ip : p->interfaces)
        if (ip == proto || implements(ip, depth + 1)) return true;
      return false;
    };
    int links = 0;
    for (Object* p = o->proto(); p && links < 256; p = p->proto(), ++links)
      if (p == proto || implements(p, 0)) return true;
    return false;
  }

  // The names for..in lists of an object and its prototypes.
  std::vector<std::string> enumerable(const Object* o, int depth) {
    std::vector<std::string> names;
    if (depth < 256 && o->proto())
      for (auto& n : enumerable(o->proto(), depth + 1))
        if (!o->findOwn(n, caseless())) names.push_back(std::move(n));
    const auto& props = o->properties();
    for (auto it = props.rbegin(); it != props.rend() && names.size() < 1000000; ++it)
      if (!it->dontEnum) names.push_back(it->name);
    return names;
  }

  // ---- variables -----------------------------------------------------------
  bool special(const std::string& name, Value& out) {
    // Version 4 scripts know none of these as names.
    if (act.version < 5) return false;
    std::string n = Lower(name);
    // Case counts from version 7, and before 6 within a function's own scope.
    bool exact = act.version >= 7 || (act.version <= 5 && act.locals && !act.scope.empty() &&
                                      act.scope.back() == act.locals);
    if (n == "this" && (!exact || name == "this")) {
      out = act.thisObject ? Value(act.thisObject) : Value(clipObject(thisClip()));
      return true;
    }
    // From version 7 the other names keep their case too.
    if (act.version >= 7) n = name;
    if (n == "_root") {
      MovieClip* c = scopeClip();
      out = c ? Value(c->scriptRoot()->object) : Value();
      return true;
    }
    if (n == "_global") {
      out = Value(vm.global_);
      return true;
    }
    if (n == "_parent") {
      MovieClip* c = scopeClip();
      out = c && c->parent ? Value(c->parent->object) : Value();
      return true;
    }
    return levelName(n, out);
  }

  // _levelN, and _flashN the same: N is the number its leading digits
  // make (none: 0), wrapped to 32 bits; a negative one names no level.
  // `name` is lower case where case does not count.
  bool levelName(const std::string& name, Value& out) {
    if (name.size() < 6 || (name.compare(0, 6, "_level") != 0 && name.compare(0, 6, "_flash") != 0))
      return false;
    uint32_t n = 0;
    std::size_t i = 6;
    bool minus = i < name.size() && name[i] == '-';
    for (i += minus; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
      n = n * 10 + static_cast<uint32_t>(name[i] - '0');
    if (minus) n = 0u - n;
    MovieClip* l = static_cast<int32_t>(n) < 0 ? nullptr : vm.player().level(static_cast<int>(n));
    out = l ? Value(l->object) : Value();
    return true;
  }

  // The object a path names from `start`: tokens split by '/', and from
  // version 5 by ':' and '.' (no longer by '.' once a '/' was seen), ".."
  // for the parent; "/" first starts at the root. Each token is a child
  // clip or else a property. Null when a step is no object.
  Object* resolvePath(Object* start, const std::string& path, bool first, bool handleThis) {
    if (path.empty()) return start;
    bool v5 = act.version >= 5;
    std::size_t i = 0, n = path.size();
    Object* o = start;
    bool slashes = false;
    if (path[0] == '/') {
      MovieClip* c = scopeClip();
      o = c ? c->scriptRoot()->object : nullptr;
      if (!o) return nullptr;
      i = 1;
      first = false;
      slashes = true;
    }
    for (int steps = 0; i < n; ++steps) {
      if (steps > 1000) return nullptr;
      // Colons in a row are one, but trailing ones leave an empty name,
      // which names nothing.
      if (v5)
        while (i < n && path[i] == ':') ++i;
      Value v;
      if (path.compare(i, 2, "..") == 0 &&
          (i + 2 == n || path[i + 2] == '/' || (v5 && path[i + 2] == ':'))) {
        if (i + 2 < n && path[i + 2] == '/') slashes = true;
        i = std::min(n, i + 3);
        MovieClip* c = clipOf(Value(o));
        if (!c || !c->parent) return nullptr;
        v = Value(c->parent->object);
      } else {
        std::size_t j = i;
        for (; j < n; ++j) {
          char ch = path[j];
          if ((ch == ':' && v5) || (ch == '.' && v5 && !slashes)) break;
          if (ch == '/') {
            slashes = true;
            break;
          }
        }
        std::string name = path.substr(i, j - i);
        i = std::min(n, j + 1);
        std::string low = act.version >= 7 ? name : Lower(name);
        if (v5 && handleThis && name == "this") {
          v = act.thisObject ? Value(act.thisObject) : Value(clipObject(thisClip()));
        } else if (v5 && first && low == "_root") {
          MovieClip* c = act.base ? act.base->asClip() : nullptr;
          v = c ? Value(c->scriptRoot()->object) : Value();
        } else if (first && LevelOf(low) >= 0) {
          MovieClip* l = vm.player().level(LevelOf(low));
          v = l ? Value(l->object) : Value();
        } else if (low == "_global" && act.version >= 6) {
          v = Value(vm.global_);
        } else if (o == act.locals && name == "this") {
          // A function's own `this` is no step of a slash path.
        } else {
          // Children before properties, the other way round from members.
          MovieClip* c = clipOf(Value(o));
          DisplayObject* child = c ? c->childNamed(name, caseless()) : nullptr;
          if (child && child->asClip())
            v = Value(child->asClip()->object);
          else if (child && c)
            v = Value(c->object);
          else
            v = getMember(Value(o), name);
        }
      }
      first = false;
      o = v.object();
      if (!o) return nullptr;
    }
    return o;
  }

  // Whether a member of that name is there to read.
  bool hasMember(Object* o, const std::string& name) {
    if (o->lookupProperty(name, caseless(), act.version)) return true;
    if (MovieClip* c = clipOf(Value(o))) {
      if (c->childNamed(name, caseless())) return true;
      Value out;
      if (getClipProperty(*c, name, out)) return true;
    }
    return false;
  }

  // The rightmost ':' (or from version 5 '.') splits a path from its
  // variable.
  std::size_t pathSplit(const std::string& name) const {
    return name.find_last_of(act.version >= 5 ? ":." : ":");
  }

  // `holder`, when given, is set to the object the variable was found on.
  Value getVariable(const std::string& name, Object** holder = nullptr) {
    refreshTimeline();
    std::size_t sep = pathSplit(name);
    if (sep != std::string::npos) {
      // The path is looked for from each scope, innermost first.
      std::string target = name.substr(0, sep), var = name.substr(sep + 1);
      if (target.empty()) return Value();
      for (auto it = act.scope.rbegin(); it != act.scope.rend(); ++it)
        if (Object* o = resolvePath(*it, target, true, true))
          if (hasMember(o, var)) {
            if (holder) *holder = o;
            return getMember(Value(o), var);
          }
      return Value();
    }
    if (act.version >= 5 && name.find('/') != std::string::npos) {
      for (auto it = act.scope.rbegin(); it != act.scope.rend(); ++it)
        if (Object* o = resolvePath(*it, name, false, false)) return Value(o);
      // Otherwise it may still be a variable with a slash in its name.
    }
    Value out;
    for (auto it = act.scope.rbegin(); it != act.scope.rend(); ++it) {
      Object* o = scopeObject(*it);
      if (holder) *holder = o;
      if (o->isDisplay) {
        if (const auto* p = o->findVisible(name, caseless(), act.version))
          return readFound(o, p, o);
        if (!name.empty() && name[0] == '_' && levelName(caseless() ? Lower(name) : name, out))
          return out;  // a level before a child of that name
        auto d = o->display.lock();
        if (MovieClip* c = d ? d->asClip() : nullptr) {
          if (DisplayObject* child = c->childNamed(name, caseless()))
            return Value(child->asClip() ? child->asClip()->object : c->object);
          if (getClipProperty(*c, name, out)) return out;
        }
        // _root, _parent, _global and the like are not looked for in the
        // clip's prototypes.
        Value ignored;
        if (o->proto() && o->proto()->lookupProperty(name, caseless(), act.version) &&
            !special(name, ignored))
          return readProperty(o->proto(), o, name);
        continue;
      }
      const Object* h = o;
      const Object::Property* p = nullptr;
      for (int i = 0; h && i < 256 && !(p = h->findVisible(name, caseless(), act.version)); ++i)
        h = h->proto();
      if (p) return readFound(h, p, o);
    }
    if (holder) *holder = nullptr;
    if (special(name, out)) return out;
    return Value();
  }

  void setVariable(const std::string& name, const Value& v) {
    refreshTimeline();
    if (name.empty()) return;
    std::size_t sep = pathSplit(name);
    if (sep != std::string::npos) {
      std::string target = name.substr(0, sep), var = name.substr(sep + 1);
      for (auto it = act.scope.rbegin(); it != act.scope.rend(); ++it)
        if (Object* o = resolvePath(*it, target, true, true)) {
          setMember(Value(o), var, v);
          return;
        }
      return;
    }
    // The innermost scope that has it; otherwise the timeline (or locals
    // inside a function defined with them).
    for (auto it = act.scope.rbegin(); it != act.scope.rend(); ++it) {
      Object* o = scopeObject(*it);
      if (o == vm.global_) break;
      if (o->findOwn(name, caseless())) {
        setMember(Value(o), name, v);
        return;
      }
      if (o->isDisplay) {
        auto d = o->display.lock();
        if (MovieClip* c = d ? d->asClip() : nullptr) {
          Value dummy;
          // A property that cannot be set is left alone; version 4 makes a
          // variable of that name instead, and so do versions from 6 for
          // _root, _parent and _global, which are names more than properties
          // there.
          std::string low = Lower(name);
          bool named = act.version >= 6 && (low == "_root" || low == "_parent" || low == "_global");
          if (name.size() > 1 && name[0] == '_' && getClipProperty(*c, name, dummy) &&
              (setClipProperty(*c, name, v) || (act.version >= 5 && !named)))
            return;
        }
      }
    }
    if (act.locals == nullptr || act.scope.empty()) {
      // A frame script's timeline in the scope chain (a tellTarget's target).
      if (act.timelineScope >= 0 && static_cast<std::size_t>(act.timelineScope) < act.scope.size())
        setMember(Value(act.scope[static_cast<std::size_t>(act.timelineScope)]), name, v);
      else if (MovieClip* c = scopeClip())
        setMember(Value(c->object), name, v);
      return;
    }
    // In a function: the timeline the scope chain holds.
    for (auto it = act.scope.rbegin(); it != act.scope.rend(); ++it)
      if ((*it)->isDisplay) {
        setMember(Value(*it), name, v);
        return;
      }
    act.locals->set(name, v, caseless());
  }

  // ---- timeline control ----------------------------------------------------
  void gotoFrame(MovieClip* c, int frame, bool play) {
    if (c && c->timeline) vm.player().gotoClipFrame(*c, frame, play);
  }
  // A frame given as a value: a whole number (wrapping as a 32-bit
  // integer), or as text "path:frame", a whole number or a label. A frame
  // before the first, or a label the timeline lacks, is ignored and leaves
  // the clip playing or stopped as it was.
  void gotoValue(MovieClip* c, const Value& frame, bool play, int bias) {
    if (!c) return;
    double n = frame.isNumber() ? frame.number() : 0;
    if (!frame.isNumber() || (std::isfinite(n) && n != std::trunc(n))) {
      std::string s = str(frame);
      std::size_t colon = s.find_last_of(':');
      if (colon != std::string::npos) {
        c = vm.resolveTarget(act, c, s.substr(0, colon));
        s = s.substr(colon + 1);
        if (!c) return;
      }
      n = StringToNumber(s, act.version);
      if (!std::isfinite(n) || n != std::trunc(n)) {
        int f = c->timeline ? c->timeline->labelFrame(s) : 0;
        if (f) gotoFrame(c, f + bias, play);
        return;
      }
    }
    auto index = static_cast<int32_t>(static_cast<uint32_t>(ToInt32(n)) + bias - 1u);
    if (index < 0) return;
    gotoFrame(c, index == INT32_MAX ? INT32_MAX : index + 1, play);
  }

  void requestLoad(const std::string& url, const std::string& target, Object* listener = nullptr) {
    Player& p = vm.player();
    Player::PendingLoad load;
    load.url = url;
    load.listener = listener;
    load.base = act.def ? act.def->url() : std::string();
    std::string t = Lower(target);
    if (t.size() > 6 && t.compare(0, 6, "_level") == 0 && IsDigits(t.substr(6))) {
      load.level = std::atoi(t.c_str() + 6);
      if (load.level > 65535) return;
    } else {
      MovieClip* c = vm.resolveTarget(act, targetClip(), target);
      if (!c) return;
      if (!c->parent) {
        load.level = c->level;
      } else {
        load.clip = c->shared_from_this();
      }
    }
    if (p.loads_.size() < 64) p.loads_.push_back(load);
  }

  void getUrl(const std::string& url, const std::string& target, int flags) {
    if (flags & 0x80) return;  // loadVariables: no variables files here
    std::string lu = Lower(url);
    if (lu.compare(0, 10, "fscommand:") == 0) return;
    std::string lt = Lower(target);
    bool intoClip = (flags & 0x40) != 0;
    if (intoClip || (lt.size() > 6 && lt.compare(0, 6, "_level") == 0)) requestLoad(url, target);
    // Other targets open a browser window, which a screen saver does not.
  }

  // ---- functions -----------------------------------------------------------
  Object* makeFunction(const uint8_t* body, std::size_t size, ScriptFunction proto) {
    Object* f = vm.heap().make(vm.functionProto_);
    proto.owner = act.def;
    proto.code = body;
    proto.size = size;
    // Functions came with version 5: one in an older movie runs by its rules.
    proto.swfVersion = std::max(act.version, 5);
    proto.scope = act.scope;
    proto.timelineScope = act.timelineScope;
    proto.target = act.target;
    if (act.target) proto.targetPath = vm.targetPath(*act.target, false);
    proto.constants = act.constants;
    f->script = std::make_unique<ScriptFunction>(std::move(proto));
    f->className = "Function";
    Object* p = vm.heap().make(vm.objectProto_);
    p->setHidden("constructor", Value(f));
    f->setHidden("prototype", Value(p));
    f->findOwn("prototype", false)->dontDelete = true;
    return f;
  }

  std::vector<Value> popArgs() {
    double n = num(pop());
    std::vector<Value> args;
    if (!(n > 0)) return args;
    std::size_t count = static_cast<std::size_t>(std::min<double>(n, stack.size()));
    for (std::size_t i = 0; i < count; ++i) args.push_back(pop());
    return args;
  }

  Value construct(const Value& ctor, const std::vector<Value>& args) {
    asObject(ctor);  // a primitive is made an object, for nothing
    Object* c = ctor.object();
    if (!c || !c->isFunction()) return Value();
    Value protoV = getMember(ctor, "prototype");
    Object* obj = vm.heap().make(protoV.object() ? protoV.object() : vm.objectProto_);
    // A primitive prototype is the new object's __proto__, and no prototype.
    if (protoV.isString() || protoV.isNumber() || protoV.isBoolean()) setProtoValue(obj, protoV);
    obj->setHidden("__constructor__", ctor);
    // Up to version 6 an object also has its constructor as its own.
    if (act.version <= 6) obj->setHidden("constructor", ctor);
    vm.constructNext_ = true;
    vm.refuseConstruction_ = false;
    Value r = vm.call(act, ctor, obj, args);
    if (c->native && std::exchange(vm.refuseConstruction_, false)) return Value();
    if (c->native && r.isObject()) return r;
    return Value(obj);
  }

  // ---- the loop ------------------------------------------------------------
  void count() {
    if (++vm.actions_ > vm.player().limits_.actionsPerFrame)
      throw ScriptLimit{"A script ran more than " +
                        std::to_string(vm.player().limits_.actionsPerFrame) +
                        " actions in one frame and was stopped."};
    if ((vm.actions_ & 1023) == 0 && vm.player().wallClock &&
        vm.player().wallClock() - vm.frameStartWall_ > vm.player().limits_.secondsPerFrame)
      throw ScriptLimit{"A script ran longer than its time limit in one frame and was stopped."};
  }

  Value returnValue;

  // Calls the object's method of that name with no arguments; undefined
  // when it has none, as the reference player has it for conversions.
  Value callOwnMethod(Object* o, const char* name) {
    Value fn = getMember(Value(o), name, false);  // conversions never ask __resolve
    return fn.object() && fn.object()->isFunction() ? vm.call(act, fn, o, {}) : Value();
  }

  // The value for arithmetic and comparison: an object's valueOf(), which
  // may still be an object. Clips stay themselves.
  Value primitiveNum(const Value& v) {
    Object* o = v.object();
    if (!o || o->isDisplay) return v;
    return callOwnMethod(o, "valueOf");
  }
  // A primitive as a number; an object left over is NaN (0 before version 5).
  double primitiveAsNumber(const Value& v) {
    if (v.isObject()) return act.version < 5 ? 0 : std::nan("");
    return num(v);
  }

  // Add2's operand: valueOf() (toString() for a Date from version 6), or
  // the object itself when that gives no primitive.
  Value toPrimitive(const Value& v) {
    Object* o = v.object();
    // A clip that is gone has no valueOf; it joins text as empty text.
    if (!o || (o->isDisplay && !vm.live(o))) return v;
    Value r = callOwnMethod(o, o->isDate && act.version > 5 ? "toString" : "valueOf");
    return r.isObject() ? v : r;
  }

  // Clips are referred to by their paths: two clips at the same path (a
  // name used twice) are the same to scripts.
  static bool SamePath(Object* a, Object* b) {
    if (!a->isDisplay || !b->isDisplay) return false;
    auto da = a->display.lock(), db = b->display.lock();
    const DisplayObject *x = da.get(), *y = db.get();
    if (!x || !y) return false;
    for (; x->parent && y->parent; x = x->parent, y = y->parent)
      if (x->name != y->name) return false;
    if (x->parent || y->parent) return false;
    const MovieClip* rx = const_cast<DisplayObject*>(x)->asClip();
    const MovieClip* ry = const_cast<DisplayObject*>(y)->asClip();
    return rx && ry && rx == ry;
  }
  static bool sameValue(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
      case Value::Type::Undefined:
      case Value::Type::Null:
        return true;
      case Value::Type::Boolean:
        return a.boolean() == b.boolean();
      case Value::Type::Number:
        // NaN equals NaN here, as in the reference player.
        return a.number() == b.number() || (std::isnan(a.number()) && std::isnan(b.number()));
      case Value::Type::String:
        return a.string() == b.string();
      case Value::Type::Object:
        return a.object() == b.object() || SamePath(a.object(), b.object());
    }
    return false;
  }
  bool strictEquals(const Value& a, const Value& b) { return sameValue(a, b); }

  // Equals2: `top` was pushed last. Version 5 takes valueOf() of both first.
  bool looseEquals(Value below, Value top) {
    if (act.version <= 5) {
      top = primitiveNum(top);
      below = primitiveNum(below);
    }
    return equalValues(top, below, 0);
  }
  bool equalValues(const Value& a, const Value& b, int depth) {
    if (a.isNullish() && b.isNullish()) return true;
    if (a.type() == b.type()) return sameValue(a, b);
    if (depth > 4) return false;
    if (a.isBoolean()) return equalValues(Value(a.number()), b, depth + 1);
    if (b.isBoolean()) return equalValues(a, Value(b.number()), depth + 1);
    // A string against a number is compared as numbers; "NaN" is no NaN.
    if (a.isNumber() && b.isString()) return a.number() == num(b);
    if (a.isString() && b.isNumber()) return num(a) == b.number();
    if (a.isObject() || b.isObject()) {
      const Value& obj = a.isObject() ? a : b;
      const Value& other = a.isObject() ? b : a;
      Value p = primitiveNum(obj);
      return !p.isObject() && equalValues(other, p, depth + 1);
    }
    return false;
  }

  // Less2: undefined when either side is NaN; false when an object has no
  // primitive value.
  Value lessThan(const Value& a, const Value& b) {
    Value pa = primitiveNum(a);
    if (pa.isObject() && !pa.object()->isDisplay) return Value(false);
    Value pb = primitiveNum(b);
    if (pb.isObject() && !pb.object()->isDisplay) return Value(false);
    if (pa.isString() && pb.isString()) return Value(CompareUnits(pa.string(), pb.string()) < 0);
    double x = primitiveAsNumber(pa), y = primitiveAsNumber(pb);
    if (std::isnan(x) || std::isnan(y)) return Value();
    return Value(x < y);
  }

  void defineNamed(const std::string& name, const Value& v) {
    if (act.locals)
      act.locals->set(name, v, caseless());
    else
      setVariable(name, v);
  }

  // Runs the DoAction tags of one frame of a clip now, on that clip.
  void callFrame(MovieClip& c, int frame) {
    const Timeline& t = *c.timeline;
    if (frame < 1 || static_cast<std::size_t>(frame - 1) >= t.frameStarts.size()) return;
    if (act.callDepth + 1 > vm.player().limits_.callDepth)
      throw ScriptLimit{"A script called itself too deeply and was stopped."};
    auto def = c.movie;
    TagWalker walker(def->data(), t.frameStarts[frame - 1], t.end);
    TagHeader tag;
    auto self = std::static_pointer_cast<MovieClip>(c.shared_from_this());
    while (walker.next(tag) && tag.code != kShowFrame)
      if (tag.code == kDoAction) {
        Activation a;
        a.vm = &vm;
        a.version = def->version();
        a.def = def;
        a.scope = {vm.global_, c.object};
        a.timelineScope = 1;
        a.base = a.target = self;
        a.callDepth = act.callDepth + 1;
        std::vector<Value> st;
        Interp in{vm, a, st};
        in.run(def->data() + tag.bodyOffset, 0, tag.length);
      }
  }

  // The copy, or null.
  MovieClip* duplicate(MovieClip* c, const std::string& name, double depth) {
    if (!c || !c->parent || !std::isfinite(depth)) return nullptr;
    long d = Whole(depth, -16384, 2130690045L) + 16384;
    if (d < 0 || d - 16384 >= 2130690045) return nullptr;
    MovieClip& parent = *c->parent;
    Player& p = vm.player();
    if (c->characterId == 0 || c->movie != parent.movie) {
      // A clip a script made empty, or one a movie was loaded into: an
      // empty copy with what it has drawn.
      MovieClip* m = vm.attachClip(parent, 0, name, static_cast<int>(d), c->isTextField);
      if (!m) return nullptr;
      m->fieldBounds = c->fieldBounds;
      m->matrix = c->matrix;
      m->colorTransform = c->colorTransform;
      m->visible = c->visible;
      if (c->drawing) m->drawing = std::make_shared<gfx::Drawing>(*c->drawing);
      return m;
    }
    auto obj = p.instantiate(parent, c->characterId, d);
    if (!obj) return nullptr;
    obj->matrix = c->matrix;
    obj->colorTransform = c->colorTransform;
    obj->name = name;
    obj->visible = c->visible;
    obj->scriptTransformed = true;
    if (DisplayObject* old = parent.childAt(d)) p.unlink(*old);
    parent.children[d] = obj;
    if (MovieClip* m = obj->asClip()) {
      // The copy has the original's clip events and what it has drawn.
      m->clipActions = c->clipActions;
      if (c->drawing) m->drawing = std::make_shared<gfx::Drawing>(*c->drawing);
      p.initClip(*m);
      return m;
    }
    return nullptr;
  }

  void removeClip(MovieClip* c) {
    // Only clips at script depths, 0 up to 2130690031, can be removed.
    if (c && c->parent && c->depth >= 16384 && c->depth < 16384 + 2130690032)
      vm.player().unlink(*c);
  }

  // The position after n more action records.
  static std::size_t skipActions(const uint8_t* code, std::size_t pc, std::size_t end, int n) {
    for (int i = 0; i < n && pc < end; ++i) {
      uint8_t op = code[pc++];
      if (op >= 0x80) {
        if (end - pc < 2) return end;
        std::size_t len = static_cast<std::size_t>(code[pc] | code[pc + 1] << 8);
        pc = len > end - pc - 2 ? end : pc + 2 + len;
      }
    }
    return pc;
  }

  Flow run(const uint8_t* code, std::size_t begin, std::size_t end);
};

Flow Interp::run(const uint8_t* code, std::size_t pc, std::size_t end) {
  // Nested functions, with-blocks and try-blocks all come through here; the
  // stack they use is bounded whatever the count of levels.
  char probe;
  if (vm.stackBase_ && vm.stackBase_ - &probe > Vm::kMaxScriptStack)
    throw ScriptLimit{"A script called functions too deeply and was stopped."};
  while (pc < end) {
    count();
    uint8_t op = code[pc++];
    if (op == 0) return Flow::Normal;
    std::size_t len = 0;
    if (op >= 0x80) {
      if (end - pc < 2) return Flow::Normal;
      len = static_cast<std::size_t>(code[pc] | code[pc + 1] << 8);
      pc += 2;
      if (len > end - pc) return Flow::Normal;
    }
    Reader r(code + pc, len);
    auto text = [&r, this] { return MovieText(r.cstring(), act.version); };
    std::size_t next = pc + len;
    pc = next;
    switch (op) {
      // SWF 3
      case 0x04: {  // NextFrame
        MovieClip* c = targetClip();
        if (c) gotoFrame(c, c->currentFrame + 1, false);
        break;
      }
      case 0x05: {  // PrevFrame
        MovieClip* c = targetClip();
        if (c) gotoFrame(c, c->currentFrame - 1, false);
        break;
      }
      case 0x06:
        if (MovieClip* c = targetClip()) c->playing = true;
        break;
      case 0x07:
        if (MovieClip* c = targetClip()) c->playing = false;
        break;
      case 0x08:  // ToggleQuality
        break;
      case 0x09:  // StopSounds
        if (vm.player().hooks) vm.player().hooks->stopAllSounds();
        break;
      case 0x81:
        gotoFrame(targetClip(), r.u16() + 1, false);
        break;
      case 0x83: {  // GetURL
        std::string url = text();
        std::string target = text();
        getUrl(url, target, 0);
        break;
      }
      case 0x8A: {  // WaitForFrame: every frame is loaded before the first plays,
                    // but none far past the 16000 a timeline can have
        uint16_t frame = r.u16();
        uint8_t skip = r.u8();
        if (frame + 1 > 16001) pc = skipActions(code, pc, end, skip);
        break;
      }
      case 0x8B: {  // SetTarget
        setTarget(text());
        break;
      }
      case 0x8C: {  // GotoLabel
        std::string label = text();
        MovieClip* c = targetClip();
        if (c && c->timeline)
          if (int f = c->timeline->labelFrame(label)) gotoFrame(c, f, false);
        break;
      }
      // SWF 4: stack
      case 0x96: {  // Push
        while (!r.atEnd()) {
          uint8_t type = r.u8();
          switch (type) {
            case 0:
              push(Value(text()));
              break;
            case 1:
              push(Value(static_cast<double>(r.f32())));
              break;
            case 2:
              push(Value::Null());
              break;
            case 3:
              push(Value());
              break;
            case 4: {
              uint8_t reg = r.u8();
              push(getRegister(reg));
              break;
            }
            case 5:
              push(logical(r.u8() != 0));
              break;
            case 6:
              push(Value(r.f64Swapped()));
              break;
            case 7:
              push(Value(static_cast<double>(r.s32())));
              break;
            case 8:
            case 9: {
              std::size_t i = type == 8 ? r.u8() : r.u16();
              const auto* pool = act.constants.get();
              push(pool && i < pool->size() ? Value((*pool)[i]) : Value());
              break;
            }
            default:
              throw SwfError("bad push");
          }
        }
        break;
      }
      case 0x17:
        pop();
        break;
      case 0x0A:
      case 0x0B:
      case 0x0C:
      case 0x0D: {
        // Add and Multiply convert the lower operand first, Subtract and
        // Divide the upper one, as the reference (valueOf may see it).
        Value top = pop(), below = pop();
        double a, b;
        if (op == 0x0A || op == 0x0C) {
          a = num(below);
          b = num(top);
        } else {
          b = num(top);
          a = num(below);
        }
        double v = op == 0x0A ? a + b : op == 0x0B ? a - b : op == 0x0C ? a * b : a / b;
        if (op == 0x0D && b == 0 && act.version < 5) {
          push(Value("#ERROR#"));
          break;
        }
        push(Value(v));
        break;
      }
      case 0x0E: {  // Equals
        double b = num(pop()), a = num(pop());
        push(logical(a == b));
        break;
      }
      case 0x0F: {  // Less: the lower operand converts first
        Value top = pop(), below = pop();
        double a = num(below), b = num(top);
        push(logical(a < b));
        break;
      }
      case 0x10: {
        bool b = boolean(pop()), a = boolean(pop());
        push(logical(a && b));
        break;
      }
      case 0x11: {
        bool b = boolean(pop()), a = boolean(pop());
        push(logical(a || b));
        break;
      }
      case 0x12:
        push(logical(!boolean(pop())));
        break;
      case 0x13: {  // StringEquals
        std::string b = str(pop()), a = str(pop());
        push(logical(a == b));
        break;
      }
      case 0x14:  // StringLength
      case 0x31: {
        push(Value(static_cast<double>(UnitCount(str(pop())))));
        break;
      }
      case 0x15:  // StringExtract: a 1-based index, a negative count takes the rest
      case 0x35: {
        int32_t count = ToInt32(num(pop())), index = ToInt32(num(pop()));
        std::u16string u = ToUnits(str(pop()));
        std::size_t from = index < 1 ? 0 : std::min<std::size_t>(index - 1, u.size());
        std::size_t n = count < 0 ? u.size() : static_cast<std::size_t>(count);
        push(Value(FromUnits(std::u16string_view(u).substr(from, n))));
        break;
      }
      case 0x29: {  // StringLess
        std::string b = str(pop()), a = str(pop());
        push(logical(CompareUnits(a, b) < 0));
        break;
      }
      case 0x68: {  // StringGreater
        std::string b = str(pop()), a = str(pop());
        push(logical(CompareUnits(a, b) > 0));
        break;
      }
      case 0x21: {  // StringAdd
        std::string b = str(pop()), a = str(pop());
        AppendText(a, b);
        push(Value(std::move(a)));
        break;
      }
      case 0x18:  // ToInteger: a 32-bit integer
        push(Value(static_cast<double>(ToInt32(num(pop())))));
        break;
      case 0x32:
      case 0x36: {  // CharToAscii: the first unit; half a surrogate pair reads as U+FFFD
        std::u16string u = ToUnits(str(pop()));
        char16_t c = u.empty() ? 0 : u[0];
        push(Value(c >= 0xD800 && c < 0xE000 ? 0xFFFD : static_cast<int>(c)));
        break;
      }
      case 0x33:
      case 0x37: {  // AsciiToChar: one UTF-16 unit; 0 ends a string, so it gives none
        char16_t c = static_cast<char16_t>(ToInt32(num(pop())));
        push(Value(c ? FromUnits(std::u16string_view(&c, 1)) : std::string()));
        break;
      }
      case 0x99: {  // Jump
        int16_t off = r.s16();
        long to = static_cast<long>(next) + off;
        if (to < 0 || static_cast<std::size_t>(to) > end) return Flow::Normal;
        pc = static_cast<std::size_t>(to);
        break;
      }
      case 0x9D: {  // If
        int16_t off = r.s16();
        if (boolean(pop())) {
          long to = static_cast<long>(next) + off;
          if (to < 0 || static_cast<std::size_t>(to) > end) return Flow::Normal;
          pc = static_cast<std::size_t>(to);
        }
        break;
      }
      case 0x9E: {  // Call: runs a frame's actions now
        Value frame = pop();
        // A tellTarget that named no clip calls on the root.
        MovieClip* c = scopeClip();
        if (!c || !c->timeline) break;
        if (frame.isObject()) frame = Value(str(frame));
        int f = 0;
        if (!frame.isNumber()) {
          std::string s = str(frame);
          std::size_t colon = s.find_last_of(':');
          if (colon != std::string::npos) {
            c = vm.resolveTarget(act, c, s.substr(0, colon));
            s = s.substr(colon + 1);
            if (!c || !c->timeline) break;
          }
          double n = StringToNumber(s, act.version);
          f = std::isfinite(n) ? static_cast<int>(Whole(n, -1, 1 << 20))
                               : c->timeline->labelFrame(s);
        } else {
          // A number wraps to 32 bits.
          f = static_cast<int>(Whole(ToInt32(num(frame)), -1, 1 << 20));
        }
        callFrame(*c, f);
        if (baseGone()) {
          returnValue = Value();
          return Flow::Return;
        }
        break;
      }
      case 0x1C: {
        Value v = getVariable(str(pop()));
        // Version 4 variables hold no clips.
        if (act.version <= 4 && v.isObject() && v.object()->isDisplay) v = Value();
        push(v);
        break;
      }
      case 0x1D: {
        Value v = pop();
        setVariable(str(pop()), v);
        break;
      }
      case 0x9A: {  // GetURL2
        uint8_t flags = r.u8();
        std::string target = str(pop());
        std::string url = str(pop());
        getUrl(url, target, flags);
        break;
      }
      case 0x9F: {  // GotoFrame2
        uint8_t flags = r.u8();
        int bias = (flags & 0x02) ? r.u16() : 0;
        gotoValue(scopeClip(), pop(), (flags & 0x01) != 0, bias);
        break;
      }
      case 0x20: {  // SetTarget2
        Value t = pop();
        if (t.isUndefined()) {
          // Undefined is no target from version 7; names then stay on the
          // script's own timeline.
          act.target = act.version > 6 ? nullptr : act.base;
          if (act.timelineScope >= 0 &&
              static_cast<std::size_t>(act.timelineScope) < act.scope.size())
            if (MovieClip* c = act.target ? targetClip() : act.base ? act.base->asClip() : nullptr)
              if (c->object) act.scope[static_cast<std::size_t>(act.timelineScope)] = c->object;
          break;
        }
        setTarget(str(t));
        break;
      }
      case 0x22: {  // GetProperty: an index that is no number names nothing
        double d = num(pop());
        int index = std::isnan(d) ? -1 : static_cast<int>(Whole(d, -1, 100));
        Value t = pop();
        MovieClip* c = clipOf(t);
        if (!c) {
          std::string path = str(t);
          c = path.empty() ? targetClip() : vm.resolveTarget(act, scopeClip(), path);
        }
        static const char* names[] = {
            "_x",           "_y",           "_xscale",       "_yscale",       "_currentframe",
            "_totalframes", "_alpha",       "_visible",      "_width",        "_height",
            "_rotation",    "_target",      "_framesloaded", "_name",         "_droptarget",
            "_url",         "_highquality", "_focusrect",    "_soundbuftime", "_quality",
            "_xmouse",      "_ymouse"};
        Value out;
        if (c && index >= 0 && index < 22) getClipProperty(*c, names[index], out);
        push(out);
        break;
      }
      case 0x23: {  // SetProperty
        Value v = pop();
        int index = static_cast<int>(Whole(num(pop()), -1, 100));
        Value t = pop();
        MovieClip* c = clipOf(t);
        if (!c) {
          std::string path = str(t);
          c = path.empty() ? targetClip() : vm.resolveTarget(act, scopeClip(), path);
        }
        static const char* names[] = {
            "_x",           "_y",           "_xscale",       "_yscale",       "_currentframe",
            "_totalframes", "_alpha",       "_visible",      "_width",        "_height",
            "_rotation",    "_target",      "_framesloaded", "_name",         "_droptarget",
            "_url",         "_highquality", "_focusrect",    "_soundbuftime", "_quality"};
        // The value is converted as the property reads it, settable or not.
        bool readOnly = index == 11 || index == 14 || index == 15;
        if (index == 13 || index == 19)
          v = Value(str(v));
        else if (index >= 0 && index < 22 && !readOnly)
          v = Value(num(v));
        if (c && index >= 0 && index < 20 && !readOnly) setClipProperty(*c, names[index], v);
        break;
      }
      case 0x24: {  // CloneSprite (duplicateMovieClip)
        double depth = num(pop());
        std::string name = str(pop());
        Value src = pop();
        MovieClip* c = clipOf(src);
        if (!c) c = vm.resolveTarget(act, targetClip(), str(src));
        duplicate(c, name, depth - 16384);  // the action's depth counts from the timeline's
        break;
      }
      case 0x25: {  // RemoveSprite
        Value t = pop();
        MovieClip* c = clipOf(t);
        if (!c) c = vm.resolveTarget(act, targetClip(), str(t));
        removeClip(c);
        break;
      }
      case 0x26: {  // Trace
        Value v = pop();
        auto& out = vm.player().onTrace;
        std::string line;
        try {
          line = Printable(v.isUndefined() ? "undefined" : str(v));
        } catch (const ScriptThrow&) {
          // A toString that throws: the object's plain name is traced, then
          // the error goes on.
          if (out)
            out(v.object() && v.object()->isFunction() ? "[type Function]" : "[type Object]");
          throw;
        }
        // The log has one kind of line end.
        std::replace(line.begin(), line.end(), '\r', '\n');
        if (out) out(line);
        break;
      }
      case 0x27: {  // StartDrag
        // Converted in the order popped, the flags as numbers; only a 1
        // (what compilers write) asks for the box.
        Value target = pop();
        MovieClip* c = clipOf(target);
        if (!c) c = vm.resolveTarget(act, scopeClip(), str(target));
        double lockNumber = num(pop());
        bool lock = lockNumber != 0 && !std::isnan(lockNumber);
        double box[4];
        bool constrained = num(pop()) == 1;
        if (constrained)
          for (int i = 3; i >= 0; --i) box[i] = num(pop());
        if (c) vm.player().startDrag(*c, lock, constrained ? box : nullptr);
        break;
      }
      case 0x28:  // EndDrag
        vm.player().stopDrag();
        break;
      case 0x8D: {  // WaitForFrame2: the same, for a frame given by value
        uint8_t skip = r.u8();
        Value frame = pop();
        // A whole number as a 32-bit integer; anything else that is no
        // whole number counts as frame 0, loaded.
        double d = frame.isNumber() ? frame.number() : std::nan("");
        if (!frame.isNumber()) {
          std::string t = str(frame);
          char* stop = nullptr;
          double parsed = std::strtod(t.c_str(), &stop);
          bool hex = t.find_first_of("xX") != std::string::npos;
          if (!t.empty() && *stop == 0 && !hex) d = parsed;
        }
        int32_t n = std::isfinite(d) && d == std::trunc(d) ? ToInt32(d) : 0;
        if (n == INT32_MIN) n = INT32_MAX;  // n - 1 wraps round, n + 1 stops at the top
        if (n > 16001) pc = skipActions(code, pc, end, skip);
        break;
      }
      case 0x30: {  // RandomNumber
        double m = num(pop());
        long n = Whole(m, 0, 1L << 31);
        if (n <= 0) {
          push(Value(0));
          break;
        }
        std::uniform_int_distribution<long> dist(0, n - 1);
        push(Value(static_cast<double>(dist(vm.player().random_))));
        break;
      }
      case 0x34:
        push(Value(std::floor(vm.player().timeMs())));
        break;
      // SWF 5
      case 0x88: {  // ConstantPool
        uint16_t n = r.u16();
        auto pool = std::make_shared<std::vector<std::string>>();
        for (uint16_t i = 0; i < n && !r.atEnd(); ++i) pool->push_back(text());
        act.constants = std::move(pool);
        break;
      }
      case 0x87: {  // StoreRegister
        uint8_t reg = r.u8();
        setRegister(reg, stack.empty() ? Value() : stack.back());
        break;
      }
      case 0x3A: {  // Delete
        std::string name = str(pop());
        Value o = pop();
        bool done = false;
        if (Object* obj = o.object())
          done = isProtoName(name) ? removeProto(obj) : obj->remove(name, caseless());
        push(logical(done));
        break;
      }
      case 0x3B: {  // Delete2
        std::string name = str(pop());
        bool done = false;
        if (std::size_t sep = pathSplit(name); sep != std::string::npos) {
          // A path: the variable at its end, looked for from each scope.
          std::string target = name.substr(0, sep), var = name.substr(sep + 1);
          Object* o = nullptr;
          for (auto it = act.scope.rbegin(); it != act.scope.rend() && !o; ++it)
            o = target.empty() ? nullptr : resolvePath(*it, target, true, true);
          if (o) {
            done = o->remove(var, caseless());
          } else if (!target.empty()) {
            // The reference's log says so when the path ends at a primitive.
            Value v = getVariable(target);
            if ((v.isString() || v.isNumber() || v.isBoolean()) && vm.player().onTrace)
              vm.player().onTrace(
                  "Parameters of primitive types are no longer coerced into the required type - "
                  "Object.");
          }
        } else {
          for (auto it = act.scope.rbegin(); it != act.scope.rend() && !done; ++it)
            done = (*it)->remove(name, caseless());
        }
        push(logical(done));
        break;
      }
      case 0x3C: {  // DefineLocal
        Value v = pop();
        std::string name = str(pop());
        if (act.locals)
          act.locals->set(name, v, caseless());
        else
          setVariable(name, v);
        break;
      }
      case 0x41: {  // DefineLocal2
        std::string name = str(pop());
        Object* o = act.locals ? act.locals : clipObject(targetClip());
        // Outside a function a path names where the variable goes.
        if (std::size_t sep = pathSplit(name); !act.locals && sep != std::string::npos) {
          std::string target = name.substr(0, sep);
          name = name.substr(sep + 1);
          o = nullptr;
          for (auto it = act.scope.rbegin(); it != act.scope.rend() && !o; ++it)
            o = resolvePath(*it, target, true, true);
        }
        // Left alone when there, inherited included.
        if (o && !name.empty() && !hasMember(o, name)) o->set(name, Value(), caseless());
        break;
      }
      case 0x3D: {  // CallFunction
        std::string name = str(pop());
        std::vector<Value> args = popArgs();
        Object* holder = nullptr;
        Value fn = getVariable(name, &holder);
        if (Object* sup = fn.object(); sup && sup->superHome) {
          push(callSuper(sup, args));  // super() as the old compilers write it
          break;
        }
        // A function found on a with-object, a clip, the locals or through a
        // path runs on that object.
        Object* self = holder && holder != vm.global_ ? holder
                       : act.thisObject               ? act.thisObject
                                                      : clipObject(scopeClip());
        push(vm.call(act, fn, self, args));
        if (baseGone()) {
          returnValue = Value();
          return Flow::Return;
        }
        break;
      }
      case 0x52: {  // CallMethod
        Value mname = pop();
        Value target = pop();
        std::vector<Value> args = popArgs();
        std::string n = mname.isUndefined() ? std::string() : str(mname);
        if (n.empty()) {
          if (Object* sup = target.object(); sup && sup->superHome) {
            push(callSuper(sup, args));
            break;
          }
          push(vm.call(act, target, nullptr, args));
          break;
        }
        if (Object* sup = target.object(); sup && sup->superHome) {
          // super.method(...): found above the home prototype, run on this.
          Object* above = superStart(sup);
          if (!above) {
            push(Value());
            break;
          }
          Object* from = above;
          while (from && !from->findOwn(n, caseless())) from = from->proto();
          push(vm.call(act, from ? readProperty(from, sup->superThis, n) : Value(), sup->superThis,
                       args, from));
          break;
        }
        // A primitive's method runs on the object it stands for.
        Value on = asObject(target);
        Object* self = vm.live(on.object());
        push(vm.call(act, on.isObject() ? getMember(on, n) : Value(), self, args));
        if (target.isObject() && baseGone()) {
          returnValue = Value();
          return Flow::Return;
        }
        break;
      }
      case 0x3E: {  // Return
        returnValue = pop();
        return Flow::Return;
      }
      case 0x3F: {  // Modulo
        double b = num(pop()), a = num(pop());
        push(Value(std::fmod(a, b)));
        break;
      }
      case 0x40: {  // NewObject
        std::string name = str(pop());
        std::vector<Value> args = popArgs();
        push(construct(getVariable(name), args));
        if (baseGone()) {
          returnValue = Value();
          return Flow::Return;
        }
        break;
      }
      case 0x53: {  // NewMethod
        Value mname = pop();
        Value target = pop();
        std::vector<Value> args = popArgs();
        Value ctor = (mname.isUndefined() || (mname.isString() && mname.string().empty()))
                         ? target
                         : getMember(target, str(mname));
        push(construct(ctor, args));
        if (target.isObject() && baseGone()) {
          returnValue = Value();
          return Flow::Return;
        }
        break;
      }
      case 0x42: {  // InitArray
        // A count out of range takes nothing and gives undefined.
        double n = num(pop());
        if (!(n >= 0 && n <= 2147483647.0)) {
          push(Value());
          break;
        }
        CheckArrayLength(n);
        std::size_t count = static_cast<std::size_t>(n), taken = std::min(count, stack.size());
        Object* a = vm.heap().make(vm.arrayProto_);
        a->isArray = true;
        a->className = "Array";
        for (std::size_t i = 0; i < taken; ++i) a->set(std::to_string(i), pop(), false);
        a->setHidden("length", static_cast<double>(count));
        push(Value(a));
        break;
      }
      case 0x43: {  // InitObject
        double n = num(pop());
        if (!(n >= 0 && n <= 2147483647.0)) {
          push(Value());
          break;
        }
        Object* o = vm.heap().make(vm.objectProto_);
        // Past the end of the stack every pair is (undefined, undefined):
        // one more of them is all that can change the object.
        std::size_t count = std::min(static_cast<std::size_t>(n), stack.size() / 2 + 1);
        for (std::size_t i = 0; i < count; ++i) {
          Value v = pop();
          std::string name = str(pop());
          if (isProtoName(name))
            setProtoValue(o, v);
          else
            o->set(name, v, caseless());
        }
        push(Value(o));
        break;
      }
      case 0x44: {  // TypeOf
        Value v = pop();
        const char* t = "undefined";
        switch (v.type()) {
          case Value::Type::Undefined:
            t = "undefined";
            break;
          case Value::Type::Null:
            t = "null";
            break;
          case Value::Type::Boolean:
            t = "boolean";
            break;
          case Value::Type::Number:
            t = "number";
            break;
          case Value::Type::String:
            t = "string";
            break;
          case Value::Type::Object:
            t = v.object()->isDisplay && v.object()->className == "MovieClip" ? "movieclip"
                : v.object()->isFunction()                                    ? "function"
                                                                              : "object";
            break;
        }
        push(Value(t));
        break;
      }
      case 0x45: {  // TargetPath
        Value v = pop();
        MovieClip* c = clipOf(v);
        push(c ? Value(vm.targetPath(*c, false)) : Value());
        break;
      }
      case 0x46:
      case 0x55: {  // Enumerate, Enumerate2
        Value v = pop();
        Object* o = op == 0x55 ? v.object() : getVariable(str(v)).object();
        push(Value());
        if (o) {
          // for..in sees the names in this order: the prototype's first,
          // then the object's own from the newest, then the named children
          // from the highest depth; the first ends on top.
          std::vector<std::string> names = enumerable(o, 0);
          if (MovieClip* c = clipOf(Value(o)))
            for (auto it = c->children.rbegin(); it != c->children.rend(); ++it)
              if (!it->second->name.empty()) names.push_back(it->second->name);
          for (auto it = names.rbegin(); it != names.rend(); ++it) push(Value(*it));
        }
        break;
      }
      case 0x47: {  // Add2
        Value b = toPrimitive(pop()), a = toPrimitive(pop());
        if (a.isString() || b.isString()) {
          std::string s = str(a);
          AppendText(s, str(b));
          push(Value(std::move(s)));
        } else {
          push(Value(num(a) + num(b)));
        }
        break;
      }
      case 0x48: {  // Less2
        Value b = pop(), a = pop();
        push(lessThan(a, b));
        break;
      }
      case 0x67: {  // Greater
        Value b = pop(), a = pop();
        push(lessThan(b, a));
        break;
      }
      case 0x49: {  // Equals2
        Value b = pop(), a = pop();
        push(Value(looseEquals(a, b)));
        break;
      }
      case 0x66: {  // StrictEquals
        Value b = pop(), a = pop();
        push(Value(strictEquals(a, b)));
        break;
      }
      case 0x4A:
        push(Value(num(pop())));
        break;
      case 0x4B:
        push(Value(str(pop())));
        break;
      case 0x4C:
        push(stack.empty() ? Value() : stack.back());
        break;
      case 0x4D: {
        Value b = pop(), a = pop();
        push(b);
        push(a);
        break;
      }
      case 0x4E: {  // GetMember
        std::string name = str(pop());
        Value o = pop();
        push(getMember(o, name));
        break;
      }
      case 0x4F: {  // SetMember
        Value v = pop();
        std::string name = str(pop());
        Value o = pop();
        setMember(o, name, v);
        break;
      }
      case 0x50:
        push(Value(num(pop()) + 1));
        break;
      case 0x51:
        push(Value(num(pop()) - 1));
        break;
      case 0x54: {  // InstanceOf
        Value ctor = pop();
        Value v = pop();
        // A primitive is no instance, and its class is not looked at.
        push(Value(v.isObject() && instanceOf(v, classPrototype(ctor))));
        break;
      }
      case 0x60:
      case 0x61:
      case 0x62:
      case 0x63:
      case 0x64:
      case 0x65: {
        double bd = num(pop()), ad = num(pop());
        int32_t a = ToInt32(ad), b = ToInt32(bd);
        double v = 0;
        switch (op) {
          case 0x60:
            v = a & b;
            break;
          case 0x61:
            v = a | b;
            break;
          case 0x62:
            v = a ^ b;
            break;
          case 0x63:
            v = static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31));
            break;
          case 0x64:
            v = a >> (b & 31);
            break;
          case 0x65:
            // Up to version 8 the result is read back as signed, which shows
            // when nothing was shifted.
            v = static_cast<uint32_t>(a) >> (b & 31);
            if (act.version <= 8) v = static_cast<int32_t>(static_cast<uint32_t>(v));
            break;
        }
        push(Value(v));
        break;
      }
      case 0x69: {  // Extends
        Value super = pop();
        Value sub = pop();
        Object* s = sub.object();
        Object* superProto = getMember(super, "prototype").object();
        if (s) {
          Object* p = vm.heap().make(superProto);
          p->setHidden("__constructor__", super);
          s->setHidden("prototype", Value(p));
        }
        break;
      }
      case 0x2B: {  // CastOp: the object if it is an instance of the class, else null
        Value o = pop();
        Value ctor = pop();
        // A primitive is made an object first, and is no instance.
        if (!o.isObject()) {
          asObject(o);
          push(Value::Null());
          break;
        }
        push(instanceOf(o, classPrototype(ctor)) ? o : Value::Null());
        break;
      }
      case 0x2C: {  // ImplementsOp: the class's prototype records its interfaces
        // Each prototype is read as stored, its getter aside; a second
        // implementing, even after one of nothing valid, changes nothing.
        auto ownPrototype = [&](const Value& v) -> Object* {
          Object* o = vm.live(v.object());
          const Object::Property* p = o ? o->findOwn("prototype", caseless()) : nullptr;
          return p ? p->value.object() : nullptr;
        };
        Object* proto = ownPrototype(pop());
        long n = Whole(num(pop()), 0, 1L << 20);
        bool first = proto && !proto->implemented && n > 0;
        if (first) proto->implemented = true;
        for (long i = 0; i < n && !stack.empty(); ++i) {
          Object* ip = ownPrototype(pop());
          if (first && ip && proto->interfaces.size() < 256) proto->interfaces.push_back(ip);
        }
        break;
      }
      case 0x2A:
        throw ScriptThrow{pop()};
      case 0x9B:    // DefineFunction
      case 0x8E: {  // DefineFunction2: registers and preload flags too
        std::string name = text();
        uint16_t n = r.u16();
        ScriptFunction f;
        f.name = name;
        if (op == 0x8E) {
          f.isFunction2 = true;
          f.registerCount = r.u8();
          f.flags = r.u16();
          for (uint16_t i = 0; i < n; ++i) {
            uint8_t reg = r.u8();
            f.params.emplace_back(reg, text());
          }
        } else {
          for (uint16_t i = 0; i < n; ++i) f.params.emplace_back(0, text());
        }
        std::size_t size = r.u16();
        if (size > end - next) return Flow::Normal;
        Object* fn = makeFunction(code + next, size, std::move(f));
        pc = next + size;
        if (name.empty())
          push(Value(fn));
        else
          defineNamed(name, Value(fn));
        break;
      }
      case 0x94: {  // With
        std::size_t size = r.u16();
        Value target = pop();
        if (size > end - next) return Flow::Normal;
        pc = next + size;
        // A primitive is boxed; with null or undefined the block is skipped.
        Object* o = asObject(target).object();
        if (!o) break;
        if (act.scope.size() > 64) break;
        act.scope.push_back(o);
        Flow f;
        try {
          f = run(code, next, next + size);
        } catch (...) {
          act.scope.pop_back();
          throw;
        }
        act.scope.pop_back();
        if (f == Flow::Return) return f;
        break;
      }
      case 0x8F: {  // Try
        uint8_t flags = r.u8();
        std::size_t trySize = r.u16(), catchSize = r.u16(), finallySize = r.u16();
        std::string catchName;
        uint8_t catchReg = 0;
        if (flags & 0x04)
          catchReg = r.u8();
        else
          catchName = text();
        std::size_t tryBegin = next, catchBegin = tryBegin + trySize,
                    finallyBegin = catchBegin + catchSize, after = finallyBegin + finallySize;
        if (after > end) return Flow::Normal;
        pc = after;
        Flow f = Flow::Normal;
        bool pending = false;
        Value thrown;
        std::size_t depth = stack.size();
        try {
          f = run(code, tryBegin, catchBegin);
        } catch (ScriptThrow& t) {
          // A throw drops what the try block left on the stack.
          if (stack.size() > depth) stack.resize(depth);
          if (flags & 0x01) {
            if (flags & 0x04) {
              setRegister(catchReg, t.value);
            } else {
              setVariable(catchName, t.value);
            }
            try {
              f = run(code, catchBegin, finallyBegin);
            } catch (ScriptThrow& t2) {
              pending = true;
              thrown = t2.value;
            }
          } else {
            pending = true;
            thrown = t.value;
          }
        }
        if (flags & 0x02) {
          Flow ff = run(code, finallyBegin, after);
          if (ff == Flow::Return) return ff;
        }
        if (pending) throw ScriptThrow{thrown};
        if (f == Flow::Return) return f;
        break;
      }
      default:
        break;  // unknown actions are passed over by their length
    }
  }
  return Flow::Normal;
}

}  // namespace glimmer::swf

namespace glimmer::swf {

Vm::Vm(Player& player) : player_(player) {
  setupGlobals();
  builtinObjects_ = liveAfterCollect_ = heap().size();
}

Heap& Vm::heap() { return player_.heap_; }

Value Vm::getMember(Activation& act, Object* o, const std::string& name) {
  std::vector<Value> st;
  Interp in{*this, act, st};
  return in.getMember(Value(o), name);
}

void Vm::setMember(Activation& act, Object* o, const std::string& name, const Value& v) {
  std::vector<Value> st;
  Interp in{*this, act, st};
  in.setMember(Value(o), name, v);
}

Value Vm::toObject(Activation& act, const Value& v, bool* plain) {
  if (!v.isString() && !v.isNumber() && !v.isBoolean()) return v;
  Object* proto = v.isString() ? stringProto_ : v.isNumber() ? numberProto_ : booleanProto_;
  std::vector<Value> st;
  Interp in{*this, act, st};
  // Read as scripts read it, but __resolve is not asked.
  Value ctor = in.getMember(Value(global_),
                            v.isString()   ? "String"
                            : v.isNumber() ? "Number"
                                           : "Boolean",
                            false);
  Object* c = ctor.object();
  if (!c) return Value();
  const Object::Property* p = c && c->native ? c->findOwn("prototype", false) : nullptr;
  if (p && p->value.object() == proto) {
    if (plain) *plain = true;
    return plain ? Value() : Value(box(v));
  }
  return in.construct(ctor, {v});
}

Object* Vm::box(const Value& v) {
  Object* o = heap().make(v.isString()   ? stringProto_
                          : v.isNumber() ? numberProto_
                                         : booleanProto_);
  o->primitive = v;
  o->className = v.isString() ? "String" : v.isNumber() ? "Number" : "Boolean";
  if (v.isString()) {
    o->setHidden("length", static_cast<double>(UnitCount(v.string())));
    o->findOwn("length", false)->dontDelete = true;
  }
  return o;
}

void Vm::beginFrame() {
  actions_ = 0;
  sharedStack_.clear();
  frameStartWall_ = player_.wallClock ? player_.wallClock() : 0;
}

double Vm::ToNumber(Activation& act, const Value& v) {
  switch (v.type()) {
    case Value::Type::Undefined:
    case Value::Type::Null:
      return act.version >= 7 ? std::nan("") : 0;
    case Value::Type::Boolean:
    case Value::Type::Number:
      return v.number();
    case Value::Type::String:
      return StringToNumber(v.string(), act.version);
    case Value::Type::Object: {
      Object* o = v.object();
      if (o->isDisplay || !act.vm) return act.version < 5 ? 0 : std::nan("");
      std::vector<Value> st;
      Interp in{*act.vm, act, st};
      Value r = in.primitiveNum(v);
      return in.primitiveAsNumber(r);
    }
  }
  return std::nan("");
}

std::string Vm::ToString(Activation& act, const Value& v) {
  switch (v.type()) {
    case Value::Type::Undefined:
      return act.version >= 7 ? "undefined" : "";
    case Value::Type::Null:
      return "null";
    case Value::Type::Boolean:
      if (act.version < 5) return v.boolean() ? "1" : "0";
      return v.boolean() ? "true" : "false";
    case Value::Type::Number:
      return NumberToString(v.number());
    case Value::Type::String:
      return v.string();
    case Value::Type::Object: {
      Object* o = v.object();
      // A String object is its text; a clip is its path; others are what
      // their toString() gives, when that is a string.
      if (o->primitive.isString()) return o->primitive.string();
      if (o->isDisplay) {
        // A clip that is gone (and not replaced) reads as empty text.
        o = act.vm ? act.vm->live(o) : nullptr;
        auto d = o ? o->display.lock() : nullptr;
        return d ? act.vm->targetPath(*d, false) : std::string();
      }
      if (act.vm) {
        std::vector<Value> st;
        Interp in{*act.vm, act, st};
        Value r = in.callOwnMethod(o, "toString");
        if (r.isString()) return r.string();
      }
      return o->isFunction() ? "[type Function]" : "[type Object]";
    }
  }
  return {};
}

bool Vm::ToBoolean(int version, const Value& v) {
  switch (v.type()) {
    case Value::Type::Undefined:
    case Value::Type::Null:
      return false;
    case Value::Type::Boolean:
      return v.boolean();
    case Value::Type::Number:
      return v.number() != 0 && !std::isnan(v.number());
    case Value::Type::String: {
      if (version >= 7) return !v.string().empty();
      double d = StringToNumber(v.string(), version);
      return d != 0 && !std::isnan(d);
    }
    case Value::Type::Object:
      return true;
  }
  return false;
}

Object* Vm::makeSuper(Object* self, Object* home) {
  if (!home) home = self ? self->proto() : nullptr;
  if (!home) return nullptr;
  Object* s = heap().make(home->proto());
  s->superThis = self;
  s->superHome = home;
  Object* p = self ? self->proto() : nullptr;
  for (int i = 0; p && i < 256; ++i, p = p->proto())
    if (p == home) {
      s->superDepth = i;
      break;
    }
  return s;
}

Value Vm::call(Activation& caller, const Value& fnValue, Object* thisObject,
               const std::vector<Value>& args, Object* home) {
  bool constructing = constructNext_, initing = constructing || superNext_;
  constructNext_ = superNext_ = false;
  Object* fn = fnValue.object();
  if (!fn) toObject(caller, fnValue);  // a primitive is made an object, for nothing
  if (!fn || !fn->isFunction()) return Value();
  if (caller.callDepth + 1 > player_.limits_.callDepth)
    throw ScriptLimit{"A script called functions too deeply (more than " +
                      std::to_string(player_.limits_.callDepth) + " levels) and was stopped."};
  if (fn->native) {
    // Natives change nothing of the activation but its depth: they run on
    // the caller's.
    struct Depth {
      int& d;
      Object*& init;
      Object* saved;
      ~Depth() {
        --d;
        init = saved;
      }
    } depth{++caller.callDepth, initThis_, initThis_};
    initThis_ = initing ? thisObject : nullptr;
    return fn->native(caller, thisObject, args);
  }
  const ScriptFunction& f = *fn->script;
  Activation a;
  a.vm = this;
  a.version = f.swfVersion;
  a.def = std::static_pointer_cast<const MovieDef>(f.owner);
  a.constants = f.constants;
  a.scope = f.scope;
  a.timelineScope = f.timelineScope;
  a.base = f.target.lock();
  // Its timeline taken off the stage: the clip at the same path now, if any.
  // Its timeline taken off the stage: the clip at the same path now, or
  // else the clip it is called on, or the caller's.
  if (!f.targetPath.empty() && (!a.base || !a.base->parent)) {
    MovieClip* c = a.base ? a.base->asClip() : nullptr;
    if (!c || player_.level(c->level) != c) {
      MovieClip* now = resolveTarget(caller, player_.level(0), f.targetPath);
      a.base = now ? now->shared_from_this() : nullptr;
      if (!now && thisObject && thisObject->isDisplay) a.base = thisObject->display.lock();
    }
  }
  // Called as a plain function from a version 5 script, a later movie's
  // function runs as that script's own would: on its clip.
  if (f.swfVersion >= 6 && caller.version == 5 && (!thisObject || thisObject == caller.locals))
    a.version = 5;
  if (!a.base || a.version != f.swfVersion) a.base = caller.target;
  if (a.version < 6) {
    // Before version 6 a function keeps no scope of its own: it runs on
    // the clip it is called on, or the timeline that defined it.
    if (thisObject && thisObject->isDisplay)
      if (auto d = thisObject->display.lock())
        if (d->asClip()) a.base = d;
    MovieClip* c = a.base ? a.base->asClip() : nullptr;
    a.scope = {global_};
    a.timelineScope = -1;
    if (c && c->object) {
      a.scope.push_back(c->object);
      a.timelineScope = 1;
    }
  }
  a.target = a.base;
  a.thisObject = thisObject;
  a.callDepth = caller.callDepth + 1;
  a.constructing = constructing;
  Object* locals = heap().make(nullptr);
  a.locals = locals;
  a.scope.push_back(locals);
  // `arguments`, unless a DefineFunction2 function does without it.
  Object* argsArray = nullptr;
  if (!f.isFunction2 || (f.flags & 0x0004) || !(f.flags & 0x0008)) {
    argsArray = heap().make(arrayProto_);
    argsArray->isArray = true;
    for (std::size_t i = 0; i < args.size(); ++i) argsArray->set(std::to_string(i), args[i], false);
    argsArray->setHidden("length", static_cast<double>(args.size()));
    argsArray->setHidden("callee", fnValue);
    argsArray->setHidden("caller", caller.callee ? Value(caller.callee) : Value::Null());
  }
  a.callee = fn;
  // `this` is a local like `arguments`: a script may assign it, and that
  // changes this function's `this` only.
  auto localThis = [&] {
    MovieClip* c = a.base ? a.base->asClip() : nullptr;
    locals->setHidden("this", thisObject ? Value(thisObject) : Value(c ? c->object : nullptr));
  };
  if (f.isFunction2) {
    a.registers.resize(std::max<std::size_t>(f.registerCount, 1));
    std::size_t reg = 1;
    auto preload = [&](Value v) {
      if (reg < a.registers.size()) a.registers[reg] = std::move(v);
      ++reg;
    };
    MovieClip* clip = a.base ? a.base->asClip() : nullptr;
    // Flags: preload/suppress this (1/2), arguments (4/8), super (0x10/0x20),
    // preload _root, _parent, _global (0x40, 0x80, 0x100). A preloaded value
    // takes the next register and is no local name.
    // Both flags: the register is taken and left undefined.
    auto take = [&](bool suppressed, Value v) { preload(suppressed ? Value() : std::move(v)); };
    if (f.flags & 0x0001) take(f.flags & 0x0002, thisObject ? Value(thisObject) : Value());
    if (f.flags & 0x0003)
      a.thisObject = nullptr;
    else
      localThis();
    if (f.flags & 0x0004)
      preload(Value(argsArray));
    else if (!(f.flags & 0x0008))
      locals->set("arguments", Value(argsArray), false);
    if (f.flags & 0x0010)
      take(f.flags & 0x0020, Value(makeSuper(thisObject, home)));
    else if (!(f.flags & 0x0020))
      locals->setHidden("super", Value(makeSuper(thisObject, home)));
    if (f.flags & 0x0040) preload(clip ? Value(clip->scriptRoot()->object) : Value());
    // A root has no _parent, and then no register goes to it.
    if ((f.flags & 0x0080) && clip && clip->parent) preload(Value(clip->parent->object));
    if (f.flags & 0x0100) preload(Value(global_));
    for (std::size_t i = 0; i < f.params.size(); ++i) {
      Value v = i < args.size() ? args[i] : Value();
      if (f.params[i].first != 0) {
        if (f.params[i].first < a.registers.size()) a.registers[f.params[i].first] = v;
      } else {
        locals->set(f.params[i].second, v, a.caseless());
      }
    }
  } else {
    // A DefineFunction function has no registers of its own: it works on
    // the global four.
    locals->set("arguments", Value(argsArray), false);
    localThis();
    if (f.swfVersion >= 6) locals->setHidden("super", Value(makeSuper(thisObject, home)));
    for (std::size_t i = 0; i < f.params.size(); ++i)
      locals->set(f.params[i].second, i < args.size() ? args[i] : Value(), a.caseless());
  }
  std::vector<Value> stack;
  stack.reserve(16);
  Interp in{*this, a, stack};
  if (in.run(f.code, 0, f.size) == Flow::Return) return in.returnValue;
  return Value();
}

namespace {

// The stack budget counts from the outermost script: this marks where it
// starts unless a script is already running, and clears the mark after.
class StackMark {
 public:
  explicit StackMark(const char*& slot) : slot_(slot), saved_(slot) {
    if (!slot_) slot_ = &here_;
  }
  ~StackMark() { slot_ = saved_; }
  StackMark(const StackMark&) = delete;
  StackMark& operator=(const StackMark&) = delete;

 private:
  const char*& slot_;
  const char* saved_;
  char here_ = 0;
};

}  // namespace

Activation Vm::clipActivation(MovieClip& clip, std::shared_ptr<const MovieDef> def, int version) {
  Activation a;
  a.vm = this;
  a.version = version;
  a.def = std::move(def);
  a.scope = {global_, clip.object};
  a.timelineScope = 1;
  a.base = a.target = clip.shared_from_this();
  return a;
}

void Vm::runScript(const std::shared_ptr<MovieClip>& clip,
                   const std::shared_ptr<const MovieDef>& def, std::size_t offset,
                   std::size_t size) {
  Activation a = clipActivation(*clip, def, def->version());
  std::vector<Value> own;
  // Each block of actions the timeline runs starts with empty registers,
  // but with the values the last one left on the stack.
  if (!stackBase_)
    for (Value& r : globalRegisters_) r = Value();
  Interp in{*this, a, stackBase_ ? own : sharedStack_};
  StackMark mark(stackBase_);
  try {
    in.run(def->data() + offset, 0, size);
  } catch (const ScriptThrow& t) {
    uncaught(a, t.value);  // it ends the script
  } catch (const SwfError&) {
    // A damaged action ends the script; the movie plays on.
  }
}

void Vm::uncaught(Activation& a, const Value& thrown) {
  if (!player_.onTrace) return;
  std::string text;
  try {
    text = ToString(a, thrown);
  } catch (const ScriptThrow&) {
  } catch (const SwfError&) {
  }
  player_.onTrace("Warning: Uncaught exception, " + text);
}

void Vm::runMethod(const std::shared_ptr<MovieClip>& clip, const std::string& name) {
  if (!clip->object) return;
  Activation a = clipActivation(*clip, clip->movie, clip->movie ? clip->movie->version() : 6);
  std::vector<Value> stack;
  Interp in{*this, a, stack};
  StackMark mark(stackBase_);
  try {
    // A clip being unloaded answers with its own method, not with that of
    // a clip now at its path.
    Value fn;
    if (live(clip->object) == clip->object) {
      fn = in.getMember(Value(clip->object), name);
    } else if (const Value* v = clip->object->lookup(name, a.caseless())) {
      fn = *v;
    }
    if (fn.object() && fn.object()->isFunction()) call(a, fn, clip->object, {});
  } catch (const ScriptThrow& t) {
    uncaught(a, t.value);
  } catch (const SwfError&) {
  }
}

bool Vm::clipBounds(const DisplayObject& obj, const Matrix& m, Rect& out, bool edges) {
  Activation a;
  a.vm = this;
  std::vector<Value> st;
  Interp in{*this, a, st};
  bool any = false;
  in.bounds(obj, m, out, any, 0, edges);
  return any;
}

Object* Vm::live(Object* o) const {
  if (!o || !o->isDisplay) return o;
  auto d = o->display.lock();
  if (MovieClip* c = d ? d->asClip() : nullptr) {
    const MovieClip* r = c;
    while (r->parent) r = r->parent;
    if (player_.level(r->level) == r || !r->formerNames.empty()) return o;
  }
  // "_levelN.a.b": the level, then each child by name.
  const std::string& path = o->clipPath;
  if (path.compare(0, 6, "_level") != 0) return nullptr;
  std::size_t dot = path.find('.');
  MovieClip* c = player_.level(std::atoi(path.substr(6, dot - 6).c_str()));
  while (c && dot != std::string::npos) {
    std::size_t next = path.find('.', dot + 1);
    DisplayObject* child = c->childNamed(path.substr(dot + 1, next - dot - 1), false);
    c = child ? child->asClip() : nullptr;
    dot = next;
  }
  return c ? c->object : nullptr;
}

Object* Vm::makeClipObject(MovieClip& clip) {
  // Before SWF 6 a button is no object: its name and its children's
  // _parent stand for the timeline it is on.
  if (clip.isButton && clip.movie && clip.movie->file().version < 6 && clip.parent &&
      clip.parent->object) {
    player_.enlist(clip);
    return clip.parent->object;
  }
  Object* o = heap().make(clipProto_);
  o->isDisplay = true;
  o->display = clip.shared_from_this();
  o->clipPath = targetPath(clip, false);
  o->className = clip.isButton ? "Button" : "MovieClip";  // typeof: "object" for a button
  if (clip.isButton) o->setProto(buttonProto_);
  player_.enlist(clip);
  if (clip.isTextField || clip.isVideo) {
    o->setProto(clip.isTextField ? textFieldProto_ : videoProto_);
    o->className = clip.isTextField ? "TextField" : "Video";
  }
  return o;
}

MovieClip* Vm::resolveTarget(Activation& act, MovieClip* start, const std::string& path) {
  if (path.empty()) return start;
  MovieClip* c = start;
  std::size_t i = 0, n = path.size();
  if (path[0] == '/') {
    c = start ? start->scriptRoot() : player_.level(0);
    i = 1;
  }
  bool caseless = act.caseless();
  int steps = 0;
  while (i < n && c) {
    if (++steps > 1000) return nullptr;
    std::string tok;
    if (path.compare(i, 2, "..") == 0) {
      tok = "..";
      i += 2;
    } else {
      std::size_t j = path.find_first_of("/:.", i);
      if (j == std::string::npos) j = n;
      tok = path.substr(i, j - i);
      i = j;
    }
    if (i < n && (path[i] == '/' || path[i] == ':' || path[i] == '.')) ++i;
    if (tok.empty()) continue;
    std::string low = Lower(tok);
    if (low == ".." || low == "_parent") {
      c = c->parent;
    } else if (low == "_root") {
      c = c->scriptRoot();
    } else if (low == "this") {
    } else if (low.size() > 6 && low.compare(0, 6, "_level") == 0 && IsDigits(low.substr(6))) {
      c = player_.level(std::atoi(low.c_str() + 6));
    } else if (DisplayObject* child = c->childNamed(tok, caseless)) {
      c = child->asClip();
    } else {
      const Object::Property* p = c->object ? c->object->findOwn(tok, caseless) : nullptr;
      Object* o = p ? p->value.object() : nullptr;
      auto d = o && o->isDisplay ? o->display.lock() : nullptr;
      c = d ? d->asClip() : nullptr;
    }
  }
  return c;
}

std::string Vm::targetPath(const DisplayObject& obj, bool slashes) const {
  std::vector<const std::string*> names;  // from the clip up
  const DisplayObject* o = &obj;
  while (o->parent) {
    names.push_back(&o->name);
    o = o->parent;
  }
  const MovieClip* root = const_cast<DisplayObject*>(o)->asClip();
  int level = root ? root->level : 0;
  // A clip removed this frame still answers with the path it had.
  if (root && !root->formerNames.empty() && player_.level(level) != root)
    for (auto it = root->formerNames.rbegin(); it != root->formerNames.rend(); ++it)
      names.push_back(&*it);
  std::string out;
  if (slashes) {
    out = level == 0 ? "" : "_level" + std::to_string(level);
    for (auto it = names.rbegin(); it != names.rend(); ++it) out += "/" + **it;
    if (out.empty()) out = "/";
  } else {
    out = "_level" + std::to_string(level);
    for (auto it = names.rbegin(); it != names.rend(); ++it) out += "." + **it;
  }
  return out;
}

void Vm::setVariableFromHost(MovieClip& root, const std::string& path, const std::string& value) {
  Activation a = clipActivation(root, root.movie, root.movie ? root.movie->version() : 6);
  std::vector<Value> stack;
  Interp in{*this, a, stack};
  try {
    in.setVariable(path, Value(value));
  } catch (const ScriptLimit&) {
  } catch (const ScriptThrow&) {
  }
}

Value Vm::getVariableFromHost(MovieClip& root, const std::string& path) {
  Activation a = clipActivation(root, root.movie, root.movie ? root.movie->version() : 6);
  std::vector<Value> stack;
  Interp in{*this, a, stack};
  try {
    return in.getVariable(path);
  } catch (const ScriptLimit&) {
  } catch (const ScriptThrow&) {
  }
  return Value();
}

Object* Vm::native(Object* on, const std::string& name, NativeFunction fn) {
  Object* f = heap().make(functionProto_);
  f->native = std::move(fn);
  f->className = "Function";
  on->setHidden(name, Value(f));
  return f;
}

Object::Property* Vm::nativeAccessor(Object* on, const std::string& name, NativeFunction get,
                                     NativeFunction set) {
  Object* g = heap().make(functionProto_);
  g->native = std::move(get);
  Object* s = nullptr;
  if (set) {
    s = heap().make(functionProto_);
    s->native = std::move(set);
  }
  on->setAccessor(name, g, s, false);
  Object::Property* p = on->findOwn(name, false);
  if (p) p->dontEnum = true;
  return p;
}

void Vm::setupGlobals() {
  objectProto_ = heap().make(nullptr);
  functionProto_ = heap().make(objectProto_);
  // The global object has no prototype: `_global == undefined` holds, as
  // its valueOf() is undefined.
  global_ = heap().make(nullptr);
  auto native = [this](Object* on, const std::string& name, NativeFunction fn) {
    return this->native(on, name, std::move(fn));
  };
  auto num = [](Activation& a, const Value& v) { return ToNumber(a, v); };

  // Object(v): v itself when an object, a primitive boxed, otherwise a new
  // object.
  Object* objectCtor =
      native(global_, "Object", [this](Activation&, Object* self, const auto& args) {
        Value v = Arg(args, 0);
        if (v.isObject()) return v;
        if (!v.isNullish()) return Value(box(v));
        // new Object() is the object being made; Object() a bare one without
        // a prototype.
        bool constructing = self && self->proto() == objectProto_ && !self->isDisplay &&
                            self->findOwn("__constructor__", false);
        return Value(constructing ? self : heap().make(nullptr));
      });
  objectCtor->setHidden("prototype", Value(objectProto_));
  objectProto_->setHidden("constructor", Value(objectCtor));
  native(objectProto_, "hasOwnProperty", [](Activation& a, Object* self, const auto& args) {
    if (!self || args.empty()) return Value(false);
    std::string name = ToString(a, args[0]);
    if (name == "__proto__") return Value(self->proto() != nullptr);  // held as one
    return Value(self->findOwn(name, a.caseless()) != nullptr);
  });
  Object* functionCtor =
      native(global_, "Function", [this](Activation&, Object* self, const auto& args) {
        // Function(v) is v itself; Function() a bare object, as Object() is.
        if (!args.empty()) return args[0];
        bool constructing =
            self && self->proto() == functionProto_ && self->findOwn("__constructor__", false);
        return Value(constructing ? self : heap().make(nullptr));
      });
  functionCtor->setHidden("prototype", Value(functionProto_));
  // call and apply: `this` is the first argument as an object, or the
  // global object when it is undefined, null or a primitive that makes none.
  auto thisArg = [this](Activation& a, const Value& v) {
    Object* o = toObject(a, v).object();
    return o ? o : global_;
  };
  native(functionProto_, "call", [this, thisArg](Activation& a, Object* self, const auto& args) {
    std::vector<Value> rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    return call(a, Value(self), thisArg(a, Arg(args, 0)), rest);
  });
  native(functionProto_, "apply", [this, thisArg](Activation& a, Object* self, const auto& args) {
    std::vector<Value> rest;
    if (Object* arr = Arg(args, 1).object()) {
      std::vector<Value> st;
      Interp in{*this, a, st};
      // Any object with a length will do; its elements are read as members.
      // A million arguments are the most a call takes.
      double n = Vm::ToNumber(a, in.getMember(Value(arr), "length"));
      std::size_t count = n > 0 ? static_cast<std::size_t>(std::min(n, 1048576.0)) : 0;
      if (arr->isArray) {
        rest = ArrayElements(a, arr);  // one pass over the elements
        rest.resize(std::min(rest.size(), count));
      } else {
        for (std::size_t i = 0; i < count; ++i)
          rest.push_back(in.getMember(Value(arr), std::to_string(i)));
      }
    }
    return call(a, Value(self), thisArg(a, Arg(args, 0)), rest);
  });

  setupArray();
  setupObjectMethods();

  setupString();
  setupNumberAndBoolean();

  setupGlobalFunctions();

  setupMath();

  // MovieClip (more in builtins_clip.cpp)
  clipProto_ = heap().make(objectProto_);
  Object* clipCtor =
      native(global_, "MovieClip", [](Activation&, Object*, const auto&) { return Value(); });
  clipCtor->setHidden("prototype", Value(clipProto_));
  native(clipProto_, "play", [](Activation&, Object* self, const auto&) {
    if (MovieClip* c = ThisClip(self)) c->playing = true;
    return Value();
  });
  native(clipProto_, "stop", [](Activation&, Object* self, const auto&) {
    if (MovieClip* c = ThisClip(self)) c->playing = false;
    return Value();
  });
  for (bool play : {true, false}) {
    native(clipProto_, play ? "gotoAndPlay" : "gotoAndStop",
           [this, play](Activation& a, Object* self, const auto& args) {
             MovieClip* c = ThisClip(self);
             std::vector<Value> st;
             Interp in{*this, a, st};
             in.gotoValue(c, Arg(args, 0), play, 0);
             return Value();
           });
  }
  native(clipProto_, "nextFrame", [this](Activation&, Object* self, const auto&) {
    if (MovieClip* c = ThisClip(self)) player_.gotoClipFrame(*c, c->currentFrame + 1, false);
    return Value();
  });
  native(clipProto_, "prevFrame", [this](Activation&, Object* self, const auto&) {
    if (MovieClip* c = ThisClip(self)) player_.gotoClipFrame(*c, c->currentFrame - 1, false);
    return Value();
  });
  native(clipProto_, "getDepth", [](Activation&, Object* self, const auto&) {
    MovieClip* c = ThisClip(self);
    return c ? Value(static_cast<double>(c->depth - 16384)) : Value();
  });
  // Text fields and videos the timeline placed have classes of their own;
  // a text field answers getDepth as a clip does.
  textFieldProto_ = heap().make(objectProto_);
  native(global_, "TextField", [](Activation&, Object*, const auto&) {
    return Value();
  })->setHidden("prototype", Value(textFieldProto_));
  native(textFieldProto_, "getDepth", [](Activation&, Object* self, const auto&) {
    MovieClip* c = ThisClip(self);
    return c ? Value(static_cast<double>(c->depth - 16384)) : Value();
  });
  // Buttons of SWF 6 on: their own class, whose `enabled` is enumerable.
  buttonProto_ = heap().make(objectProto_);
  native(global_, "Button", [](Activation&, Object*, const auto&) {
    return Value();
  })->setHidden("prototype", Value(buttonProto_));
  native(buttonProto_, "getDepth", [](Activation&, Object* self, const auto&) {
    MovieClip* c = ThisClip(self);
    return c ? Value(static_cast<double>(c->depth - 16384)) : Value();
  });
  buttonProto_->set("enabled", Value(true), false);
  buttonProto_->setHidden("useHandCursor", Value(true));
  videoProto_ = heap().make(objectProto_);
  native(global_, "Video", [](Activation&, Object*, const auto&) {
    return Value();
  })->setHidden("prototype", Value(videoProto_));
  // A movie's root counts the file, a sprite the tags of its timeline, a
  // clip with no timeline nothing.
  for (const char* name : {"getBytesLoaded", "getBytesTotal"})
    native(clipProto_, name, [](Activation&, Object* self, const auto&) {
      MovieClip* c = ThisClip(self);
      if (!c || !c->movie) return Value();
      if (!c->timeline) return Value(0);
      if (c->timeline == &c->movie->root())
        return Value(static_cast<double>(c->movie->file().data.size()));
      return Value(static_cast<double>(c->timeline->end - c->timeline->frameStarts.front()));
    });
  native(clipProto_, "duplicateMovieClip",
         [this, num](Activation& a, Object* self, const auto& args) {
           std::vector<Value> st;
           Interp in{*this, a, st};
           std::string name = ToString(a, Arg(args, 0));  // before the depth, as the reference
           MovieClip* m = in.duplicate(ThisClip(self), name, num(a, Arg(args, 1)));
           if (!m || !m->object) return Value();
           // The init object's properties go onto the copy.
           if (Object* init = Arg(args, 2).object())
             for (const auto& p : init->properties()) m->object->set(p.name, p.value, a.caseless());
           return Value(m->object);
         });
  native(clipProto_, "removeMovieClip", [this](Activation& a, Object* self, const auto&) {
    std::vector<Value> st;
    Interp in{*this, a, st};
    in.removeClip(ThisClip(self));
    return Value();
  });
  native(clipProto_, "loadMovie", [this](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    if (!c) return Value();
    std::vector<Value> st;
    Activation b = a;
    b.target = c->shared_from_this();
    Interp in{*this, b, st};
    in.requestLoad(ToString(a, Arg(args, 0)), "");
    return Value();
  });
  // MovieClipLoader: loadClip loads as loadMovie does and tells the
  // loader's listeners (itself among them) onLoadStart, onLoadProgress and
  // onLoadComplete once the movie is in, onLoadInit after its first frame,
  // or onLoadError.
  Object* loaderProto = heap().make(objectProto_);
  Object* loaderCtor =
      native(global_, "MovieClipLoader", [this](Activation& a, Object* self, const auto&) {
        if (!self) return Value();
        Object* broadcaster = global_->lookup("AsBroadcaster", false)->object();
        call(a, *broadcaster->lookup("initialize", false), broadcaster, {Value(self)});
        call(a, Value(self->lookup("addListener", false)->object()), self, {Value(self)});
        return Value();
      });
  loaderCtor->setHidden("prototype", Value(loaderProto));
  loaderProto->setHidden("constructor", Value(loaderCtor));
  native(loaderProto, "loadClip", [this](Activation& a, Object* self, const auto& args) {
    Value target = Arg(args, 1);
    std::vector<Value> st;
    Activation b = a;
    std::string path;
    if (MovieClip* c = ThisClip(target.object()))
      b.target = c->shared_from_this();
    else if (target.isNumber())
      path = "_level" + std::to_string(ToInt32(target.number()));
    else if (target.isString())
      path = target.string();
    else
      return Value(false);
    Interp in{*this, b, st};
    in.requestLoad(ToString(a, Arg(args, 0)), path, self);
    return Value(true);
  });
  native(clipProto_, "unloadMovie", [this](Activation& a, Object* self, const auto&) {
    MovieClip* c = ThisClip(self);
    if (!c) return Value();
    std::vector<Value> st;
    Activation b = a;
    b.target = c->shared_from_this();
    Interp in{*this, b, st};
    in.requestLoad("", "");
    return Value();
  });

  setupClipMethods();
  setupDrawing();
  // The clip methods that came with Flash 6, 7 and 8 are unseen by older
  // movies' scripts (ASSetPropFlags' version bits, as the reference sets).
  struct Since {
    const char* name;
    uint16_t bits;
  };
  static const Since since[] = {{"getDepth", 0x80},
                                {"setMask", 0x80},
                                {"createEmptyMovieClip", 0x80},
                                {"createTextField", 0x80},
                                {"lineStyle", 0x80},
                                {"beginFill", 0x80},
                                {"beginGradientFill", 0x80},
                                {"moveTo", 0x80},
                                {"lineTo", 0x80},
                                {"curveTo", 0x80},
                                {"endFill", 0x80},
                                {"clear", 0x80},
                                {"getNextHighestDepth", 0x180},
                                {"getInstanceAtDepth", 0x180},
                                {"lineGradientStyle", 0x1180},
                                {"getRect", 0x1180}};
  for (const Since& s : since)
    if (Object::Property* p = clipProto_->findOwn(s.name, false)) p->versionBits = s.bits;
  setupStage();
  setupColor();
  setupGeom();
  setupFilters();
  setupDate();
  setupTimers();

  setupSound();
  setupNativeIds();

  // A class's prototype cannot be deleted.
  for (const auto& p : global_->properties())
    if (Object* ctor = p.value.object())
      if (Object::Property* proto = ctor->findOwn("prototype", false)) proto->dontDelete = true;
}

}  // namespace glimmer::swf

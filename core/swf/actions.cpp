#include "core/swf/actions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A script's throw, caught by Try.
struct ScriptThrow {
  Value value;
};

enum class Flow { Normal, Return };

bool IsDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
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
  double num(const Value& v) { return Vm::ToNumber(act, v); }
  std::string str(const Value& v) { return Vm::ToString(act, v); }
  bool boolean(const Value& v) { return Vm::ToBoolean(act.version, v); }
  Value logical(bool b) { return act.version >= 5 ? Value(b) : Value(b ? 1 : 0); }
  bool caseless() const { return act.caseless(); }

  MovieClip* targetClip() {
    return act.target && act.target->parent ? act.target->asClip()
           : act.target                     ? act.target->asClip()
                                            : nullptr;
  }
  // Where names and paths start: the target, or the script's own clip
  // when a tellTarget named no clip (timeline actions then do nothing).
  MovieClip* scopeClip() {
    MovieClip* c = targetClip();
    return c ? c : act.base ? act.base->asClip() : nullptr;
  }
  MovieClip* clipOf(const Value& v) {
    if (Object* o = v.object())
      if (o->isDisplay)
        if (auto d = o->display.lock()) return d->asClip();
    return nullptr;
  }
  Object* clipObject(MovieClip* c) { return c ? c->object : nullptr; }

  // ---- properties of clips -------------------------------------------------
  bool getClipProperty(MovieClip& c, const std::string& rawName, Value& out) {
    std::string n = Lower(rawName);
    if (n.empty() || n[0] != '_') return false;
    const Matrix& m = c.matrix;
    if (n == "_x")
      out = m.tx / 20;
    else if (n == "_y")
      out = m.ty / 20;
    else if (n == "_xscale")
      out = std::sqrt(m.a * m.a + m.b * m.b) * 100;
    else if (n == "_yscale")
      out = std::sqrt(m.c * m.c + m.d * m.d) * 100;
    else if (n == "_rotation")
      out = std::atan2(m.b, m.a) * 180 / kPi;
    else if (n == "_alpha")
      out = c.colorTransform.am * 100;
    else if (n == "_visible")
      out = logical(c.visible);
    else if (n == "_currentframe")
      out = c.currentFrame;
    else if (n == "_totalframes" || n == "_framesloaded")
      out = c.totalFrames();
    else if (n == "_name")
      out = Value(c.name);
    else if (n == "_target")
      out = Value(vm.targetPath(c, true));
    else if (n == "_url")
      out = Value(c.movie ? c.movie->url() : std::string());
    else if (n == "_parent")
      out = c.parent ? Value(c.parent->object) : Value();
    else if (n == "_root")
      out = Value(c.root()->object);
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
    else if (n == "_xmouse" || n == "_ymouse")
      out = 0;
    else if (n == "_droptarget")
      out = Value("");
    else
      return false;
    return true;
  }

  void bounds(const DisplayObject& o, const Matrix& m, Rect& acc, bool& any, int depth) {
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
      for (const auto& ch : c->children)
        bounds(*ch.second, m * ch.second->matrix, acc, any, depth + 1);
    } else if (o.movie) {
      add(o.movie->graphics().bounds(o.characterId, o.ratio), m);
    }
  }

  bool setClipProperty(MovieClip& c, const std::string& rawName, const Value& v) {
    std::string n = Lower(rawName);
    if (n.empty() || n[0] != '_') return false;
    Matrix& m = c.matrix;
    double sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    double rot = std::atan2(m.b, m.a);
    auto recompose = [&] {
      m.a = sx * std::cos(rot);
      m.b = sx * std::sin(rot);
      m.c = -sy * std::sin(rot);
      m.d = sy * std::cos(rot);
    };
    double d = num(v);
    bool finite = std::isfinite(d);
    if (n == "_x") {
      if (finite) m.tx = d * 20;
    } else if (n == "_y") {
      if (finite) m.ty = d * 20;
    } else if (n == "_xscale") {
      if (finite) {
        sx = d / 100;
        recompose();
      }
    } else if (n == "_yscale") {
      if (finite) {
        sy = d / 100;
        recompose();
      }
    } else if (n == "_rotation") {
      if (finite) {
        rot = std::fmod(d, 360) * kPi / 180;
        recompose();
      }
    } else if (n == "_alpha") {
      if (finite) c.colorTransform.am = d / 100;
    } else if (n == "_visible")
      c.visible = boolean(v);
    else if (n == "_name")
      c.name = str(v);
    else if (n == "_width" || n == "_height" || n == "_quality" || n == "_highquality" ||
             n == "_focusrect" || n == "_soundbuftime") {
    } else
      return false;
    c.scriptTransformed = true;
    return true;
  }

  // ---- members -------------------------------------------------------------
  Value getMember(const Value& target, const std::string& name) {
    if (target.isString()) {
      if (name == "length") return static_cast<double>(Utf8Chars(target.string()).size());
      if (const Value* v = vm.stringProto_->lookup(name, caseless())) return *v;
      return Value();
    }
    if (target.isNumber() || target.isBoolean()) {
      Object* proto = target.isNumber() ? vm.numberProto_ : vm.booleanProto_;
      if (const Value* v = proto->lookup(name, caseless())) return *v;
      return Value();
    }
    Object* o = target.object();
    if (!o) return Value();
    if (o->isDisplay) {
      auto d = o->display.lock();
      MovieClip* c = d ? d->asClip() : nullptr;
      if (o->findOwn(name, caseless())) return readProperty(o, o, name);
      if (c) {
        if (DisplayObject* child = c->childNamed(name, caseless()))
          if (MovieClip* cc = child->asClip()) return Value(cc->object);
        Value out;
        if (getClipProperty(*c, name, out)) return out;
      }
      return o->proto() ? readProperty(o->proto(), o, name) : Value();
    }
    if (name == "__proto__") return Value(o->proto());
    return readProperty(o, o, name);
  }

  // A property found from `from` up the prototype chain, read through its
  // getter where addProperty gave it one (with `self` as this).
  Value readProperty(Object* from, Object* self, const std::string& name) {
    const Object::Property* p = from->lookupProperty(name, caseless());
    if (!p) return Value();
    if (p->getter) return vm.call(act, Value(p->getter), self, {});
    return p->value;
  }

  // A plain write to an object: through a setter up the chain, past
  // read-only properties, and through the watchers of the name.
  void writeProperty(Object* o, const std::string& name, Value v) {
    const Object::Property* p = o->lookupProperty(name, caseless());
    if (p && (p->getter || p->setter)) {
      if (p->setter) vm.call(act, Value(p->setter), o, {v});
      return;
    }
    Object::Property* own = o->findOwn(name, caseless());
    if (own && own->readOnly) return;
    for (auto& w : o->watchers) {
      if (w.running || !(caseless() ? Lower(w.name) == Lower(name) : w.name == name)) continue;
      Value old = own ? own->value : Value();
      Value callback = w.callback, data = w.data;
      w.running = true;
      struct Done {
        Object* o;
        std::string n;
        ~Done() {
          for (auto& x : o->watchers)
            if (x.name == n) x.running = false;
        }
      } done{o, w.name};
      v = vm.call(act, callback, o, {Value(name), old, v, data});
      break;
    }
    o->set(name, std::move(v), caseless());
  }

  void setMember(const Value& target, const std::string& name, const Value& v) {
    Object* o = target.object();
    if (!o) return;
    if (o->isDisplay) {
      if (auto d = o->display.lock())
        if (MovieClip* c = d->asClip())
          if (setClipProperty(*c, name, v)) return;
    }
    if (name == "__proto__") {
      o->setProto(v.object());
      return;
    }
    writeProperty(o, name, v);
    if (o->isArray && IsDigits(name)) {
      double idx = std::strtod(name.c_str(), nullptr);
      const Object::Property* len = o->findOwn("length", false);
      double cur = len ? len->value.number() : 0;
      if (idx + 1 > cur) o->setHidden("length", idx + 1);
    }
  }

  // Whether `proto` is on v's prototype chain, or an interface one of the
  // prototypes there implements.
  bool instanceOf(const Value& v, Object* proto) {
    Object* o = v.object();
    if (!o || !proto) return false;
    std::function<bool(Object*, int)> implements = [&](Object* p, int depth) {
      if (depth > 16) return false;
      for (Object* iface : p->interfaces) {
        Object* ip = getMember(Value(iface), "prototype").object();
        if (ip == proto || (ip && implements(ip, depth + 1))) return true;
      }
      return false;
    };
    int links = 0;
    for (Object* p = o->proto(); p && links < 256; p = p->proto(), ++links)
      if (p == proto || implements(p, 0)) return true;
    return false;
  }

  // ---- variables -----------------------------------------------------------
  // "a/b:c", "_root.a.c" and "../x" split into their target and name.
  static bool SplitPath(const std::string& path, std::string& target, std::string& var) {
    std::size_t i = path.find_last_of(":.");
    if (i == std::string::npos) return false;
    if (path[i] == '.' && i + 1 < path.size() && path[i + 1] == '.') return false;
    target = path.substr(0, i);
    var = path.substr(i + 1);
    return true;
  }

  bool special(const std::string& name, Value& out) {
    std::string n = Lower(name);
    if (n == "this") {
      out = act.thisObject ? Value(act.thisObject) : Value(clipObject(scopeClip()));
      return true;
    }
    if (n == "_root") {
      MovieClip* c = scopeClip();
      out = c ? Value(c->root()->object) : Value();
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
    if (n.size() > 6 && n.compare(0, 6, "_level") == 0 && IsDigits(n.substr(6))) {
      MovieClip* l = vm.player().level(std::atoi(n.c_str() + 6));
      out = l ? Value(l->object) : Value();
      return true;
    }
    return false;
  }

  Value getVariable(const std::string& name) {
    std::string target, var;
    if (name.find('/') != std::string::npos || SplitPath(name, target, var)) {
      if (!SplitPath(name, target, var)) {  // a slash path names a clip
        MovieClip* c = vm.resolveTarget(act, scopeClip(), name);
        return c ? Value(c->object) : Value();
      }
      MovieClip* c = vm.resolveTarget(act, scopeClip(), target);
      if (!c) {
        // "a.b" where a is an object variable.
        Value base = getVariable(target);
        if (base.isObject()) return getMember(base, var);
        return Value();
      }
      return getMember(Value(c->object), var);
    }
    Value out;
    for (auto it = act.scope.rbegin(); it != act.scope.rend(); ++it) {
      Object* o = *it;
      if (o->isDisplay) {
        if (o->findOwn(name, caseless())) return readProperty(o, o, name);
        auto d = o->display.lock();
        if (MovieClip* c = d ? d->asClip() : nullptr) {
          if (DisplayObject* child = c->childNamed(name, caseless()))
            if (MovieClip* cc = child->asClip()) return Value(cc->object);
          if (getClipProperty(*c, name, out)) return out;
        }
        if (o->proto() && o->proto()->lookupProperty(name, caseless()))
          return readProperty(o->proto(), o, name);
        continue;
      }
      if (o->lookupProperty(name, caseless())) return readProperty(o, o, name);
    }
    if (special(name, out)) return out;
    return Value();
  }

  void setVariable(const std::string& name, const Value& v) {
    std::string target, var;
    if (SplitPath(name, target, var)) {
      MovieClip* c = vm.resolveTarget(act, scopeClip(), target);
      if (c) {
        setMember(Value(c->object), var, v);
      } else {
        Value base = getVariable(target);
        if (base.isObject()) setMember(base, var, v);
      }
      return;
    }
    // The innermost scope that has it; otherwise the timeline (or locals
    // inside a function defined with them).
    for (auto it = act.scope.rbegin(); it != act.scope.rend(); ++it) {
      Object* o = *it;
      if (o == vm.global_) break;
      if (o->findOwn(name, caseless())) {
        setMember(Value(o), name, v);
        return;
      }
      if (o->isDisplay) {
        auto d = o->display.lock();
        if (MovieClip* c = d ? d->asClip() : nullptr) {
          Value dummy;
          if (name.size() > 1 && name[0] == '_' && getClipProperty(*c, name, dummy)) {
            setClipProperty(*c, name, v);
            return;
          }
        }
      }
    }
    if (act.locals == nullptr || act.scope.empty()) {
      if (MovieClip* c = scopeClip()) setMember(Value(c->object), name, v);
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
  // A frame given as a value: a number, a label, or "path:frame".
  void gotoValue(MovieClip* c, const Value& frame, bool play, int bias) {
    if (!c) return;
    if (frame.isString()) {
      std::string s = frame.string();
      std::string target, var;
      std::size_t colon = s.find_last_of(':');
      if (colon != std::string::npos) {
        c = vm.resolveTarget(act, c, s.substr(0, colon));
        s = s.substr(colon + 1);
        if (!c) return;
      }
      double n = StringToNumber(s, act.version);
      if (std::isfinite(n)) {
        gotoFrame(c, static_cast<int>(Whole(n, -1, 1 << 20)) + bias, play);
        return;
      }
      if (!c->timeline) return;
      int f = c->timeline->labelFrame(s);
      if (f) gotoFrame(c, f, play);
      return;
    }
    double n = num(frame);
    if (std::isfinite(n)) gotoFrame(c, static_cast<int>(Whole(n, -1, 1 << 20)) + bias, play);
  }

  void requestLoad(const std::string& url, const std::string& target) {
    Player& p = vm.player();
    Player::PendingLoad load;
    load.url = url;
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
    proto.swfVersion = act.version;
    proto.scope = act.scope;
    proto.target = act.target;
    proto.constants = act.constants;
    f->script = std::make_unique<ScriptFunction>(std::move(proto));
    f->className = "Function";
    Object* p = vm.heap().make(vm.objectProto_);
    p->setHidden("constructor", Value(f));
    f->setHidden("prototype", Value(p));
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
    Object* c = ctor.object();
    if (!c || !c->isFunction()) return Value();
    Value protoV = getMember(ctor, "prototype");
    Object* obj = vm.heap().make(protoV.object() ? protoV.object() : vm.objectProto_);
    obj->setHidden("__constructor__", ctor);
    Value r = vm.call(act, ctor, obj, args);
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

  Value toPrimitive(const Value& v) {
    Object* o = v.object();
    if (!o) return v;
    if (!o->primitive.isUndefined()) return o->primitive;
    if (o->isDisplay || o->isDate) return Value(str(v));
    const Value* valueOf = o->lookup("valueOf", caseless());
    if (valueOf && valueOf->object() && valueOf->object()->script) {
      Value r = vm.call(act, *valueOf, o, {});
      if (!r.isObject()) return r;
    }
    return Value(str(v));
  }

  bool strictEquals(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
      case Value::Type::Undefined:
      case Value::Type::Null:
        return true;
      case Value::Type::Boolean:
      case Value::Type::Number:
        return a.number() == b.number();
      case Value::Type::String:
        return a.string() == b.string();
      case Value::Type::Object:
        return a.object() == b.object();
    }
    return false;
  }

  bool looseEquals(Value a, Value b) {
    for (int guard = 0; guard < 4; ++guard) {
      if (a.type() == b.type()) return strictEquals(a, b);
      if (a.isNullish() && b.isNullish()) return true;
      if (a.isNullish() || b.isNullish()) return false;
      if ((a.isNumber() && b.isString()) || (a.isString() && b.isNumber())) return num(a) == num(b);
      if (a.isBoolean()) {
        a = Value(a.number());
        continue;
      }
      if (b.isBoolean()) {
        b = Value(b.number());
        continue;
      }
      if (a.isObject() && !b.isObject()) {
        a = toPrimitive(a);
        if (a.isObject()) return false;
        continue;
      }
      if (b.isObject() && !a.isObject()) {
        b = toPrimitive(b);
        if (b.isObject()) return false;
        continue;
      }
      return false;
    }
    return false;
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
        a.registers.resize(4);
        a.scope = {vm.global_, c.object};
        a.base = a.target = self;
        a.callDepth = act.callDepth + 1;
        std::vector<Value> st;
        Interp in{vm, a, st};
        in.run(def->data() + tag.bodyOffset, 0, tag.length);
      }
  }

  void duplicate(MovieClip* c, const std::string& name, double depth) {
    if (!c || !c->parent || !std::isfinite(depth)) return;
    long d = Whole(depth, -16384, 1L << 30) + 16384;
    if (d < 0 || d > 2130690045) return;
    MovieClip& parent = *c->parent;
    Player& p = vm.player();
    auto obj = p.instantiate(parent, c->characterId, d);
    if (!obj) return;
    obj->matrix = c->matrix;
    obj->colorTransform = c->colorTransform;
    obj->name = name;
    obj->visible = c->visible;
    obj->scriptTransformed = true;
    if (DisplayObject* old = parent.childAt(d)) p.unlink(*old);
    parent.children[d] = obj;
    if (MovieClip* m = obj->asClip()) p.initClip(*m);
  }

  void removeClip(MovieClip* c) {
    if (c && c->parent && c->depth >= 16384) vm.player().unlink(*c);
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
        std::string url = r.cstring();
        std::string target = r.cstring();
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
        std::string path = r.cstring();
        if (path.empty()) {
          act.target = act.base;
        } else {
          MovieClip* c = vm.resolveTarget(act, act.base ? act.base->asClip() : nullptr, path);
          act.target = c ? c->shared_from_this() : nullptr;
        }
        break;
      }
      case 0x8C: {  // GotoLabel
        std::string label = r.cstring();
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
              push(Value(r.cstring()));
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
              push(reg < act.registers.size() ? act.registers[reg] : Value());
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
              push(i < act.constants.size() ? Value(act.constants[i]) : Value());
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
        double b = num(pop()), a = num(pop());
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
      case 0x0F: {  // Less
        double b = num(pop()), a = num(pop());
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
        std::string s = str(pop());
        push(Value(
            static_cast<double>(act.version >= 6 || op == 0x31 ? Utf8Chars(s).size() : s.size())));
        break;
      }
      case 0x15:  // StringExtract
      case 0x35: {
        double count = num(pop()), index = num(pop());
        std::string s = str(pop());
        auto chars = Utf8Chars(s);
        long i = Whole(index) - 1;
        long n = Whole(count);
        if (i < 0) i = 0;
        std::string out;
        if (n < 0) n = static_cast<long>(chars.size());
        for (long k = i; k < static_cast<long>(chars.size()) && k < i + n; ++k) out += chars[k];
        push(Value(out));
        break;
      }
      case 0x29: {  // StringLess
        std::string b = str(pop()), a = str(pop());
        push(logical(a < b));
        break;
      }
      case 0x68: {  // StringGreater
        std::string b = str(pop()), a = str(pop());
        push(logical(a > b));
        break;
      }
      case 0x21: {  // StringAdd
        std::string b = str(pop()), a = str(pop());
        push(Value(a + b));
        break;
      }
      case 0x18: {  // ToInteger
        double d = num(pop());
        push(Value(std::isfinite(d) ? std::trunc(d) : (std::isnan(d) ? 0.0 : d)));
        break;
      }
      case 0x32:
      case 0x36: {  // CharToAscii
        std::string s = str(pop());
        if (s.empty()) {
          push(Value(0));
          break;
        }
        unsigned char c = static_cast<unsigned char>(s[0]);
        uint32_t cp = c;
        if (c >= 0xC0 && act.version >= 6) {
          int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
          cp = c & (0x3F >> n);
          for (int k = 1; k <= n && k < static_cast<int>(s.size()); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(s[k]) & 0x3F);
        }
        push(Value(static_cast<double>(cp)));
        break;
      }
      case 0x33:
      case 0x37: {  // AsciiToChar
        uint32_t cp = static_cast<uint32_t>(ToInt32(num(pop()))) & 0x1FFFFF;
        std::string s;
        if (cp < 0x80)
          s += static_cast<char>(cp);
        else if (cp < 0x800) {
          s += static_cast<char>(0xC0 | cp >> 6);
          s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
          s += static_cast<char>(0xE0 | cp >> 12);
          s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
          s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
          s += static_cast<char>(0xF0 | cp >> 18);
          s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
          s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
          s += static_cast<char>(0x80 | (cp & 0x3F));
        }
        push(Value(s));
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
        MovieClip* c = targetClip();
        if (!c || !c->timeline) break;
        int f = 0;
        if (frame.isString()) {
          std::string s = frame.string();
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
          f = static_cast<int>(Whole(num(frame), -1, 1 << 20));
        }
        callFrame(*c, f);
        break;
      }
      case 0x1C:
        push(getVariable(str(pop())));
        break;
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
        gotoValue(targetClip(), pop(), (flags & 0x01) != 0, bias);
        break;
      }
      case 0x20: {  // SetTarget2
        Value t = pop();
        MovieClip* c = clipOf(t);
        if (!c) {
          std::string path = str(t);
          c = path.empty() ? (act.base ? act.base->asClip() : nullptr)
                           : vm.resolveTarget(act, act.base ? act.base->asClip() : nullptr, path);
        }
        act.target = c ? c->shared_from_this() : nullptr;
        break;
      }
      case 0x22: {  // GetProperty
        int index = static_cast<int>(Whole(num(pop()), -1, 100));
        Value t = pop();
        MovieClip* c = clipOf(t);
        if (!c) {
          std::string path = str(t);
          c = path.empty() ? targetClip() : vm.resolveTarget(act, targetClip(), path);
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
          c = path.empty() ? targetClip() : vm.resolveTarget(act, targetClip(), path);
        }
        static const char* names[] = {
            "_x",           "_y",           "_xscale",       "_yscale",       "_currentframe",
            "_totalframes", "_alpha",       "_visible",      "_width",        "_height",
            "_rotation",    "_target",      "_framesloaded", "_name",         "_droptarget",
            "_url",         "_highquality", "_focusrect",    "_soundbuftime", "_quality"};
        if (c && index >= 0 && index < 20) setClipProperty(*c, names[index], v);
        break;
      }
      case 0x24: {  // CloneSprite (duplicateMovieClip)
        double depth = num(pop());
        std::string name = str(pop());
        Value src = pop();
        MovieClip* c = clipOf(src);
        if (!c) c = vm.resolveTarget(act, targetClip(), str(src));
        duplicate(c, name, depth);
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
        std::string line = v.isUndefined() ? "undefined" : str(v);
        if (vm.player().onTrace) vm.player().onTrace(line);
        break;
      }
      case 0x27: {  // StartDrag: no pointer to follow in a screen saver
        pop();
        pop();
        if (boolean(pop())) {
          pop();
          pop();
          pop();
          pop();
        }
        break;
      }
      case 0x28:
        break;      // EndDrag
      case 0x8D: {  // WaitForFrame2: the same, for a frame given by value
        uint8_t skip = r.u8();
        Value frame = pop();
        if (frame.isNumber() && frame.number() > 16001) pc = skipActions(code, pc, end, skip);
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
        act.constants.clear();
        for (uint16_t i = 0; i < n && !r.atEnd(); ++i) act.constants.push_back(r.cstring());
        break;
      }
      case 0x87: {  // StoreRegister
        uint8_t reg = r.u8();
        if (reg < act.registers.size()) act.registers[reg] = stack.empty() ? Value() : stack.back();
        break;
      }
      case 0x3A: {  // Delete
        std::string name = str(pop());
        Value o = pop();
        bool done = false;
        if (Object* obj = o.object()) done = obj->remove(name, caseless());
        push(logical(done));
        break;
      }
      case 0x3B: {  // Delete2
        std::string name = str(pop());
        bool done = false;
        for (auto it = act.scope.rbegin(); it != act.scope.rend() && !done; ++it)
          done = (*it)->remove(name, caseless());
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
        if (o && !o->findOwn(name, caseless())) o->set(name, Value(), caseless());
        break;
      }
      case 0x3D: {  // CallFunction
        std::string name = str(pop());
        std::vector<Value> args = popArgs();
        Value fn = getVariable(name);
        Object* self = act.thisObject ? act.thisObject : clipObject(scopeClip());
        push(vm.call(act, fn, self, args));
        break;
      }
      case 0x52: {  // CallMethod
        Value mname = pop();
        Value target = pop();
        std::vector<Value> args = popArgs();
        if (mname.isUndefined() || (mname.isString() && mname.string().empty())) {
          if (Object* sup = target.object(); sup && sup->superHome) {
            // super(...): the constructor the home prototype extends.
            const Object::Property* c = sup->superHome->findOwn("__constructor__", false);
            Value ctor = c ? c->value : Value();
            if (!ctor.isObject() && sup->superHome->proto())
              if (const Value* k = sup->superHome->proto()->lookup("constructor", false)) ctor = *k;
            push(vm.call(act, ctor, sup->superThis, args, sup->superHome->proto()));
            break;
          }
          push(vm.call(act, target, nullptr, args));
          break;
        }
        if (Object* sup = target.object(); sup && sup->superHome) {
          // super.method(...): found above the home prototype, run on this.
          Object* above = sup->superHome->proto();
          if (!above) {
            push(Value());
            break;
          }
          std::string n = str(mname);
          Object* from = above;
          while (from && !from->findOwn(n, caseless())) from = from->proto();
          push(vm.call(act, from ? readProperty(from, sup->superThis, n) : Value(), sup->superThis,
                       args, from));
          break;
        }
        Value fn = getMember(target, str(mname));
        Object* self = target.object();
        Object* boxed = nullptr;
        if (!self && (target.isString() || target.isNumber() || target.isBoolean())) {
          boxed = vm.heap().make(target.isString()   ? vm.stringProto_
                                 : target.isNumber() ? vm.numberProto_
                                                     : vm.booleanProto_);
          boxed->primitive = target;
          self = boxed;
        }
        push(vm.call(act, fn, self, args));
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
        break;
      }
      case 0x42: {  // InitArray
        std::vector<Value> items = popArgs();
        Object* a = vm.heap().make(vm.arrayProto_);
        a->isArray = true;
        a->className = "Array";
        for (std::size_t i = 0; i < items.size(); ++i) a->set(std::to_string(i), items[i], false);
        a->setHidden("length", static_cast<double>(items.size()));
        push(Value(a));
        break;
      }
      case 0x43: {  // InitObject
        double n = num(pop());
        Object* o = vm.heap().make(vm.objectProto_);
        long count = n > 0 ? static_cast<long>(std::min<double>(n, stack.size() / 2.0)) : 0;
        for (long i = 0; i < count; ++i) {
          Value v = pop();
          std::string name = str(pop());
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
            t = v.object()->isDisplay      ? "movieclip"
                : v.object()->isFunction() ? "function"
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
        push(Value::Null());
        if (o) {
          std::vector<std::string> names;
          for (const Object* p = o; p && names.size() < 100000; p = p->proto())
            for (const auto& prop : p->properties())
              if (!prop.dontEnum) names.push_back(prop.name);
          if (o->isDisplay)
            if (auto d = o->display.lock())
              if (MovieClip* c = d->asClip())
                for (const auto& ch : c->children)
                  if (!ch.second->name.empty() && ch.second->asClip())
                    names.push_back(ch.second->name);
          for (const auto& n : names) push(Value(n));
        }
        break;
      }
      case 0x47: {  // Add2
        Value b = toPrimitive(pop()), a = toPrimitive(pop());
        if (a.isString() || b.isString())
          push(Value(str(a) + str(b)));
        else
          push(Value(num(a) + num(b)));
        break;
      }
      case 0x48:    // Less2
      case 0x67: {  // Greater
        Value b = pop(), a = pop();
        if (op == 0x67) std::swap(a, b);
        a = toPrimitive(a);
        b = toPrimitive(b);
        if (a.isString() && b.isString()) {
          push(Value(a.string() < b.string()));
          break;
        }
        double x = num(a), y = num(b);
        if (std::isnan(x) || std::isnan(y))
          push(Value());
        else
          push(Value(x < y));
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
        Object* proto = getMember(ctor, "prototype").object();
        push(Value(instanceOf(v, proto)));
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
            v = static_cast<uint32_t>(a) >> (b & 31);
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
        push(instanceOf(o, getMember(ctor, "prototype").object()) ? o : Value::Null());
        break;
      }
      case 0x2C: {  // ImplementsOp: the class's prototype records its interfaces
        Value ctor = pop();
        double n = num(pop());
        Object* proto = getMember(ctor, "prototype").object();
        for (long i = 0; i < Whole(n, 0, 1L << 20) && !stack.empty(); ++i) {
          Object* iface = pop().object();
          if (proto && iface && proto->interfaces.size() < 256) proto->interfaces.push_back(iface);
        }
        break;
      }
      case 0x2A:
        throw ScriptThrow{pop()};
      case 0x9B:    // DefineFunction
      case 0x8E: {  // DefineFunction2: registers and preload flags too
        std::string name = r.cstring();
        uint16_t n = r.u16();
        ScriptFunction f;
        f.name = name;
        if (op == 0x8E) {
          f.isFunction2 = true;
          f.registerCount = r.u8();
          f.flags = r.u16();
          for (uint16_t i = 0; i < n; ++i) {
            uint8_t reg = r.u8();
            f.params.emplace_back(reg, r.cstring());
          }
        } else {
          for (uint16_t i = 0; i < n; ++i) f.params.emplace_back(0, r.cstring());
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
        Object* o = pop().object();
        if (size > end - next) return Flow::Normal;
        pc = next + size;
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
          catchName = r.cstring();
        std::size_t tryBegin = next, catchBegin = tryBegin + trySize,
                    finallyBegin = catchBegin + catchSize, after = finallyBegin + finallySize;
        if (after > end) return Flow::Normal;
        pc = after;
        Flow f = Flow::Normal;
        bool pending = false;
        Value thrown;
        try {
          f = run(code, tryBegin, catchBegin);
        } catch (ScriptThrow& t) {
          if (flags & 0x01) {
            if (flags & 0x04) {
              if (catchReg < act.registers.size()) act.registers[catchReg] = t.value;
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

Vm::Vm(Player& player) : player_(player) { setupGlobals(); }

Heap& Vm::heap() { return player_.heap_; }

void Vm::beginFrame() {
  actions_ = 0;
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
      if (!o->primitive.isUndefined()) return ToNumber(act, o->primitive);
      if (o->isDate) return o->dateTime;
      const Value* valueOf = o->lookup("valueOf", act.caseless());
      if (act.vm && valueOf && valueOf->object() && valueOf->object()->script) {
        Value r = act.vm->call(act, *valueOf, o, {});
        if (!r.isObject()) return ToNumber(act, r);
      }
      return std::nan("");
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
      return v.boolean() ? "true" : "false";
    case Value::Type::Number:
      return NumberToString(v.number());
    case Value::Type::String:
      return v.string();
    case Value::Type::Object: {
      Object* o = v.object();
      if (!o->primitive.isUndefined()) return ToString(act, o->primitive);
      if (o->isDate) return DateToString(o->dateTime);
      if (o->isDisplay) {
        auto d = o->display.lock();
        return d && act.vm ? act.vm->targetPath(*d, false) : std::string();
      }
      const Value* ts = o->lookup("toString", act.caseless());
      if (act.vm && ts && ts->object() && ts->object()->script) {
        Value r = act.vm->call(act, *ts, o, {});
        if (!r.isObject()) return ToString(act, r);
      }
      if (o->isFunction()) return "[type Function]";
      if (o->isArray) {
        std::string out;
        const Object::Property* len = o->findOwn("length", false);
        long n = len ? Whole(Vm::ToNumber(act, len->value), 0, 1L << 30) : 0;
        for (long i = 0; i < n && i < 100000; ++i) {
          if (i) out += ",";
          const Object::Property* e = o->findOwn(std::to_string(i), false);
          out += ToString(act, e ? e->value : Value());
        }
        return out;
      }
      return "[object Object]";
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
  return s;
}

Value Vm::call(Activation& caller, const Value& fnValue, Object* thisObject,
               const std::vector<Value>& args, Object* home) {
  Object* fn = fnValue.object();
  if (!fn || !fn->isFunction()) return Value();
  if (caller.callDepth + 1 > player_.limits_.callDepth)
    throw ScriptLimit{"A script called functions too deeply (more than " +
                      std::to_string(player_.limits_.callDepth) + " levels) and was stopped."};
  if (fn->native) {
    Activation a = caller;
    a.callDepth = caller.callDepth + 1;
    return fn->native(a, thisObject, args);
  }
  const ScriptFunction& f = *fn->script;
  Activation a;
  a.vm = this;
  a.version = f.swfVersion;
  a.def = std::static_pointer_cast<const MovieDef>(f.owner);
  a.constants = f.constants;
  a.scope = f.scope;
  a.base = f.target.lock();
  if (!a.base) a.base = caller.target;
  if (f.swfVersion < 6) {
    // Before version 6 a function keeps no scope of its own: it runs on
    // the clip it is called on, or the timeline that defined it.
    if (thisObject && thisObject->isDisplay)
      if (auto d = thisObject->display.lock())
        if (d->asClip()) a.base = d;
    MovieClip* c = a.base ? a.base->asClip() : nullptr;
    a.scope = {global_};
    if (c && c->object) a.scope.push_back(c->object);
  }
  a.target = a.base;
  a.thisObject = thisObject;
  a.callDepth = caller.callDepth + 1;
  Object* locals = heap().make(nullptr);
  a.locals = locals;
  a.scope.push_back(locals);
  Object* argsArray = heap().make(arrayProto_);
  argsArray->isArray = true;
  for (std::size_t i = 0; i < args.size(); ++i) argsArray->set(std::to_string(i), args[i], false);
  argsArray->setHidden("length", static_cast<double>(args.size()));
  argsArray->setHidden("callee", fnValue);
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
    if (f.flags & 0x0003) a.thisObject = nullptr;
    if (f.flags & 0x0004)
      preload(Value(argsArray));
    else if (!(f.flags & 0x0008))
      locals->set("arguments", Value(argsArray), false);
    if (f.flags & 0x0010)
      take(f.flags & 0x0020, Value(makeSuper(thisObject, home)));
    else if (!(f.flags & 0x0020))
      locals->setHidden("super", Value(makeSuper(thisObject, home)));
    if (f.flags & 0x0040) preload(clip ? Value(clip->root()->object) : Value());
    if (f.flags & 0x0080) preload(clip && clip->parent ? Value(clip->parent->object) : Value());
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
    // A DefineFunction function works on its caller's four registers.
    a.registers = caller.registers;
    a.registers.resize(4);
    locals->set("arguments", Value(argsArray), false);
    if (f.swfVersion >= 6) locals->setHidden("super", Value(makeSuper(thisObject, home)));
    for (std::size_t i = 0; i < f.params.size(); ++i)
      locals->set(f.params[i].second, i < args.size() ? args[i] : Value(), a.caseless());
  }
  std::vector<Value> stack;
  Interp in{*this, a, stack};
  struct ShareRegisters {
    bool share;
    Activation& from;
    std::vector<Value>& to;
    ~ShareRegisters() {
      if (share) to = from.registers;
    }
  } share{!f.isFunction2 && caller.registers.size() == 4, a, caller.registers};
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
  a.registers.resize(4);
  a.scope = {global_, clip.object};
  a.base = a.target = clip.shared_from_this();
  return a;
}

void Vm::runScript(const std::shared_ptr<MovieClip>& clip,
                   const std::shared_ptr<const MovieDef>& def, std::size_t offset,
                   std::size_t size) {
  Activation a = clipActivation(*clip, def, def->version());
  std::vector<Value> stack;
  Interp in{*this, a, stack};
  StackMark mark(stackBase_);
  try {
    in.run(def->data() + offset, 0, size);
  } catch (const ScriptThrow&) {
    // An uncaught throw ends the script.
  } catch (const SwfError&) {
    // A damaged action ends the script; the movie plays on.
  }
}

void Vm::runMethod(const std::shared_ptr<MovieClip>& clip, const std::string& name) {
  if (!clip->object) return;
  Activation a = clipActivation(*clip, clip->movie, clip->movie ? clip->movie->version() : 6);
  std::vector<Value> stack;
  Interp in{*this, a, stack};
  StackMark mark(stackBase_);
  try {
    Value fn = in.getMember(Value(clip->object), name);
    if (fn.object() && fn.object()->isFunction()) call(a, fn, clip->object, {});
  } catch (const ScriptThrow&) {
  } catch (const SwfError&) {
  }
}

bool Vm::clipBounds(const DisplayObject& obj, const Matrix& m, Rect& out) {
  Activation a;
  a.vm = this;
  std::vector<Value> st;
  Interp in{*this, a, st};
  bool any = false;
  in.bounds(obj, m, out, any, 0);
  return any;
}

Object* Vm::makeClipObject(MovieClip& clip) {
  Object* o = heap().make(clipProto_);
  o->isDisplay = true;
  o->display = clip.shared_from_this();
  o->className = "MovieClip";
  return o;
}

MovieClip* Vm::resolveTarget(Activation& act, MovieClip* start, const std::string& path) {
  if (path.empty()) return start;
  MovieClip* c = start;
  std::size_t i = 0, n = path.size();
  if (path[0] == '/') {
    c = start ? start->root() : player_.level(0);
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
      c = c->root();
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
  std::vector<const DisplayObject*> chain;
  const DisplayObject* o = &obj;
  while (o->parent) {
    chain.push_back(o);
    o = o->parent;
  }
  const MovieClip* root = const_cast<DisplayObject*>(o)->asClip();
  int level = root ? root->level : 0;
  std::string out;
  if (slashes) {
    out = level == 0 ? "" : "_level" + std::to_string(level);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += "/" + (*it)->name;
    if (out.empty()) out = "/";
  } else {
    out = "_level" + std::to_string(level);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += "." + (*it)->name;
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

void Vm::setupGlobals() {
  objectProto_ = heap().make(nullptr);
  functionProto_ = heap().make(objectProto_);
  global_ = heap().make(objectProto_);
  auto native = [this](Object* on, const std::string& name, NativeFunction fn) {
    return this->native(on, name, std::move(fn));
  };
  auto num = [](Activation& a, const Value& v) { return ToNumber(a, v); };

  Object* objectCtor = native(global_, "Object", [this](Activation&, Object* self, const auto&) {
    return Value(self ? self : heap().make(objectProto_));
  });
  objectCtor->setHidden("prototype", Value(objectProto_));
  objectProto_->setHidden("constructor", Value(objectCtor));
  native(objectProto_, "hasOwnProperty", [](Activation& a, Object* self, const auto& args) {
    return Value(self && self->findOwn(ToString(a, Arg(args, 0)), a.caseless()) != nullptr);
  });
  Object* functionCtor =
      native(global_, "Function", [](Activation&, Object*, const auto&) { return Value(); });
  functionCtor->setHidden("prototype", Value(functionProto_));
  native(functionProto_, "call", [this](Activation& a, Object* self, const auto& args) {
    std::vector<Value> rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    return call(a, Value(self), Arg(args, 0).object(), rest);
  });
  native(functionProto_, "apply", [this](Activation& a, Object* self, const auto& args) {
    std::vector<Value> rest;
    if (Object* arr = Arg(args, 1).object()) {
      const Object::Property* len = arr->findOwn("length", false);
      long n = len ? Whole(Vm::ToNumber(a, len->value), 0, 1L << 30) : 0;
      for (long i = 0; i < n && i < 10000; ++i) {
        const Object::Property* e = arr->findOwn(std::to_string(i), false);
        rest.push_back(e ? e->value : Value());
      }
    }
    return call(a, Value(self), Arg(args, 0).object(), rest);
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
  native(clipProto_, "getBytesLoaded", [](Activation&, Object* self, const auto&) {
    MovieClip* c = ThisClip(self);
    return c && c->movie ? Value(static_cast<double>(c->movie->file().data.size())) : Value();
  });
  native(clipProto_, "getBytesTotal", [](Activation&, Object* self, const auto&) {
    MovieClip* c = ThisClip(self);
    return c && c->movie ? Value(static_cast<double>(c->movie->file().data.size())) : Value();
  });
  native(clipProto_, "duplicateMovieClip",
         [this, num](Activation& a, Object* self, const auto& args) {
           std::vector<Value> st;
           Interp in{*this, a, st};
           in.duplicate(ThisClip(self), ToString(a, Arg(args, 0)), num(a, Arg(args, 1)));
           return Value();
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
  setupFilters();
  setupDate();
  setupTimers();

  // Sound: without a target clip it sets the movie's global volume.
  soundProto_ = heap().make(objectProto_);
  Object* soundCtor = native(global_, "Sound", [](Activation&, Object* self, const auto& args) {
    if (self) self->setHidden("__target", Arg(args, 0));
    return Value();
  });
  soundCtor->setHidden("prototype", Value(soundProto_));
  native(soundProto_, "setVolume", [this, num](Activation& a, Object* self, const auto& args) {
    double v = num(a, Arg(args, 0));
    const Value* target = self ? self->lookup("__target", false) : nullptr;
    if (std::isfinite(v) && (!target || target->isNullish()))
      player_.volume_ = static_cast<int>(std::clamp(v, 0.0, 100.0));
    if (self) self->setHidden("__volume", Value(v));
    return Value();
  });
  native(soundProto_, "getVolume", [this](Activation&, Object* self, const auto&) {
    const Value* v = self ? self->lookup("__volume", false) : nullptr;
    return v ? *v : Value(static_cast<double>(player_.volume_));
  });
  for (const char* name : {"start", "stop", "attachSound", "loadSound", "setPan", "setTransform"})
    native(soundProto_, name, [](Activation&, Object*, const auto&) { return Value(); });
}

}  // namespace glimmer::swf

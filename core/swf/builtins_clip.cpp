// MovieClip.prototype's methods for depths, new clips and geometry:
// getNextHighestDepth, getInstanceAtDepth, swapDepths, createEmptyMovieClip,
// attachMovie (by linkage name, with registerClass's class), getBounds,
// localToGlobal, globalToLocal and hitTest.
#include <algorithm>
#include <cmath>

#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

// Script depths start here inside a clip's display list.
constexpr int kDepthBias = 16384;
// A clip holds at most this many children made by scripts.
constexpr std::size_t kMaxChildren = 65536;

Matrix ToStage(const DisplayObject& o) {
  Matrix m = o.matrix;
  for (const DisplayObject* p = o.parent; p && p->parent; p = p->parent) m = p->matrix * m;
  return m;
}

// A depth a script gives for a new clip: a whole number wrapped to 32 bits,
// from -16384 up to and without 2130690045; the display list's depth in `out`.
bool ScriptDepth(double d, int& out) {
  if (!std::isfinite(d)) return false;
  int32_t w = ToInt32(d);
  if (w < -kDepthBias || w >= 2130690045) return false;
  out = w + kDepthBias;
  return true;
}

// Unsets `mask` wherever a clip of this tree shows through it.
void ForgetMask(MovieClip& tree, MovieClip& mask) {
  if (tree.mask.lock().get() == &mask) {
    tree.mask.reset();
    mask.maskUsers = std::max(0, mask.maskUsers - 1);
  }
  for (auto& c : tree.children)
    if (MovieClip* m = c.second->asClip()) ForgetMask(*m, mask);
}

}  // namespace

MovieClip* Vm::attachClip(MovieClip& parent, uint16_t id, const std::string& name, int depth,
                          bool textField) {
  if (parent.children.size() >= kMaxChildren && !parent.childAt(depth))
    throw ScriptLimit{"A script made more clips than a clip can hold."};
  std::shared_ptr<DisplayObject> obj;
  if (id == 0) {
    auto clip = std::make_shared<MovieClip>();
    clip->depth = depth;
    clip->parent = &parent;
    clip->movie = parent.movie;
    clip->isTextField = textField;
    obj = clip;
  } else {
    obj = player_.instantiate(parent, id, depth);
  }
  MovieClip* m = obj ? obj->asClip() : nullptr;
  if (!m || m->isVideo || m->isTextField != textField) return nullptr;
  m->name = name;
  m->scriptTransformed = true;
  if (DisplayObject* old = parent.childAt(depth)) player_.unlink(*old);
  parent.children[depth] = obj;
  if (id == 0) {
    m->level = parent.level;
    m->nesting = parent.nesting + 1;
    m->object = makeClipObject(*m);
    m->currentFrame = 1;
    m->lastTick = player_.tick_;
  } else {
    player_.initClip(*m, false);
  }
  return m;
}

// Movies up to version 6 share one registry of classes, without case;
// later ones another, with case, as they have a _global of their own.
std::string Vm::ClassKey(int version, const std::string& name) {
  return version >= 7 ? "7" + name : "6" + Lower(name);
}

Object* Vm::registeredClass(const MovieDef& def, uint16_t characterId) const {
  if (registeredClasses_.empty() || characterId == 0) return nullptr;
  for (const auto& e : def.exports())
    if (e.second == characterId)
      if (Object* cls = registeredClass(def.version(), e.first)) return cls;
  return nullptr;
}

Object* Vm::registeredClass(int version, const std::string& name) const {
  auto it = registeredClasses_.find(ClassKey(version, name));
  return it == registeredClasses_.end() ? nullptr : it->second;
}

void Vm::construct(const std::shared_ptr<MovieClip>& clip, Object* cls) {
  if (!clip->object) return;
  clip->object->setHidden("__constructor__", Value(cls));
  Activation a = clipActivation(*clip, clip->movie, clip->movie ? clip->movie->version() : 6);
  try {
    call(a, Value(cls), clip->object, {});
  } catch (const ScriptLimit&) {
    throw;
  } catch (const ScriptThrow& t) {
    uncaught(a, t.value);  // it ends the constructor; the clip plays on
  } catch (...) {
  }
}

void Vm::setupClipMethods() {
  native(clipProto_, "setMask", [this](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    // Without an argument, or with one that names no clip, the mask stays.
    if (!c || args.empty()) return Value();
    Value arg = Arg(args, 0);
    MovieClip* m = ThisClip(arg.object());
    if (!m && !arg.isNullish()) {
      // A path from the calling timeline, or a variable of it holding a clip.
      MovieClip* from = a.target ? a.target->asClip() : nullptr;
      std::string path = ToString(a, arg);
      // "target:name" names a variable of that target.
      if (std::size_t colon = path.rfind(':'); colon != std::string::npos) {
        from = resolveTarget(a, from, path.substr(0, colon));
        path = path.substr(colon + 1);
      }
      m = from ? resolveTarget(a, from, path) : nullptr;
      if (!m && from && from->object)
        if (const Value* v = from->object->lookup(path, a.caseless())) m = ThisClip(v->object());
      if (!m) return Value(false);
    }
    if (auto old = c->mask.lock())
      if (MovieClip* was = old->asClip()) was->maskUsers = std::max(0, was->maskUsers - 1);
    c->mask.reset();
    if (m && m != c) {
      // A clip masks one clip at a time: it leaves the one it masked. Both
      // stop being timeline masks (clip depths) if they were.
      if (m->maskUsers > 0) ForgetMask(*c->root(), *m);
      m->clipDepth = 0;
      c->clipDepth = 0;
      c->mask = m->shared_from_this();
      ++m->maskUsers;
    }
    return Value(true);
  });
  native(clipProto_, "getNextHighestDepth", [](Activation&, Object* self, const auto&) {
    MovieClip* c = ThisClip(self);
    if (!c) return Value();
    int next = 0;
    if (!c->children.empty()) next = std::max(0, c->children.rbegin()->first + 1 - kDepthBias);
    return Value(next);
  });
  native(clipProto_, "getInstanceAtDepth", [](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    if (!c || args.empty()) return Value();
    double d = ToNumber(a, args[0]);
    if (!std::isfinite(d)) return Value();
    DisplayObject* o = c->childAt(static_cast<int>(std::floor(d)) + kDepthBias);
    if (!o) return Value();
    // A shape has no object of its own; the reference gives its parent.
    MovieClip* m = o->asClip();
    return Value(m ? m->object : c->object);
  });
  native(clipProto_, "swapDepths", [this](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    if (!c || !c->parent || args.empty() || args[0].isUndefined()) return Value();
    MovieClip& p = *c->parent;
    int to;
    // A clip, a path to one from this clip, or a depth: whole numbers
    // wrapped to 32 bits (what is not a number is depth 0) below 2130690045.
    MovieClip* other = ThisClip(args[0].object());
    if (!other && args[0].isString()) other = resolveTarget(a, c, args[0].string());
    if (other) {
      if (other->parent != &p) return Value();
      to = other->depth;
    } else {
      int32_t d = ToInt32(ToNumber(a, args[0]));
      if (d < -kDepthBias || d >= 2130690045) return Value();
      to = d + kDepthBias;
    }
    int from = c->depth;
    if (from == to) return Value();
    auto mine = p.children[from];
    auto it = p.children.find(to);
    if (it != p.children.end()) {
      auto theirs = it->second;
      theirs->depth = from;
      theirs->scriptTransformed = true;
      p.children[from] = theirs;
    } else {
      p.children.erase(from);
    }
    mine->depth = to;
    mine->scriptTransformed = true;
    p.children[to] = mine;
    return Value();
  });
  native(clipProto_, "createEmptyMovieClip", [this](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    if (!c || args.size() < 2) return Value();
    int depth = 0;
    if (!ScriptDepth(ToNumber(a, args[1]), depth)) return Value();
    MovieClip* m = attachClip(*c, 0, ToString(a, args[0]), depth);
    if (!m) return Value();
    // Its onConstruct method (from MovieClip.prototype) runs at once.
    auto made = std::static_pointer_cast<MovieClip>(m->shared_from_this());
    runMethod(made, "onConstruct");
    return Value(made->object);
  });
  // An empty text field of that place and size, returned from version 8.
  native(clipProto_, "createTextField", [this](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    int depth = 0;
    if (!c || args.size() < 6 || !ScriptDepth(ToNumber(a, args[1]), depth)) return Value();
    int32_t v[4];
    for (int i = 0; i < 4; ++i) {
      double d = ToNumber(a, args[2 + i]) * 20;
      v[i] = std::isfinite(d) ? static_cast<int32_t>(std::clamp(d, -1e8, 1e8)) : 0;
    }
    MovieClip* m = attachClip(*c, 0, ToString(a, args[0]), depth, true);
    if (!m) return Value();
    m->matrix = Matrix::Translate(v[0], v[1]);
    m->fieldBounds = {0, std::max(0, v[2]), 0, std::max(0, v[3])};
    return a.version >= 8 ? Value(m->object) : Value();
  });
  native(clipProto_, "attachMovie", [this](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    if (!c || args.size() < 3 || !c->movie) return Value();
    std::string linkage = ToString(a, args[0]);
    const auto& exports = c->movie->exports();
    auto it = exports.find(linkage);
    if (it == exports.end())
      for (auto e = exports.begin(); e != exports.end(); ++e)
        if (Lower(e->first) == Lower(linkage)) it = e;
    if (it == exports.end()) return Value();
    // A name exported in a frame the movie has not reached is not there yet.
    if (MovieClip* root = c->root();
        root->movie == c->movie && root->currentFrame < c->movie->exportFrame(it->first))
      return Value();
    int depth = 0;
    if (!ScriptDepth(ToNumber(a, args[2]), depth)) return Value();
    MovieClip* m = attachClip(*c, it->second, ToString(a, args[1]), depth);
    if (!m) return Value();
    // The class registered for the linkage name: its prototype, then its
    // constructor on the new clip; the init object's properties first.
    // Buttons take none.
    Object* cls = m->isButton ? nullptr : registeredClass(c->movie->version(), it->first);
    if (cls)
      if (const Value* p = cls->lookup("prototype", false); p && p->object())
        m->object->setProto(p->object());
    if (Object* init = Arg(args, 3).object()) {
      // Its own properties in the order they were made, each through the
      // clip's setters and properties.
      std::vector<std::string> names;
      for (const auto& p : init->properties())
        if (!p.dontEnum) names.push_back(p.name);
      for (const auto& n : names) setMember(a, m->object, n, getMember(a, init, n));
    }
    if (cls) {
      m->object->setHidden("__constructor__", Value(cls));
      call(a, Value(cls), m->object, {});
    }
    return Value(m->object);
  });
  // getBounds and getRect (the same without the lines' widths), in the
  // space of a target clip given as a clip or a path. A clip that draws
  // nothing has the reference's empty bounds, 0x7FFFFFF twips, or from the
  // first call made by a script of version 8 or later (or in a movie whose
  // first level is), 0x8000000.
  for (bool edges : {false, true})
    native(clipProto_, edges ? "getRect" : "getBounds",
           [this, edges](Activation& a, Object* self, const auto& args) {
             MovieClip* c = ThisClip(self);
             if (!c) return Value();
             Matrix m;
             MovieClip* t = c;
             if (!args.empty()) {
               // Anything else is a path from the clip, as its text.
               t = ThisClip(args[0].object());
               if (!t) {
                 const std::string path = ToString(a, args[0]);
                 if (!path.empty()) t = resolveTarget(a, c, path);
               }
               if (!t) return Value();
               m = ToStage(*t).inverted() * ToStage(*c);
             }
             // A clip measured in its own space sees the value before the call.
             bool wideAfter = a.version >= 8 && t == c;
             if (a.version >= 8 && t != c) player_.wideEmptyBounds_ = true;
             Rect r;
             Object* o = heap().make(objectProto_);
             if (!clipBounds(*c, Matrix{}, r, edges)) {
               int32_t empty = player_.wideEmptyBounds_ || player_.movie().version() >= 8
                                   ? 134217728
                                   : 134217727;
               r = {empty, empty, empty, empty};
             } else if (t != c) {
               // The clip's own box, then the box of its corners in the
               // target's space on whole twips.
               const Point ps[4] = {m.apply(r.xMin, r.yMin), m.apply(r.xMax, r.yMin),
                                    m.apply(r.xMin, r.yMax), m.apply(r.xMax, r.yMax)};
               double x0 = ps[0].x, x1 = x0, y0 = ps[0].y, y1 = y0;
               for (const Point& p : ps) {
                 x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                 y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
               }
               auto twips = [](double v) {
                 return static_cast<int32_t>(std::clamp(std::round(v), -1e9, 1e9));
               };
               r = {twips(x0), twips(x1), twips(y0), twips(y1)};
             }
             if (wideAfter) player_.wideEmptyBounds_ = true;
             o->set("xMin", Value(r.xMin / 20.0), false);
             o->set("xMax", Value(r.xMax / 20.0), false);
             o->set("yMin", Value(r.yMin / 20.0), false);
             o->set("yMax", Value(r.yMax / 20.0), false);
             return Value(o);
           });
  // Through the root's transform too, as a matrix whose move is in whole
  // twips (its inverse's as well); the point lands on whole twips. Only a
  // point whose own x and y are numbers is changed.
  for (bool toGlobal : {true, false}) {
    native(clipProto_, toGlobal ? "localToGlobal" : "globalToLocal",
           [toGlobal](Activation& a, Object* self, const auto& args) {
             MovieClip* c = ThisClip(self);
             Object* pt = Arg(args, 0).object();
             if (!c || !pt) return Value();
             const Object::Property* x = pt->findOwn("x", a.caseless());
             const Object::Property* y = pt->findOwn("y", a.caseless());
             if (!x || !y || !x->value.isNumber() || !y->value.isNumber()) return Value();
             Matrix m = c->matrix;
             for (const DisplayObject* p = c->parent; p; p = p->parent) m = p->matrix * m;
             m.tx = std::round(m.tx);
             m.ty = std::round(m.ty);
             if (!toGlobal) {
               m = m.inverted();
               m.tx = std::floor(m.tx + 0.5);
               m.ty = std::floor(m.ty + 0.5);
             }
             Point p = m.apply(x->value.number() * 20, y->value.number() * 20);
             pt->set("x", Value(std::round(p.x) / 20), a.caseless());
             pt->set("y", Value(std::round(p.y) / 20), a.caseless());
             return Value();
           });
  }
  native(clipProto_, "hitTest", [this](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    if (!c || args.empty()) return Value(false);
    // On the stage, through the root's own transform too.
    auto global = [](const DisplayObject& o) {
      Matrix m = o.matrix;
      for (const DisplayObject* p = o.parent; p; p = p->parent) m = p->matrix * m;
      return m;
    };
    Rect mine;
    if (!clipBounds(*c, global(*c), mine)) return Value(false);
    MovieClip* other = ThisClip(args[0].object());
    if (args.size() == 1 && args[0].isString()) {
      const std::string path = ToString(a, args[0]);
      if (path.empty()) return Value(false);
      other = resolveTarget(a, c, path);
      if (!other) return Value(false);
    }
    if (other) {
      Rect theirs;
      if (!clipBounds(*other, global(*other), theirs)) return Value(false);
      return Value(mine.xMin <= theirs.xMax && theirs.xMin <= mine.xMax &&
                   mine.yMin <= theirs.yMax && theirs.yMin <= mine.yMax);
    }
    // A point of the root's space, against the bounds or, with the shape
    // flag, what the clip draws (inside its own mask, if it has one).
    const MovieClip* root = c;
    while (root->parent) root = root->parent;
    Point at = root->matrix.apply(ToNumber(a, args[0]) * 20, ToNumber(a, Arg(args, 1)) * 20);
    double x = at.x, y = at.y;
    if (args.size() >= 3 && ToBoolean(a.version, args[2])) {
      if (!player_.hitsPoint(*c, global(*c), x, y, false)) return Value(false);
      auto held = c->mask.lock();
      return Value(!held || !held->parent || player_.hitsPoint(*held, global(*held), x, y, false));
    }
    return Value(x >= mine.xMin && x <= mine.xMax && y >= mine.yMin && y <= mine.yMax);
  });
}

}  // namespace glimmer::swf

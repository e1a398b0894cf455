// Color(target): the colour transform of a clip as setRGB, getRGB,
// setTransform and getTransform see it. The reference keeps multipliers as
// 8.8 fixed point and offsets as 16-bit integers, so values wrap as there.
#include <cmath>

#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

// Gives scripts a Color object that reads and writes a clip's ColorTransform directly. The object
// itself holds just its "target" value; clipOf turns that into a clip again on each method call,
// and a target that names no clip makes the call return undefined. The setters also mark the clip
// scriptTransformed. Values pass through Wrap16, which keeps the low 16 bits as a signed number,
// so 40000 becomes -25536.
int16_t Wrap16(double d) { return static_cast<int16_t>(ToInt32(d)); }

}  // namespace

void Vm::setupColor() {
  Object* proto = heap().make(objectProto_);
  Object* ctor = native(global_, "Color", [](Activation& a, Object* self, const auto& args) {
    if (self) self->set("target", Arg(args, 0), a.caseless());
    return Value();
  });
  ctor->setHidden("prototype", Value(proto));
  proto->setHidden("constructor", Value(ctor));
  // The clip the target names: a clip, or a path from the calling timeline.
  auto clipOf = [this](Activation& a, Object* self) -> MovieClip* {
    const Value* t = self ? self->lookup("target", a.caseless()) : nullptr;
    if (!t) return nullptr;
    // A clip held directly wins over a path. A path is resolved from the calling timeline, so the
    // same text can name different clips for different callers.
    if (MovieClip* c = ThisClip(t->object())) return c;
    if (!t->isString() || t->string().empty()) return nullptr;
    MovieClip* from = a.target ? a.target->asClip() : nullptr;
    return resolveTarget(a, from, t->string());
  };
  native(proto, "setRGB", [clipOf](Activation& a, Object* self, const auto& args) {
    MovieClip* c = clipOf(a, self);
    if (!c || args.empty()) return Value();
    // Going through a signed integer first lets -1 mean 0xFFFFFF.
    auto rgb = static_cast<uint32_t>(ToInt32(ToNumber(a, args[0])));
    ColorTransform& t = c->colorTransform;
    // With the multipliers at 0, the offsets alone give the colour: 0xFF8000 sets 255, 128 and 0.
    // Alpha is left as it was.
    t.rm = t.gm = t.bm = 0;
    t.ra = rgb >> 16 & 0xFF;
    t.ga = rgb >> 8 & 0xFF;
    t.ba = rgb & 0xFF;
    c->scriptTransformed = true;
    return Value();
  });
  native(proto, "getRGB", [clipOf](Activation& a, Object* self, const auto&) {
    MovieClip* c = clipOf(a, self);
    if (!c) return Value();
    const ColorTransform& t = c->colorTransform;
    int32_t r = Wrap16(t.ra), g = Wrap16(t.ga), b = Wrap16(t.ba);
    // The offsets are joined as signed numbers, so a blue of -1 gives -1 whatever red and green
    // are. The shifts are done unsigned because shifting a negative number left was undefined
    // before C++20.
    return Value(static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(r) << 16) |
                                     static_cast<int32_t>(static_cast<uint32_t>(g) << 8) | b));
  });
  // Script names differ from the struct's: script "ra" is the percentage kept in rm, and script
  // "rb" is the offset kept in ra. The order must match both fields arrays below.
  static const char* const kNames[] = {"ra", "ga", "ba", "aa", "rb", "gb", "bb", "ab"};
  native(proto, "setTransform", [clipOf](Activation& a, Object* self, const auto& args) {
    MovieClip* c = clipOf(a, self);
    Object* o = Arg(args, 0).object();
    if (!c || !o) return Value();
    ColorTransform& t = c->colorTransform;
    double* fields[] = {&t.rm, &t.gm, &t.bm, &t.am, &t.ra, &t.ga, &t.ba, &t.aa};
    for (int i = 0; i < 8; ++i) {
      // Only the object's own fields; what it inherits is not read.
      const Object::Property* p = o->findOwn(kNames[i], a.caseless());
      // A field left out keeps its present value, so a partial object changes only what it names.
      if (!p) continue;
      double v = ToNumber(a, p->value);
      if (!std::isfinite(v)) v = 0;
      *fields[i] = i < 4 ? Wrap16(v * 256 / 100) / 256.0 : Wrap16(v);
    }
    c->scriptTransformed = true;
    return Value();
  });
  native(proto, "getTransform", [this, clipOf](Activation& a, Object* self, const auto&) {
    MovieClip* c = clipOf(a, self);
    if (!c) return Value();
    const ColorTransform& t = c->colorTransform;
    const double fields[] = {t.rm, t.gm, t.bm, t.am, t.ra, t.ga, t.ba, t.aa};
    // 33 percent was stored as 84/256, so it reads back here as 32.8125.
    Object* o = heap().make(objectProto_);
    for (int i = 0; i < 8; ++i)
      o->set(kNames[i], i < 4 ? Wrap16(fields[i] * 256) * 100 / 256.0 : Wrap16(fields[i]),
             a.caseless());
    return Value(o);
  });
}

}  // namespace glimmer::swf

// Sound: a movie's sounds played by script (attachSound by linkage name,
// start with an offset and loops, stop), at the object's volume and pan
// (setVolume, setPan, setTransform), with onSoundComplete once a started
// sound ends. A Sound made without a target clip sets the movie's global
// volume, as the reference does. The sound side is the player's hooks;
// without one (tools, tests) nothing sounds and nothing is ever playing.
#include <algorithm>
#include <cmath>

#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {
// A volume or pan: none is 0; otherwise truncated to a 32-bit integer, the
// lowest one standing for NaN and anything out of range, as the reference
// converts them.
double Level(Activation& a, const std::vector<Value>& args) {
  if (args.empty()) return 0;
  double d = Vm::ToNumber(a, args[0]);
  return std::isnan(d) || d >= 2147483648.0 || d <= -2147483649.0 ? -2147483648.0 : std::trunc(d);
}
}  // namespace

namespace {

double Hidden(const Object* o, const char* name, double fallback) {
  const Value* v = o ? o->lookup(name, false) : nullptr;
  return v && v->isNumber() ? v->number() : fallback;
}

}  // namespace

void Vm::setupSound() {
  soundProto_ = heap().make(objectProto_);
  // The target is kept as a path and found again at each call, so a clip
  // made anew under the name is the target; anything else is its text.
  Object* ctor = native(global_, "Sound", [this](Activation& a, Object* self, const auto& args) {
    const Value& t = Arg(args, 0);
    if (!self || t.isNullish()) return Value();
    MovieClip* c = ThisClip(t.object());
    self->setHidden("__target", Value(c ? targetPath(*c, false) : ToString(a, t)));
    return self == initThis() ? Value(self) : Value();  // new or super() gives it
  });
  ctor->setHidden("prototype", Value(soundProto_));
  soundProto_->setHidden("constructor", Value(ctor));
  // The clip whose movie's sounds the object plays: its target (null when
  // no clip goes by that path now), or level 0.
  auto clipOf = [this](Activation& a, Object* self) -> MovieClip* {
    const Value* t = self ? self->lookup("__target", false) : nullptr;
    if (!t || !t->isString()) return player_.level(0);
    MovieClip* from = a.target ? a.target->asClip() : nullptr;
    return resolveTarget(a, from ? from : player_.level(0), t->string());
  };
  auto global = [](Object* self) {
    const Value* t = self ? self->lookup("__target", false) : nullptr;
    return !t || t->isNullish();
  };
  // Volume, pan and transform belong to the target clip (every Sound of it
  // shares them, and a clip made anew starts afresh); a global Sound keeps
  // its own. Null for a target that is not there.
  auto state = [clipOf, global](Activation& a, Object* self) -> Object* {
    if (global(self)) return self;
    MovieClip* c = clipOf(a, self);
    return c ? c->object : nullptr;
  };
  // Left and right levels 0..100 from the volume and the pan (or the
  // transform's ll and rr when one was set). A global Sound's volume is
  // the movie's, applied to every sound already.
  auto levels = [global, state](Activation& a, Object* self, int& left, int& right) {
    Object* st = state(a, self);
    double v = global(self) ? 100 : Hidden(st, "__volume", 100);
    double l = Hidden(st, "__ll", 100), r = Hidden(st, "__rr", 100);
    left = static_cast<int>(std::lround(std::clamp(v * l / 100, 0.0, 100.0)));
    right = static_cast<int>(std::lround(std::clamp(v * r / 100, 0.0, 100.0)));
  };
  auto soundId = [](const Object* self) {
    return static_cast<uint16_t>(Hidden(self, "__soundId", 0));
  };

  native(soundProto_, "attachSound", [clipOf](Activation& a, Object* self, const auto& args) {
    MovieClip* c = clipOf(a, self);
    if (!self || !c || !c->movie) return Value();
    std::string name = ToString(a, Arg(args, 0));
    for (const auto& e : c->movie->exports())
      if (e.first == name || Lower(e.first) == Lower(name)) {
        self->setHidden("__soundId", Value(static_cast<int>(e.second)));
        return Value();
      }
    return Value();
  });
  native(
      soundProto_, "start",
      [this, clipOf, levels, soundId](Activation& a, Object* self, const auto& args) {
        MovieClip* c = clipOf(a, self);
        uint16_t id = soundId(self);
        if (!c || !id || !player_.hooks) return Value();
        double offset = ToNumber(a, Arg(args, 0));
        double loops = ToNumber(a, Arg(args, 1));
        int left, right;
        levels(a, self, left, right);
        player_.hooks->startScriptSound(
            *c, id, std::isfinite(offset) ? offset : 0,
            std::isfinite(loops) && loops >= 1 ? static_cast<int>(loops) : 1, left, right);
        if (std::find(playingSounds_.begin(), playingSounds_.end(), self) == playingSounds_.end() &&
            playingSounds_.size() < 1024)
          playingSounds_.push_back(self);
        return Value();
      });
  native(soundProto_, "stop",
         [this, clipOf, soundId](Activation& a, Object* self, const auto& args) {
           MovieClip* c = clipOf(a, self);
           if (!c || !player_.hooks) return Value();
           uint16_t id = soundId(self);
           if (!args.empty()) {  // a linkage name: that sound
             id = 0;
             std::string name = ToString(a, args[0]);
             for (const auto& e : c->movie->exports())
               if (Lower(e.first) == Lower(name)) id = e.second;
             if (!id) return Value();
           }
           if (id)
             player_.hooks->stopScriptSound(*c, id);
           else
             player_.hooks->stopAllSounds();
           return Value();
         });
  native(soundProto_, "setVolume",
         [this, global, state](Activation& a, Object* self, const auto& args) {
           double v = Level(a, args);
           Object* st = state(a, self);
           if (!st) return Value();
           if (global(self)) player_.volume_ = static_cast<int>(std::clamp(v, 0.0, 100.0));
           st->setHidden("__volume", Value(v));
           return Value();
         });
  native(soundProto_, "getVolume", [this, global, state](Activation& a, Object* self, const auto&) {
    // Called on what is no Sound (Sound.prototype not up its chain): nothing.
    int links = 0;
    const Object* p = self ? self->proto() : nullptr;
    while (p && p != soundProto_ && ++links < 256) p = p->proto();
    if (p != soundProto_) return Value();
    Object* st = state(a, self);
    if (!st) return Value();
    if (global(self) && !st->lookup("__volume", false))
      return Value(static_cast<double>(player_.volume_));
    return Value(Hidden(st, "__volume", 100));
  });
  native(soundProto_, "setPan", [state](Activation& a, Object* self, const auto& args) {
    double p = Level(a, args);
    // The pan is a transform that turns one side down, past silence too.
    if (Object* st = state(a, self)) {
      st->setHidden("__ll", Value(p > 0 ? 100 - p : 100));
      st->setHidden("__rr", Value(p < 0 ? 100 + p : 100));
      st->setHidden("__lr", Value(0));
      st->setHidden("__rl", Value(0));
    }
    return Value();
  });
  native(soundProto_, "getPan", [state](Activation& a, Object* self, const auto&) {
    Object* st = state(a, self);
    if (!st) return Value();
    // Read back from the sizes of the straight parts, as the reference does.
    double ll = Hidden(st, "__ll", 100);
    return Value(ll != 100 ? 100 - std::fabs(ll) : std::fabs(Hidden(st, "__rr", 100)) - 100);
  });
  // ll and rr are kept; the cross-channel parts (lr, rl) are not mixed.
  native(soundProto_, "setTransform", [state](Activation& a, Object* self, const auto& args) {
    Object* t = Arg(args, 0).object();
    Object* st = state(a, self);
    if (!st || !t) return Value();
    // The object's own parts only, each a 32-bit integer.
    for (const char* f : {"ll", "lr", "rr", "rl"})
      if (const Object::Property* v = t->findOwn(f, a.caseless()))
        st->setHidden((std::string("__") + f).c_str(), Value(ToInt32(ToNumber(a, v->value))));
    return Value();
  });
  native(soundProto_, "getTransform", [this, state](Activation& a, Object* self, const auto&) {
    Object* st = state(a, self);
    if (!st) return Value();
    Object* o = heap().make(objectProto_);
    const double fallback[] = {100, 0, 100, 0};
    int i = 0;
    for (const char* f : {"ll", "lr", "rr", "rl"})
      o->set(f, Value(Hidden(st, (std::string("__") + f).c_str(), fallback[i++])), a.caseless());
    return Value(o);
  });
  // Milliseconds of the attached sound, and where it plays now; nothing
  // without one. From SWF 6 on, as the properties duration and position.
  auto timing = [this, clipOf, soundId](bool duration) {
    return [this, clipOf, soundId, duration](Activation& a, Object* self, const auto&) {
      MovieClip* c = clipOf(a, self);
      uint16_t id = soundId(self);
      if (!c || !id || !player_.hooks) return Value();
      double s = duration ? player_.hooks->scriptSoundDuration(*c, id)
                          : player_.hooks->scriptSoundPosition(*c, id);
      return Value(std::round(s * 1000));
    };
  };
  native(soundProto_, "getDuration", timing(true));
  native(soundProto_, "getPosition", timing(false));
  // A script's own value written to one of them stays on that object.
  for (const char* name : {"duration", "position"})
    nativeAccessor(soundProto_, name, timing(std::string(name) == "duration"),
                   [name](Activation&, Object* self, const auto& args) {
                     if (self) self->set(name, Arg(args, 0), false);
                     return Value();
                   });
  for (const char* name : {"setDuration", "setPosition", "getBytesLoaded", "getBytesTotal"})
    native(soundProto_, name, [](Activation&, Object*, const auto&) { return Value(); });
  // Loading sounds from files or the network is not for a screen saver.
  native(soundProto_, "loadSound", [](Activation&, Object*, const auto&) { return Value(); });
  // What SWF 6 added is not there for older movies.
  for (const char* name : {"getDuration", "setDuration", "getPosition", "setPosition", "loadSound",
                           "getBytesLoaded", "getBytesTotal", "duration", "position"})
    if (Object::Property* p = soundProto_->findOwn(name, false)) p->versionBits |= 0x80;
}

void Vm::pollSounds() {
  if (playingSounds_.empty() || !player_.hooks) return;
  auto sounds = playingSounds_;
  for (Object* s : sounds) {
    const Value* t = s->lookup("__target", false);
    MovieClip* c = t && ThisClip(t->object()) ? ThisClip(t->object()) : player_.level(0);
    auto id = static_cast<uint16_t>(Hidden(s, "__soundId", 0));
    if (c && id && player_.hooks->scriptSoundPlaying(*c, id)) continue;
    playingSounds_.erase(std::find(playingSounds_.begin(), playingSounds_.end(), s));
    MovieClip* root = player_.level(0);
    const Value* fn = s->lookup("onSoundComplete", false);
    if (!root || !root->object || !fn || !fn->object()) continue;
    Activation a = clipActivation(*root, root->movie, root->movie ? root->movie->version() : 6);
    try {
      call(a, *fn, s, {});
    } catch (const ScriptLimit& e) {
      player_.warn(e.message);
    } catch (const ScriptThrow& t) {
      uncaught(a, t.value);  // and ends the handler
    } catch (...) {
    }
  }
}

}  // namespace glimmer::swf

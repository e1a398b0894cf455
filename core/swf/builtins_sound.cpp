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

double Hidden(const Object* o, const char* name, double fallback) {
  const Value* v = o ? o->lookup(name, false) : nullptr;
  return v && v->isNumber() ? v->number() : fallback;
}

}  // namespace

void Vm::setupSound() {
  soundProto_ = heap().make(objectProto_);
  Object* ctor = native(global_, "Sound", [](Activation&, Object* self, const auto& args) {
    if (self) self->setHidden("__target", Arg(args, 0));
    return Value();
  });
  ctor->setHidden("prototype", Value(soundProto_));
  soundProto_->setHidden("constructor", Value(ctor));
  // The clip whose movie's sounds the object plays: its target, or level 0.
  auto clipOf = [this](Activation& a, Object* self) -> MovieClip* {
    const Value* t = self ? self->lookup("__target", false) : nullptr;
    if (t && ThisClip(t->object())) return ThisClip(t->object());
    if (t && t->isString() && !t->string().empty())
      return resolveTarget(a, a.target ? a.target->asClip() : nullptr, t->string());
    return player_.level(0);
  };
  auto global = [](Object* self) {
    const Value* t = self ? self->lookup("__target", false) : nullptr;
    return !t || t->isNullish();
  };
  // Left and right levels 0..100 from the volume and the pan (or the
  // transform's ll and rr when one was set). A global Sound's volume is
  // the movie's, applied to every sound already.
  auto levels = [global](Object* self, int& left, int& right) {
    double v = global(self) ? 100 : Hidden(self, "__volume", 100), pan = Hidden(self, "__pan", 0);
    double l = Hidden(self, "__ll", 100), r = Hidden(self, "__rr", 100);
    l *= pan > 0 ? (100 - pan) / 100 : 1;
    r *= pan < 0 ? (100 + pan) / 100 : 1;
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
        levels(self, left, right);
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
  native(soundProto_, "setVolume", [this, global](Activation& a, Object* self, const auto& args) {
    double v = ToNumber(a, Arg(args, 0));
    if (!std::isfinite(v) || !self) return Value();
    if (global(self)) player_.volume_ = static_cast<int>(std::clamp(v, 0.0, 100.0));
    self->setHidden("__volume", Value(v));
    return Value();
  });
  native(soundProto_, "getVolume", [this, global](Activation&, Object* self, const auto&) {
    if (global(self) && !(self && self->lookup("__volume", false)))
      return Value(static_cast<double>(player_.volume_));
    return Value(Hidden(self, "__volume", 100));
  });
  native(soundProto_, "setPan", [](Activation& a, Object* self, const auto& args) {
    double p = ToNumber(a, Arg(args, 0));
    if (self && std::isfinite(p)) self->setHidden("__pan", Value(std::clamp(p, -100.0, 100.0)));
    return Value();
  });
  native(soundProto_, "getPan",
         [](Activation&, Object* self, const auto&) { return Value(Hidden(self, "__pan", 0)); });
  // ll and rr are kept; the cross-channel parts (lr, rl) are not mixed.
  native(soundProto_, "setTransform", [](Activation& a, Object* self, const auto& args) {
    Object* t = Arg(args, 0).object();
    if (!self || !t) return Value();
    for (const char* f : {"ll", "lr", "rr", "rl"})
      if (const Value* v = t->lookup(f, a.caseless())) {
        double d = ToNumber(a, *v);
        if (std::isfinite(d)) self->setHidden((std::string("__") + f).c_str(), Value(d));
      }
    return Value();
  });
  native(soundProto_, "getTransform", [this](Activation& a, Object* self, const auto&) {
    Object* o = heap().make(objectProto_);
    const double fallback[] = {100, 0, 100, 0};
    int i = 0;
    for (const char* f : {"ll", "lr", "rr", "rl"})
      o->set(f, Value(Hidden(self, (std::string("__") + f).c_str(), fallback[i++])), a.caseless());
    return Value(o);
  });
  native(soundProto_, "getDuration",
         [this, clipOf, soundId](Activation& a, Object* self, const auto&) {
           MovieClip* c = clipOf(a, self);
           uint16_t id = soundId(self);
           if (!c || !id || !player_.hooks) return Value(0);
           return Value(std::round(player_.hooks->scriptSoundDuration(*c, id) * 1000));
         });
  // Loading sounds from files or the network is not for a screen saver.
  native(soundProto_, "loadSound", [](Activation&, Object*, const auto&) { return Value(); });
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
      uncaught(a, t.value);
    } catch (...) {
      // The handler's error ends it.
    }
  }
}

}  // namespace glimmer::swf

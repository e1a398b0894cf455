// setInterval, clearInterval, setTimeout and clearTimeout: functions (or
// an object's method by name) called on the movie's clock, checked once a
// frame after the frame's actions.
#include <cmath>

#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

// A script cannot keep more timers than this at once.
constexpr std::size_t kMaxTimers = 10000;

}  // namespace

void Vm::setupTimers() {
  auto start = [this](Activation& a, const std::vector<Value>& args, bool repeat) -> Value {
    Timer t;
    std::size_t k = 0;
    Value first = Arg(args, 0);
    if (first.object() && first.object()->isFunction()) {
      t.function = first;
      k = 1;
    } else if (first.object() && args.size() >= 2) {
      t.self = first.object();
      t.method = ToString(a, args[1]);
      if (MovieClip* c = ThisClip(t.self)) t.path = targetPath(*c, false);
      k = 2;
    } else {
      return Value();
    }
    // Without a delay there is no timer (null is a delay of 0).
    if (Arg(args, k).isUndefined()) return Value();
    double ms = ToNumber(a, Arg(args, k));
    t.period = std::isfinite(ms) && ms > 0 ? ms : 0;
    t.args.assign(args.begin() + static_cast<long>(std::min(k + 1, args.size())), args.end());
    t.repeat = repeat;
    t.next = player_.timeMs() + t.period;
    t.base = a.base;
    t.version = a.version;
    if (timers_.size() >= kMaxTimers) throw ScriptLimit{"A script started too many timers."};
    t.id = ++lastTimerId_;
    timers_.push_back(std::move(t));
    return Value(static_cast<double>(lastTimerId_));
  };
  auto clear = [this](Activation& a, Object*, const std::vector<Value>& args) {
    double id = ToNumber(a, Arg(args, 0));
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->id == id) {
        timers_.erase(it);
        break;
      }
    return Value();
  };
  native(global_, "setInterval",
         [start](Activation& a, Object*, const auto& args) { return start(a, args, true); });
  native(global_, "setTimeout",
         [start](Activation& a, Object*, const auto& args) { return start(a, args, false); });
  native(global_, "clearInterval", clear);
  native(global_, "clearTimeout", clear);
}

void Vm::runTimers() {
  // Those due before the next frame, in the order they fall due; an
  // interval shorter than a frame runs several times (at most 1,000 calls
  // a frame in all). What a call queues (a new clip's onLoad) runs after it.
  double rate = player_.stageMovie().file().frameRate;
  double now = player_.timeMs() + (rate > 0 ? 1000 / rate : 0);
  for (int calls = 0; calls < 1000; ++calls) {
    auto it = std::min_element(timers_.begin(), timers_.end(),
                               [](const Timer& x, const Timer& y) { return x.next < y.next; });
    if (it == timers_.end() || it->next > now) break;
    Timer t = *it;
    if (t.repeat)
      it->next += std::max(t.period, 1.0);
    else
      timers_.erase(it);
    auto base = t.base.lock();
    MovieClip* clip = base ? base->asClip() : nullptr;
    if (!clip) clip = player_.level(0);
    if (!clip || !clip->object) continue;
    Activation a;
    a.vm = this;
    a.version = t.version;
    a.def = clip->movie;
    a.scope = {global_, clip->object};
    a.timelineScope = 1;
    a.base = a.target = clip->shared_from_this();
    try {
      if (t.self) {
        // A clip's method is looked for on the clip now at its path: one
        // that was removed (and perhaps replaced) is not called.
        Object* self = t.self;
        if (MovieClip* c = ThisClip(self); !t.path.empty() && !(c && player_.onStage(*c))) {
          MovieClip* now = resolveTarget(a, player_.level(0), t.path);
          self = now ? now->object : nullptr;
        }
        const Value* fn = self ? self->lookup(t.method, a.caseless()) : nullptr;
        if (fn) call(a, *fn, self, t.args);
      } else {
        call(a, t.function, nullptr, t.args);
      }
    } catch (const ScriptLimit& e) {
      player_.warn(e.message);
    } catch (const SwfError&) {
    } catch (const ScriptThrow& t) {
      uncaught(a, t.value);
    } catch (...) {
      // A throw nobody caught ends this call only.
    }
    player_.runQueue();
  }
  // A backlog past the cap (the host stalled) is dropped, not carried on.
  for (Timer& t : timers_) t.next = std::max(t.next, now);
}

}  // namespace glimmer::swf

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
      k = 2;
    } else {
      return Value();
    }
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
  double now = player_.timeMs();
  // Those due now, each once; a timer may clear or start others.
  std::vector<long> due;
  for (const auto& t : timers_)
    if (now >= t.next) due.push_back(t.id);
  for (long id : due) {
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) continue;
    Timer t = *it;
    if (t.repeat)
      it->next = std::max(it->next + t.period, now);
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
        const Value* fn = t.self->lookup(t.method, a.caseless());
        if (fn) call(a, *fn, t.self, t.args);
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
  }
}

}  // namespace glimmer::swf

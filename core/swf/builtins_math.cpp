// Math: its constants and functions; random draws from the player's
// generator, which the host may seed.
#include <cmath>
#include <random>

#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

void Vm::setupMath() {
  auto num = [](Activation& a, const Value& v) { return ToNumber(a, v); };
  Object* math = heap().make(objectProto_);
  global_->setHidden("Math", Value(math));
  math->setHidden("PI", Value(kPi));
  math->setHidden("E", Value(std::exp(1.0)));
  math->setHidden("SQRT2", Value(std::sqrt(2.0)));
  math->setHidden("SQRT1_2", Value(std::sqrt(0.5)));
  math->setHidden("LN2", Value(std::log(2.0)));
  math->setHidden("LN10", Value(std::log(10.0)));
  math->setHidden("LOG2E", Value(1 / std::log(2.0)));
  math->setHidden("LOG10E", Value(1 / std::log(10.0)));
  // Every method converts its first two arguments, used or not (so their
  // valueOf runs). Up to version 6 a missing operand gives NaN.
  enum Kind { kOne, kTwo, kMinMax };
  using Fn = double (*)(double, double);
  struct Method {
    const char* name;
    Kind kind;
    Fn fn;
  };
  static const Method methods[] = {
      {"abs", kOne, [](double x, double) { return std::fabs(x); }},
      {"floor", kOne, [](double x, double) { return std::floor(x); }},
      {"ceil", kOne, [](double x, double) { return std::ceil(x); }},
      // Halves round up, -2.5 to -2.
      {"round", kOne, [](double x, double) { return std::floor(x + 0.5); }},
      {"sqrt", kOne, [](double x, double) { return std::sqrt(x); }},
      {"sin", kOne, [](double x, double) { return std::sin(x); }},
      {"cos", kOne, [](double x, double) { return std::cos(x); }},
      {"tan", kOne, [](double x, double) { return std::tan(x); }},
      {"atan", kOne, [](double x, double) { return std::atan(x); }},
      {"asin", kOne, [](double x, double) { return std::asin(x); }},
      {"acos", kOne, [](double x, double) { return std::acos(x); }},
      {"exp", kOne, [](double x, double) { return std::exp(x); }},
      {"log", kOne, [](double x, double) { return std::log(x); }},
      {"atan2", kTwo, [](double x, double y) { return std::atan2(x, y); }},
      {"pow", kTwo, [](double x, double y) { return std::pow(x, y); }},
      // One NaN makes NaN; with nothing to compare, the far infinity.
      {"min", kMinMax,
       [](double x, double y) { return std::isnan(x) || std::isnan(y) ? x + y : std::min(x, y); }},
      {"max", kMinMax,
       [](double x, double y) { return std::isnan(x) || std::isnan(y) ? x + y : std::max(x, y); }},
  };
  for (const Method& m : methods) {
    native(math, m.name, [m, num](Activation& a, Object*, const auto& args) {
      double x = num(a, Arg(args, 0)), y = num(a, Arg(args, 1));
      bool isMin = m.kind == kMinMax && m.name[1] == 'i';
      if (m.kind == kMinMax && args.empty()) return Value(isMin ? HUGE_VAL : -HUGE_VAL);
      if (a.version <= 6) {
        bool pow1 = m.kind == kTwo && m.name[0] == 'p' && args.size() == 1 && x == 1;
        std::size_t needed = m.kind == kOne ? 1 : 2;
        if (args.size() < needed && !pow1) return Value(std::nan(""));
      }
      return Value(m.fn(x, y));
    });
  }
  native(math, "random", [this, num](Activation& a, Object*, const auto& args) {
    num(a, Arg(args, 0));  // converted as by the others, for their valueOf
    num(a, Arg(args, 1));
    return Value(std::uniform_real_distribution<double>(0, 1)(player_.random_));
  });
}

}  // namespace glimmer::swf

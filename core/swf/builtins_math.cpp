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
  using Fn1 = double (*)(double);
  const std::pair<const char*, Fn1> ones[] = {
      {"abs", [](double x) { return std::fabs(x); }},
      {"floor", [](double x) { return std::floor(x); }},
      {"ceil", [](double x) { return std::ceil(x); }},
      {"round", [](double x) { return std::floor(x + 0.5); }},
      {"sqrt", [](double x) { return std::sqrt(x); }},
      {"sin", [](double x) { return std::sin(x); }},
      {"cos", [](double x) { return std::cos(x); }},
      {"tan", [](double x) { return std::tan(x); }},
      {"atan", [](double x) { return std::atan(x); }},
      {"asin", [](double x) { return std::asin(x); }},
      {"acos", [](double x) { return std::acos(x); }},
      {"exp", [](double x) { return std::exp(x); }},
      {"log", [](double x) { return std::log(x); }}};
  for (const auto& o : ones) {
    Fn1 f = o.second;
    native(math, o.first, [f, num](Activation& a, Object*, const auto& args) {
      return Value(f(num(a, Arg(args, 0))));
    });
  }
  native(math, "atan2", [num](Activation& a, Object*, const auto& args) {
    return Value(std::atan2(num(a, Arg(args, 0)), num(a, Arg(args, 1))));
  });
  native(math, "pow", [num](Activation& a, Object*, const auto& args) {
    return Value(std::pow(num(a, Arg(args, 0)), num(a, Arg(args, 1))));
  });
  native(math, "min", [num](Activation& a, Object*, const auto& args) {
    double x = num(a, Arg(args, 0)), y = num(a, Arg(args, 1));
    return Value(std::isnan(x) || std::isnan(y) ? std::nan("") : std::min(x, y));
  });
  native(math, "max", [num](Activation& a, Object*, const auto& args) {
    double x = num(a, Arg(args, 0)), y = num(a, Arg(args, 1));
    return Value(std::isnan(x) || std::isnan(y) ? std::nan("") : std::max(x, y));
  });
  native(math, "random", [this](Activation&, Object*, const auto&) {
    return Value(std::uniform_real_distribution<double>(0, 1)(player_.random_));
  });
}

}  // namespace glimmer::swf

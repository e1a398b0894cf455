// Number and Boolean: constructors that convert when called and box when
// used with new, their prototypes and Number's constants.
#include <cfloat>
#include <cmath>

#include "core/swf/builtins.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

// The digits of a whole number in a radix from 2 to 36.
std::string InRadix(double d, int radix) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  bool neg = d < 0;
  double n = std::trunc(std::fabs(d));
  std::string out;
  do {
    int digit = static_cast<int>(std::fmod(n, radix));
    out.insert(out.begin(), static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10));
    n = std::floor(n / radix);
  } while (n >= 1 && out.size() < 1100);
  return neg ? "-" + out : out;
}

}  // namespace

void Vm::setupNumberAndBoolean() {
  numberProto_ = heap().make(objectProto_);
  Object* numberCtor = native(global_, "Number", [](Activation& a, Object* self, const auto& args) {
    double d = args.empty() ? 0 : ToNumber(a, args[0]);
    if (self && self->primitive.isUndefined() && !self->isDisplay) self->primitive = Value(d);
    return Value(d);
  });
  numberCtor->setHidden("prototype", Value(numberProto_));
  numberProto_->setHidden("constructor", Value(numberCtor));
  numberCtor->setHidden("MAX_VALUE", Value(DBL_MAX));
  numberCtor->setHidden("MIN_VALUE", Value(4.9406564584124654e-324));
  numberCtor->setHidden("NaN", Value(std::nan("")));
  numberCtor->setHidden("POSITIVE_INFINITY", Value(HUGE_VAL));
  numberCtor->setHidden("NEGATIVE_INFINITY", Value(-HUGE_VAL));
  auto selfNumber = [](Activation& a, Object* self) {
    return self && !self->primitive.isUndefined() ? ToNumber(a, self->primitive) : std::nan("");
  };
  native(numberProto_, "toString", [selfNumber](Activation& a, Object* self, const auto& args) {
    double d = selfNumber(a, self);
    double r = args.empty() || args[0].isUndefined() ? 10 : ToNumber(a, args[0]);
    int radix = std::isnan(r) ? 10 : static_cast<int>(r);
    if (radix == 10 || radix < 2 || radix > 36) return Value(NumberToString(d));
    return Value(InRadix(d, radix));
  });
  native(numberProto_, "valueOf", [selfNumber](Activation& a, Object* self, const auto&) {
    return Value(selfNumber(a, self));
  });

  booleanProto_ = heap().make(objectProto_);
  Object* booleanCtor =
      native(global_, "Boolean", [](Activation& a, Object* self, const auto& args) {
        bool b = ToBoolean(a.version, Arg(args, 0));
        if (self && self->primitive.isUndefined() && !self->isDisplay) self->primitive = Value(b);
        return Value(b);
      });
  booleanCtor->setHidden("prototype", Value(booleanProto_));
  booleanProto_->setHidden("constructor", Value(booleanCtor));
  auto selfBool = [](Object* self) {
    return self && self->primitive.isBoolean() ? Value(self->primitive.boolean()) : Value();
  };
  native(booleanProto_, "toString", [selfBool](Activation& a, Object* self, const auto&) {
    Value b = selfBool(self);
    return b.isUndefined() ? Value() : Value(ToString(a, b));
  });
  native(booleanProto_, "valueOf",
         [selfBool](Activation&, Object* self, const auto&) { return selfBool(self); });
}

}  // namespace glimmer::swf

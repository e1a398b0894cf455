// Number and Boolean: constructors that convert when called and box when
// used with new, their prototypes and Number's constants.
#include <cfloat>
#include <cmath>

#include "core/swf/builtins.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

// The digits of the number as a 32-bit integer in a radix from 2 to 36.
// As in the reference player, NaN and numbers out of range are the most
// negative integer, whose digits come out negative ('/' for -1).
std::string InRadix(double d, int radix) {
  int32_t n = std::isfinite(d) && d > -2147483649.0 && d < 2147483648.0 ? static_cast<int32_t>(d)
                                                                        : INT32_MIN;
  std::string out;
  bool negative = n < 0;
  if (negative) n = static_cast<int32_t>(0u - static_cast<uint32_t>(n));
  do {
    int digit = n % radix;
    out.insert(out.begin(), static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10));
    n /= radix;
  } while (n != 0);
  return negative ? "-" + out : out;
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
        // Called plainly with nothing to convert, it gives undefined.
        return args.empty() ? Value() : Value(b);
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

// The global functions: isNaN, isFinite, parseInt, parseFloat, escape,
// unescape, getTimer, and the global constants.
#include <cmath>
#include <cstdlib>

#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

int HexDigit(char c) {
  return c >= '0' && c <= '9'   ? c - '0'
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                : -1;
}

}  // namespace

void Vm::setupGlobalFunctions() {
  auto num = [](Activation& a, const Value& v) { return ToNumber(a, v); };
  // Without an argument both read NaN, in every version.
  native(global_, "isNaN", [num](Activation& a, Object*, const auto& args) {
    return Value(args.empty() || std::isnan(num(a, args[0])));
  });
  native(global_, "isFinite", [num](Activation& a, Object*, const auto& args) {
    return Value(!args.empty() && std::isfinite(num(a, args[0])));
  });
  native(global_, "parseFloat", [](Activation& a, Object*, const auto& args) {
    if (args.empty()) return Value();
    return Value(ParseFloatPrefix(Vm::ToString(a, args[0]), false));
  });
  native(global_, "parseInt", [](Activation& a, Object*, const auto& args) {
    if (args.empty()) return Value();  // not NaN, as in the reference
    int radix = 0;
    if (args.size() > 1) {
      radix = ToInt32(Vm::ToNumber(a, args[1]));
      if (radix < 2 || radix > 36) return Value(std::nan(""));
    }
    std::string s = Vm::ToString(a, args[0]);
    // The reference looks for "0x" and octal before any space or sign is
    // passed over, and keeps its quirks: "+0x" and "-0x" are no number
    // unless the radix reads the "x" as a digit, the sign then ignored;
    // "0x" is dropped whatever the radix; octal needs nothing but octal
    // digits after the first character.
    std::size_t off = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    bool zero = off < s.size() && s[off] == '0';
    bool hex = zero && off + 1 < s.size() && (s[off + 1] == 'x' || s[off + 1] == 'X');
    bool ignoreSign = false;
    std::size_t i = 0;
    if (hex && off) {
      if (radix <= 33) return Value(std::nan(""));
      ignoreSign = true;
    } else if (hex) {
      if (!radix) radix = 16;
      i = 2;
    } else if (zero && !radix && s.find_first_not_of("01234567", 1) == std::string::npos) {
      radix = 8;
    } else if (!radix) {
      radix = 10;
    }
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-' && !ignoreSign;
    double v = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
      char c = s[i];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'z' ? c - 'a' + 10
              : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                     : 99;
      if (d >= radix) break;
      v = v * radix + d;
      any = true;
    }
    if (!any) return Value(std::nan(""));
    return Value(negative ? -v : v);
  });
  native(global_, "getTimer",
         [this](Activation&, Object*, const auto&) { return Value(std::floor(player_.timeMs())); });
  // NaN and Infinity are unknown to version 4 scripts.
  for (bool nan : {true, false}) {
    Object* getter = heap().make(functionProto_);
    getter->native = [nan](Activation& a, Object*, const auto&) {
      return a.version < 5 ? Value() : Value(nan ? std::nan("") : HUGE_VAL);
    };
    global_->setAccessor(nan ? "NaN" : "Infinity", getter, nullptr, false);
    global_->findOwn(nan ? "NaN" : "Infinity", false)->dontEnum = true;
  }
  // The reference player's own start-up scripts leave a global `o` at null.
  global_->set("o", Value::Null(), false);

  // escape: every byte but letters and digits as %XX; unescape undoes it.
  native(global_, "escape", [](Activation& a, Object*, const auto& args) {
    if (args.empty()) return Value();
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : ToString(a, args[0])) {
      if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return Value(out);
  });
  native(global_, "unescape", [](Activation& a, Object*, const auto& args) {
    if (args.empty()) return Value();
    std::string s = ToString(a, args[0]), out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '%') {
        // A broken escape is dropped up to its first character that is no
        // hex digit.
        int hi = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
        int lo = hi >= 0 && i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi >= 0 && lo >= 0) out += static_cast<char>(hi * 16 + lo);
        i += hi < 0 ? 1 : 2;
      } else if (s[i] == '+') {
        out += ' ';
      } else {
        out += s[i];
      }
    }
    return Value(out);
  });
}

}  // namespace glimmer::swf

// String: the constructor, String.fromCharCode and every method of
// String.prototype. Text is UTF-8; indexes count characters.
#include <algorithm>
#include <cmath>

#include "core/swf/builtins.h"

namespace glimmer::swf {

using namespace builtins;

void Vm::setupString() {
  auto num = [](Activation& a, const Value& v) { return ToNumber(a, v); };
  stringProto_ = heap().make(objectProto_);
  Object* stringCtor = native(global_, "String", [](Activation& a, Object* self, const auto& args) {
    std::string s = args.empty() ? std::string() : Vm::ToString(a, args[0]);
    if (self && self->primitive.isUndefined() && !self->isDisplay) {
      self->primitive = Value(s);
      self->setHidden("length", static_cast<double>(Utf8Chars(s).size()));
      self->findOwn("length", false)->dontDelete = true;
    }
    return Value(s);
  });
  stringCtor->setHidden("prototype", Value(stringProto_));
  auto selfText = [](Activation& a, Object* self) {
    return self ? Vm::ToString(a, self->primitive.isUndefined() ? Value(self) : self->primitive)
                : std::string();
  };
  native(stringProto_, "toUpperCase", [selfText](Activation& a, Object* self, const auto&) {
    std::string s = selfText(a, self);
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return Value(s);
  });
  native(stringProto_, "toLowerCase", [selfText](Activation& a, Object* self, const auto&) {
    return Value(Lower(selfText(a, self)));
  });
  native(stringProto_, "charAt", [selfText, num](Activation& a, Object* self, const auto& args) {
    auto chars = Utf8Chars(selfText(a, self));
    double i = num(a, Arg(args, 0));
    if (!(i >= 0) || i >= chars.size()) return Value("");
    return Value(chars[static_cast<std::size_t>(i)]);
  });
  native(stringProto_, "charCodeAt",
         [selfText, num](Activation& a, Object* self, const auto& args) {
           auto chars = Utf8Chars(selfText(a, self));
           double i = num(a, Arg(args, 0));
           if (!(i >= 0) || i >= chars.size()) return Value(std::nan(""));
           const std::string& c = chars[static_cast<std::size_t>(i)];
           uint32_t cp = static_cast<unsigned char>(c[0]);
           if (c.size() > 1) {
             cp &= 0x3F >> (c.size() - 1);
             for (std::size_t k = 1; k < c.size(); ++k)
               cp = cp << 6 | (static_cast<unsigned char>(c[k]) & 0x3F);
           }
           return Value(static_cast<double>(cp));
         });
  native(stringProto_, "indexOf", [selfText](Activation& a, Object* self, const auto& args) {
    auto chars = Utf8Chars(selfText(a, self));
    auto needle = Utf8Chars(Vm::ToString(a, Arg(args, 0)));
    double from = args.size() > 1 ? ToNumber(a, args[1]) : 0;
    long start = std::isnan(from) || from < 0 ? 0 : static_cast<long>(std::min<double>(from, 1e9));
    long last = static_cast<long>(chars.size()) - static_cast<long>(needle.size());
    for (long i = start; i <= last; ++i)
      if (std::equal(needle.begin(), needle.end(), chars.begin() + i))
        return Value(static_cast<double>(i));
    return Value(-1.0);
  });
  auto slice = [selfText, num](Activation& a, Object* self, double from, double to) {
    auto chars = Utf8Chars(selfText(a, self));
    double n = static_cast<double>(chars.size());
    from = std::isnan(from) ? 0 : std::clamp(from, 0.0, n);
    to = std::isnan(to) ? 0 : std::clamp(to, 0.0, n);
    (void)num;
    std::string out;
    for (std::size_t i = static_cast<std::size_t>(from); i < static_cast<std::size_t>(to); ++i)
      out += chars[i];
    return Value(out);
  };
  native(stringProto_, "substr",
         [slice, selfText, num](Activation& a, Object* self, const auto& args) {
           double n = static_cast<double>(Utf8Chars(selfText(a, self)).size());
           double from = num(a, Arg(args, 0));
           if (from < 0) from = std::max(0.0, n + from);
           double count = args.size() > 1 ? num(a, args[1]) : n;
           return slice(a, self, from, from + count);
         });
  native(stringProto_, "substring", [slice, num](Activation& a, Object* self, const auto& args) {
    double from = num(a, Arg(args, 0));
    double to = args.size() > 1 ? num(a, args[1]) : 1e18;
    if (from > to) std::swap(from, to);
    return slice(a, self, from, to);
  });

  native(stringProto_, "toString",
         [selfText](Activation& a, Object* self, const auto&) { return Value(selfText(a, self)); });
  native(stringProto_, "valueOf",
         [selfText](Activation& a, Object* self, const auto&) { return Value(selfText(a, self)); });
  native(stringProto_, "lastIndexOf", [selfText](Activation& a, Object* self, const auto& args) {
    auto chars = Utf8Chars(selfText(a, self));
    auto needle = Utf8Chars(ToString(a, Arg(args, 0)));
    long start = static_cast<long>(chars.size());
    if (args.size() > 1) {
      double d = ToNumber(a, args[1]);
      if (std::isnan(d) || d < 0) return Value(-1.0);
      start = static_cast<long>(std::min<double>(d, static_cast<double>(chars.size())));
    }
    long last = static_cast<long>(chars.size()) - static_cast<long>(needle.size());
    for (long i = std::min(start, last); i >= 0; --i)
      if (std::equal(needle.begin(), needle.end(), chars.begin() + i))
        return Value(static_cast<double>(i));
    return Value(-1.0);
  });
  native(stringProto_, "concat", [selfText](Activation& a, Object* self, const auto& args) {
    std::string s = selfText(a, self);
    for (const auto& v : args) s += ToString(a, v);
    return Value(s);
  });
  native(stringProto_, "slice", [slice, selfText](Activation& a, Object* self, const auto& args) {
    double n = static_cast<double>(Utf8Chars(selfText(a, self)).size());
    auto at = [&](const Value& v, double fallback) {
      if (v.isUndefined()) return fallback;
      double d = ToNumber(a, v);
      if (std::isnan(d)) return 0.0;
      d = std::trunc(d);
      return d < 0 ? std::max(0.0, n + d) : std::min(d, n);
    };
    return slice(a, self, at(Arg(args, 0), 0), at(Arg(args, 1), n));
  });
  native(stringProto_, "split", [this, selfText](Activation& a, Object* self, const auto& args) {
    std::string s = selfText(a, self);
    std::vector<Value> parts;
    double limit = args.size() > 1 && !args[1].isUndefined() ? ToNumber(a, args[1]) : 1e18;
    if (args.empty() || args[0].isUndefined()) {
      parts.push_back(Value(s));
    } else {
      std::string sep = ToString(a, args[0]);
      if (sep.empty()) {
        for (const auto& c : Utf8Chars(s)) parts.push_back(Value(c));
      } else {
        std::size_t from = 0;
        for (;;) {
          std::size_t at = s.find(sep, from);
          if (at == std::string::npos) {
            parts.push_back(Value(s.substr(from)));
            break;
          }
          parts.push_back(Value(s.substr(from, at - from)));
          from = at + sep.size();
        }
      }
    }
    if (!(limit >= 0)) limit = 0;
    if (parts.size() > limit) parts.resize(static_cast<std::size_t>(limit));
    return Value(makeArray(parts));
  });
  native(stringCtor, "fromCharCode", [](Activation& a, Object*, const auto& args) {
    std::string s;
    for (const auto& v : args) {
      uint32_t cp = static_cast<uint32_t>(ToInt32(ToNumber(a, v))) & 0xFFFF;
      if (cp) s += Utf8Encode(cp);
    }
    return Value(s);
  });
}

}  // namespace glimmer::swf

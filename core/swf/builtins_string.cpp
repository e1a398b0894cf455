// String: the constructor, String.fromCharCode and every method of
// String.prototype. Indexes count UTF-16 units (core/swf/text.h).
#include <algorithm>
#include <cmath>

#include "core/swf/builtins.h"

namespace glimmer::swf {

using namespace builtins;

void Vm::setupString() {
  stringProto_ = heap().make(objectProto_);
  Object* stringCtor = native(global_, "String", [](Activation& a, Object* self, const auto& args) {
    std::string s = args.empty() ? std::string() : Vm::ToString(a, args[0]);
    if (self && self->primitive.isUndefined() && !self->isDisplay) {
      self->primitive = Value(s);
      self->setHidden("length", static_cast<double>(UnitCount(s)));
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
    return Value(UpperText(selfText(a, self)));
  });
  native(stringProto_, "toLowerCase", [selfText](Activation& a, Object* self, const auto&) {
    return Value(LowerText(selfText(a, self)));
  });
  // Indexes count UTF-16 units and wrap as 32-bit integers.
  auto units = [selfText](Activation& a, Object* self) { return ToUnits(selfText(a, self)); };
  auto index = [](Activation& a, const Value& v) -> int64_t { return ToInt32(ToNumber(a, v)); };
  auto part = [](const std::u16string& u, int64_t from, int64_t to) {
    int64_t n = static_cast<int64_t>(u.size());
    from = std::clamp<int64_t>(from, 0, n);
    to = std::clamp<int64_t>(to, 0, n);
    if (from >= to) return Value("");
    return Value(FromUnits(std::u16string_view(u).substr(from, to - from)));
  };
  native(stringProto_, "charAt",
         [units, index, part](Activation& a, Object* self, const auto& args) {
           std::u16string u = units(a, self);
           int64_t i = index(a, Arg(args, 0));
           return i < 0 ? Value("") : part(u, i, i + 1);
         });
  native(stringProto_, "charCodeAt", [units, index](Activation& a, Object* self, const auto& args) {
    std::u16string u = units(a, self);
    int64_t i = index(a, Arg(args, 0));
    if (i < 0) return Value(std::nan(""));
    // Version 5 reads past the end as the text's terminating zero.
    if (i >= static_cast<int64_t>(u.size())) return a.version < 6 ? Value(0) : Value(std::nan(""));
    return Value(static_cast<int>(u[i]));
  });
  native(stringProto_, "indexOf", [units, index](Activation& a, Object* self, const auto& args) {
    if (args.empty()) return Value();
    std::u16string u = units(a, self), needle = ToUnits(ToString(a, args[0]));
    int64_t from = args.size() > 1 ? std::max<int64_t>(0, index(a, args[1])) : 0;
    if (from > static_cast<int64_t>(u.size())) return Value(-1);
    std::size_t at = u.find(needle, from);
    return Value(at == std::u16string::npos ? -1.0 : static_cast<double>(at));
  });
  native(stringProto_, "lastIndexOf",
         [units, index](Activation& a, Object* self, const auto& args) {
           if (args.empty()) return Value();
           std::u16string u = units(a, self), needle = ToUnits(ToString(a, args[0]));
           int64_t from = static_cast<int64_t>(u.size());
           if (args.size() > 1 && !args[1].isUndefined()) from = index(a, args[1]);
           if (from < 0) return Value(-1);
           std::size_t at = u.rfind(needle, from);
           return Value(at == std::u16string::npos ? -1.0 : static_cast<double>(at));
         });
  native(stringProto_, "slice",
         [units, index, part](Activation& a, Object* self, const auto& args) {
           if (args.empty()) return Value();
           std::u16string u = units(a, self);
           int64_t n = static_cast<int64_t>(u.size());
           auto at = [&](const Value& v, int64_t fallback) {
             if (v.isUndefined()) return fallback;
             int64_t i = index(a, v);
             return i < 0 ? i + n : i;
           };
           return part(u, at(args[0], 0), at(Arg(args, 1), n));
         });
  native(stringProto_, "substr",
         [units, index, part](Activation& a, Object* self, const auto& args) {
           if (args.empty()) return Value();
           std::u16string u = units(a, self);
           int64_t n = static_cast<int64_t>(u.size());
           int64_t from = index(a, args[0]);
           if (from < 0) from = std::max<int64_t>(0, from + n);
           int64_t count = n;
           if (args.size() > 1 && !args[1].isUndefined()) {
             count = index(a, args[1]);
             // A negative count counts from the end, and takes nothing when that
             // reaches the last unit.
             if (count < 0 && (count += n, from + count >= n)) count = 0;
           }
           return part(u, from, from + count);
         });
  native(stringProto_, "substring",
         [units, index, part](Activation& a, Object* self, const auto& args) {
           if (args.empty()) return Value();
           std::u16string u = units(a, self);
           int64_t from = index(a, args[0]);
           int64_t to = args.size() > 1 && !args[1].isUndefined() ? index(a, args[1])
                                                                  : static_cast<int64_t>(u.size());
           from = std::max<int64_t>(from, 0);
           to = std::max<int64_t>(to, 0);
           if (from > to) std::swap(from, to);
           return part(u, from, to);
         });
  native(stringProto_, "toString",
         [selfText](Activation& a, Object* self, const auto&) { return Value(selfText(a, self)); });
  native(stringProto_, "valueOf",
         [selfText](Activation& a, Object* self, const auto&) { return Value(selfText(a, self)); });
  native(stringProto_, "concat", [selfText](Activation& a, Object* self, const auto& args) {
    std::string s = selfText(a, self);
    for (const auto& v : args) AppendText(s, ToString(a, v));
    return Value(s);
  });
  native(stringProto_, "split", [this, selfText](Activation& a, Object* self, const auto& args) {
    std::string s = selfText(a, self);
    std::vector<Value> parts;
    bool noSeparator = args.empty() || args[0].isUndefined();
    // Before version 6 the separator defaults to a comma, and an empty one
    // leaves the text whole; later the text is whole without one, whatever
    // the limit, and an empty one splits every unit.
    if (noSeparator && a.version >= 6) return Value(makeArray({Value(s)}));
    std::string sep = noSeparator ? std::string(",") : ToString(a, args[0]);
    double limit = args.size() > 1 && !args[1].isUndefined() ? ToNumber(a, args[1]) : 1e18;
    if (!(limit >= 0)) limit = 0;
    if (sep.empty() && a.version >= 6) {
      std::u16string u = ToUnits(s);
      for (std::size_t i = 0; i < u.size() && i < limit; ++i)
        parts.push_back(Value(FromUnits(std::u16string_view(u).substr(i, 1))));
    } else if (sep.empty()) {
      parts.push_back(Value(s));
    } else {
      for (std::size_t from = 0; parts.size() < limit;) {
        std::size_t at = s.find(sep, from);
        parts.push_back(Value(s.substr(from, at == std::string::npos ? at : at - from)));
        if (at == std::string::npos) break;
        from = at + sep.size();
      }
    }
    if (parts.size() > limit) parts.resize(static_cast<std::size_t>(limit));
    return Value(makeArray(parts));
  });
  // Char codes are UTF-16 units; a zero ends the text.
  native(stringCtor, "fromCharCode", [](Activation& a, Object*, const auto& args) {
    std::u16string u;
    for (const auto& v : args) {
      char16_t c = static_cast<char16_t>(ToInt32(ToNumber(a, v)));
      if (!c) break;
      u += c;
    }
    return Value(FromUnits(u));
  });
}

}  // namespace glimmer::swf

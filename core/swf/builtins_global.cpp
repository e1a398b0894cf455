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

namespace {

// The hiding bits of ASSetPropFlags for a property of versions 6 to 10 only.
uint16_t VersionBits(int version) {
  switch (version) {
    case 6:
      return 0x80;
    case 7:
      return 0x400;
    case 8:
      return 0x1000;
    case 9:
      return 0x2000;
    case 10:
      return 0x4000;
    default:
      return 0;
  }
}

// A name of ASSetNative's list: a leading 1, 6-9 or 10 is the version it
// is for (a name's own digits stay: "2b" is a name).
std::string VersionedName(const std::string& name, int& version) {
  version = 0;
  if (name.size() > 1 && name[0] == '1' && name[1] == '0') {
    version = 10;
    return name.substr(2);
  }
  if (!name.empty() && (name[0] == '1' || (name[0] >= '6' && name[0] <= '9'))) {
    version = name[0] - '0';
    return name.substr(1);
  }
  return name;
}

// A built-in's number: the category, and the index wrapped to 32 bits
// (past 16 bits it names none).
uint32_t NativeId(Activation& a, const Value& category, double index) {
  uint32_t i = static_cast<uint32_t>(ToInt32(index));
  uint32_t c = static_cast<uint32_t>(ToInt32(Vm::ToNumber(a, category)));
  return c > 0xFFFF || i > 0xFFFF ? 0xFFFFFFFFu : c << 16 | i;
}

// Math's numbers past its own methods still answer: the last one of the
// category stands for them.
Object* FindNative(const std::map<uint32_t, Object*>& ids, uint32_t id) {
  auto it = ids.find(id);
  if (it == ids.end() && id >> 16 == 200) it = ids.find(200 << 16 | 0xFFFF);
  return it == ids.end() ? nullptr : it->second;
}

}  // namespace

void Vm::setupNativeIds() {
  // The numbers scripts of the reference's own library call its built-ins
  // by: category << 16 | index.
  auto add = [this](uint32_t category, Object* on, const char* names) {
    std::string list = names;
    uint32_t index = 0;
    for (std::size_t start = 0; start <= list.size(); ++index) {
      std::size_t comma = std::min(list.find(',', start), list.size());
      const Object::Property* p = on->findOwn(list.substr(start, comma - start), false);
      if (p && p->value.object()) nativeIds_[category << 16 | index] = p->value.object();
      start = comma + 1;
    }
  };
  auto member = [](Object* o, const char* name) {
    const Object::Property* p = o ? o->findOwn(name, false) : nullptr;
    return p ? p->value.object() : nullptr;
  };
  add(100, global_, "escape,unescape,parseInt,parseFloat");
  auto make = [this](uint32_t id, NativeFunction fn) {
    Object* f = heap().make(functionProto_);
    f->native = std::move(fn);
    nativeIds_[id] = f;
  };
  make(100 << 16 | 4, [this](Activation& a, Object*, const std::vector<Value>& args) {
    if (player_.onTrace) player_.onTrace(ToString(a, Arg(args, 0)));
    return Value();
  });
  // ASnew(): whether the function calling it runs for `new`.
  make(2 << 16,
       [](Activation& a, Object*, const std::vector<Value>&) { return Value(a.constructing); });
  if (Object* date = member(member(global_, "Date"), "prototype"))
    add(103, date,
        "getFullYear,getYear,getMonth,getDate,getDay,getHours,getMinutes,getSeconds,"
        "getMilliseconds,setFullYear,setMonth,setDate,setHours,setMinutes,setSeconds,"
        "setMilliseconds,getTime,setTime,getTimezoneOffset,toString,setYear");
  if (Object* math = member(global_, "Math"))
    add(200, math,
        "abs,min,max,sin,cos,atan2,tan,exp,log,sqrt,round,random,floor,ceil,atan,asin,acos,pow");
  // A Math number with no method behind it converts two arguments as they do, and gives NaN.
  make(200 << 16 | 0xFFFF, [](Activation& a, Object*, const std::vector<Value>& args) {
    ToNumber(a, Arg(args, 0));
    ToNumber(a, Arg(args, 1));
    return Value(std::nan(""));
  });
  // ConvolutionFilter: the constructor, then a getter and a setter for each setting.
  Object* convolution = member(member(member(global_, "flash"), "filters"), "ConvolutionFilter");
  if (Object* proto = member(convolution, "prototype")) {
    nativeIds_[1109 << 16] = convolution;
    uint32_t index = 1;
    for (const char* n : {"matrixX", "matrixY", "matrix", "divisor", "bias", "preserveAlpha",
                          "clamp", "color", "alpha"}) {
      const Object::Property* p = proto->findOwn(n, false);
      if (p && p->getter) nativeIds_[1109 << 16 | index] = p->getter;
      if (p && p->setter) nativeIds_[1109 << 16 | (index + 1)] = p->setter;
      index += 2;
    }
  }

  // ASnative(category, index): a new function of that built-in.
  native(global_, "ASnative", [this](Activation& a, Object*, const auto& args) {
    if (args.size() != 2) return Value();
    Object* known = FindNative(nativeIds_, NativeId(a, args[0], ToNumber(a, args[1])));
    if (!known) return Value();
    Object* f = heap().make(functionProto_);
    f->native = known->native;
    return Value(f);
  });
  // ASSetNative(o, category, "name,name", first index) and
  // ASSetNativeAccessor(o, category, "name,name", first index): o's
  // methods, or getter/setter pairs, from consecutive numbers. An empty
  // name takes its number(s) too; a versioned name is hidden from older
  // movies.
  for (bool accessors : {false, true})
    native(global_, accessors ? "ASSetNativeAccessor" : "ASSetNative",
           [this, accessors](Activation& a, Object*, const auto& args) {
             Object* o = Arg(args, 0).object();
             if (!o || args.size() < 3) return Value();
             double first = args.size() > 3 ? ToNumber(a, args[3]) : 0;
             std::string list = ToString(a, args[2]);
             double index = std::isfinite(first) ? std::trunc(first) : 0;
             for (std::size_t start = 0; start < list.size(); index += accessors ? 2 : 1) {
               std::size_t comma = std::min(list.find(',', start), list.size());
               int version;
               std::string name = VersionedName(list.substr(start, comma - start), version);
               start = comma + 1;
               if (name.empty()) continue;
               auto fn = [&](double i) -> Object* {
                 Object* known = FindNative(nativeIds_, NativeId(a, args[1], i));
                 if (!known) return nullptr;
                 Object* f = heap().make(functionProto_);
                 f->native = known->native;
                 return f;
               };
               // A method keeps the flags of a property already there; an
               // accessor (made even without a built-in behind it) does not.
               bool existed = o->findOwn(name, a.caseless()) != nullptr;
               if (accessors) {
                 o->setAccessor(name, fn(index), fn(index + 1), a.caseless());
               } else {
                 Object* f = fn(index);
                 if (!f) continue;
                 o->set(name, Value(f), a.caseless());
               }
               if (accessors || !existed)
                 if (Object::Property* p = o->findOwn(name, a.caseless()))
                   p->versionBits = VersionBits(version);
             }
             return Value();
           });
}

}  // namespace glimmer::swf

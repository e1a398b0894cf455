#include "core/swf/value.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/swf/records.h"

namespace glimmer::swf {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The integer part of a value known to be small, without the undefined
// behaviour of a cast out of range.
int32_t Trunc32(double d) {
  if (!(d > -2147483648.0)) return INT32_MIN;
  if (!(d < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(d);
}

}  // namespace

double DecimalShift(double v, int32_t e) {
  // By squaring; multiplying for positive and dividing for negative
  // exponents gives the reference player's rounding, which movies compare.
  double base = 10;
  if (e > 0) {
    for (uint32_t k = static_cast<uint32_t>(e); k; k >>= 1, base *= base)
      if (k & 1) v *= base;
  } else {
    uint32_t k = e == INT32_MIN ? 0x80000000u : static_cast<uint32_t>(-e);
    for (; k; k >>= 1, base *= base)
      if (k & 1) v /= base;
  }
  return v;
}

std::string NumberToString(double n) {
  if (std::isnan(n)) return "NaN";
  if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
  if (n == 0) return "0";
  if (n >= -2147483648.0 && n <= 2147483647.0 && n == std::floor(n))
    return std::to_string(static_cast<int32_t>(n));
  // The reference player shifts the number into [1, 10), takes 15 digits one
  // at a time and rounds the last by the next. Its carries past a 9 and its
  // exponent guess go wrong at the edges, and movies print those results.
  std::string buf;
  bool negative = n < 0;
  if (negative) {
    n = -n;
    buf += '-';
  }
  uint64_t bits;
  std::memcpy(&bits, &n, sizeof bits);
  int exp2 = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  if (exp2 == -1023) {  // subnormal: scale by 2^54 to read its exponent
    double scaled = n * 18014398509481984.0;
    std::memcpy(&bits, &scaled, sizeof bits);
    exp2 = static_cast<int>((bits >> 52) & 0x7FF) - 1023 - 54;
  }
  int exp = static_cast<int>(std::round(exp2 * 0.301029995663981));
  double m = DecimalShift(n, -exp);
  if (Trunc32(m) == 0) {
    --exp;
    m = DecimalShift(n, -exp);
  }
  if (Trunc32(m) >= 10) {
    ++exp;
    m = DecimalShift(n, -exp);
  }
  auto digit = [&m] {
    int32_t d = Trunc32(m);
    m = (m - d) * 10;
    return static_cast<char>('0' + d);
  };
  constexpr int kDigits = 15;
  if (exp >= 15) {
    buf += digit();
    buf += '.';
    for (int i = 0; i < kDigits - 1; ++i) buf += digit();
  } else if (exp >= 0) {
    buf += '0';
    for (int i = 0; i <= exp; ++i) buf += digit();
    buf += '.';
    for (int i = 0; i < kDigits - exp - 1; ++i) buf += digit();
    exp = 0;
  } else if (exp >= -5) {
    buf += "00.";
    buf.append(static_cast<std::size_t>(-exp - 1), '0');
    for (int i = 0; i < kDigits; ++i) buf += digit();
    exp = 0;
  } else {
    buf += '0';
    char first = digit();
    if (first != '0') buf += first;
    buf += '.';
    for (int i = 0; i < kDigits - 1; ++i) buf += digit();
  }
  if (digit() >= '5') {
    for (auto it = buf.rbegin(); it != buf.rend(); ++it) {
      if (*it == '9') {
        *it = '0';
      } else if (*it >= '0') {
        ++*it;
        break;
      }
    }
  }
  while (!buf.empty() && buf.back() == '0') buf.pop_back();
  if (!buf.empty() && buf.back() == '.') buf.pop_back();
  std::size_t start = 0;
  if (exp != 0) {
    std::size_t lead = buf.find_first_not_of('0');
    buf.erase(0, lead == std::string::npos ? buf.size() : lead);
    if (buf.empty()) {
      buf = "1";
      ++exp;
    } else {
      std::size_t last = buf.find_last_not_of('0');
      if (last == 0 || last == std::string::npos) {
        exp += static_cast<int>(buf.size()) - 1;
        buf.resize(1);
      }
    }
    buf += exp > 0 ? "e+" : "e-";
    buf += std::to_string(exp > 0 ? exp : -exp);
  }
  std::size_t i = negative ? 1 : 0;
  if (i < buf.size() && buf[i] == '0' && (i + 1 >= buf.size() || buf[i + 1] != '.')) {
    if (i > 0) buf[i] = buf[i - 1];
    start = 1;
  }
  return buf.substr(start);
}

double ParseFloatPrefix(const std::string& s, bool strict) {
  std::size_t i = 0, n = s.size();
  while (i < n && IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::size_t first = i;
  while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
  int32_t exp = static_cast<int32_t>(i - first) - 1;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
  }
  if (i == first) return std::nan("");
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    uint32_t e = 0;  // wraps as the reference's 32-bit exponent does
    while (i < n && s[i] >= '0' && s[i] <= '9') e = e * 10 + static_cast<uint32_t>(s[i++] - '0');
    if (expNegative) e = 0u - e;
    exp = static_cast<int32_t>(static_cast<uint32_t>(exp) + e);
  }
  if (strict && i != n) return std::nan("");
  // Every digit up to the first other character counts, a second point
  // being passed over.
  double result = 0;
  for (std::size_t k = first; k < n; ++k) {
    if (s[k] >= '0' && s[k] <= '9') {
      result += DecimalShift(s[k] - '0', exp);
      exp = static_cast<int32_t>(static_cast<uint32_t>(exp) - 1);
    } else if (s[k] != '.') {
      break;
    }
  }
  return negative ? -result : result;
}

double StringToNumber(const std::string& s, int swfVersion) {
  if (swfVersion >= 6) {
    // "0x.." is hexadecimal and "0" followed by octal digits is octal, both
    // as 32-bit integers.
    std::size_t k = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    int radix = 10;
    if (k < s.size() && s[k] == '0') {
      if (k + 1 < s.size() && (s[k + 1] == 'x' || s[k + 1] == 'X')) {
        radix = 16;
      } else {
        radix = 8;
        for (std::size_t j = k + 1; j < s.size(); ++j)
          if (s[j] < '0' || s[j] > '7') radix = 10;
      }
    }
    if (radix != 10) {
      // The hexadecimal prefix is skipped as two characters, so a sign
      // before it makes the string no number, as in the reference.
      std::string digits = radix == 16 ? s.substr(2) : s;
      std::size_t j = 0;
      bool negative = false;
      if (j < digits.size() && (digits[j] == '+' || digits[j] == '-'))
        negative = digits[j++] == '-';
      if (j == digits.size()) return std::nan("");
      uint32_t v = 0;
      for (; j < digits.size(); ++j) {
        char c = digits[j];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'z' ? c - 'a' + 10
                : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                       : 99;
        if (d >= radix) return std::nan("");
        v = v * static_cast<uint32_t>(radix) + static_cast<uint32_t>(d);
      }
      if (negative) v = 0u - v;
      return static_cast<int32_t>(v);
    }
  }
  bool strict = swfVersion >= 5;
  double r = ParseFloatPrefix(s, strict);
  return !strict && std::isnan(r) ? 0 : r;
}

const Object::Property* Object::findOwn(const std::string& name, bool caseless) const {
  // Names of other lengths never match (see SameName): checked here first,
  // as most names of a long list differ in length.
  for (const auto& p : props_)
    if (p.name.size() == name.size() && SameName(p.name, name, caseless)) return &p;
  return nullptr;
}

const Object::Watcher* Object::watcherOf(const std::string& name, bool caseless) const {
  for (const Watcher& w : watchers)
    if (SameName(w.name, name, caseless)) return &w;
  return nullptr;
}

Object::Property* Object::findOwn(const std::string& name, bool caseless) {
  return const_cast<Property*>(std::as_const(*this).findOwn(name, caseless));
}

void Object::set(const std::string& name, Value v, bool caseless) {
  if (Property* p = findOwn(name, caseless)) {
    p->value = std::move(v);
    p->getter = p->setter = nullptr;
    p->versionBits = 0;
    return;
  }
  props_.push_back({name, std::move(v), false});
}

void Object::setHidden(const std::string& name, Value v) {
  set(name, std::move(v), false);
  findOwn(name, false)->dontEnum = true;
}

bool Object::remove(const std::string& name, bool caseless) {
  for (auto it = props_.begin(); it != props_.end(); ++it)
    if (SameName(it->name, name, caseless)) {
      if (it->dontDelete) return false;
      props_.erase(it);
      return true;
    }
  return false;
}

const Value* Object::lookup(const std::string& name, bool caseless) const {
  const Object* o = this;
  for (int i = 0; o && i < 256; ++i, o = o->proto_)
    if (const Property* p = o->findOwn(name, caseless)) return &p->value;
  return nullptr;
}

bool Object::Property::hiddenIn(int version) const {
  if (!versionBits || version <= 0) return false;
  // Which bits hide a property from the scripts of each version.
  static const uint16_t kMasks[] = {0x7FF8, 0x7480, 0x7500, 0x7000, 0x6000, 0x4000};
  if (version >= 10) return false;
  return (versionBits & kMasks[version <= 4 ? 0 : version - 4]) != 0;
}

const Object::Property* Object::findVisible(const std::string& name, bool caseless,
                                            int version) const {
  const Property* p = findOwn(name, caseless);
  return p && !p->hiddenIn(version) ? p : nullptr;
}

const Object::Property* Object::lookupProperty(const std::string& name, bool caseless,
                                               int version) const {
  const Object* o = this;
  for (int i = 0; o && i < 256; ++i, o = o->proto_)
    if (const Property* p = o->findVisible(name, caseless, version)) return p;
  return nullptr;
}

void Object::setAccessor(const std::string& name, Object* getter, Object* setter, bool caseless) {
  Property* p = findOwn(name, caseless);
  if (!p) {
    props_.push_back({name, Value(), false});
    p = &props_.back();
  }
  // The value stays: a watcher's old value, and what an array's own
  // methods read, come from it.
  static std::atomic<uint32_t> lastAccessor{0};  // players may run on several threads
  p->getter = getter;
  p->setter = setter;
  p->accessorId = ++lastAccessor;
}

Object* Heap::make(Object* proto) {
  if (objects_.size() >= kMaxObjects) throw SwfError("The movie's script made too many objects.");
  objects_.push_back(std::make_unique<Object>(proto));
  return objects_.back().get();
}

}  // namespace glimmer::swf

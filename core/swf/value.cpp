#include "core/swf/value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/swf/records.h"

namespace glimmer::swf {

std::string NumberToString(double n) {
  if (std::isnan(n)) return "NaN";
  if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
  if (n == 0) return "0";
  if (std::fabs(n) < 1e15 && n == std::floor(n)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", n);
    return buf;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", n);
  std::string s = buf;
  // "1e+05" -> "1e+5": the exponent without leading zeros.
  auto e = s.find('e');
  if (e != std::string::npos) {
    std::string mant = s.substr(0, e);
    char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
    s = mant + "e" + sign + digits;
  }
  return s;
}

double StringToNumber(const std::string& str, int swfVersion) {
  std::size_t i = 0, n = str.size();
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (i < n && space(str[i])) ++i;
  std::size_t end = n;
  while (end > i && space(str[end - 1])) --end;
  if (i == end) return swfVersion >= 5 ? std::nan("") : 0;
  std::string s = str.substr(i, end - i);
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    double v = 0;
    for (std::size_t k = 2; k < s.size(); ++k) {
      char c = s[k];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return std::nan("");
      v = v * 16 + d;
    }
    return v;
  }
  // Only the plain decimal form; strtod would also take "inf" and hex floats.
  std::size_t k = 0;
  if (s[k] == '+' || s[k] == '-') ++k;
  bool digits = false;
  while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k, digits = true;
  if (k < s.size() && s[k] == '.') {
    ++k;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k, digits = true;
  }
  if (!digits) return std::nan("");
  if (k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
    std::size_t m = k + 1;
    if (m < s.size() && (s[m] == '+' || s[m] == '-')) ++m;
    if (m < s.size() && s[m] >= '0' && s[m] <= '9') {
      while (m < s.size() && s[m] >= '0' && s[m] <= '9') ++m;
      k = m;
    }
  }
  if (k != s.size()) return std::nan("");
  return std::strtod(s.c_str(), nullptr);
}

const Object::Property* Object::findOwn(const std::string& name, bool caseless) const {
  for (const auto& p : props_)
    if (SameName(p.name, name, caseless)) return &p;
  return nullptr;
}

Object::Property* Object::findOwn(const std::string& name, bool caseless) {
  for (auto& p : props_)
    if (SameName(p.name, name, caseless)) return &p;
  return nullptr;
}

void Object::set(const std::string& name, Value v, bool caseless) {
  if (Property* p = findOwn(name, caseless)) {
    p->value = std::move(v);
    p->getter = p->setter = nullptr;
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

const Object::Property* Object::lookupProperty(const std::string& name, bool caseless) const {
  const Object* o = this;
  for (int i = 0; o && i < 256; ++i, o = o->proto_)
    if (const Property* p = o->findOwn(name, caseless)) return p;
  return nullptr;
}

void Object::setAccessor(const std::string& name, Object* getter, Object* setter, bool caseless) {
  Property* p = findOwn(name, caseless);
  if (!p) {
    props_.push_back({name, Value(), false});
    p = &props_.back();
  }
  p->value = Value();
  p->getter = getter;
  p->setter = setter;
}

Object* Heap::make(Object* proto) {
  if (objects_.size() >= kMaxObjects) throw SwfError("The movie's script made too many objects.");
  objects_.push_back(std::make_unique<Object>(proto));
  return objects_.back().get();
}

}  // namespace glimmer::swf

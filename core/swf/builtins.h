#pragma once
// Helpers shared by the files that build the script's global objects, one
// file per family (builtins_array.cpp, builtins_string.cpp, ...).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/swf/actions.h"

namespace glimmer::swf::builtins {

inline Value Arg(const std::vector<Value>& args, std::size_t i) {
  return i < args.size() ? args[i] : Value();
}

inline int32_t ToInt32(double d) {
  if (!std::isfinite(d)) return 0;
  double m = std::fmod(std::trunc(d), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(m));
}

inline std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// UTF-8 text split into its characters.
inline std::vector<std::string> Utf8Chars(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = 1;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0xF0)
      n = 4;
    else if (c >= 0xE0)
      n = 3;
    else if (c >= 0xC0)
      n = 2;
    n = std::min(n, s.size() - i);
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// A code point as UTF-8.
inline std::string Utf8Encode(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18 & 0x07));
    s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// The clip a MovieClip object stands for, while it is alive.
inline MovieClip* ThisClip(Object* self) {
  if (!self || !self->isDisplay) return nullptr;
  auto d = self->display.lock();
  return d ? d->asClip() : nullptr;
}

// Arrays keep their elements as properties "0", "1", ... and a hidden
// "length". A script cannot make one longer than this.
constexpr long kMaxArrayLength = 1L << 22;

long ArrayLength(Activation& act, Object* o);
// Elements 0 .. length-1; holes are undefined.
std::vector<Value> ArrayElements(Activation& act, Object* o);
// Replaces every element and the length.
void SetArrayElements(Object* o, const std::vector<Value>& items);
// A write of one element, which a read-only element refuses.
void PutElement(Object* o, const std::string& key, const Value& v);
// Ends the script with an error when a length passes the limit.
void CheckArrayLength(double n);

}  // namespace glimmer::swf::builtins

#pragma once
// Helpers shared by the files that build the script's global objects, one
// file per family (builtins_array.cpp, builtins_string.cpp, ...).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/swf/actions.h"
#include "core/swf/text.h"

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

// Names fold case as the reference's toLowerCase does.
inline std::string Lower(const std::string& s) { return LowerText(s); }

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

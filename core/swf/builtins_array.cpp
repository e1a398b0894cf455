// Array: the constructor and every method of Array.prototype, with sort
// and sortOn and their option flags.
#include <algorithm>
#include <cmath>

#include "core/swf/builtins.h"
#include "core/swf/records.h"

namespace glimmer::swf {

namespace builtins {

long ArrayLength(Activation& act, Object* o) {
  if (!o) return 0;
  const Object::Property* p = o->findOwn("length", false);
  if (!p) return 0;
  double n = Vm::ToNumber(act, p->value);
  if (!(n > 0)) return 0;
  return static_cast<long>(std::min<double>(std::floor(n), kMaxArrayLength));
}

std::vector<Value> ArrayElements(Activation& act, Object* o) {
  long n = ArrayLength(act, o);
  std::vector<Value> out(static_cast<std::size_t>(n));
  if (!o) return out;
  // One pass over the properties rather than one lookup per index.
  for (const auto& p : o->properties()) {
    const std::string& k = p.name;
    if (k.empty() || k.size() > 9 || (k[0] == '0' && k.size() > 1)) continue;
    long i = 0;
    bool digits = true;
    for (char c : k) {
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      i = i * 10 + (c - '0');
    }
    if (digits && i < n) out[static_cast<std::size_t>(i)] = p.value;
  }
  return out;
}

void CheckArrayLength(double n) {
  if (n > kMaxArrayLength) throw ScriptLimit{"A script made an array longer than its limit."};
}

void SetArrayElements(Object* o, const std::vector<Value>& items) {
  CheckArrayLength(static_cast<double>(items.size()));
  std::vector<std::string> drop;
  for (const auto& p : o->properties())
    if (!p.name.empty() && p.name[0] >= '0' && p.name[0] <= '9') drop.push_back(p.name);
  for (const auto& k : drop) o->remove(k, false);
  for (std::size_t i = 0; i < items.size(); ++i) o->set(std::to_string(i), items[i], false);
  o->setHidden("length", static_cast<double>(items.size()));
}

// A write of one element that leaves a read-only one as it is.
void PutElement(Object* o, const std::string& key, const Value& v) {
  const Object::Property* p = o->findOwn(key, false);
  if (p && p->readOnly) return;
  o->set(key, v, false);
}

}  // namespace builtins

using namespace builtins;

namespace {

// sort's option flags.
constexpr int kCaseInsensitive = 1, kDescending = 2, kUniqueSort = 4, kReturnIndexedArray = 8,
              kNumeric = 16;

// A merge sort: stable, and safe with a script's comparison that is not a
// strict order (std::sort would not be).
template <typename Less>
void MergeSort(std::vector<std::size_t>& idx, Less less) {
  std::vector<std::size_t> tmp(idx.size());
  for (std::size_t width = 1; width < idx.size(); width *= 2) {
    for (std::size_t lo = 0; lo < idx.size(); lo += 2 * width) {
      std::size_t mid = std::min(lo + width, idx.size()), hi = std::min(lo + 2 * width, idx.size());
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) tmp[k++] = less(idx[j], idx[i]) ? idx[j++] : idx[i++];
      while (i < mid) tmp[k++] = idx[i++];
      while (j < hi) tmp[k++] = idx[j++];
    }
    idx.swap(tmp);
  }
}

// Text in lower case for comparing: ASCII and the accented Latin letters.
std::string Folded(const std::string& s) {
  std::u16string u = ToUnits(s);
  for (char16_t& c : u)
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 32;
  return FromUnits(u);
}

// The reference player's quicksort, its pivot the leftmost element, for
// the order it leaves equal elements (and inconsistent comparisons) in.
// Longer arrays, where its worst case would take too long, are sorted
// stably instead.
template <typename Cmp>
void QuickSort(std::vector<std::size_t>& idx, Cmp cmp) {
  if (idx.size() > 2048) {
    MergeSort(idx, [&](std::size_t x, std::size_t y) { return cmp(x, y) < 0; });
    return;
  }
  if (idx.size() < 2) return;
  std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, idx.size() - 1}};
  while (!ranges.empty()) {
    auto [lo, hi] = ranges.back();
    ranges.pop_back();
    if (lo >= hi) continue;
    std::size_t pivot = idx[lo], left = lo + 1, right = hi;
    for (;;) {
      while (left < right && cmp(pivot, idx[left]) > 0) ++left;
      while (right > lo && cmp(pivot, idx[right]) <= 0) --right;
      if (left >= right) break;
      std::swap(idx[left], idx[right]);
    }
    std::swap(idx[lo], idx[right]);
    ranges.push_back({right + 1, hi});
    if (right > 0) ranges.push_back({lo, right - 1});
  }
}

// The built-in order of two values under the flags: <0, 0 or >0. Numbers
// compare as numbers only both being numbers (NaN equal to all), the rest
// as their text.
int Compare(Activation& a, const Value& x, const Value& y, int flags) {
  if ((flags & kNumeric) && x.isNumber() && y.isNumber()) {
    double p = x.number(), q = y.number();
    return p < q ? -1 : p > q ? 1 : 0;
  }
  std::string p = Vm::ToString(a, x), q = Vm::ToString(a, y);
  if (flags & kCaseInsensitive) {
    p = Folded(p);
    q = Folded(q);
  }
  return p < q ? -1 : p > q ? 1 : 0;
}

}  // namespace

Object* Vm::makeArray(const std::vector<Value>& items) {
  Object* arr = heap().make(arrayProto_);
  arr->isArray = true;
  arr->className = "Array";
  SetArrayElements(arr, items);
  return arr;
}

void Vm::setupArray() {
  arrayProto_ = heap().make(objectProto_);
  Object* arrayCtor =
      native(global_, "Array", [this](Activation& a, Object* self, const auto& args) {
        // new Array, or super() in a subclass: `this` becomes the array.
        bool init = self && !self->isArray && !self->isDisplay &&
                    (self == initThis() || self->proto() == arrayProto_);
        Object* arr = init ? self : heap().make(arrayProto_);
        arr->isArray = true;
        arr->className = "Array";
        if (args.size() == 1 && args[0].isNumber()) {
          double n = args[0].number();
          CheckArrayLength(n);
          arr->setHidden("length", std::isnan(n) ? 0.0 : std::trunc(n));
        } else {
          SetArrayElements(arr, args);
        }
        (void)a;
        return Value(arr);
      });
  arrayCtor->setHidden("prototype", Value(arrayProto_));
  arrayProto_->setHidden("constructor", Value(arrayCtor));
  arrayCtor->setHidden("CASEINSENSITIVE", Value(kCaseInsensitive));
  arrayCtor->setHidden("DESCENDING", Value(kDescending));
  arrayCtor->setHidden("UNIQUESORT", Value(kUniqueSort));
  arrayCtor->setHidden("RETURNINDEXEDARRAY", Value(kReturnIndexedArray));
  arrayCtor->setHidden("NUMERIC", Value(kNumeric));

  native(arrayProto_, "push", [](Activation& a, Object* self, const auto& args) {
    if (!self) return Value();
    long n = ArrayLength(a, self);
    CheckArrayLength(static_cast<double>(n) + static_cast<double>(args.size()));
    for (const auto& v : args) self->set(std::to_string(n++), v, false);
    self->setHidden("length", static_cast<double>(n));
    return Value(static_cast<double>(n));
  });
  native(arrayProto_, "pop", [](Activation& a, Object* self, const auto&) {
    long n = ArrayLength(a, self);
    if (!self || n <= 0) return Value();
    std::string key = std::to_string(n - 1);
    const Object::Property* p = self->findOwn(key, false);
    Value v = p ? p->value : Value();
    self->remove(key, false);
    self->setHidden("length", static_cast<double>(n - 1));
    return v;
  });
  native(arrayProto_, "shift", [](Activation& a, Object* self, const auto&) {
    if (!self) return Value();
    long n = ArrayLength(a, self);
    if (n <= 0) {
      self->setHidden("length", 0.0);
      return Value();
    }
    auto items = ArrayElements(a, self);
    // Each element moves down by removing and writing its new slot, so
    // protected elements stay where they are, as in the reference player.
    for (long i = 1; i < n; ++i) {
      std::string to = std::to_string(i - 1);
      self->remove(to, false);
      PutElement(self, to, items[static_cast<std::size_t>(i)]);
    }
    self->remove(std::to_string(n - 1), false);
    self->setHidden("length", static_cast<double>(n - 1));
    return items.front();
  });
  native(arrayProto_, "unshift", [](Activation& a, Object* self, const auto& args) {
    if (!self) return Value();
    long n = ArrayLength(a, self);
    long added = static_cast<long>(args.size());
    CheckArrayLength(static_cast<double>(n + added));
    auto items = ArrayElements(a, self);
    // From the end down, each element is removed from its new slot and
    // written there; then the new ones at the front. Protected elements
    // stay, as in the reference player.
    for (long i = n - 1; i >= 0; --i) {
      std::string to = std::to_string(i + added);
      self->remove(to, false);
      PutElement(self, to, items[static_cast<std::size_t>(i)]);
    }
    for (long i = 0; i < added; ++i) {
      std::string to = std::to_string(i);
      self->remove(to, false);
      PutElement(self, to, args[static_cast<std::size_t>(i)]);
    }
    self->setHidden("length", static_cast<double>(n + added));
    return Value(static_cast<double>(n + added));
  });
  auto join = [](Activation& a, Object* self, const std::string& sep) {
    std::string out;
    auto items = ArrayElements(a, self);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i) out += sep;
      out += Vm::ToString(a, items[i]);
      if (out.size() > (1u << 26)) throw ScriptLimit{"A script joined an array too long."};
    }
    return Value(out);
  };
  native(arrayProto_, "join", [join](Activation& a, Object* self, const auto& args) {
    return join(a, self, args.empty() || args[0].isUndefined() ? "," : ToString(a, args[0]));
  });
  native(arrayProto_, "toString",
         [join](Activation& a, Object* self, const auto&) { return join(a, self, ","); });
  native(arrayProto_, "reverse", [](Activation& a, Object* self, const auto&) {
    if (!self) return Value();
    long n = ArrayLength(a, self);
    auto items = ArrayElements(a, self);
    // Pairs from the ends in are removed and written again, holes becoming
    // undefined; the middle element is left alone.
    for (long i = 0, j = n - 1; i < j; ++i, --j) {
      std::string lo = std::to_string(i), hi = std::to_string(j);
      self->remove(lo, false);
      self->remove(hi, false);
      PutElement(self, lo, items[static_cast<std::size_t>(j)]);
      PutElement(self, hi, items[static_cast<std::size_t>(i)]);
    }
    return Value(self);
  });
  native(arrayProto_, "concat", [this](Activation& a, Object* self, const auto& args) {
    auto items = ArrayElements(a, self);
    for (const auto& v : args) {
      Object* o = v.object();
      if (o && o->isArray) {
        auto more = ArrayElements(a, o);
        items.insert(items.end(), more.begin(), more.end());
      } else {
        items.push_back(v);
      }
      CheckArrayLength(static_cast<double>(items.size()));
    }
    return Value(makeArray(items));
  });
  // A start or end index: negative counts from the end.
  auto index = [](Activation& a, const Value& v, long n, long fallback) {
    if (v.isUndefined()) return fallback;
    double d = Vm::ToNumber(a, v);
    if (std::isnan(d)) return 0L;
    d = std::trunc(d);
    if (d < 0) d += static_cast<double>(n);
    return static_cast<long>(std::clamp(d, 0.0, static_cast<double>(n)));
  };
  native(arrayProto_, "slice", [this, index](Activation& a, Object* self, const auto& args) {
    auto items = ArrayElements(a, self);
    long n = static_cast<long>(items.size());
    long from = index(a, Arg(args, 0), n, 0), to = index(a, Arg(args, 1), n, n);
    std::vector<Value> out;
    for (long i = from; i < to; ++i) out.push_back(items[i]);
    return Value(makeArray(out));
  });
  native(arrayProto_, "splice", [this, index](Activation& a, Object* self, const auto& args) {
    // No start, an undefined count or a negative one: nothing is done.
    if (!self || args.empty() || args[0].isUndefined()) return Value();
    if (args.size() > 1 && args[1].isUndefined()) return Value();
    auto items = ArrayElements(a, self);
    long n = static_cast<long>(items.size());
    long from = index(a, args[0], n, 0);
    long count = n - from;
    if (args.size() > 1) {
      double c = std::trunc(Vm::ToNumber(a, args[1]));
      if (c < 0) return Value();
      count = std::isnan(c) ? 0 : static_cast<long>(std::min<double>(c, n - from));
    }
    std::vector<Value> removed(items.begin() + from, items.begin() + from + count);
    items.erase(items.begin() + from, items.begin() + from + count);
    if (args.size() > 2) items.insert(items.begin() + from, args.begin() + 2, args.end());
    SetArrayElements(self, items);
    return Value(makeArray(removed));
  });

  // sort([compare][, flags]) and sortOn(names[, flags]) share the rest.
  auto finish = [this](Activation& a, Object* self, const std::vector<Value>& items,
                       std::vector<std::size_t>& idx, int flags,
                       const std::function<int(std::size_t, std::size_t)>& cmp,
                       bool sortOn) -> Value {
    // sort() sorts ascending and reverses for DESCENDING; sortOn's order
    // has it built in.
    bool reverse = !sortOn && (flags & kDescending);
    QuickSort(idx, cmp);
    if (reverse) std::reverse(idx.begin(), idx.end());
    // UNIQUESORT: 0 when two neighbours are equal, by the built-in order
    // for sort().
    if (flags & kUniqueSort)
      for (std::size_t i = 1; i < idx.size(); ++i)
        if ((sortOn ? cmp(idx[i - 1], idx[i])
                    : Compare(a, items[idx[i - 1]], items[idx[i]], flags & ~kDescending)) == 0)
          return Value(0);
    if (flags & kReturnIndexedArray) {
      std::vector<Value> out;
      for (std::size_t i : idx) out.push_back(Value(static_cast<double>(i)));
      return Value(makeArray(out));
    }
    std::vector<Value> out;
    for (std::size_t i : idx) out.push_back(items[i]);
    SetArrayElements(self, out);
    (void)a;
    return Value(self);
  };
  native(arrayProto_, "sort", [this, finish](Activation& a, Object* self, const auto& args) {
    if (!self) return Value();
    auto items = ArrayElements(a, self);
    // sort(), sort(flags), sort(compare[, flags]); with two numbers the
    // second gives the flags; anything else sorts nothing.
    Value fn;
    int flags = 0;
    if (!args.empty()) {
      if (args[0].isObject()) {
        fn = args[0];
        if (args.size() > 1 && args[1].isNumber()) flags = ToInt32(args[1].number());
      } else if (args[0].isNumber()) {
        flags =
            ToInt32(args.size() > 1 && args[1].isNumber() ? args[1].number() : args[0].number());
      } else {
        return Value();
      }
    }
    std::vector<std::size_t> idx(items.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::function<int(std::size_t, std::size_t)> cmp;
    if (fn.isObject()) {
      cmp = [&](std::size_t x, std::size_t y) {
        double r = Vm::ToNumber(a, call(a, fn, nullptr, {items[x], items[y]}));
        return r < 0 ? -1 : r > 0 ? 1 : 0;
      };
    } else {
      cmp = [&](std::size_t x, std::size_t y) {
        return Compare(a, items[x], items[y], flags & ~kDescending);
      };
    }
    return finish(a, self, items, idx, flags, cmp, false);
  });
  native(arrayProto_, "sortOn", [finish](Activation& a, Object* self, const auto& args) {
    if (!self || args.empty()) return Value();
    auto items = ArrayElements(a, self);
    // The fields, each with its flags: sortOn(name[, flags]) or
    // sortOn(names[, flags or an array of flags as long as the names]).
    std::vector<std::pair<std::string, int>> fields;
    Object* first = args[0].object();
    if (first && !first->isArray) {
      fields.clear();  // no fields: the plain order
    } else if (first) {
      for (const auto& v : ArrayElements(a, first)) fields.push_back({ToString(a, v), 0});
      if (fields.empty()) return Value(self);
      Value second = Arg(args, 1);
      Object* list = second.object();
      if (list && list->isArray && ArrayLength(a, list) == static_cast<long>(fields.size())) {
        auto flags = ArrayElements(a, list);
        for (std::size_t i = 0; i < fields.size(); ++i)
          fields[i].second = ToInt32(Vm::ToNumber(a, flags[i]));
      } else if (args.size() > 1 && !second.isObject()) {
        int flags = ToInt32(Vm::ToNumber(a, second));
        for (auto& f : fields) f.second = flags;
      }
    } else {
      int flags = args.size() > 1 && args[1].isNumber() ? ToInt32(args[1].number()) : 0;
      fields.push_back({ToString(a, args[0]), flags});
    }
    int mainFlags = fields.empty() ? 0 : fields[0].second;
    std::vector<std::size_t> idx(items.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // A field is the object's own stored value; two objects compare field
    // by field, each in its own order; anything else in the plain order.
    auto field = [&](Object* o, const std::string& name) {
      const Object::Property* p = o->findVisible(name, a.caseless(), a.version);
      return p ? p->value : Value();
    };
    auto ordered = [&](const Value& x, const Value& y, int flags) {
      int c = Compare(a, x, y, flags);
      return (flags & kDescending) ? -c : c;
    };
    std::function<int(std::size_t, std::size_t)> cmp = [&](std::size_t x, std::size_t y) {
      Object* ox = items[x].object();
      Object* oy = items[y].object();
      if (fields.empty() || !ox || !oy) return ordered(items[x], items[y], mainFlags);
      for (const auto& [name, flags] : fields)
        if (int c = ordered(field(ox, name), field(oy, name), flags)) return c;
      return 0;
    };
    return finish(a, self, items, idx, mainFlags, cmp, true);
  });
}

}  // namespace glimmer::swf

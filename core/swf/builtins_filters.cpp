// flash.filters: BitmapFilter and its nine kinds, whose settings are
// properties of their prototypes kept in range as the reference player
// keeps them (blurs 0..255, quality 0..15, strength in 1/256 steps up to
// 255, angles in degrees), and MovieClip's filters, blendMode and
// cacheAsBitmap. A clip's filters are copies both ways: changing a filter
// object shows only once the list is assigned again.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

// Exposes filter settings to scripts from one table. Kinds() lists the classes with their
// properties, constructor order and defaults, and setupFilters turns each entry into prototype
// accessors and a constructor. A script object carries its settings in a Filter, and both property
// writes and constructor arguments go through the same Prop setters, so limits are applied in one
// place. Assigning a clip's filters copies those settings out of the objects; reading them builds
// new objects, using the prototypes recorded while the classes were set up. The clip properties at
// the end share a wrapper that checks the movie's version.
constexpr double kPi = 3.14159265358979323846;
// Longer lists of colours or ratios are cut to this length.
constexpr std::size_t kMaxStops = 16;

using K = Filter::Kind;

// Null for no object and for an object without settings, such as a filter prototype. The accessors
// then read as undefined and ignore writes.
Filter* FilterOf(Object* o) { return o ? o->filter.get() : nullptr; }

double Num(Activation& a, const Value& v) { return Vm::ToNumber(a, v); }
double Clamped(Activation& a, const Value& v, double lo, double hi) {
  double d = Num(a, v);
  // NaN is caught first because std::clamp would hand it back unchanged. Infinities end at the
  // nearer limit.
  return std::isnan(d) ? lo : std::clamp(d, lo, hi);
}
// Fractions drop before the limits apply, so 15.9 gives 15 and -1 gives 0.
int Quality(Activation& a, const Value& v) { return std::clamp(ToInt32(Num(a, v)), 0, 15); }
// Strength is kept in 1/256 steps from 0 to 255.
double Strength(Activation& a, const Value& v) {
  // 1.3 becomes 332.8, is cut to 332 and is kept as 1.296875. The limit 65280 is 255 * 256.
  double d = Num(a, v) * 256;
  // Written as a negated comparison so that NaN gives 0 along with zero and negative numbers.
  if (!(d > 0)) return 0;
  return std::min(std::floor(d), 65280.0) / 256;
}
// The caller supplies alpha because scripts see colour and alpha as two properties, while both
// live in one Rgba.
Rgba Rgb(Activation& a, const Value& v, uint8_t alpha) {
  uint32_t c = static_cast<uint32_t>(ToInt32(Num(a, v)));
  return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
          alpha};
}
// Leaves alpha out, so a colour reads back as the plain 24-bit number a script would assign.
double RgbValue(Rgba c) {
  return static_cast<double>(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
}
uint8_t Alpha(Activation& a, const Value& v) {
  // Alpha is kept as a byte, so it may read back slightly changed: 0.5 is stored as 128 and
  // returns about 0.502.
  return static_cast<uint8_t>(std::lround(Clamped(a, v, 0, 1) * 255));
}
double AngleIn(Activation& a, const Value& v) {
  double d = Num(a, v);
  // Stored in radians after whole turns are removed. The remainder keeps its sign, so 405 becomes
  // 45 degrees and -90 stays -90.
  return std::isfinite(d) ? std::fmod(d, 360) * kPi / 180 : 0;
}

// One property of a filter class: read and write on its settings.
struct Prop {
  const char* name;
  // The getter is given the Vm because some properties must make a new array or object to return.
  std::function<Value(Vm&, Filter&)> get;
  // May be empty in a constructor's argument list, which marks an argument that is accepted and
  // skipped.
  std::function<void(Activation&, Filter&, const Value&)> set;
};

// This and the functions that follow build one property each, so kinds that share a setting also
// share its limits.
Prop BlurX() {
  return {"blurX", [](Vm&, Filter& f) { return Value(f.blurX); },
          [](Activation& a, Filter& f, const Value& v) { f.blurX = Clamped(a, v, 0, 255); }};
}
Prop BlurY() {
  return {"blurY", [](Vm&, Filter& f) { return Value(f.blurY); },
          [](Activation& a, Filter& f, const Value& v) { f.blurY = Clamped(a, v, 0, 255); }};
}
Prop QualityProp() {
  return {"quality", [](Vm&, Filter& f) { return Value(f.passes); },
          [](Activation& a, Filter& f, const Value& v) { f.passes = Quality(a, v); }};
}
Prop StrengthProp() {
  return {"strength", [](Vm&, Filter& f) { return Value(f.strength); },
          [](Activation& a, Filter& f, const Value& v) { f.strength = Strength(a, v); }};
}
// The pointer to member picks which bool is used, so one function serves all the flags. What
// counts as true depends on the movie's version.
Prop Flag(const char* name, bool Filter::*field) {
  return {name, [field](Vm&, Filter& f) { return Value(f.*field); },
          [field](Activation& a, Filter& f, const Value& v) {
            f.*field = Vm::ToBoolean(a.version, v);
          }};
}
// The setter passes the present alpha back in, so assigning a colour does not undo an alpha set
// earlier.
Prop ColorOf(const char* name, Rgba Filter::*field) {
  return {
      name, [field](Vm&, Filter& f) { return Value(RgbValue(f.*field)); },
      [field](Activation& a, Filter& f, const Value& v) { f.*field = Rgb(a, v, (f.*field).a); }};
}
Prop AlphaOf(const char* name, Rgba Filter::*field) {
  return {name, [field](Vm&, Filter& f) { return Value((f.*field).a / 255.0); },
          [field](Activation& a, Filter& f, const Value& v) { (f.*field).a = Alpha(a, v); }};
}
Prop Distance() {
  return {"distance", [](Vm&, Filter& f) { return Value(f.distance); },
          [](Activation& a, Filter& f, const Value& v) {
            // Distance has no upper or lower limit here; only NaN and infinities are replaced, by
            // 0.
            double d = Num(a, v);
            f.distance = std::isfinite(d) ? d : 0;
          }};
}
Prop Angle() {
  // Converts back to degrees. An angle assigned as 405 reads as about 45, since whole turns were
  // dropped on the way in.
  return {"angle", [](Vm&, Filter& f) { return Value(f.angle * 180 / kPi); },
          [](Activation& a, Filter& f, const Value& v) { f.angle = AngleIn(a, v); }};
}
// Bevels and gradient filters: "inner", "outer" or "full".
Prop Type() {
  return {"type",
          [](Vm&, Filter& f) {
            // onTop is tested first, so it decides the answer when both flags happen to be set.
            return Value(f.onTop ? "full" : f.inner ? "inner" : "outer");
          },
          [](Activation& a, Filter& f, const Value& v) {
            std::string t = Vm::ToString(a, v);
            if (t == "inner" || t == "outer" || t == "full") {
              // Both flags are written together, which clears whatever the previous type had set.
              // An unknown name changes neither.
              f.inner = t == "inner";
              f.onTop = t == "full";
            }
          }};
}

// Gradient stops: colours and ratios set how many there are, alphas only
// fill those there are.
Prop Stops(const char* name) {
  // Copied into a std::string so that the comparisons in the lambdas compare text and not
  // pointers.
  std::string n = name;
  return {name,
          [n](Vm& vm, Filter& f) {
            std::vector<Value> items;
            // The number of colours sets the length of all three lists; a stop with no ratio of
            // its own reads as 0.
            for (std::size_t i = 0; i < f.colors.size(); ++i) {
              if (n == "colors") items.push_back(Value(RgbValue(f.colors[i])));
              if (n == "alphas") items.push_back(Value(f.colors[i].a / 255.0));
              if (n == "ratios")
                items.push_back(Value(i < f.ratios.size() ? double(f.ratios[i]) : 0.0));
            }
            return Value(vm.makeArray(items));
          },
          [n](Activation& a, Filter& f, const Value& v) {
            Object* arr = v.object();
            // Something that is not an object leaves the stops as they were, whereas an empty
            // array of colours or ratios removes them.
            if (!arr) return;
            std::vector<Value> items = ArrayElements(a, arr);
            if (n == "alphas") {
              // Alphas never add or remove stops, so colours have to be set first. With three
              // colours, [0.5] gives alphas of 128, 255 and 255: a missing entry means opaque.
              for (std::size_t i = 0; i < f.colors.size(); ++i)
                f.colors[i].a = i < items.size() ? Alpha(a, items[i]) : 255;
              return;
            }
            std::size_t count = std::min(items.size(), kMaxStops);
            // Colours and ratios are resized together so that they stay paired. New stops start as
            // opaque black at ratio 0, and a shorter ratio list also drops colours: three colours
            // given ratios [0, 255] become two.
            f.colors.resize(count, Rgba{0, 0, 0, 255});
            f.ratios.resize(count, 0);
            for (std::size_t i = 0; i < count; ++i) {
              // Keeps the stop's alpha, so replacing the colours does not reset alphas set before.
              if (n == "colors") f.colors[i] = Rgb(a, items[i], f.colors[i].a);
              if (n == "ratios") f.ratios[i] = static_cast<uint8_t>(Clamped(a, items[i], 0, 255));
            }
          }};
}

Prop ColorMatrixProp() {
  return {"matrix",
          [](Vm& vm, Filter& f) {
            std::vector<Value> items(f.colorMatrix.begin(), f.colorMatrix.end());
            return Value(vm.makeArray(items));
          },
          [](Activation& a, Filter& f, const Value& v) {
            Object* arr = v.object();
            if (!arr) return;
            std::vector<Value> items = ArrayElements(a, arr);
            // All 20 entries are rewritten. A short array is filled up with 0, and entries past
            // the twentieth are ignored.
            for (std::size_t i = 0; i < 20; ++i) {
              double d = i < items.size() ? Num(a, items[i]) : 0;
              f.colorMatrix[i] = std::isfinite(d) ? static_cast<float>(d) : 0;
            }
          }};
}

// The convolution's matrix follows its sizes (columns x rows, 0..15 each).
void FitMatrix(Filter& f) { f.matrix.resize(static_cast<std::size_t>(f.matrixX) * f.matrixY, 0); }
std::vector<Prop> ConvolutionProps() {
  return {
      {"matrixX", [](Vm&, Filter& f) { return Value(f.matrixX); },
       [](Activation& a, Filter& f, const Value& v) {
         f.matrixX = std::clamp(ToInt32(Num(a, v)), 0, 15);
         // Resizing works on the flat list and not row by row. Going from 3x3 to 2x3 keeps the
         // first six numbers, which then fall into different rows and columns.
         FitMatrix(f);
       }},
      {"matrixY", [](Vm&, Filter& f) { return Value(f.matrixY); },
       [](Activation& a, Filter& f, const Value& v) {
         f.matrixY = std::clamp(ToInt32(Num(a, v)), 0, 15);
         FitMatrix(f);
       }},
      {"matrix",
       [](Vm& vm, Filter& f) {
         std::vector<Value> items(f.matrix.begin(), f.matrix.end());
         return Value(vm.makeArray(items));
       },
       [](Activation& a, Filter& f, const Value& v) {
         Object* arr = v.object();
         if (!arr) return;
         std::vector<Value> items = ArrayElements(a, arr);
         // The sizes decide the length, not the array given. The constructor takes matrixX and
         // matrixY before the matrix for this reason; otherwise its values would be cut to the old
         // size.
         FitMatrix(f);
         for (std::size_t i = 0; i < f.matrix.size(); ++i) {
           double d = i < items.size() ? Num(a, items[i]) : 0;
           f.matrix[i] = std::isfinite(d) ? static_cast<float>(d) : 0;
         }
       }},
      {"divisor", [](Vm&, Filter& f) { return Value(double(f.divisor)); },
       [](Activation& a, Filter& f, const Value& v) { f.divisor = static_cast<float>(Num(a, v)); }},
      {"bias", [](Vm&, Filter& f) { return Value(double(f.bias)); },
       [](Activation& a, Filter& f, const Value& v) { f.bias = static_cast<float>(Num(a, v)); }},
      Flag("preserveAlpha", &Filter::preserveAlpha),
      Flag("clamp", &Filter::clamp),
      ColorOf("color", &Filter::defaultColor),
      AlphaOf("alpha", &Filter::defaultColor),
  };
}

// mapPoint: a flash.geom.Point when read. Set from an object's x and y as
// whole numbers: (0, 0) when either is undefined or it is no object; one
// whose conversion throws is the lowest 32-bit integer, and the first
// throw goes on once both are set.
Prop MapPoint() {
  return {"mapPoint",
          [](Vm& vm, Filter& f) {
            // A new object is made on each read, so changing its x or y does not move the filter's
            // point until it is assigned back.
            Object* p = vm.heap().make(vm.objectProto());
            Object* geom = nullptr;
            // The Point prototype is looked up at the time of reading, and each step is checked.
            // When a step is missing, the result is a plain object with x and y.
            if (const Value* fl = vm.global()->lookup("flash", false); fl && fl->object())
              if (const Value* g = fl->object()->lookup("geom", false)) geom = g->object();
            if (const Value* c = geom ? geom->lookup("Point", false) : nullptr; c && c->object())
              if (const Value* pr = c->object()->lookup("prototype", false); pr && pr->object())
                p->setProto(pr->object());
            p->set("x", Value(f.mapX), false);
            p->set("y", Value(f.mapY), false);
            return Value(p);
          },
          [](Activation& a, Filter& f, const Value& v) {
            Object* o = v.object();
            // Both members are read before either is converted.
            Value x = o ? a.vm->getMember(a, o, "x") : Value();
            Value y = o ? a.vm->getMember(a, o, "y") : Value();
            std::optional<ScriptThrow> thrown;
            auto whole = [&](const Value& c) {
              // Starts as NaN so that a conversion that throws falls into the out-of-range case
              // below.
              double d = std::nan("");
              try {
                d = Num(a, c);
              } catch (const ScriptThrow& t) {
                if (!thrown) thrown = t;
              }
              // The range is tested before the cast because converting a double that does not fit
              // an int is undefined in C++.
              return std::isfinite(d) && std::fabs(d) < 2147483648.0 ? static_cast<int>(d)
                                                                     : INT32_MIN;
            };
            // x is converted before y, which settles whose throw counts as the first. Both run
            // even when the point will be (0, 0), because a conversion may still throw.
            int px = whole(x), py = whole(y);
            bool none = x.isUndefined() || y.isUndefined();
            f.mapX = none ? 0 : px;
            f.mapY = none ? 0 : py;
            // In a constructor call this throw escapes before the settings are attached, so the
            // object does not become a filter.
            if (thrown) throw *thrown;
          }};
}
Prop Whole(const char* name, int Filter::*field) {
  // The number is made whole but not limited, so a value that names no channel is kept and reads
  // back.
  return {name, [field](Vm&, Filter& f) { return Value(f.*field); },
          [field](Activation& a, Filter& f, const Value& v) { f.*field = ToInt32(Num(a, v)); }};
}
Prop Scale(const char* name, double Filter::*field) {
  return {name, [field](Vm&, Filter& f) { return Value(f.*field); },
          [field](Activation& a, Filter& f, const Value& v) {
            double d = Num(a, v);
            f.*field = std::isfinite(d) ? d : 0;
          }};
}
// "wrap", "clamp", "ignore" or "color"; other names leave it.
Prop MapMode() {
  return {"mode", [](Vm&, Filter& f) { return Value(f.mapMode); },
          [](Activation& a, Filter& f, const Value& v) {
            // The comparison is by exact case, so "Wrap" leaves the mode alone.
            std::string m = Vm::ToString(a, v);
            if (m == "wrap" || m == "clamp" || m == "ignore" || m == "color") f.mapMode = m;
          }};
}

// One row of the table from which setupFilters builds a class.
struct Kind {
  const char* name;
  K kind;
  std::vector<Prop> props;
  // The constructor's arguments, in order, by property name.
  std::vector<const char*> args;
  // Copied at the start of each constructor call, so arguments left out keep these values.
  Filter defaults;
};

// Only settings that differ from a new Filter's own defaults are written here.
std::vector<Kind> Kinds() {
  Filter blur;
  blur.kind = K::Blur;
  Filter glow;
  glow.kind = K::Glow;
  glow.color = {255, 0, 0, 255};
  glow.blurX = glow.blurY = 6;
  glow.strength = 2;
  Filter shadow;
  shadow.kind = K::DropShadow;
  Filter bevel;
  bevel.kind = K::Bevel;
  bevel.inner = true;
  // Copied after bevel has been made inner, so both gradient kinds start as inner too; only the
  // kind is changed.
  Filter ggl = bevel;
  ggl.kind = K::GradientGlow;
  Filter gbv = bevel;
  gbv.kind = K::GradientBevel;
  Filter matrix;
  matrix.kind = K::ColorMatrix;
  Filter conv;
  conv.kind = K::Convolution;
  Filter map;
  map.kind = K::DisplacementMap;
  auto common = [] {
    return std::vector<Prop>{BlurX(), BlurY(), QualityProp(), StrengthProp(),
                             Flag("knockout", &Filter::knockout)};
  };
  // Takes both lists by value, so the joined list is a separate copy for each kind.
  auto with = [](std::vector<Prop> a, std::vector<Prop> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Shared by the glow and bevel gradients, which differ in kind but not in properties.
  std::vector<Prop> gradient = with(
      common(), {Distance(), Angle(), Stops("colors"), Stops("alphas"), Stops("ratios"), Type()});
  // The argument names are applied from left to right, so their order matters: colours come before
  // alphas, and matrix sizes before the matrix. A name without a matching property is skipped.
  return {
      {"BlurFilter",
       K::Blur,
       {BlurX(), BlurY(), QualityProp()},
       {"blurX", "blurY", "quality"},
       blur},
      {"GlowFilter",
       K::Glow,
       with(common(), {ColorOf("color", &Filter::color), AlphaOf("alpha", &Filter::color),
                       Flag("inner", &Filter::inner)}),
       {"color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout"},
       glow},
      {"DropShadowFilter",
       K::DropShadow,
       with(common(), {Distance(), Angle(), ColorOf("color", &Filter::color),
                       AlphaOf("alpha", &Filter::color), Flag("inner", &Filter::inner),
                       Flag("hideObject", &Filter::hideObject)}),
       {"distance", "angle", "color", "alpha", "blurX", "blurY", "strength", "quality", "inner",
        "knockout", "hideObject"},
       shadow},
      {"BevelFilter",
       K::Bevel,
       with(common(),
            {Distance(), Angle(), ColorOf("highlightColor", &Filter::highlight),
             AlphaOf("highlightAlpha", &Filter::highlight), ColorOf("shadowColor", &Filter::color),
             AlphaOf("shadowAlpha", &Filter::color), Type()}),
       {"distance", "angle", "highlightColor", "highlightAlpha", "shadowColor", "shadowAlpha",
        "blurX", "blurY", "strength", "quality", "type", "knockout"},
       bevel},
      {"GradientGlowFilter",
       K::GradientGlow,
       gradient,
       {"distance", "angle", "colors", "alphas", "ratios", "blurX", "blurY", "strength", "quality",
        "type", "knockout"},
       ggl},
      {"GradientBevelFilter",
       K::GradientBevel,
       gradient,
       {"distance", "angle", "colors", "alphas", "ratios", "blurX", "blurY", "strength", "quality",
        "type", "knockout"},
       gbv},
      {"ColorMatrixFilter", K::ColorMatrix, {ColorMatrixProp()}, {"matrix"}, matrix},
      {"ConvolutionFilter",
       K::Convolution,
       ConvolutionProps(),
       {"matrixX", "matrixY", "matrix", "divisor", "bias", "preserveAlpha", "clamp", "color",
        "alpha"},
       conv},
      // Its first argument, the map, is a BitmapData: skipped.
      {"DisplacementMapFilter",
       K::DisplacementMap,
       {MapPoint(), Whole("componentX", &Filter::componentX),
        Whole("componentY", &Filter::componentY), Scale("scaleX", &Filter::scaleX),
        Scale("scaleY", &Filter::scaleY), MapMode(), ColorOf("color", &Filter::defaultColor),
        AlphaOf("alpha", &Filter::defaultColor)},
       {"mapBitmap", "mapPoint", "componentX", "componentY", "scaleX", "scaleY", "mode", "color",
        "alpha"},
       map},
  };
}

// Object `name` of `on`, made when missing (flash and flash.filters are
// shared with other packages).
Object* Package(Vm& vm, Object* on, const std::string& name) {
  // Only the object's own property counts, not an inherited one. A value there that is not an
  // object is replaced by a new package.
  if (const Object::Property* p = on->findOwn(name, false))
    if (Object* o = p->value.object()) return o;
  Object* o = vm.heap().make(vm.objectProto());
  on->setHidden(name, Value(o));
  return o;
}

}  // namespace

void Vm::setupFilters() {
  Object* pkg = Package(*this, Package(*this, global_, "flash"), "filters");
  Object* baseProto = heap().make(objectProto_);
  // The base constructor attaches no settings, so calling clone on a plain BitmapFilter gives
  // undefined.
  Object* baseCtor =
      native(pkg, "BitmapFilter", [](Activation&, Object*, const auto&) { return Value(); });
  baseCtor->setHidden("prototype", Value(baseProto));
  baseProto->setHidden("constructor", Value(baseCtor));
  // One prototype per kind, for the objects a clip's filters give back.
  auto protos = std::make_shared<std::map<K, Object*>>();
  native(baseProto, "clone", [this](Activation&, Object* self, const auto&) {
    Filter* f = FilterOf(self);
    if (!f) return Value();
    // Taking the prototype from the object itself lets this one method serve each kind, and keeps
    // a script's own subclass too.
    Object* copy = heap().make(self->proto());
    // The settings are copied, so later changes to the clone do not reach the original.
    copy->filter = std::make_shared<Filter>(*f);
    return Value(copy);
  });

  for (Kind& k : Kinds()) {
    Object* proto = heap().make(baseProto);
    (*protos)[k.kind] = proto;
    std::map<std::string, Prop> byName;
    for (const Prop& p : k.props) {
      byName[p.name] = p;
      // Copied out because the table is a temporary that ends with the loop, while the accessors
      // live on.
      auto get = p.get;
      auto set = p.set;
      Object::Property* own = nativeAccessor(
          proto, p.name,
          [this, get](Activation&, Object* self, const std::vector<Value>&) {
            Filter* f = FilterOf(self);
            return f ? get(*this, *f) : Value();
          },
          [set](Activation& a, Object* self, const std::vector<Value>& args) {
            if (Filter* f = FilterOf(self)) set(a, *f, Arg(args, 0));
            return Value();
          });
      // Keeps a script's delete from removing the accessor.
      own->dontDelete = true;
    }
    std::vector<Prop> args;
    // A name without a property still takes a place in the list. That keeps mapPoint as the second
    // argument although mapBitmap, the first, has no setter.
    for (const char* n : k.args) args.push_back(byName.count(n) ? byName.at(n) : Prop{n, {}, {}});
    Filter defaults = k.defaults;
    Object* ctor =
        native(pkg, k.name,
               [defaults, args](Activation& a, Object* self, const std::vector<Value>& given) {
                 if (!self) return Value();
                 // The arguments are read each time, but an object is made a
                 // filter once: a second constructor call leaves it as it is.
                 auto made = std::make_shared<Filter>(defaults);
                 // Extra arguments are ignored. An undefined that is passed explicitly still goes
                 // through its setter, so it does not mean the default: an undefined blurX becomes
                 // 0 or whatever undefined converts to.
                 for (std::size_t i = 0; i < given.size() && i < args.size(); ++i)
                   if (args[i].set) args[i].set(a, *made, given[i]);
                 if (!self->filter) self->filter = std::move(made);
                 return Value(self);
               });
    ctor->setHidden("prototype", Value(proto));
    proto->setHidden("constructor", Value(ctor));
  }

  // MovieClip.prototype: what a movie of version 8 or later sees; before
  // that these names are a clip's own variables like any other.
  auto property = [this](const std::string& name, NativeFunction get,
                         std::function<void(Activation&, DisplayObject&, const Value&)> set) {
    Object::Property* own = nativeAccessor(
        clipProto_, name,
        [get](Activation& a, Object* self, const std::vector<Value>& args) {
          return a.version < 8 ? Value() : get(a, self, args);
        },
        [name, set](Activation& a, Object* self, const std::vector<Value>& args) {
          if (!self) return Value();
          // Older movies store the value on the object itself under this name, without touching
          // the clip's real setting.
          if (a.version < 8) {
            self->set(name, Arg(args, 0), a.caseless());
          } else if (self->isDisplay) {
            // The script object does not keep its display object alive; once that is gone, the
            // assignment is dropped.
            if (auto d = self->display.lock()) set(a, *d, Arg(args, 0));
          }
          return Value();
        });
    own->dontDelete = true;
  };
  // The pointer returned does not own the display object, so it is meant for use within the one
  // call and not for keeping.
  auto displayOf = [](Object* self) -> DisplayObject* {
    if (!self || !self->isDisplay) return nullptr;
    auto d = self->display.lock();
    return d.get();
  };
  property(
      "filters",
      [this, protos, displayOf](Activation&, Object* self, const auto&) {
        DisplayObject* d = displayOf(self);
        if (!d) return Value();
        std::vector<Value> items;
        for (const Filter& f : d->filters) {
          // The map is indexed by the filter's kind, so a new kind also needs a row in Kinds(), or
          // its object would be made with a null prototype.
          Object* o = heap().make((*protos)[f.kind]);
          o->filter = std::make_shared<Filter>(f);
          items.push_back(Value(o));
        }
        return Value(makeArray(items));
      },
      [](Activation& a, DisplayObject& d, const Value& v) {
        // Entries that are not filters are passed over. A value that is not an object leaves the
        // list empty and so removes the clip's filters.
        std::vector<Filter> list;
        if (Object* arr = v.object())
          for (const Value& item : ArrayElements(a, arr))
            if (Filter* f = FilterOf(item.object())) list.push_back(*f);
        d.filters = std::move(list);
      });
  property(
      "blendMode",
      [displayOf](Activation&, Object* self, const auto&) {
        DisplayObject* d = displayOf(self);
        return d ? Value(BlendModeName(d->blendMode)) : Value();
      },
      [](Activation&, DisplayObject& d, const Value& v) {
        // Numbers are the SWF's modes; names are not converted from numbers.
        if (v.isNullish()) {
          d.blendMode = BlendMode::Normal;
        } else if (v.isNumber()) {
          double n = v.number();
          // Only the low byte counts: 257 acts as 1, while -1 becomes 255 and is ignored below.
          // NaN and infinities act as 0.
          int byte = std::isfinite(n) ? static_cast<int>(static_cast<uint8_t>(ToInt32(n))) : 0;
          if (byte <= 14) d.blendMode = BlendModeFromByte(byte);
        } else if (v.isString()) {
          BlendMode m;
          // The mode is read from m only when the name was recognised; an unknown name keeps the
          // present one.
          if (BlendModeFromName(v.string(), m)) d.blendMode = m;
        }
      });
  property(
      "cacheAsBitmap",
      [displayOf](Activation&, Object* self, const auto&) {
        DisplayObject* d = displayOf(self);
        // What it is, not what was asked: filters cache a clip too.
        return d ? Value(d->cacheAsBitmap || !d->filters.empty()) : Value();
      },
      [](Activation& a, DisplayObject& d, const Value& v) {
        // Only the request is stored. Setting false on a clip that has filters still reads back as
        // true.
        d.cacheAsBitmap = Vm::ToBoolean(a.version, v);
      });
}

}  // namespace glimmer::swf

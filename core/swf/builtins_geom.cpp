// flash.geom: Point, Rectangle, Matrix and ColorTransform as plain objects
// of their classes (their fields are ordinary properties a script may set
// to anything), and Transform, which reads and writes a clip's matrix and
// colour transform.
#include <cmath>
#include <tuple>

#include "core/swf/builtins.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

// Yields undefined both when the value is not an object and when the property is missing, so
// callers can pass any script argument without checking it first.
Value Get(Activation& a, const Value& on, const char* name) {
  Object* o = on.object();
  const Value* v = o ? o->lookup(name, a.caseless()) : nullptr;
  return v ? *v : Value();
}

// A missing field goes through ToNumber as undefined, so the arithmetic below needs no separate
// test for it. The conversion runs on each call, so callers that need a value more than once
// usually keep it in a local.
double N(Activation& a, const Value& on, const char* name) {
  return Vm::ToNumber(a, Get(a, on, name));
}

// Compares the prototypes above the object, not the object itself, so a class's own prototype
// object does not count as an instance of that class. The 256-step limit ends the walk on a
// prototype chain that loops.
bool IsA(Object* o, Object* proto) {
  for (int i = 0; o && i < 256; ++i, o = o->proto())
    if (o->proto() == proto) return true;
  return false;
}

// "(x=1, y=2)" and its kin: each field as ToString gives it.
std::string Fields(Activation& a, Object* o, std::initializer_list<const char*> names,
                   std::initializer_list<const char*> labels = {}) {
  // Labels replace names one by one from the front, and a name is its own label once they run out.
  // Rectangle uses this to print (x=1, y=2, w=3, h=4) while still reading width and height.
  std::string s = "(";
  auto label = labels.begin();
  for (const char* n : names) {
    // The opening bracket alone has size 1, so a longer string means a field has already been
    // written and a separator is due.
    if (s.size() > 1) s += ", ";
    s += std::string(label != labels.end() ? *label++ : n) + "=" +
         Vm::ToString(a, Get(a, Value(o), n));
  }
  return s + ")";
}

// Reuses an object already stored under the name, so whatever else was put in that package is
// kept. A missing or non-object value is replaced by a new object, entered as hidden.
Object* Package(Vm& vm, Object* in, const char* name) {
  if (const Value* v = in->lookup(name, false); v && v->object()) return v->object();
  Object* o = vm.heap().make(vm.objectProto());
  in->setHidden(name, Value(o));
  return o;
}

// The order is relied on throughout: indexes 0 to 3 are multipliers, and 4 + i is the offset of
// the same channel as multiplier i. The double[8] arrays below follow it too.
constexpr const char* kCxNames[] = {"redMultiplier",   "greenMultiplier", "blueMultiplier",
                                    "alphaMultiplier", "redOffset",       "greenOffset",
                                    "blueOffset",      "alphaOffset"};

// A ColorTransform's field: its own number, or for any other object the
// property of that name.
double CxGet(Activation& a, const Value& o, int i) {
  // The prefixed name is tried first because that is where CxSet keeps the number. Only when it is
  // absent is the plain name read, which lets a script pass an ordinary object with a redOffset
  // property. A value that is not an object gives NaN.
  Object* obj = o.object();
  if (!obj) return std::nan("");
  if (const Value* v = obj->lookup(std::string("__") + kCxNames[i], false))
    return Vm::ToNumber(a, *v);
  return N(a, o, kCxNames[i]);
}

// a < b (or a <= b) as a script compares numbers: undefined with a NaN.
Value Less(double a, double b, bool orEqual) {
  // A NaN has to stay distinct from false here, because AllOf hands the undefined on to the script
  // as the result.
  if (std::isnan(a) || std::isnan(b)) return Value();
  return Value(orEqual ? a <= b : a < b);
}
// The order of the tests decides the answer when several fail: {true, undefined, false} gives
// undefined, while {false, undefined} gives false. The tests are all evaluated before the call, so
// only the choice of result is short-circuited.
Value AllOf(std::initializer_list<Value> tests) {
  for (const Value& t : tests)
    if (!(t.isBoolean() && t.boolean())) return t;
  return Value(true);
}

// A field as it is stored.
Value Raw(Activation& a, Object* o, const char* name) {
  // Works like Get but takes the object pointer directly, and null gives undefined. Use it where a
  // string or undefined must reach the script unconverted; N would turn it into a number.
  const Value* v = o ? o->lookup(name, a.caseless()) : nullptr;
  return v ? *v : Value();
}

// The prefix keeps the stored number apart from the accessor of the plain name on the prototype,
// whose setter itself calls CxSet.
void CxSet(Object* o, int i, double v) { o->setHidden(std::string("__") + kCxNames[i], Value(v)); }

}  // namespace

// Must run once global_, objectProto_ and clipProto_ exist. The classes are built in order of
// need: newPoint serves Rectangle and Matrix, newRect serves pixelBounds, and Transform makes
// objects from the Matrix and ColorTransform prototypes. The natives capture those prototype
// pointers by value, so a script that replaces a class's prototype property does not change what
// they create.
void Vm::setupGeom() {
  Object* geom = Package(*this, Package(*this, global_, "flash"), "geom");
  // Returns the constructor and the prototype as a pair. Callers with no static functions to add
  // discard the constructor through std::ignore.
  auto makeClass = [&](const char* name, NativeFunction ctor) {
    Object* proto = heap().make(objectProto_);
    // Under new or super() a class gives the object it set up.
    Object* c = native(geom, name,
                       [this, ctor = std::move(ctor)](Activation& a, Object* self,
                                                      const std::vector<Value>& args) {
                         Value r = ctor(a, self, args);
                         // When self is the object being initialised it is returned in place of
                         // the constructor's own result. In an ordinary call the result r is
                         // passed through.
                         return self && self == initThis() ? Value(self) : r;
                       });
    c->setHidden("prototype", Value(proto));
    proto->setHidden("constructor", Value(c));
    return std::pair<Object*, Object*>{c, proto};
  };
  // Leaving out set hands nativeAccessor an empty function, as is done for length, pixelBounds and
  // the concatenated values, which are computed on each read.
  auto accessor = [&](Object* on, const char* name, NativeFunction get, NativeFunction set = {}) {
    nativeAccessor(on, name, std::move(get), std::move(set));
  };

  // Point.
  Object *pointCtor, *pointProto;
  std::tie(pointCtor, pointProto) =
      makeClass("Point", [](Activation& a, Object* self, const auto& args) {
        if (!self) return Value();
        self->set("x", args.empty() ? Value(0) : args[0], a.caseless());
        // The zero default applies only when there are no arguments at all. With one argument, y
        // takes what Arg gives for index 1, and neither value is converted to a number.
        self->set("y", args.empty() ? Value(0) : Arg(args, 1), a.caseless());
        return Value();
      });
  // Takes Values rather than doubles so that clone and the corner accessors can carry non-numbers
  // over. It sets the fields directly without running the Point constructor.
  auto newPoint = [this, pp = pointProto](Activation& a, Value x, Value y) {
    Object* p = heap().make(pp);
    p->set("x", std::move(x), a.caseless());
    p->set("y", std::move(y), a.caseless());
    return p;
  };
  native(pointProto, "toString", [](Activation& a, Object* self, const auto&) {
    return Value(Fields(a, self, {"x", "y"}));
  });
  native(pointProto, "clone", [newPoint](Activation& a, Object* self, const auto&) {
    return Value(newPoint(a, Get(a, Value(self), "x"), Get(a, Value(self), "y")));
  });
  // One loop registers both methods, with sign captured by value. Fields are converted before the
  // sum, so an x of "1" plus an x of 2 gives 3 and not a joined string.
  for (int sign : {1, -1})
    native(pointProto, sign > 0 ? "add" : "subtract",
           [newPoint, sign](Activation& a, Object* self, const auto& args) {
             Value me(self), o = Arg(args, 0);
             return Value(newPoint(a, N(a, me, "x") + sign * N(a, o, "x"),
                                   N(a, me, "y") + sign * N(a, o, "y")));
           });
  native(pointProto, "equals", [pp = pointProto](Activation& a, Object* self, const auto& args) {
    Value o = Arg(args, 0);
    // Only an instance of Point or of a class derived from it can be equal; a plain object with
    // the same x and y is not. A NaN coordinate makes the result false, even against the same
    // point.
    if (!IsA(o.object(), pp)) return Value(false);
    Value me(self);
    return Value(N(a, me, "x") == N(a, o, "x") && N(a, me, "y") == N(a, o, "y"));
  });
  native(pointProto, "offset", [](Activation& a, Object* self, const auto& args) {
    Value me(self);
    if (!self) return Value();
    self->set("x", N(a, me, "x") + ToNumber(a, Arg(args, 0)), a.caseless());
    self->set("y", N(a, me, "y") + ToNumber(a, Arg(args, 1)), a.caseless());
    return Value();
  });
  native(pointProto, "normalize", [](Activation& a, Object* self, const auto& args) {
    Value me(self);
    double x = N(a, me, "x"), y = N(a, me, "y"), len = std::sqrt(x * x + y * y);
    // Written as a negated test so that a NaN length is caught along with zero. Either way the
    // point is left as it was and nothing is divided by zero.
    if (!self || !(len > 0)) return Value();
    // Scales both coordinates by one factor: (3, 4) normalized to 10 has length 5, so k is 2 and
    // the point becomes (6, 8).
    double k = ToNumber(a, Arg(args, 0)) / len;
    self->set("x", x * k, a.caseless());
    self->set("y", y * k, a.caseless());
    return Value();
  });
  accessor(pointProto, "length", [](Activation& a, Object* self, const auto&) {
    Value me(self);
    double x = N(a, me, "x"), y = N(a, me, "y");
    return Value(std::sqrt(x * x + y * y));
  });
  native(pointCtor, "distance", [pp = pointProto](Activation& a, Object*, const auto& args) {
    Value p = Arg(args, 0), q = Arg(args, 1);
    // Only the first argument must be a Point. The second is read by field name, so any object
    // with x and y will do.
    if (!IsA(p.object(), pp)) return Value();
    double dx = N(a, p, "x") - N(a, q, "x"), dy = N(a, p, "y") - N(a, q, "y");
    return Value(std::sqrt(dx * dx + dy * dy));
  });
  native(pointCtor, "interpolate", [newPoint](Activation& a, Object*, const auto& args) {
    Value p = Arg(args, 0), q = Arg(args, 1);
    // The fraction runs from the second point towards the first: 1 gives p and 0 gives q. With p.x
    // = 10, q.x = 0 and f = 0.25 the result is 2.5.
    double f = ToNumber(a, Arg(args, 2));
    return Value(newPoint(a, N(a, q, "x") + f * (N(a, p, "x") - N(a, q, "x")),
                          N(a, q, "y") + f * (N(a, p, "y") - N(a, q, "y"))));
  });
  native(pointCtor, "polar", [newPoint](Activation& a, Object*, const auto& args) {
    // The angle is in radians, measured from the positive x axis, so polar(2, 0) is (2, 0).
    double len = ToNumber(a, Arg(args, 0)), angle = ToNumber(a, Arg(args, 1));
    return Value(newPoint(a, len * std::cos(angle), len * std::sin(angle)));
  });

  // Rectangle: x, y, width, height, with the edges as accessors.
  Object* rectProto;
  std::tie(std::ignore, rectProto) =
      makeClass("Rectangle", [](Activation& a, Object* self, const auto& args) {
        if (!self) return Value();
        const char* names[] = {"x", "y", "width", "height"};
        for (std::size_t i = 0; i < 4; ++i)
          self->set(names[i], args.empty() ? Value(0) : Arg(args, i), a.caseless());
        return Value();
      });
  // Takes doubles, so rectangles made here hold numbers only. As a result clone turns a width of
  // "5" into 5, unlike the clones of Point and Matrix, which keep fields as they are.
  auto newRect = [this, rp = rectProto](Activation& a, double x, double y, double w, double h) {
    Object* r = heap().make(rp);
    r->set("x", x, a.caseless());
    r->set("y", y, a.caseless());
    r->set("width", w, a.caseless());
    r->set("height", h, a.caseless());
    return r;
  };
  native(rectProto, "toString", [](Activation& a, Object* self, const auto&) {
    return Value(Fields(a, self, {"x", "y", "width", "height"}, {"x", "y", "w", "h"}));
  });
  native(rectProto, "clone", [newRect](Activation& a, Object* self, const auto&) {
    Value r(self);
    return Value(newRect(a, N(a, r, "x"), N(a, r, "y"), N(a, r, "width"), N(a, r, "height")));
  });
  native(rectProto, "isEmpty", [](Activation& a, Object* self, const auto&) {
    Value r(self);
    double w = N(a, r, "width"), h = N(a, r, "height");
    // The negated comparisons make a NaN size count as empty, together with zero and negative
    // ones.
    return Value(!(w > 0) || !(h > 0));
  });
  native(rectProto, "setEmpty", [](Activation& a, Object* self, const auto&) {
    if (self)
      for (const char* n : {"x", "y", "width", "height"}) self->set(n, 0, a.caseless());
    return Value();
  });
  // The tests run as the script's own && of comparisons: the first that is
  // not true is the answer, undefined where a number is NaN.
  auto inside = [](Activation& a, Object* self, double x, double y) {
    Value r(self);
    double rx = N(a, r, "x"), ry = N(a, r, "y");
    // Near edges are inclusive and far edges exclusive: with x = 0 and width = 10, 0 is inside and
    // 10 is not. The x tests come first, so a point outside on x gives false even if y is NaN.
    return AllOf({Less(rx, x, true), Less(x, rx + N(a, r, "width"), false), Less(ry, y, true),
                  Less(y, ry + N(a, r, "height"), false)});
  };
  native(rectProto, "contains", [inside](Activation& a, Object* self, const auto& args) {
    return inside(a, self, ToNumber(a, Arg(args, 0)), ToNumber(a, Arg(args, 1)));
  });
  native(rectProto, "containsPoint", [inside](Activation& a, Object* self, const auto& args) {
    Value p = Arg(args, 0);
    return inside(a, self, N(a, p, "x"), N(a, p, "y"));
  });
  native(rectProto, "containsRectangle", [](Activation& a, Object* self, const auto& args) {
    Value r(self), o = Arg(args, 0);
    double rx = N(a, r, "x"), ry = N(a, r, "y"), ox = N(a, o, "x"), oy = N(a, o, "y");
    // The far edges use <=, unlike those in inside, so a rectangle contains itself. Both near
    // edges are tested before either far edge, which decides between false and undefined when a
    // size is NaN.
    return AllOf({Less(rx, ox, true), Less(ry, oy, true),
                  Less(ox + N(a, o, "width"), rx + N(a, r, "width"), true),
                  Less(oy + N(a, o, "height"), ry + N(a, r, "height"), true)});
  });
  auto offset = [](Activation& a, Object* self, double dx, double dy) {
    Value r(self);
    if (!self) return Value();
    self->set("x", N(a, r, "x") + dx, a.caseless());
    self->set("y", N(a, r, "y") + dy, a.caseless());
    return Value();
  };
  native(rectProto, "offset", [offset](Activation& a, Object* self, const auto& args) {
    return offset(a, self, ToNumber(a, Arg(args, 0)), ToNumber(a, Arg(args, 1)));
  });
  native(rectProto, "offsetPoint", [offset](Activation& a, Object* self, const auto& args) {
    Value p = Arg(args, 0);
    return offset(a, self, N(a, p, "x"), N(a, p, "y"));
  });
  // Moves all four sides outward by the given amounts, keeping the centre: x = 10, width = 20 and
  // dx = 5 give x = 5, width = 30. Negative amounts shrink it and nothing clamps the size, so dx =
  // -15 on that width gives -10.
  auto inflate = [](Activation& a, Object* self, double dx, double dy) {
    Value r(self);
    if (!self) return Value();
    self->set("x", N(a, r, "x") - dx, a.caseless());
    self->set("y", N(a, r, "y") - dy, a.caseless());
    self->set("width", N(a, r, "width") + 2 * dx, a.caseless());
    self->set("height", N(a, r, "height") + 2 * dy, a.caseless());
    return Value();
  };
  native(rectProto, "inflate", [inflate](Activation& a, Object* self, const auto& args) {
    return inflate(a, self, ToNumber(a, Arg(args, 0)), ToNumber(a, Arg(args, 1)));
  });
  native(rectProto, "inflatePoint", [inflate](Activation& a, Object* self, const auto& args) {
    Value p = Arg(args, 0);
    return inflate(a, self, N(a, p, "x"), N(a, p, "y"));
  });
  for (bool isUnion : {false, true})
    native(rectProto, isUnion ? "union" : "intersection",
           [newRect, isUnion](Activation& a, Object* self, const auto& args) {
             Value r(self), o = Arg(args, 0);
             // Both rectangles are turned into edge coordinates first, since minimum and maximum
             // only make sense on edges and not on sizes.
             double x0 = N(a, r, "x"), y0 = N(a, r, "y"), x1 = x0 + N(a, r, "width"),
                    y1 = y0 + N(a, r, "height");
             double u0 = N(a, o, "x"), v0 = N(a, o, "y"), u1 = u0 + N(a, o, "width"),
                    v1 = v0 + N(a, o, "height");
             // As the script's own a > b ? a : b picks, a NaN on the right wins.
             auto hi = [](double p, double q) { return p > q ? p : q; };
             auto lo = [](double p, double q) { return p < q ? p : q; };
             // For spans 0..10 and 5..15, union takes the outer edges and gives 0..15, while
             // intersection takes the inner ones and gives 5..10.
             double l = isUnion ? lo(x0, u0) : hi(x0, u0);
             double t = isUnion ? lo(y0, v0) : hi(y0, v0);
             double rr = isUnion ? hi(x1, u1) : lo(x1, u1);
             double b = isUnion ? hi(y1, v1) : lo(y1, v1);
             // Rectangles that only touch, or that yield a NaN edge, give a rectangle of four
             // zeros with no trace of their position. Union skips this test, so an empty rectangle
             // at the origin still stretches the result to reach the origin.
             if (!isUnion && (!(rr > l) || !(b > t))) return Value(newRect(a, 0, 0, 0, 0));
             return Value(newRect(a, l, t, rr - l, b - t));
           });
  native(rectProto, "intersects", [](Activation& a, Object* self, const auto& args) {
    Value r(self), o = Arg(args, 0);
    double x0 = N(a, r, "x"), y0 = N(a, r, "y");
    double u0 = N(a, o, "x"), v0 = N(a, o, "y");
    auto hi = [](double p, double q) { return p > q ? p : q; };
    auto lo = [](double p, double q) { return p < q ? p : q; };
    // The strict comparison means shared edges do not count: 0..10 and 10..20 give 10 < 10, which
    // is false. A NaN that reaches a comparison also gives false here, not undefined.
    return Value(hi(x0, u0) < lo(x0 + N(a, r, "width"), u0 + N(a, o, "width")) &&
                 hi(y0, v0) < lo(y0 + N(a, r, "height"), v0 + N(a, o, "height")));
  });
  native(rectProto, "equals", [rp = rectProto](Activation& a, Object* self, const auto& args) {
    Value r(self), o = Arg(args, 0);
    if (!IsA(o.object(), rp)) return Value(false);
    for (const char* n : {"x", "y", "width", "height"})
      if (N(a, r, n) != N(a, o, n)) return Value(false);
    return Value(true);
  });
  // Builds the getter and setter for one side. horizontal chooses x and width over y and height,
  // and far chooses the right or bottom side. The inner lambdas copy these flags because they are
  // called long after edge has returned.
  auto edge = [&](const char* name, bool horizontal, bool far) {
    accessor(
        rectProto, name,
        [=](Activation& a, Object* self, const auto&) {
          // The near edges are x and y as they are, numbers or not.
          Value r(self);
          if (!far) return Raw(a, self, horizontal ? "x" : "y");
          return Value(N(a, r, horizontal ? "x" : "y") + N(a, r, horizontal ? "width" : "height"));
        },
        [=](Activation& a, Object* self, const auto& args) {
          if (!self) return Value();
          Value r(self);
          double v = ToNumber(a, Arg(args, 0));
          const char* pos = horizontal ? "x" : "y";
          const char* size = horizontal ? "width" : "height";
          if (far) {
            // Moving a far edge changes only the size: with x = 10, setting right to 50 makes
            // width 40.
            self->set(size, v - N(a, r, pos), a.caseless());
          } else {
            // The size must be set before the position, because it is worked out from the old
            // position so that the far edge stays put. With x = 10 and width = 20, setting left to
            // 5 gives width 25 and then x = 5.
            self->set(size, N(a, r, size) + N(a, r, pos) - v, a.caseless());
            // The position keeps the argument as it was given, while the size was computed from
            // its numeric form.
            self->set(pos, Arg(args, 0), a.caseless());
          }
          return Value();
        });
  };
  edge("left", true, false);
  edge("right", true, true);
  edge("top", false, false);
  edge("bottom", false, true);
  // The corners and the size as points.
  // Setting topLeft keeps the far edges, bottomRight the near ones.
  accessor(
      rectProto, "topLeft",
      [newPoint](Activation& a, Object* self, const auto&) {
        return Value(newPoint(a, Raw(a, self, "x"), Raw(a, self, "y")));
      },
      [](Activation& a, Object* self, const auto& args) {
        if (!self) return Value();
        Value r(self), px = Raw(a, Arg(args, 0).object(), "x"),
                       py = Raw(a, Arg(args, 0).object(), "y");
        // Both sizes are computed while x and y still hold the old corner. Writing x or y first
        // would lose the far edges.
        self->set("width", N(a, r, "width") + N(a, r, "x") - ToNumber(a, px), a.caseless());
        self->set("height", N(a, r, "height") + N(a, r, "y") - ToNumber(a, py), a.caseless());
        self->set("x", px, a.caseless());
        self->set("y", py, a.caseless());
        return Value();
      });
  accessor(
      rectProto, "bottomRight",
      [newPoint](Activation& a, Object* self, const auto&) {
        Value r(self);
        return Value(
            newPoint(a, N(a, r, "x") + N(a, r, "width"), N(a, r, "y") + N(a, r, "height")));
      },
      [](Activation& a, Object* self, const auto& args) {
        if (!self) return Value();
        Value r(self), p = Arg(args, 0);
        // The near corner is left alone, so the new size is just the distance from it to the given
        // point.
        self->set("width", N(a, p, "x") - N(a, r, "x"), a.caseless());
        self->set("height", N(a, p, "y") - N(a, r, "y"), a.caseless());
        return Value();
      });
  accessor(
      rectProto, "size",
      [newPoint](Activation& a, Object* self, const auto&) {
        return Value(newPoint(a, Raw(a, self, "width"), Raw(a, self, "height")));
      },
      [](Activation& a, Object* self, const auto& args) {
        if (!self) return Value();
        // The point's x becomes the width and its y the height, copied without conversion,
        // mirroring the getter.
        self->set("width", Raw(a, Arg(args, 0).object(), "x"), a.caseless());
        self->set("height", Raw(a, Arg(args, 0).object(), "y"), a.caseless());
        return Value();
      });

  // Matrix: a, b, c, d, tx, ty.
  Object* matrixProto;
  std::tie(std::ignore, matrixProto) =
      makeClass("Matrix", [](Activation& a, Object* self, const auto& args) {
        if (!self) return Value();
        const char* names[] = {"a", "b", "c", "d", "tx", "ty"};
        const double identity[] = {1, 0, 0, 1, 0, 0};
        // The identity is used only when there are no arguments. As soon as one is given, each
        // missing entry comes from Arg instead of the identity.
        for (std::size_t i = 0; i < 6; ++i)
          self->set(names[i], args.empty() ? Value(identity[i]) : Arg(args, i), a.caseless());
        return Value();
      });
  auto readM = [](Activation& a, Object* o) {
    Value m(o);
    return Matrix{N(a, m, "a"), N(a, m, "b"),  N(a, m, "c"),
                  N(a, m, "d"), N(a, m, "tx"), N(a, m, "ty")};
  };
  auto writeM = [](Activation& a, Object* o, const Matrix& m) {
    // This check is what lets the matrix methods pass self on without testing it themselves.
    if (!o) return;
    o->set("a", m.a, a.caseless());
    o->set("b", m.b, a.caseless());
    o->set("c", m.c, a.caseless());
    o->set("d", m.d, a.caseless());
    o->set("tx", m.tx, a.caseless());
    o->set("ty", m.ty, a.caseless());
  };
  native(matrixProto, "toString", [](Activation& a, Object* self, const auto&) {
    return Value(Fields(a, self, {"a", "b", "c", "d", "tx", "ty"}));
  });
  native(matrixProto, "clone", [this, mp = matrixProto](Activation& a, Object* self, const auto&) {
    // The fields as they are, numbers or not.
    Object* o = heap().make(mp);
    for (const char* n : {"a", "b", "c", "d", "tx", "ty"}) {
      const Value* v = self ? self->lookup(n, a.caseless()) : nullptr;
      o->set(n, v ? *v : Value(), a.caseless());
    }
    return Value(o);
  });
  native(matrixProto, "identity", [writeM](Activation& a, Object* self, const auto&) {
    writeM(a, self, Matrix{});
    return Value();
  });
  native(matrixProto, "invert", [readM, writeM](Activation& a, Object* self, const auto&) {
    Matrix m = readM(a, self);
    double det = m.a * m.d - m.b * m.c;
    // A zero determinant has no inverse, for example a = 2, b = 4, c = 1, d = 2, where 4 - 4 = 0.
    // That case and a NaN or infinite determinant write Matrix{} instead of dividing by it.
    if (det == 0 || !std::isfinite(det)) {
      writeM(a, self, Matrix{});
    } else {
      writeM(a, self, m.inverted());
    }
    return Value();
  });
  native(matrixProto, "concat", [readM, writeM](Activation& a, Object* self, const auto& args) {
    Object* o = Arg(args, 0).object();
    // The right-hand matrix of a product is applied first, so this matrix acts before the
    // argument. Both are read in full before anything is written, which makes m.concat(m) work.
    if (o) writeM(a, self, readM(a, o) * readM(a, self));
    return Value();
  });
  native(matrixProto, "translate", [readM, writeM](Activation& a, Object* self, const auto& args) {
    Matrix m = readM(a, self);
    // Adding straight to the translation places the move after the existing transform, so it is
    // neither scaled nor rotated by it.
    m.tx += ToNumber(a, Arg(args, 0));
    m.ty += ToNumber(a, Arg(args, 1));
    writeM(a, self, m);
    return Value();
  });
  native(matrixProto, "scale", [readM, writeM](Activation& a, Object* self, const auto& args) {
    double sx = ToNumber(a, Arg(args, 0)), sy = ToNumber(a, Arg(args, 1));
    // Scaling comes after the existing transform and so affects the translation as well: a tx of
    // 10 becomes 20 after scale(2, 2).
    writeM(a, self, Matrix::Scale(sx, sy) * readM(a, self));
    return Value();
  });
  native(matrixProto, "rotate", [readM, writeM](Activation& a, Object* self, const auto& args) {
    double r = ToNumber(a, Arg(args, 0)), cs = std::cos(r), sn = std::sin(r);
    // The angle is in radians. A quarter turn takes (1, 0) to (0, 1), and the existing translation
    // is turned with the rest.
    writeM(a, self, Matrix{cs, sn, -sn, cs, 0, 0} * readM(a, self));
    return Value();
  });
  for (bool delta : {false, true})
    native(matrixProto, delta ? "deltaTransformPoint" : "transformPoint",
           [readM, newPoint, delta](Activation& a, Object* self, const auto& args) {
             Matrix m = readM(a, self);
             // Dropping the translation makes the method suit distances rather than positions.
             // With a = 2, c = 0 and tx = 10, the point (3, 0) has x = 16 from transformPoint but
             // 6 from deltaTransformPoint.
             if (delta) m.tx = m.ty = 0;
             Value p = Arg(args, 0);
             Point q = m.apply(N(a, p, "x"), N(a, p, "y"));
             return Value(newPoint(a, q.x, q.y));
           });
  auto box = [](Activation& a, const std::vector<Value>& args, bool gradient) {
    double sx = ToNumber(a, Arg(args, 0)), sy = ToNumber(a, Arg(args, 1));
    // createBox without a rotation has NaN in it, as the reference's does.
    double r = args.size() > 2 ? ToNumber(a, args[2]) : gradient ? 0 : std::nan("");
    double x = args.size() > 3 ? ToNumber(a, args[3]) : 0,
           y = args.size() > 4 ? ToNumber(a, args[4]) : 0;
    if (gradient) {
      // The gradient square is 1638.4 pixels wide, centred in the box.
      x += sx / 2;
      y += sy / 2;
      // The half sizes must be added to x and y before this division, while sx and sy are still
      // pixels. A 200 by 100 box at 0, 0 gets its centre at 100, 50 and a horizontal scale of 200
      // / 1638.4, about 0.122.
      sx /= 1638.4;
      sy /= 1638.4;
    }
    double cs = std::cos(r), sn = std::sin(r);
    // The rotation is applied first, then the scale along each axis, then the translation. A
    // quarter turn with sx = 2 and sy = 3 gives about a = 0, b = 3, c = -2, d = 0.
    return Matrix{sx * cs, sy * sn, -sx * sn, sy * cs, x, y};
  };
  native(matrixProto, "createBox", [writeM, box](Activation& a, Object* self, const auto& args) {
    writeM(a, self, box(a, args, false));
    return Value();
  });
  native(matrixProto, "createGradientBox",
         [writeM, box](Activation& a, Object* self, const auto& args) {
           writeM(a, self, box(a, args, true));
           return Value();
         });

  // ColorTransform: four multipliers and four offsets, kept as numbers
  // behind accessors of the prototype (all of them enumerable there, as in
  // the reference, which lists them last-defined first).
  Object* cxProto;
  std::tie(std::ignore, cxProto) =
      makeClass("ColorTransform", [](Activation& a, Object* self, const auto& args) {
        // With no arguments the multipliers are 1 and the offsets 0, which leaves colours
        // unchanged. Otherwise all eight are taken from the arguments and converted to numbers at
        // once.
        if (!self) return Value();
        for (int i = 0; i < 8; ++i)
          CxSet(self, i, args.empty() ? (i < 4 ? 1 : 0) : ToNumber(a, Arg(args, i)));
        return Value();
      });
  // Alpha is defined first in each group so that listing last-defined first runs blueOffset,
  // greenOffset, redOffset, alphaOffset and then the multipliers in the same pattern. Reordering
  // this table changes what a script sees in for..in.
  static const int kDefinitionOrder[] = {3, 0, 1, 2, 7, 4, 5, 6};
  for (int i : kDefinitionOrder) {
    accessor(
        cxProto, kCxNames[i],
        [i](Activation& a, Object* self, const auto&) { return Value(CxGet(a, Value(self), i)); },
        [i](Activation& a, Object* self, const auto& args) {
          if (self) CxSet(self, i, ToNumber(a, Arg(args, 0)));
          return Value();
        });
    // The flag is cleared on the property just added, so this has to follow the accessor call: the
    // result of findOwn is used without a null test.
    cxProto->findOwn(kCxNames[i], false)->dontEnum = false;
  }
  accessor(
      cxProto, "rgb",
      [](Activation& a, Object* self, const auto&) {
        Value me(self);
        // Built from the three colour offsets alone; multipliers and alpha play no part. Each
        // offset is cut to its low 8 bits, so 256 reads as 0 and -1 as 255. Offsets 255, 128, 0
        // give 0xFF8000.
        return Value(static_cast<double>((ToInt32(CxGet(a, me, 4)) & 0xFF) << 16 |
                                         (ToInt32(CxGet(a, me, 5)) & 0xFF) << 8 |
                                         (ToInt32(CxGet(a, me, 6)) & 0xFF)));
      },
      [](Activation& a, Object* self, const auto& args) {
        if (!self) return Value();
        // Bits above the low 24 are dropped by the masks below, so a value carrying an alpha byte
        // sets only the colour.
        auto c = static_cast<uint32_t>(ToInt32(ToNumber(a, Arg(args, 0))));
        // Zero multipliers remove the original colour, leaving the offsets as a flat fill. The
        // alpha multiplier and offset keep their values. Setting 0x336699 gives offsets 51, 102
        // and 153.
        for (int i = 0; i < 3; ++i) CxSet(self, i, 0);
        CxSet(self, 4, c >> 16 & 0xFF);
        CxSet(self, 5, c >> 8 & 0xFF);
        CxSet(self, 6, c & 0xFF);
        return Value();
      });
  cxProto->findOwn("rgb", false)->dontEnum = false;
  native(cxProto, "concat", [](Activation& a, Object* self, const auto& args) {
    Value o = Arg(args, 0), me(self);
    if (!self || !o.object()) return Value();
    // All sixteen numbers are read before any is written, so a transform can be concatenated with
    // itself.
    double m[8], n[8];
    for (int i = 0; i < 8; ++i) {
      m[i] = CxGet(a, me, i);
      n[i] = CxGet(a, o, i);
    }
    // This transform applied after the other one.
    for (int i = 0; i < 4; ++i) {
      // The other transform's offset passes through this multiplier. With multiplier 0.5 and
      // offset 10 here, and 2 and 20 there, the result is multiplier 1 and offset 10 + 0.5 * 20 =
      // 20.
      CxSet(self, 4 + i, m[4 + i] + m[i] * n[4 + i]);
      CxSet(self, i, m[i] * n[i]);
    }
    return Value();
  });
  native(cxProto, "toString", [](Activation& a, Object* self, const auto&) {
    // Fields is not used here because the values have to be read through CxGet, which knows the
    // hidden names.
    std::string out = "(";
    for (int i = 0; i < 8; ++i)
      out += std::string(i ? ", " : "") + kCxNames[i] + "=" +
             Vm::ToString(a, Value(CxGet(a, Value(self), i)));
    return Value(out + ")");
  });
  for (const char* n : {"concat", "toString"}) cxProto->findOwn(n, false)->dontEnum = false;

  // Transform(clip): its matrix and colour transform, as copies.
  Object* trProto;
  std::tie(std::ignore, trProto) =
      makeClass("Transform", [this](Activation&, Object* self, const auto& args) {
        // Without a clip there is no transform: `new` gives undefined.
        if (!ThisClip(Arg(args, 0).object())) refuseConstruction_ = true;
        // The argument itself is kept, not the MovieClip found from it, and clipOf looks the clip
        // up again on each access.
        if (self) self->setHidden("__clip", Arg(args, 0));
        return Value();
      });
  // Returns null for an object that has no __clip or whose value is not a clip. The Transform
  // accessors test for that and give undefined or do nothing.
  auto clipOf = [](Object* self) {
    const Value* v = self ? self->lookup("__clip", false) : nullptr;
    return v ? ThisClip(v->object()) : nullptr;
  };
  // A clip's translation is held in twips, 20 to a pixel, while scripts see pixels, so 200 becomes
  // 10. The other four entries have no unit and stay as they are. The result is a fresh object, so
  // editing it does not move the clip until it is assigned back.
  auto matrixValue = [this, writeM, mp = matrixProto](Activation& a, const Matrix& m) {
    Object* o = heap().make(mp);
    Matrix px = m;
    px.tx /= 20;
    px.ty /= 20;
    writeM(a, o, px);
    return Value(o);
  };
  accessor(
      trProto, "matrix",
      [clipOf, matrixValue](Activation& a, Object* self, const auto&) {
        MovieClip* c = clipOf(self);
        return c ? matrixValue(a, c->matrix) : Value();
      },
      [clipOf, readM](Activation& a, Object* self, const auto& args) {
        MovieClip* c = clipOf(self);
        Object* o = Arg(args, 0).object();
        if (!c || !o) return Value();
        Matrix m = readM(a, o);
        // One NaN or infinite entry makes the sum non-finite, so a single test covers all six. The
        // whole matrix is then refused and the clip keeps its old one.
        if (!std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty)) return Value();
        m.tx *= 20;
        m.ty *= 20;
        c->matrix = m;
        // Each setter that changes a clip here, matrix, colorTransform and the clip's own
        // transform, also sets this flag.
        c->scriptTransformed = true;
        return Value();
      });
  accessor(trProto, "concatenatedMatrix",
           [clipOf, matrixValue](Activation& a, Object* self, const auto&) {
             MovieClip* c = clipOf(self);
             if (!c) return Value();
             Matrix m = c->matrix;
             // Each parent goes on the left because it acts after everything inside it. The walk
             // runs until there is no parent, so the result maps the clip into the outermost
             // space.
             for (const DisplayObject* p = c->parent; p; p = p->parent) m = p->matrix * m;
             return matrixValue(a, m);
           });
  // Colour transforms compose in 8.8 fixed point with 16-bit offsets, as
  // the reference keeps them: large values wrap.
  accessor(trProto, "concatenatedColorTransform",
           [this, clipOf, cp = cxProto](Activation&, Object* self, const auto&) {
             MovieClip* c = clipOf(self);
             if (!c) return Value();
             int32_t mul[4] = {256, 256, 256, 256}, add[4] = {0, 0, 0, 0};
             // Goes from the clip outwards, applying each ancestor to the result so far. An offset
             // of 100 under a parent with multiplier 0.5 and offset 10 becomes 10 + (128 * 100 >>
             // 8) = 60.
             for (const DisplayObject* d = c; d; d = d->parent) {
               const ColorTransform& t = d->colorTransform;
               const double v[8] = {t.rm, t.gm, t.bm, t.am, t.ra, t.ga, t.ba, t.aa};
               for (int i = 0; i < 4; ++i) {
                 // The multiplier becomes 8.8 fixed point and is cut to 16 bits: 0.5 is 128, while
                 // 128 would be 32768 and wraps to -32768, which reads back as -128.
                 int32_t m = static_cast<int16_t>(ToInt32(v[i] * 256));
                 add[i] = static_cast<int16_t>(static_cast<int16_t>(ToInt32(v[4 + i])) +
                                               ((m * add[i]) >> 8));
                 mul[i] = static_cast<int16_t>((m * mul[i]) >> 8);
               }
             }
             Object* o = heap().make(cp);
             for (int i = 0; i < 4; ++i) {
               // Only the multipliers carry the 8 fraction bits, so they are divided back by 256
               // while the offsets are plain integers.
               CxSet(o, i, mul[i] / 256.0);
               CxSet(o, 4 + i, add[i]);
             }
             return Value(o);
           });
  accessor(
      trProto, "pixelBounds", [this, clipOf, newRect](Activation& a, Object* self, const auto&) {
        MovieClip* c = clipOf(self);
        if (!c) return Value();
        // The full chain of parent matrices is multiplied up first, so the bounds come out in the
        // outermost space and not the clip's own. They are in twips, hence the division by 20 when
        // the rectangle is made.
        Matrix m = c->matrix;
        for (const DisplayObject* p = c->parent; p; p = p->parent) m = p->matrix * m;
        Rect r{0, 0, 0, 0};
        clipBounds(*c, m, r);
        return Value(newRect(a, r.xMin / 20.0, r.yMin / 20.0, r.width() / 20.0, r.height() / 20.0));
      });
  accessor(
      trProto, "colorTransform",
      [this, clipOf, cp = cxProto](Activation&, Object* self, const auto&) {
        MovieClip* c = clipOf(self);
        if (!c) return Value();
        const ColorTransform& t = c->colorTransform;
        // The entries are listed in the order of kCxNames, because CxSet picks the field name by
        // index. The result is a copy, and changing it leaves the clip alone.
        const double v[8] = {t.rm, t.gm, t.bm, t.am, t.ra, t.ga, t.ba, t.aa};
        Object* o = heap().make(cp);
        for (int i = 0; i < 8; ++i) CxSet(o, i, v[i]);
        return Value(o);
      },
      [clipOf](Activation& a, Object* self, const auto& args) {
        MovieClip* c = clipOf(self);
        Value o = Arg(args, 0);
        if (!c || !o.object()) return Value();
        double v[8];
        for (int i = 0; i < 8; ++i) {
          v[i] = CxGet(a, o, i);
          // Unlike the matrix setter, which refuses the whole value, this repairs each field by
          // itself: a NaN multiplier becomes 1 and a NaN offset 0, and the other fields are kept.
          if (!std::isfinite(v[i])) v[i] = i < 4 ? 1 : 0;
        }
        c->colorTransform = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
        c->scriptTransformed = true;
        return Value();
      });
  // A clip's transform property makes a Transform of it.
  accessor(
      clipProto_, "transform",
      [this, tp = trProto](Activation&, Object* self, const auto&) {
        if (!ThisClip(self)) return Value();
        // A new Transform is made on each read, so two reads give different objects for the same
        // clip. The __clip field is set directly here, since the constructor is not run.
        Object* t = heap().make(tp);
        t->setHidden("__clip", Value(self));
        return Value(t);
      },
      [](Activation&, Object* self, const auto& args) {
        // Assigning a Transform copies its matrix and colour transform.
        MovieClip* c = ThisClip(self);
        Object* t = Arg(args, 0).object();
        const Value* from = t ? t->lookup("__clip", false) : nullptr;
        MovieClip* src = from ? ThisClip(from->object()) : nullptr;
        // Anything assigned that does not lead to a clip through __clip is ignored.
        if (c && src) {
          // The values are copied once, straight from one clip to the other and still in twips.
          // Later changes to the source clip do not follow.
          c->matrix = src->matrix;
          c->colorTransform = src->colorTransform;
          c->scriptTransformed = true;
        }
        return Value();
      });
}

}  // namespace glimmer::swf

// MovieClip.prototype's drawing methods: lineStyle, lineGradientStyle,
// beginFill, beginGradientFill, moveTo, lineTo, curveTo, endFill and clear,
// drawn into the clip's own Drawing (pixels in, twips kept).
#include <algorithm>
#include <cmath>

#include "core/swf/builtins.h"
#include "core/swf/graphics/drawing.h"
#include "core/swf/player.h"

namespace glimmer::swf {

using namespace builtins;

namespace {

// Turns script drawing calls into line styles, fills and path points for the clip's gfx::Drawing,
// which carries the pen and fill state from one call to the next. DrawingOf makes that Drawing on
// first use, and the clip shares ownership of it. The helpers convert and limit the arguments
// before the Drawing sees them: Coord for points, Num for numbers with a default, ColorOf for
// colours and GradientFill for whole gradients. Nothing is reported back to the script, since the
// methods here return undefined even when they ignore the call.
gfx::Drawing& DrawingOf(MovieClip& c) {
  if (!c.drawing) c.drawing = std::make_shared<gfx::Drawing>();
  return *c.drawing;
}

// A coordinate in pixels as twips; what is not a number draws at 0.
double Coord(Activation& a, const Value& v) {
  double d = Vm::ToNumber(a, v);
  return std::isfinite(d) ? d * 20 : 0;
}

// A null object and a missing property both give undefined, which Num then replaces with its
// fallback.
Value Prop(Activation& a, Object* o, const char* name) {
  const Value* v = o ? o->lookup(name, a.caseless()) : nullptr;
  return v ? *v : Value();
}

// The fallback also stands in for a given value that converts to NaN or infinity.
double Num(Activation& a, const Value& v, double fallback) {
  if (v.isUndefined()) return fallback;
  double d = Vm::ToNumber(a, v);
  return std::isfinite(d) ? d : fallback;
}

// Bits above the low 24 of the colour are dropped. Alpha is a percentage, 100 when missing, and is
// rounded to a byte: 50 gives 127.5, stored as 128.
Rgba ColorOf(Activation& a, const Value& rgb, const Value& alpha) {
  auto c = static_cast<uint32_t>(ToInt32(Vm::ToNumber(a, rgb)));
  double al = std::clamp(Num(a, alpha, 100), 0.0, 100.0);
  return Rgba{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
              static_cast<uint8_t>(std::lround(al * 255 / 100))};
}

// The matrix of a gradient as scripts give it: a "box" (x, y, w, h, r in
// pixels), a flash.geom.Matrix (a, b, c, d, tx, ty) or the older 3x3 form
// (a, b, d, e, g, h). The result maps the gradient square (+-16384) to twips.
Matrix GradientMatrix(Activation& a, Object* m) {
  auto n = [&](const char* name, double fallback) { return Num(a, Prop(a, m, name), fallback); };
  if (!m) return Matrix::Scale(100 / 1638.4, 100 / 1638.4);
  Value type = Prop(a, m, "matrixType");
  if (type.isString() && type.string() == "box") {
    double x = n("x", 0), y = n("y", 0), w = n("w", 0), h = n("h", 0), r = n("r", 0);
    double cs = std::cos(r), sn = std::sin(r);
    // The gradient square is 32768 units wide and a pixel is 20 twips, hence 32768 / 20 = 1638.4.
    // A width of 100 gives a scale of about 0.061, which spans 2000 twips.
    double sx = w / 1638.4, sy = h / 1638.4;
    // The square is centred on its origin, so the translation goes to the middle of the box: x 10
    // and w 100 give (10 + 50) * 20 = 1200 twips. The angle r is in radians.
    return Matrix{sx * cs, sx * sn, -sy * sn, sy * cs, (x + w / 2) * 20, (y + h / 2) * 20};
  }
  // Either of tx and ty is enough to choose this form. Only the translation is turned into twips;
  // a to d are used as given and must already map gradient units to twips.
  if (!Prop(a, m, "tx").isUndefined() || !Prop(a, m, "ty").isUndefined())
    return Matrix{n("a", 1), n("b", 0), n("c", 0), n("d", 1), n("tx", 0) * 20, n("ty", 0) * 20};
  return Matrix{n("a", 1), n("b", 0), n("d", 0), n("e", 1), n("g", 0) * 20, n("h", 0) * 20};
}

// beginGradientFill's and lineGradientStyle's arguments; false when they
// make no gradient (the call then does nothing).
bool GradientFill(Activation& a, const std::vector<Value>& args, int swfVersion, gfx::Fill& out) {
  Value type = Arg(args, 0);
  if (!type.isString() || args.size() > 8) return false;
  if (type.string() == "linear")
    out.kind = gfx::FillKind::Linear;
  else if (type.string() == "radial")
    out.kind = gfx::FillKind::Radial;
  else
    return false;
  Object *colors = Arg(args, 1).object(), *alphas = Arg(args, 2).object(),
         *ratios = Arg(args, 3).object();
  if (!colors || !alphas || !ratios || !Arg(args, 4).object()) return false;
  auto c = ArrayElements(a, colors), al = ArrayElements(a, alphas), r = ArrayElements(a, ratios);
  // The lengths are compared before the list is cut to `most`, so a mismatch beyond the last stop
  // used still rejects the gradient.
  if (c.size() != al.size() || c.size() != r.size() || c.empty()) return false;
  // Stops past the limit are dropped without an error, and their ratios are not checked.
  std::size_t most = swfVersion >= 8 ? 15 : 8;
  for (std::size_t i = 0; i < c.size() && i < most; ++i) {
    gfx::GradientStop s;
    s.color = ColorOf(a, c[i], al[i]);
    // Fractions drop; a ratio outside a byte makes no gradient.
    double ratio = std::trunc(Num(a, r[i], 0));
    // Stops may already have been added to `out` by now, so a caller must discard it when this
    // returns false.
    if (ratio < 0 || ratio > 255) return false;
    s.ratio = static_cast<uint8_t>(ratio);
    out.stops.push_back(s);
  }
  out.matrix = GradientMatrix(a, Arg(args, 4).object());
  std::string spread = Arg(args, 5).isString() ? Arg(args, 5).string() : "";
  out.spread = spread == "reflect"  ? gfx::Spread::Reflect
               : spread == "repeat" ? gfx::Spread::Repeat
                                    : gfx::Spread::Pad;
  out.linearRgb = Arg(args, 6).isString() && Arg(args, 6).string() == "linearRGB";
  double focal = Num(a, Arg(args, 7), 0);
  // A focal point applies to radial gradients only, and 0 leaves the fill plain Radial. A value of
  // 0.3 gives 76.8, cut to 76, and is kept as 0.296875.
  if (out.kind == gfx::FillKind::Radial && focal != 0) {
    out.kind = gfx::FillKind::Focal;
    // Kept as the file format's 8.8 fixed point, the fraction dropped.
    out.focal = std::trunc(std::clamp(focal, -1.0, 1.0) * 256) / 256;
  }
  return true;
}

// Round serves for a missing cap and for an unknown name alike.
gfx::Cap CapOf(const Value& v) {
  if (!v.isString()) return gfx::Cap::Round;
  if (v.string() == "none") return gfx::Cap::None;
  if (v.string() == "square") return gfx::Cap::Square;
  return gfx::Cap::Round;
}

}  // namespace

void Vm::setupDrawing() {
  native(clipProto_, "lineStyle", [](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    if (!c) return Value();
    gfx::Drawing& d = DrawingOf(*c);
    // An undefined width turns the line off, while a width of 0 still sets a line style.
    if (Arg(args, 0).isUndefined()) {
      d.noLine();
      return Value();
    }
    gfx::Line l;
    double w = std::clamp(Num(a, Arg(args, 0), 0), 0.0, 255.0);
    // The limit of 255 pixels gives at most 5100 twips, which fits the 16-bit width.
    l.width = static_cast<uint16_t>(std::lround(w * 20));
    l.color = ColorOf(a, Arg(args, 1), Arg(args, 2));
    std::string scale = Arg(args, 4).isString() ? Arg(args, 4).string() : "normal";
    // "none" sets both flags, "horizontal" and "vertical" one each; other names leave the line
    // scaling both ways.
    l.noHScale = scale == "none" || scale == "horizontal";
    l.noVScale = scale == "none" || scale == "vertical";
    l.startCap = l.endCap = CapOf(Arg(args, 5));
    Value join = Arg(args, 6);
    if (join.isString() && join.string() == "bevel") l.join = gfx::Join::Bevel;
    if (join.isString() && join.string() == "miter") l.join = gfx::Join::Miter;
    l.miterLimit = std::clamp(Num(a, Arg(args, 7), 3), 1.0, 255.0);
    d.lineStyle(l);
    return Value();
  });
  native(clipProto_, "lineGradientStyle", [](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    gfx::Fill f;
    // The clip is tested first, so without one the arguments are not converted. A Drawing is made
    // only once the gradient has proved valid.
    if (c && GradientFill(a, args, a.version, f)) DrawingOf(*c).lineFill(f);
    return Value();
  });
  native(clipProto_, "beginFill", [](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    if (!c) return Value();
    gfx::Drawing& d = DrawingOf(*c);
    if (Arg(args, 0).isUndefined()) {
      d.endFill();
      return Value();
    }
    gfx::Fill f;
    f.color = ColorOf(a, Arg(args, 0), Arg(args, 1));
    d.beginFill(f);
    return Value();
  });
  native(clipProto_, "beginGradientFill", [](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    if (!c) return Value();
    // Other arguments that make no gradient leave the drawing as it was.
    gfx::Fill f;
    // An undefined type also fails as a gradient, so it falls through to the branch that ends the
    // fill.
    if (GradientFill(a, args, a.version, f))
      DrawingOf(*c).beginFill(f);
    else if (Arg(args, 0).isUndefined())
      DrawingOf(*c).endFill();
    return Value();
  });
  native(clipProto_, "moveTo", [](Activation& a, Object* self, const auto& args) {
    if (MovieClip* c = ThisClip(self))
      DrawingOf(*c).moveTo(Coord(a, Arg(args, 0)), Coord(a, Arg(args, 1)));
    return Value();
  });
  native(clipProto_, "lineTo", [](Activation& a, Object* self, const auto& args) {
    if (MovieClip* c = ThisClip(self))
      DrawingOf(*c).lineTo(Coord(a, Arg(args, 0)), Coord(a, Arg(args, 1)));
    return Value();
  });
  native(clipProto_, "curveTo", [](Activation& a, Object* self, const auto& args) {
    MovieClip* c = ThisClip(self);
    // Fewer than four arguments draw nothing, unlike moveTo and lineTo, where a missing coordinate
    // counts as 0.
    if (c && args.size() >= 4)
      DrawingOf(*c).curveTo(Coord(a, args[0]), Coord(a, args[1]), Coord(a, args[2]),
                            Coord(a, args[3]));
    return Value();
  });
  native(clipProto_, "endFill", [](Activation&, Object* self, const auto&) {
    if (MovieClip* c = ThisClip(self)) DrawingOf(*c).endFill();
    return Value();
  });
  native(clipProto_, "clear", [](Activation&, Object* self, const auto&) {
    // Tests the pointer instead of calling DrawingOf, so clearing a clip that was never drawn on
    // does not create a Drawing.
    if (MovieClip* c = ThisClip(self))
      if (c->drawing) c->drawing->clear();
    return Value();
  });
}

}  // namespace glimmer::swf

#pragma once
// What one fill style becomes for one draw: a premultiplied colour, or a
// gradient table or bitmap seen through the inverse of the pixel mapping.
// The span generators work in doubles and clamp before any integer
// conversion, so a degenerate or hostile matrix draws something odd but never
// overflows.
#include <agg_color_rgba.h>

#include <array>
#include <cstdint>

#include "core/swf/graphics/characters.h"

namespace glimmer::swf::gfx {

struct Paint {
  enum class Kind : uint8_t { Solid, Gradient, Bitmap };
  Kind kind = Kind::Solid;
  agg::rgba8 color{0, 0, 0, 0};  // premultiplied
  // Pixel centre to gradient square or bitmap pixels.
  Matrix inverse;
  FillKind gradient = FillKind::Linear;
  Spread spread = Spread::Pad;
  double focal = 0;
  const agg::rgba8* lut = nullptr;  // 256 entries, premultiplied
  const BitmapData* bitmap = nullptr;
  bool clipped = false;
  bool smoothed = true;
  bool transformColors = false;
  ColorTransform colorTransform;

  void generate(agg::rgba8* span, int x, int y, unsigned len) const;
};

// The 256-entry table of a gradient under a colour transform, built once and
// kept until the transform changes.
struct GradientTable {
  ColorTransform colorTransform;
  bool valid = false;
  std::array<agg::rgba8, 256> entries;
};
void BuildGradientTable(const Fill& fill, const ColorTransform& cx, GradientTable& table);

agg::rgba8 Premultiply(Rgba c);

}  // namespace glimmer::swf::gfx

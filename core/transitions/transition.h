#pragma once
// The transition engine: a numbered style composes one frame of the change
// from the picture on screen to the next one. Styles 1..122 are ours; 0 is the
// custom style (no handler, so the new picture shows at once); 123..150 play a
// style of a lower number; other numbers behave like 0.
#include <string>

#include "core/imaging/bitmap.h"

namespace glimmer {

constexpr int kCustomStyle = 0;
constexpr int kLastOwnStyle = 122;
constexpr int kLastStyle = 150;

enum class StyleFamily {
  Custom,
  Wipe,
  Split,
  Blinds,
  Push,
  Slide,
  Blocks,
  Fade,
  Iris,
  Clock,
  Spiral,
  Zoom,
  Rotate,
  Curtain,
};

struct StyleInfo {
  int number;  // 0..150
  const char* name;
  StyleFamily family;
  int plays;  // the style whose look this number shows (itself for 0..122)
};

// Info for 0..150; nullptr for any other number.
const StyleInfo* FindStyle(int style);

// The catalogue group name of a family ("Wipes", "Irises", ...).
const char* FamilyName(StyleFamily family);

// Composes the frame at progress p (0..1) from `from` to `to` into `out`. All
// three must be 32-bit and of one size. p <= 0 gives `from` exactly and
// p >= 1 gives `to` exactly. Deterministic: the same inputs give the same frame.
void RenderTransition(int style, double progress, const Bitmap& from, const Bitmap& to,
                      Bitmap& out);

}  // namespace glimmer

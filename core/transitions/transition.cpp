/*
 * Turns a style number and a progress value into one composed frame. A constant list ties the
 * engine's own styles to a handler and a variant argument, and a second table, built from it on
 * first use, describes the full number range, including the numbers that borrow another style's
 * look. Rendering checks the bitmaps, settles both ends of the run by plain copying, and passes
 * what lies between to the handler. Nothing is kept between frames: the tables are read-only once
 * built, and progress comes from the caller.
 */
#include "core/transitions/transition.h"

#include <stdexcept>

#include "core/transitions/styles.h"

namespace glimmer {

namespace {

using namespace transitions;
using F = StyleFamily;

// One row per style of our own. A row's position fixes its public number, so inserting or
// reordering rows renumbers the styles after it and also changes what the entries of kExtraPlays
// point to. Add a row at the end and raise kLastOwnStyle with it.
struct StyleDef {
  const char* name;
  StyleFamily family;
  // Called by RenderTransition with a progress strictly between 0 and 1, so a handler has no need
  // to reproduce either end exactly.
  StyleFn fn;
  // Picks the variant within a shared handler, and each handler reads it its own way: a side for
  // Wipe, a corner for BoxWipe, a pattern for Blinds. It has to match the cases of that handler,
  // because Split and Blinds send unlisted values to their default branch.
  int arg;
};

// Index = style number - 1.
const StyleDef kStyles[kLastOwnStyle] = {
    {"Wipe from left", F::Wipe, Wipe, 0},
    {"Wipe from right", F::Wipe, Wipe, 1},
    {"Wipe from top", F::Wipe, Wipe, 2},
    {"Wipe from bottom", F::Wipe, Wipe, 3},
    {"Diagonal wipe from top left", F::Wipe, DiagonalWipe, 0},
    {"Diagonal wipe from top right", F::Wipe, DiagonalWipe, 1},
    {"Diagonal wipe from bottom left", F::Wipe, DiagonalWipe, 2},
    {"Diagonal wipe from bottom right", F::Wipe, DiagonalWipe, 3},
    {"Box from top left", F::Wipe, BoxWipe, 0},
    {"Box from top right", F::Wipe, BoxWipe, 1},
    {"Box from bottom left", F::Wipe, BoxWipe, 2},
    {"Box from bottom right", F::Wipe, BoxWipe, 3},
    {"Soft wipe from left", F::Wipe, SoftWipe, 0},
    {"Soft wipe from right", F::Wipe, SoftWipe, 1},
    {"Soft wipe from top", F::Wipe, SoftWipe, 2},
    {"Soft wipe from bottom", F::Wipe, SoftWipe, 3},
    {"Wavy wipe", F::Wipe, WavyWipe, 0},
    {"Torn paper wipe", F::Wipe, RaggedWipe, 0},
    {"Barn doors open", F::Split, Split, 0},
    {"Barn doors close", F::Split, Split, 1},
    {"Split out horizontally", F::Split, Split, 2},
    {"Split in horizontally", F::Split, Split, 3},
    {"Cross out", F::Split, Split, 4},
    {"Corners in", F::Split, Split, 5},
    {"Diagonal split", F::Split, Split, 6},
    {"Diagonal split, other way", F::Split, Split, 7},
    {"Horizontal blinds", F::Blinds, Blinds, 0},
    {"Vertical blinds", F::Blinds, Blinds, 1},
    {"Horizontal blinds from centre", F::Blinds, Blinds, 2},
    {"Vertical blinds from centre", F::Blinds, Blinds, 3},
    {"Diagonal blinds down", F::Blinds, Blinds, 4},
    {"Diagonal blinds up", F::Blinds, Blinds, 5},
    {"Horizontal comb", F::Blinds, Blinds, 6},
    {"Vertical comb", F::Blinds, Blinds, 7},
    {"Cascading horizontal blinds", F::Blinds, Blinds, 8},
    {"Cascading vertical blinds", F::Blinds, Blinds, 9},
    {"Push left", F::Push, Push, 0},
    {"Push right", F::Push, Push, 1},
    {"Push up", F::Push, Push, 2},
    {"Push down", F::Push, Push, 3},
    {"Slide in from left", F::Slide, SlideIn, 0},
    {"Slide in from right", F::Slide, SlideIn, 1},
    {"Slide in from top", F::Slide, SlideIn, 2},
    {"Slide in from bottom", F::Slide, SlideIn, 3},
    {"Slide in from top left", F::Slide, SlideIn, 4},
    {"Slide in from top right", F::Slide, SlideIn, 5},
    {"Slide in from bottom left", F::Slide, SlideIn, 6},
    {"Slide in from bottom right", F::Slide, SlideIn, 7},
    {"Slide out to left", F::Slide, SlideOut, 0},
    {"Slide out to right", F::Slide, SlideOut, 1},
    {"Slide out upwards", F::Slide, SlideOut, 2},
    {"Slide out downwards", F::Slide, SlideOut, 3},
    {"Doors slide open", F::Slide, DoorsSlide, 0},
    {"Doors slide open vertically", F::Slide, DoorsSlide, 1},
    {"Doors slide shut", F::Slide, DoorsSlide, 2},
    {"Doors slide shut vertically", F::Slide, DoorsSlide, 3},
    {"Comb slide across", F::Slide, CombSlide, 0},
    {"Comb slide down", F::Slide, CombSlide, 1},
    {"Checkerboard across", F::Blocks, Checkerboard, 0},
    {"Checkerboard down", F::Blocks, Checkerboard, 1},
    {"Random blocks", F::Blocks, Blocks, 0},
    {"Random horizontal bars", F::Blocks, Blocks, 1},
    {"Random vertical bars", F::Blocks, Blocks, 2},
    {"Random small blocks", F::Blocks, Blocks, 3},
    {"Blocks row by row", F::Blocks, Blocks, 4},
    {"Blocks snaking down and up", F::Blocks, Blocks, 5},
    {"Blocks spiralling in", F::Blocks, Blocks, 6},
    {"Blocks spiralling out", F::Blocks, Blocks, 7},
    {"Blocks growing diagonally", F::Blocks, Blocks, 8},
    {"Tiles growing", F::Blocks, Blocks, 9},
    {"Random tiles growing", F::Blocks, Blocks, 10},
    {"Cross-fade", F::Fade, CrossFade, 0},
    {"Dissolve", F::Fade, Dissolve, 0},
    {"Fade through black", F::Fade, FadeThrough, 0},
    {"Fade through white", F::Fade, FadeThrough, 1},
    {"Dissolve from left", F::Fade, DissolveSweep, 0},
    {"Dissolve from top", F::Fade, DissolveSweep, 1},
    {"Burn in through the shadows", F::Fade, BurnIn, 0},
    {"Circle out", F::Iris, Iris, 0},
    {"Circle in", F::Iris, Iris, 1},
    {"Oval out", F::Iris, Iris, 2},
    {"Oval in", F::Iris, Iris, 3},
    {"Diamond out", F::Iris, Iris, 4},
    {"Diamond in", F::Iris, Iris, 5},
    {"Rectangle out", F::Iris, Iris, 6},
    {"Rectangle in", F::Iris, Iris, 7},
    {"Star out", F::Iris, Iris, 8},
    {"Star in", F::Iris, Iris, 9},
    {"Bubbles", F::Iris, Iris, 10},
    {"Diamond tiles", F::Iris, Iris, 11},
    {"Triangle out", F::Iris, Iris, 12},
    {"Clock wipe", F::Clock, ClockWipe, 0},
    {"Clock wipe anticlockwise", F::Clock, ClockWipe, 1},
    {"Two-blade clock", F::Clock, ClockWipe, 2},
    {"Pinwheel", F::Clock, ClockWipe, 3},
    {"Windmill", F::Clock, ClockWipe, 4},
    {"Fan from top", F::Clock, ClockWipe, 5},
    {"Fan from bottom", F::Clock, ClockWipe, 6},
    {"Clock opening both ways", F::Clock, ClockWipe, 7},
    {"Radial wipe from top left", F::Clock, ClockWipe, 8},
    {"Spiral in", F::Spiral, Spiral, 0},
    {"Spiral out", F::Spiral, Spiral, 1},
    {"Spiral in anticlockwise", F::Spiral, Spiral, 2},
    {"Zigzag", F::Spiral, Spiral, 3},
    {"Zoom in", F::Zoom, Zoom, 0},
    {"Zoom out", F::Zoom, Zoom, 1},
    {"Stretch in from left", F::Zoom, Stretch, 0},
    {"Stretch in from top", F::Zoom, Stretch, 1},
    {"Stretch from centre across", F::Zoom, Stretch, 2},
    {"Stretch from centre down", F::Zoom, Stretch, 3},
    {"Squeeze across", F::Zoom, Stretch, 4},
    {"Squeeze down", F::Zoom, Stretch, 5},
    {"Rotate in", F::Rotate, Rotate, 0},
    {"Rotate out", F::Rotate, Rotate, 1},
    {"Flip across", F::Rotate, Flip, 0},
    {"Flip over", F::Rotate, Flip, 1},
    {"Curtains open", F::Curtain, Curtains, 0},
    {"Curtains close", F::Curtain, Curtains, 1},
    {"Vertical shutters", F::Curtain, Shutters, 0},
    {"Horizontal shutters", F::Curtain, Shutters, 1},
    {"Ripple", F::Curtain, Ripple, 0},
    {"Mosaic", F::Curtain, Mosaic, 0},
};

// 123..150 replay one style of each family in turn.
const int kExtraPlays[kLastStyle - kLastOwnStyle] = {1,   3,   19,  27,  28,  37,  39,  41, 43, 59,
                                                     61,  73,  74,  75,  80,  81,  85,  87, 93, 95,
                                                     102, 106, 107, 115, 117, 119, 121, 122};

// Indexed by the style number itself, unlike kStyles, which starts at style 1; hence the extra
// element and the s - 1 in the constructor.
struct Table {
  StyleInfo info[kLastStyle + 1];
  Table() {
    // Style 0 has no row in kStyles. Its plays value of 0 is what RenderTransition recognises as
    // having no handler.
    info[0] = {0, "Custom", F::Custom, 0};
    for (int s = 1; s <= kLastOwnStyle; ++s)
      info[s] = {s, kStyles[s - 1].name, kStyles[s - 1].family, s};
    // Style 123 reads kExtraPlays[0] = 1 and becomes another "Wipe from left"; style 150 reads the
    // last entry, 122, and becomes "Mosaic". Names and families are therefore shared between
    // numbers, and only the number tells such entries apart. The entries must lie in 1..122, so
    // that one lookup always ends at a row of kStyles.
    for (int s = kLastOwnStyle + 1; s <= kLastStyle; ++s) {
      const int base = kExtraPlays[s - kLastOwnStyle - 1];
      info[s] = {s, kStyles[base - 1].name, kStyles[base - 1].family, base};
    }
  }
};

// A function-local static is built on the first call, and the language makes that safe when
// several threads arrive together. The table does not change or move afterwards, so pointers into
// it stay good while the program runs.
const Table& Styles() {
  static const Table table;
  return table;
}

// Both bitmaps must be 32-bit and of the same size, which RenderTransition has checked. Copying
// row by row moves just the pixel bytes, so it does not matter whether the two pad their rows
// alike.
void CopyBitmap(const Bitmap& src, Bitmap& out) {
  const std::size_t used = static_cast<std::size_t>(src.width()) * 4;
  for (int y = 0; y < src.height(); ++y) std::memcpy(out.row(y), src.row(y), used);
}

}  // namespace

// The result points into the shared table, so the caller must not free it. Style 0 is a valid
// number and gives the "Custom" entry, not null.
const StyleInfo* FindStyle(int style) {
  if (style < 0 || style > kLastStyle) return nullptr;
  return &Styles().info[style];
}

// The switch has no default, which lets compilers warn when a new family is added without a name
// here.
const char* FamilyName(StyleFamily family) {
  switch (family) {
    case F::Custom:
      return "Custom";
    case F::Wipe:
      return "Wipes";
    case F::Split:
      return "Doors and splits";
    case F::Blinds:
      return "Blinds and combs";
    case F::Push:
      return "Pushes";
    case F::Slide:
      return "Slides";
    case F::Blocks:
      return "Checkerboards and blocks";
    case F::Fade:
      return "Fades and dissolves";
    case F::Iris:
      return "Irises";
    case F::Clock:
      return "Clocks and fans";
    case F::Spiral:
      return "Spirals";
    case F::Zoom:
      return "Zooms and stretches";
    case F::Rotate:
      return "Rotations and flips";
    case F::Curtain:
      return "Curtains, shutters and more";
  }
  // Reached only by a value cast from outside the enum; callers still get a string they can print.
  return "";
}

// The order of the checks matters. Bad formats and sizes throw before out is touched, empty frames
// return next, and the two ends are settled before a handler is looked up.
void RenderTransition(int style, double progress, const Bitmap& from, const Bitmap& to,
                      Bitmap& out) {
  if (from.format() != PixelFormat::Bgra32 || to.format() != PixelFormat::Bgra32 ||
      out.format() != PixelFormat::Bgra32)
    throw std::invalid_argument("transition frames must be 32-bit");
  if (from.width() != to.width() || from.height() != to.height() || out.width() != to.width() ||
      out.height() != to.height())
    throw std::invalid_argument("transition pictures differ in size");
  if (to.empty()) return;
  const StyleInfo* info = FindStyle(style);
  // An unknown number is treated as the custom style, not as an error.
  const int plays = info ? info->plays : kCustomStyle;
  // This comes before the custom check, so even a style without a handler still shows the old
  // picture at progress 0.
  if (!(progress > 0)) return CopyBitmap(from, out);  // also catches NaN
  if (progress >= 1 || plays == kCustomStyle) return CopyBitmap(to, out);
  // plays is within 1..122 here. Style 130, for example, plays 41, which is kStyles[40], SlideIn
  // with argument 0.
  const StyleDef& def = kStyles[plays - 1];
  def.fn(Job{from, to, out, progress, to.width(), to.height()}, def.arg);
}

}  // namespace glimmer

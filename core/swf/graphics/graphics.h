#pragma once
// The characters that draw (shapes, morph shapes, bitmaps, fonts and text,
// buttons) and the canvas that draws them into a Bitmap. The timeline keeps
// sprites and the display list itself; for each visible leaf it asks the
// canvas to draw a character of this library with the concatenated matrix
// and colour transform.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/imaging/bitmap.h"
#include "core/swf/graphics/filters.h"
#include "core/swf/records.h"

namespace glimmer::swf {

namespace gfx {
struct Shape;
}

// One entry of a button: the player places those of the state it shows as
// the button's children (they may be sprites); the hit state's are where it
// takes the pointer.
enum ButtonStateBits : uint8_t {
  kButtonUp = 0x01,
  kButtonOver = 0x02,
  kButtonDown = 0x04,
  kButtonHit = 0x08
};
struct ButtonRecord {
  uint8_t states = 0;  // ButtonStateBits
  uint16_t characterId = 0;
  uint16_t depth = 0;
  Matrix matrix;
  ColorTransform colorTransform;
  std::vector<Filter> filters;
  BlendMode blendMode = BlendMode::Normal;
};

class GraphicsLibrary {
 public:
  explicit GraphicsLibrary(int swfVersion);
  ~GraphicsLibrary();
  GraphicsLibrary(const GraphicsLibrary&) = delete;
  GraphicsLibrary& operator=(const GraphicsLibrary&) = delete;

  // True for the tag codes define() takes: DefineShape 1-4, DefineMorphShape
  // 1-2, DefineBits, JPEGTables, DefineBitsJPEG2-4, DefineBitsLossless 1-2,
  // DefineFont 1-3 and their info/alignment/name tags, DefineText 1-2,
  // DefineEditText, DefineButton 1-2, DefineButtonCxform.
  static bool Handles(uint16_t tagCode);

  // Reads one such tag's body (the bytes after the tag header). A damaged
  // body throws SwfError; the caller skips that character and plays on.
  void define(uint16_t tagCode, const uint8_t* body, std::size_t size);

  bool has(uint16_t id) const;
  // Bounds in the character's own twips, at the morph ratio for morphs;
  // `edges`: a shape's without its lines' widths.
  Rect bounds(uint16_t id, uint16_t ratio = 0, bool edges = false) const;
  // The point, in the character's own twips, is on what it draws: inside a
  // shape's fills or on its lines, within a text's or bitmap's bounds.
  bool hitTest(uint16_t id, uint16_t ratio, double x, double y) const;
  // Null for an id that is not a button.
  // Every state's records, in depth order.
  const std::vector<ButtonRecord>* buttonRecords(uint16_t id) const;
  bool buttonTracksAsMenu(uint16_t id) const;

  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Draws into a Bgra32 bitmap (premultiplied source-over; the target is
// opaque after clear()).
class Canvas {
 public:
  explicit Canvas(Bitmap& target);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void clear(Rgba background);

  // `toPixels` maps the character's twips to target pixels (the stage
  // scaling and the division by 20 included). `ratio` is the morph ratio,
  // 0..65535. Ids the library lacks draw nothing.
  void draw(const GraphicsLibrary& library, uint16_t id, const Matrix& toPixels,
            const ColorTransform& colorTransform, uint16_t ratio = 0);

  // A shape made at run time (a clip's drawing), in the library's bitmaps.
  void drawShape(const GraphicsLibrary& library, const gfx::Shape& shape, const Matrix& toPixels,
                 const ColorTransform& colorTransform);

  // A clip-depth mask: what is drawn between beginMask() and endMask() makes
  // the mask's coverage (colours ignored); what is drawn after endMask() up
  // to popMask() shows only inside it. Masks nest, each inside the last.
  void beginMask();
  void endMask();
  void popMask();
  bool buildingMask() const;

  // An offscreen layer: what is drawn from beginLayer() to endLayer() goes
  // into a transparent surface the target's size plus `margin` pixels on
  // each side (at most kMaxLayerMargin; what lies further out is cut).
  // endLayer() runs the filters over what was drawn, then composites it
  // onto what is below through the colour transform and the blend mode.
  // `filterScale` is the stage's scale, which filter sizes follow. Layers
  // nest; the masks that were active at beginLayer() apply as it ends.
  // Layers nest at most kMaxLayers deep (each is the target's size):
  // beginLayer() is false past that, and the object draws as if it had
  // no filters and no blend mode.
  static constexpr int kMaxLayerMargin = 256;
  static constexpr int kMaxLayers = 6;
  bool beginLayer(int margin);
  void endLayer(const std::vector<Filter>& filters, double filterScale, BlendMode mode,
                const ColorTransform& colorTransform);
  bool inLayer() const;
  int width() const;
  int height() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace glimmer::swf

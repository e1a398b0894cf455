#pragma once
// The parsed form of the drawing characters, shared by the tag readers and
// the canvas. Shapes keep their edges in twips exactly as the file gives
// them; the canvas transforms them for each draw.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/swf/graphics/graphics.h"
#include "core/swf/records.h"

namespace glimmer::swf::gfx {

struct GradientTable;

enum class FillKind : uint8_t { Solid, Linear, Radial, Focal, Bitmap };
enum class Spread : uint8_t { Pad, Reflect, Repeat };

struct GradientStop {
  uint8_t ratio = 0;
  Rgba color;
};

struct Fill {
  FillKind kind = FillKind::Solid;
  Rgba color;
  // Gradient square (-16384..16384) or bitmap pixels to the shape's twips.
  Matrix matrix;
  std::vector<GradientStop> stops;
  Spread spread = Spread::Pad;
  bool linearRgb = false;
  double focal = 0;  // -1..1 along the gradient's x axis
  uint16_t bitmapId = 0;
  bool clipped = false;
  bool smoothed = true;
  // The canvas's table for this gradient under the last colour transform.
  mutable std::shared_ptr<GradientTable> table;
};

enum class Cap : uint8_t { Round, None, Square };
enum class Join : uint8_t { Round, Bevel, Miter };

struct Line {
  uint16_t width = 0;  // twips; 0 is a hairline
  Rgba color;
  Cap startCap = Cap::Round;
  Cap endCap = Cap::Round;
  Join join = Join::Round;
  double miterLimit = 3;
  bool noHScale = false;
  bool noVScale = false;
  bool hasFill = false;
  Fill fill;  // when hasFill
};

// One straight or quadratic edge in twips. Style indexes are 1-based into the
// edge's layer; 0 is none.
struct Edge {
  float x0 = 0, y0 = 0, cx = 0, cy = 0, x1 = 0, y1 = 0;
  bool curve = false;
  uint16_t fill0 = 0, fill1 = 0, line = 0;
};

// The styles a NewStyles record brings, and the edges drawn with them.
struct Layer {
  std::vector<Fill> fills;
  std::vector<Line> lines;
  std::vector<Edge> edges;
};

struct Shape {
  Rect bounds;
  Rect edgeBounds;       // without the lines' widths, where the tag gives them
  bool nonZero = false;  // DefineShape4's flag; glyphs are always non-zero
  std::vector<Layer> layers;
};

// The point (the shape's twips) is inside a fill, under the shape's fill
// rule (non-zero always for glyphs), or on a line.
bool ShapeContains(const Shape& shape, double x, double y, bool glyph = false);

// Start and end forms of a morph; the layers have the same styles and edges
// one for one, so any ratio interpolates them.
struct MorphShape {
  Rect startBounds, endBounds, startEdges, endEdges;
  Shape start, end;
  // The last interpolated form, since a placed morph usually draws at one
  // ratio for several frames.
  mutable uint16_t cachedRatio = 0;
  mutable bool cacheValid = false;
  mutable Shape cached;
  const Shape& at(uint16_t ratio) const;
};

// A decoded bitmap: premultiplied BGRA rows, width * 4 bytes each.
struct BitmapData {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  bool opaque = true;
};

struct Glyph {
  Shape shape;  // in the font's EM square (1024 units, or 20480 for DefineFont3)
  uint16_t code = 0;
  int16_t advance = 0;
};

struct Font {
  std::vector<Glyph> glyphs;
  bool emScale20 = false;  // DefineFont3: glyph units are twentieths
  bool hasLayout = false;
  int16_t ascent = 0, descent = 0, leading = 0;
  std::string name;
  bool bold = false, italic = false;
  int glyphFor(uint16_t code) const;
};

struct TextGlyph {
  uint16_t index = 0;
  double x = 0;  // twips, where the glyph's origin lies in the text's space
};

struct TextRun {
  uint16_t fontId = 0;
  Rgba color;
  double x = 0, y = 0;  // twips, in the text's space
  uint16_t height = 0;  // twips
  std::vector<TextGlyph> glyphs;
};

struct Text {
  Rect bounds;
  Matrix matrix;
  std::vector<TextRun> runs;
};

struct EditText {
  Rect bounds;
  uint16_t fontId = 0;
  uint16_t height = 240;
  Rgba color{0, 0, 0, 255};
  uint8_t align = 0;  // 0 left, 1 right, 2 centre, 3 justify
  uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
  int16_t leading = 0;
  bool multiline = false, wordWrap = false, html = false, border = false, useOutlines = false;
  std::string initialText;
  // The initial text laid out in the embedded font, and the border and
  // background when the field has them.
  Text layout;
  std::vector<Shape> decoration;
};

struct Button {
  std::vector<ButtonRecord> records;
  bool trackAsMenu = false;
};

using Character =
    std::variant<Shape, MorphShape, std::shared_ptr<const BitmapData>, Text, EditText, Button>;

// The hard limits every reader keeps to, whatever a field claims.
constexpr std::size_t kMaxEdgesPerShape = 1 << 20;
constexpr std::size_t kMaxLayersPerShape = 1 << 14;
constexpr int kMaxBitmapSide = 8191;
constexpr int64_t kMaxBitmapPixels = 16777215;
// All decoded bitmaps of one movie together.
constexpr std::size_t kMaxBitmapBytesPerMovie = std::size_t(512) << 20;

// Reads FILLSTYLEARRAY, LINESTYLEARRAY and SHAPE records. `tag` is the shape
// tag version 1..4 (glyphs read as 1 with no styles).
Shape ReadShape(Reader& r, int tag, bool withStyles);
void ReadShapeRecords(Reader& r, int tag, Shape& shape, int fillBits, int lineBits,
                      bool keepAll = false);
MorphShape ReadMorphShape(Reader& r, int version);

// Bitmaps, from their tag bodies after the character id.
std::shared_ptr<const BitmapData> DecodeJpegTag(const uint8_t* data, std::size_t size,
                                                const std::vector<uint8_t>* tables,
                                                const uint8_t* alpha, std::size_t alphaSize);
std::shared_ptr<const BitmapData> DecodeLosslessTag(Reader& r, int version);

// zlib data inflated into at most `expected` bytes; anything that does not
// fill exactly `expected` (or `expected` at most when !exact) is damage.
std::vector<uint8_t> Inflate(const uint8_t* data, std::size_t size, std::size_t expected,
                             bool exact);

}  // namespace glimmer::swf::gfx

namespace glimmer::swf {
struct GraphicsLibrary::Impl {
  int swfVersion = 0;
  std::map<uint16_t, gfx::Character> characters;
  std::map<uint16_t, gfx::Font> fonts;
  std::vector<uint8_t> jpegTables;
  bool hasJpegTables = false;
  std::size_t bitmapBytes = 0;
  const gfx::Character* find(uint16_t id) const {
    auto it = characters.find(id);
    return it == characters.end() ? nullptr : &it->second;
  }
  const gfx::BitmapData* bitmap(uint16_t id) const;
  const gfx::Font* font(uint16_t id) const {
    auto it = fonts.find(id);
    return it == fonts.end() ? nullptr : &it->second;
  }
};
}  // namespace glimmer::swf

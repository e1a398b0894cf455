#pragma once
// The Flash 8 look: bitmap filters and blend modes as a display object
// carries them (from PlaceObject3, DefineButton2 or a script), and the
// pixel operations that draw them on premultiplied BGRA images.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/swf/records.h"

namespace glimmer::swf {

// The SWF numbering; 0 and 1 are both "normal".
enum class BlendMode : uint8_t {
  Normal = 1,
  Layer = 2,
  Multiply = 3,
  Screen = 4,
  Lighten = 5,
  Darken = 6,
  Difference = 7,
  Add = 8,
  Subtract = 9,
  Invert = 10,
  Alpha = 11,
  Erase = 12,
  Overlay = 13,
  HardLight = 14,
};
// A SWF blend byte as a mode: 0 and unknown values are normal.
BlendMode BlendModeFromByte(int value);
// The script's names ("normal", "layer", ... "hardlight").
const char* BlendModeName(BlendMode mode);
// False for a name that is none of them.
bool BlendModeFromName(const std::string& name, BlendMode& out);

struct Filter {
  // The SWF filter ids.
  enum class Kind : uint8_t {
    DropShadow = 0,
    Blur = 1,
    Glow = 2,
    Bevel = 3,
    GradientGlow = 4,
    Convolution = 5,
    ColorMatrix = 6,
    GradientBevel = 7,
    // Scripts only (no SWF id): its map is a BitmapData, which we do not
    // have, so it draws nothing.
    DisplacementMap = 8,
  };
  Kind kind = Kind::Blur;
  // Blur sizes in pixels (the full width of the box, 0..255) and passes.
  double blurX = 4, blurY = 4;
  int passes = 1;                            // 0..15 ("quality")
  double angle = 0.785398163, distance = 4;  // radians, pixels
  double strength = 1;                       // 0..255
  bool inner = false, knockout = false;
  bool hideObject = false;   // the drop shadow without its object
  bool onTop = false;        // bevels: inner and outer ("full")
  Rgba color{0, 0, 0, 255};  // shadow, glow; the bevel's shadow
  Rgba highlight{255, 255, 255, 255};
  // Gradient glow and bevel: up to 16 stops.
  std::vector<Rgba> colors;
  std::vector<uint8_t> ratios;
  // Convolution: columns x rows (each at most 15 for drawing), row-major.
  int matrixX = 0, matrixY = 0;
  std::vector<float> matrix;
  float divisor = 1, bias = 0;
  bool clamp = true, preserveAlpha = true;
  Rgba defaultColor{0, 0, 0, 0};
  // Displacement map: where the map starts, its channels and scales.
  int mapX = 0, mapY = 0, componentX = 0, componentY = 0;
  double scaleX = 0, scaleY = 0;
  std::string mapMode = "wrap";
  // Colour matrix: 4 rows of 5 (the fifth an offset in 0..255 units).
  std::array<float, 20> colorMatrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

  // How far (pixels) the filter's output can reach past its input at this
  // stage scale, on each side.
  void reach(double scale, int& x, int& y) const;
  // True when drawing it changes nothing (a blur with no passes or no size).
  bool idle() const;
};

// Reads a FILTERLIST. A list that runs past its record throws SwfError
// with the filters read before the damage in `out`.
void ReadFilterList(Reader& r, std::vector<Filter>& out);

namespace gfx {

// Premultiplied BGRA pixels (0xAARRGGBB words), placed at (x, y) of the
// surface they were taken from.
struct Image {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<uint32_t> px;
  void resize(int nx, int ny, int nw, int nh) {
    x = nx, y = ny, w = nw, h = nh;
    px.assign(static_cast<std::size_t>(w) * h, 0);
  }
  uint32_t at(int sx, int sy) const {  // surface coordinates; transparent outside
    sx -= x, sy -= y;
    return sx < 0 || sy < 0 || sx >= w || sy >= h ? 0 : px[static_cast<std::size_t>(sy) * w + sx];
  }
};

struct IntRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  IntRect intersect(const IntRect& o) const;
  IntRect grow(int dx, int dy) const;
  long long area() const { return empty() ? 0 : 1LL * (x1 - x0) * (y1 - y0); }
};

// One filter on the image, which grows by the filter's reach (never past
// `limit`, in the image's surface coordinates). `scale` is the stage's
// scale, which filter sizes follow.
void ApplyFilter(const Filter& f, double scale, Image& img, const IntRect& limit);

// The fractional box blur of one pass: each pixel becomes the mean of a
// box `size` pixels wide about it (the two end pixels weighted by the
// fraction), along x or y. Exposed for tests and the benchmark.
void BoxBlurRgba(Image& img, double size, bool horizontal);

// Composites src onto dst (premultiplied BGRA rows, `dstBounds` the pixels
// dst has, in src's coordinates) through the colour transform and the
// blend mode; `mask` (8-bit coverage with dst's layout, or null) limits
// where it lands.
void Composite(const Image& src, const ColorTransform& cx, BlendMode mode, uint8_t* dst,
               std::ptrdiff_t dstStride, const IntRect& dstBounds, const uint8_t* mask,
               std::ptrdiff_t maskStride);

}  // namespace gfx
}  // namespace glimmer::swf

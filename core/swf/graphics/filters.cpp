// Filters and blend modes on premultiplied BGRA images. Blurs are box
// blurs repeated once per quality pass, each the full `blur` pixels wide
// with its two end pixels weighted by the fraction, results rounded down
// to whole levels after every pass as the reference player's fixed-point
// arithmetic does. The shadow, glow and bevel family blurs the alpha
// alone and lays colours over it; everything else works per pixel.
#include "core/swf/graphics/filters.h"

// Every target we build for has SSE2 (x86-64, and pentium4 for Windows).
#ifndef __SSE2__
#error "the blur needs SSE2"
#endif
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace glimmer::swf {

namespace {

constexpr const char* kBlendNames[] = {"normal",  "normal", "layer",      "multiply", "screen",
                                       "lighten", "darken", "difference", "add",      "subtract",
                                       "invert",  "alpha",  "erase",      "overlay",  "hardlight"};

}  // namespace

BlendMode BlendModeFromByte(int value) {
  return value >= 1 && value <= 14 ? static_cast<BlendMode>(value) : BlendMode::Normal;
}

const char* BlendModeName(BlendMode mode) { return kBlendNames[static_cast<int>(mode)]; }

bool BlendModeFromName(const std::string& name, BlendMode& out) {
  for (int i = 1; i <= 14; ++i)
    if (name == kBlendNames[i]) {
      out = static_cast<BlendMode>(i);
      return true;
    }
  return false;
}

namespace {

// A blur size at the stage scale, as the box it draws (0 or 1: none).
double ScaledBlur(double blur, double scale) {
  if (!(blur > 1)) return 0;
  return std::min(255.0, (blur - 1) * scale + 1);
}

// Pixels a box of this size reaches on each side in one pass.
int BoxReach(double size) {
  if (size <= 1) return 0;
  double r = (size - 1) / 2;
  return static_cast<int>(std::ceil(r));
}

bool OffsetFilter(const Filter& f) {
  using K = Filter::Kind;
  return f.kind == K::DropShadow || f.kind == K::Bevel || f.kind == K::GradientBevel ||
         f.kind == K::GradientGlow;
}

// Scripts can name any distance; past the largest stage it only moves
// the shadow out of sight.
constexpr double kMaxDistance = 8192;

}  // namespace

void Filter::reach(double scale, int& x, int& y) const {
  x = y = 0;
  using K = Kind;
  if (kind == K::ColorMatrix) return;
  if (kind == K::Convolution) {
    x = std::min(matrixX, 15) / 2 + 1;
    y = std::min(matrixY, 15) / 2 + 1;
    return;
  }
  int p = std::clamp(passes, 0, 15);
  x = p * BoxReach(ScaledBlur(blurX, scale));
  y = p * BoxReach(ScaledBlur(blurY, scale));
  if (OffsetFilter(*this)) {
    double d = std::clamp(distance * scale, -kMaxDistance, kMaxDistance);
    x += static_cast<int>(std::ceil(std::fabs(std::cos(angle) * d))) + 1;
    y += static_cast<int>(std::ceil(std::fabs(std::sin(angle) * d))) + 1;
  }
}

bool Filter::idle() const {
  if (kind == Kind::Blur) return passes <= 0 || (!(blurX > 1) && !(blurY > 1));
  if (kind == Kind::Convolution) return matrixX <= 0 || matrixY <= 0;
  return kind == Kind::DisplacementMap;
}

// ---- reading ------------------------------------------------------------------

void ReadFilterList(Reader& r, std::vector<Filter>& out) {
  out.clear();
  std::size_t n = r.u8();
  using K = Filter::Kind;
  for (std::size_t i = 0; i < n; ++i) {
    Filter f;
    uint8_t id = r.u8();
    if (id > 7) throw SwfError("The movie is damaged: a filter list has an unknown filter.");
    f.kind = static_cast<K>(id);
    auto flags = [&](bool bevel) {
      uint8_t b = r.u8();
      f.inner = b & 0x80;
      f.knockout = b & 0x40;
      f.hideObject = !(b & 0x20);
      if (bevel) {
        f.onTop = b & 0x10;
        f.passes = b & 0x0F;
      } else {
        f.passes = b & 0x1F;
      }
    };
    switch (f.kind) {
      case K::DropShadow:
        f.color = ReadRgba(r);
        f.blurX = r.fixed16();
        f.blurY = r.fixed16();
        f.angle = r.fixed16();
        f.distance = r.fixed16();
        f.strength = r.fixed8();
        flags(false);
        break;
      case K::Blur:
        f.blurX = r.fixed16();
        f.blurY = r.fixed16();
        f.passes = r.u8() >> 3;
        break;
      case K::Glow:
        f.color = ReadRgba(r);
        f.blurX = r.fixed16();
        f.blurY = r.fixed16();
        f.strength = r.fixed8();
        flags(false);
        f.hideObject = false;  // a glow always shows its object
        break;
      case K::Bevel:
        // The highlight comes first, whatever the format's documents say.
        f.highlight = ReadRgba(r);
        f.color = ReadRgba(r);
        f.blurX = r.fixed16();
        f.blurY = r.fixed16();
        f.angle = r.fixed16();
        f.distance = r.fixed16();
        f.strength = r.fixed8();
        flags(true);
        break;
      case K::GradientGlow:
      case K::GradientBevel: {
        std::size_t count = r.u8();
        for (std::size_t c = 0; c < count; ++c) f.colors.push_back(ReadRgba(r));
        for (std::size_t c = 0; c < count; ++c) f.ratios.push_back(r.u8());
        // A script cannot make more than 16 stops; neither do we.
        if (count > 16) {
          f.colors.resize(16);
          f.ratios.resize(16);
        }
        f.blurX = r.fixed16();
        f.blurY = r.fixed16();
        f.angle = r.fixed16();
        f.distance = r.fixed16();
        f.strength = r.fixed8();
        flags(true);
        break;
      }
      case K::Convolution: {
        f.matrixX = r.u8();
        f.matrixY = r.u8();
        f.divisor = r.f32();
        f.bias = r.f32();
        std::size_t cells = static_cast<std::size_t>(f.matrixX) * f.matrixY;
        const uint8_t* p = r.bytes(cells * 4);
        f.matrix.resize(cells);
        for (std::size_t c = 0; c < cells; ++c) {
          uint32_t v = uint32_t(p[4 * c]) | uint32_t(p[4 * c + 1]) << 8 |
                       uint32_t(p[4 * c + 2]) << 16 | uint32_t(p[4 * c + 3]) << 24;
          std::memcpy(&f.matrix[c], &v, 4);
        }
        f.defaultColor = ReadRgba(r);
        uint8_t b = r.u8();
        f.clamp = b & 0x02;
        f.preserveAlpha = b & 0x01;
        break;
      }
      case K::ColorMatrix:
        for (float& v : f.colorMatrix) v = r.f32();
        break;
      case K::DisplacementMap:
        break;
    }
    if (!std::isfinite(f.blurX)) f.blurX = 0;
    if (!std::isfinite(f.blurY)) f.blurY = 0;
    f.blurX = std::clamp(f.blurX, 0.0, 255.0);
    f.blurY = std::clamp(f.blurY, 0.0, 255.0);
    f.passes = std::clamp(f.passes, 0, 15);
    f.strength = std::clamp(f.strength, 0.0, 255.0);
    out.push_back(std::move(f));
  }
}

namespace gfx {

IntRect IntRect::intersect(const IntRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

IntRect IntRect::grow(int dx, int dy) const { return {x0 - dx, y0 - dy, x1 + dx, y1 + dy}; }

namespace {

IntRect RectOf(const Image& img) { return {img.x, img.y, img.x + img.w, img.y + img.h}; }

IntRect Union(const IntRect& a, const IntRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// A copy of img covering r (transparent where img has nothing).
Image Reframe(const Image& img, const IntRect& r) {
  Image out;
  if (r.empty()) {
    out.resize(r.x0, r.y0, 0, 0);
    return out;
  }
  out.resize(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  IntRect both = r.intersect(RectOf(img));
  for (int y = both.y0; y < both.y1; ++y)
    std::memcpy(&out.px[static_cast<std::size_t>(y - out.y) * out.w + (both.x0 - out.x)],
                &img.px[static_cast<std::size_t>(y - img.y) * img.w + (both.x0 - img.x)],
                static_cast<std::size_t>(both.x1 - both.x0) * 4);
  return out;
}

// One pass's weights: pixels within m of the centre count 255, the two at
// m + 1 count `edge`; the sum is 255 * size.
struct Box {
  int m = 0, edge = 0;
  float inverse = 0;
};
Box MakeBox(double size) {
  Box b;
  double r = (size - 1) / 2;
  b.m = static_cast<int>(std::ceil(r)) - 1;
  b.edge = static_cast<int>(std::floor((r - b.m) * 255));
  // Just above 1/(255 size), so that exact quotients do not fall below
  // their whole value.
  b.inverse = static_cast<float>(1.0 / (255.0 * size) * (1 + 1e-6));
  return b;
}

inline __m128i Expand(uint32_t p) {
  __m128i v = _mm_cvtsi32_si128(static_cast<int>(p));
  v = _mm_unpacklo_epi8(v, _mm_setzero_si128());
  return _mm_unpacklo_epi16(v, _mm_setzero_si128());
}

inline uint32_t Narrow(__m128i sum, __m128i edges, __m128i edgeWeight, __m128 inverse) {
  // 255 * sum + edge * edges, below 2^24 so the float is exact.
  __m128i s255 = _mm_sub_epi32(_mm_slli_epi32(sum, 8), sum);
  // Both fit 16 bits (edges <= 510, the weight <= 255), their product 32.
  __m128i e = _mm_madd_epi16(edges, edgeWeight);
  __m128 q = _mm_mul_ps(_mm_cvtepi32_ps(_mm_add_epi32(s255, e)), inverse);
  __m128i v = _mm_cvttps_epi32(q);
  v = _mm_packs_epi32(v, v);
  v = _mm_packus_epi16(v, v);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(v));
}

// Which sides of the image continue past it as their edge pixels (the
// layer cut the content there) rather than as transparency.
struct Edges {
  bool left = false, right = false, top = false, bottom = false;
};

void BlurRows(Image& img, const Box& b, const Edges& edges) {
  const int w = img.w, pad = b.m + 1;
  std::vector<uint32_t> row(static_cast<std::size_t>(w + 2 * pad + 1), 0);
  const __m128i weight = _mm_set1_epi32(b.edge);
  const __m128 inverse = _mm_set1_ps(b.inverse);
  for (int y = 0; y < img.h; ++y) {
    uint32_t* out = &img.px[static_cast<std::size_t>(y) * w];
    std::memcpy(&row[pad], out, static_cast<std::size_t>(w) * 4);
    if (edges.left) std::fill(row.begin(), row.begin() + pad, out[0]);
    if (edges.right) std::fill(row.begin() + pad + w, row.end(), out[w - 1]);
    const uint32_t* in = &row[pad];
    __m128i sum = _mm_setzero_si128();
    for (int k = -b.m; k <= b.m; ++k) sum = _mm_add_epi32(sum, Expand(in[k]));
    for (int x = 0; x < w; ++x) {
      __m128i edges = _mm_add_epi32(Expand(in[x - b.m - 1]), Expand(in[x + b.m + 1]));
      out[x] = Narrow(sum, edges, weight, inverse);
      sum = _mm_sub_epi32(_mm_add_epi32(sum, Expand(in[x + b.m + 1])), Expand(in[x - b.m]));
    }
  }
}

void BlurColumns(Image& img, const Box& b, const Edges& edges) {
  const int w = img.w, h = img.h;
  const std::vector<uint32_t> src = img.px;
  auto rowOf = [&](int y) -> const uint32_t* {
    if (y < 0) return edges.top ? &src[0] : nullptr;
    if (y >= h) return edges.bottom ? &src[static_cast<std::size_t>(h - 1) * w] : nullptr;
    return &src[static_cast<std::size_t>(y) * w];
  };
  // Four 32-bit sums a column, as SSE2 words.
  std::vector<int32_t> store(static_cast<std::size_t>(w) * 4 + 4, 0);
  __m128i* sums = reinterpret_cast<__m128i*>((reinterpret_cast<uintptr_t>(store.data()) + 15) &
                                             ~static_cast<uintptr_t>(15));
  for (int k = -b.m; k <= b.m; ++k)
    if (const uint32_t* r = rowOf(k))
      for (int x = 0; x < w; ++x) sums[x] = _mm_add_epi32(sums[x], Expand(r[x]));
  const __m128i weight = _mm_set1_epi32(b.edge);
  const __m128 inverse = _mm_set1_ps(b.inverse);
  for (int y = 0; y < h; ++y) {
    const uint32_t* above = rowOf(y - b.m - 1);
    const uint32_t* below = rowOf(y + b.m + 1);
    const uint32_t* leaving = rowOf(y - b.m);
    uint32_t* out = &img.px[static_cast<std::size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      __m128i a = above ? Expand(above[x]) : _mm_setzero_si128();
      __m128i c = below ? Expand(below[x]) : _mm_setzero_si128();
      out[x] = Narrow(sums[x], _mm_add_epi32(a, c), weight, inverse);
      if (below) sums[x] = _mm_add_epi32(sums[x], c);
      if (leaving) sums[x] = _mm_sub_epi32(sums[x], Expand(leaving[x]));
    }
  }
}

// The passes of a blur, growing the image as the blur spreads (never past
// `limit`).
void Blur(Image& img, double sizeX, double sizeY, int passes, const IntRect& limit) {
  int rx = BoxReach(sizeX), ry = BoxReach(sizeY);
  if (passes <= 0 || (!rx && !ry)) return;
  img = Reframe(img, RectOf(img).grow(rx * passes, ry * passes).intersect(limit));
  if (img.w <= 0 || img.h <= 0) return;
  // Content the layer cut off goes on as its last pixels: a backdrop wider
  // than the layer must not fade in from the cut.
  const Edges edges{img.x == limit.x0, img.x + img.w == limit.x1, img.y == limit.y0,
                    img.y + img.h == limit.y1};
  for (int p = 0; p < passes; ++p) {
    if (rx) BlurRows(img, MakeBox(sizeX), edges);
    if (ry) BlurColumns(img, MakeBox(sizeY), edges);
  }
}

// An 8-bit plane (the alpha of an image) placed like an image, its rows
// padded to whole groups of four for the column blur.
struct Plane {
  int x = 0, y = 0, w = 0, h = 0, stride = 0;
  std::vector<uint8_t> v;
  void resize(int nx, int ny, int nw, int nh) {
    x = nx, y = ny, w = std::max(nw, 0), h = std::max(nh, 0);
    stride = (w + 3) & ~3;
    v.assign(static_cast<std::size_t>(stride) * h + 4, 0);
  }
  uint8_t* row(int sy) { return &v[static_cast<std::size_t>(sy) * stride]; }
  const uint8_t* row(int sy) const { return &v[static_cast<std::size_t>(sy) * stride]; }
  int at(int sx, int sy) const {  // surface coordinates; 0 outside
    sx -= x, sy -= y;
    return static_cast<unsigned>(sx) >= static_cast<unsigned>(w) ||
                   static_cast<unsigned>(sy) >= static_cast<unsigned>(h)
               ? 0
               : row(sy)[sx];
  }
  IntRect rect() const { return {x, y, x + w, y + h}; }
};

Plane AlphaPlane(const Image& img, const IntRect& r) {
  Plane p;
  p.resize(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  IntRect both = r.intersect(RectOf(img));
  for (int y = both.y0; y < both.y1; ++y) {
    const uint32_t* src = &img.px[static_cast<std::size_t>(y - img.y) * img.w];
    uint8_t* dst = p.row(y - p.y);
    for (int x = both.x0; x < both.x1; ++x)
      dst[x - p.x] = static_cast<uint8_t>(src[x - img.x] >> 24);
  }
  return p;
}

inline int Narrow1(int sum, int edges, const Box& b) {
  return static_cast<int>(static_cast<float>(255 * sum + b.edge * edges) * b.inverse);
}

void BlurPlaneRows(Plane& p, const Box& b, const Edges& edges) {
  const int w = p.w, pad = b.m + 1;
  std::vector<int> row(static_cast<std::size_t>(w + 2 * pad + 1), 0);
  for (int y = 0; y < p.h; ++y) {
    uint8_t* out = p.row(y);
    for (int x = 0; x < w; ++x) row[pad + x] = out[x];
    if (edges.left) std::fill(row.begin(), row.begin() + pad, out[0]);
    if (edges.right) std::fill(row.begin() + pad + w, row.end(), out[w - 1]);
    const int* in = &row[pad];
    int sum = 0;
    for (int k = -b.m; k <= b.m; ++k) sum += in[k];
    for (int x = 0; x < w; ++x) {
      out[x] = static_cast<uint8_t>(Narrow1(sum, in[x - b.m - 1] + in[x + b.m + 1], b));
      sum += in[x + b.m + 1] - in[x - b.m];
    }
  }
}

inline __m128i Four(const uint8_t* p) {
  int v;
  std::memcpy(&v, p, 4);
  __m128i x = _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
  return _mm_unpacklo_epi16(x, _mm_setzero_si128());
}

// Four columns at a time, each lane a column's running sum.
void BlurPlaneColumns(Plane& p, const Box& b, const Edges& edges) {
  const int h = p.h, groups = p.stride / 4;
  const std::vector<uint8_t> src = p.v;
  auto rowOf = [&](int y) -> const uint8_t* {
    if (y < 0) return edges.top ? &src[0] : nullptr;
    if (y >= h) return edges.bottom ? &src[static_cast<std::size_t>(h - 1) * p.stride] : nullptr;
    return &src[static_cast<std::size_t>(y) * p.stride];
  };
  std::vector<int32_t> store(static_cast<std::size_t>(groups) * 4 + 4, 0);
  __m128i* sums = reinterpret_cast<__m128i*>((reinterpret_cast<uintptr_t>(store.data()) + 15) &
                                             ~static_cast<uintptr_t>(15));
  for (int k = -b.m; k <= b.m; ++k)
    if (const uint8_t* r = rowOf(k))
      for (int g = 0; g < groups; ++g) sums[g] = _mm_add_epi32(sums[g], Four(r + 4 * g));
  const __m128i weight = _mm_set1_epi32(b.edge);
  const __m128 inverse = _mm_set1_ps(b.inverse);
  for (int y = 0; y < h; ++y) {
    const uint8_t* above = rowOf(y - b.m - 1);
    const uint8_t* below = rowOf(y + b.m + 1);
    const uint8_t* leaving = rowOf(y - b.m);
    uint8_t* out = p.row(y);
    for (int g = 0; g < groups; ++g) {
      __m128i a = above ? Four(above + 4 * g) : _mm_setzero_si128();
      __m128i c = below ? Four(below + 4 * g) : _mm_setzero_si128();
      uint32_t packed = Narrow(sums[g], _mm_add_epi32(a, c), weight, inverse);
      std::memcpy(out + 4 * g, &packed, 4);
      if (below) sums[g] = _mm_add_epi32(sums[g], c);
      if (leaving) sums[g] = _mm_sub_epi32(sums[g], Four(leaving + 4 * g));
    }
  }
}

// The blurred alpha of img for the shadow and glow family, as large as
// the blur spreads it (never past `limit`).
Plane BlurredAlpha(const Image& img, double sizeX, double sizeY, int passes, const IntRect& limit) {
  int rx = BoxReach(sizeX), ry = BoxReach(sizeY);
  if (passes <= 0) rx = ry = 0;
  Plane p = AlphaPlane(img, RectOf(img).grow(rx * passes, ry * passes).intersect(limit));
  if (p.w <= 0 || p.h <= 0 || (!rx && !ry)) return p;
  const Edges edges{p.x == limit.x0, p.x + p.w == limit.x1, p.y == limit.y0, p.y + p.h == limit.y1};
  for (int i = 0; i < passes; ++i) {
    if (rx) BlurPlaneRows(p, MakeBox(sizeX), edges);
    if (ry) BlurPlaneColumns(p, MakeBox(sizeY), edges);
  }
  return p;
}

// Samples of a plane at a fixed offset, bilinear where it is fractional.
class Shifted {
 public:
  Shifted(const Plane& p, double dx, double dy) : p_(p) {
    ix_ = static_cast<int>(std::floor(dx));
    iy_ = static_cast<int>(std::floor(dy));
    fx_ = static_cast<float>(dx - ix_);
    fy_ = static_cast<float>(dy - iy_);
    if (fx_ < 1e-6f) fx_ = 0;
    if (fy_ < 1e-6f) fy_ = 0;
    whole_ = fx_ == 0 && fy_ == 0;
  }
  bool whole() const { return whole_; }
  // The level 0..255 at x + dx, y + dy, rounded.
  int level(int x, int y) const {
    if (whole_) return p_.at(x + ix_, y + iy_);
    return static_cast<int>(value(x, y) * 255 + 0.5f);
  }
  // 0..1 at x + dx, y + dy.
  float value(int x, int y) const {
    int sx = x + ix_, sy = y + iy_;
    if (whole_) return p_.at(sx, sy) / 255.0f;
    float top = p_.at(sx, sy) * (1 - fx_) + p_.at(sx + 1, sy) * fx_;
    if (fy_ == 0) return top / 255.0f;
    float bottom = p_.at(sx, sy + 1) * (1 - fx_) + p_.at(sx + 1, sy + 1) * fx_;
    return (top * (1 - fy_) + bottom * fy_) / 255.0f;
  }
  // Where it can be non-zero.
  IntRect rect() const {
    IntRect r = p_.rect();
    return {r.x0 - ix_ - (fx_ > 0), r.y0 - iy_ - (fy_ > 0), r.x1 - ix_, r.y1 - iy_};
  }

 private:
  const Plane& p_;
  int ix_, iy_;
  float fx_, fy_;
  bool whole_;
};

struct Px {
  float b, g, r, a;  // premultiplied, 0..1
};
inline Px Load(uint32_t p) {
  return {(p & 0xFF) / 255.0f, (p >> 8 & 0xFF) / 255.0f, (p >> 16 & 0xFF) / 255.0f,
          (p >> 24) / 255.0f};
}
inline uint32_t Store(Px c) {
  auto q = [](float v) {
    v = v * 255.0f + 0.5f;
    return v <= 0 ? 0u : v >= 255 ? 255u : static_cast<uint32_t>(v);
  };
  uint32_t a = q(c.a);
  // Premultiplied colour never exceeds its alpha.
  uint32_t r = std::min(q(c.r), a), g = std::min(q(c.g), a), b = std::min(q(c.b), a);
  return b | g << 8 | r << 16 | a << 24;
}
inline Px Scale(Px c, float k) { return {c.b * k, c.g * k, c.r * k, c.a * k}; }
inline Px Add(Px x, Px y) { return {x.b + y.b, x.g + y.g, x.r + y.r, x.a + y.a}; }
inline Px Premul(Rgba c) {
  float a = c.a / 255.0f;
  return {c.b / 255.0f * a, c.g / 255.0f * a, c.r / 255.0f * a, a};
}
inline float Sat(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// The 256 premultiplied colours of a gradient filter's stops.
std::vector<Px> GradientTable(const Filter& f) {
  std::vector<Px> lut(256, Px{0, 0, 0, 0});
  std::size_t n = std::min(f.colors.size(), f.ratios.size());
  if (n == 0) return lut;
  for (int i = 0; i < 256; ++i) {
    std::size_t k = 0;
    while (k < n && f.ratios[k] < i) ++k;
    Rgba c;
    if (k == 0) {
      c = f.colors[0];
    } else if (k == n) {
      c = f.colors[n - 1];
    } else {
      const Rgba &a = f.colors[k - 1], &b = f.colors[k];
      int span = f.ratios[k] - f.ratios[k - 1];
      float t = span > 0 ? float(i - f.ratios[k - 1]) / span : 1;
      auto mix = [t](uint8_t u, uint8_t v) {
        return static_cast<uint8_t>(std::lround(u + (v - u) * t));
      };
      c = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
    }
    lut[i] = Premul(c);
  }
  return lut;
}

inline uint32_t Div255(uint32_t v) { return (v * 257 + 32896) >> 16; }  // round(v / 255)

// Every channel of a premultiplied pixel times k / 255 (two at a time).
inline uint32_t ScalePx(uint32_t p, uint32_t k) {
  k += k >> 7;  // 0..256
  uint32_t rb = ((p & 0x00FF00FFu) * k >> 8) & 0x00FF00FFu;
  uint32_t ag = ((p >> 8) & 0x00FF00FFu) * k & 0xFF00FF00u;
  return rb | ag;
}
// s over d, premultiplied.
inline uint32_t Over(uint32_t s, uint32_t d) { return s + ScalePx(d, 255 - (s >> 24)); }

// Premultiplied integer colour of a gradient table.
uint32_t Pack(Px c) { return Store(c); }

// Drop shadow, glow and gradient glow: a colour laid over the blurred
// alpha (shifted for shadows), outside the object or, inner, inside it.
// Integer arithmetic: these run on every filtered clip of every frame.
void Glow(const Filter& f, double scale, Image& img, const IntRect& limit) {
  using K = Filter::Kind;
  Plane blurred =
      BlurredAlpha(img, ScaledBlur(f.blurX, scale), ScaledBlur(f.blurY, scale), f.passes, limit);
  double d = f.kind == K::Glow ? 0 : std::clamp(f.distance * scale, -kMaxDistance, kMaxDistance);
  // The shadow falls `d` along the angle: each pixel reads the blur back there.
  Shifted shadow(blurred, -std::cos(f.angle) * d, -std::sin(f.angle) * d);
  const bool gradient = f.kind == K::GradientGlow;
  std::vector<uint32_t> lut;
  if (gradient)
    for (const Px& c : GradientTable(f)) lut.push_back(Pack(c));
  const uint32_t strength = static_cast<uint32_t>(std::lround(f.strength * 256));
  // The glow's premultiplied colour for each blurred level.
  uint32_t glowAt[256];
  for (uint32_t b = 0; b < 256; ++b) {
    const uint32_t level = std::min(255u, (b * strength + 128) >> 8);
    if (gradient) {
      glowAt[b] = lut[level];
    } else {
      const uint32_t ga = Div255(level * f.color.a);
      glowAt[b] = Div255(f.color.b * ga) | Div255(f.color.g * ga) << 8 |
                  Div255(f.color.r * ga) << 16 | ga << 24;
    }
  }
  const bool full = gradient && f.onTop;
  const bool inner = !full && f.inner;
  IntRect out = inner ? RectOf(img) : Union(RectOf(img), shadow.rect()).intersect(limit);
  Image result;
  result.resize(out.x0, out.y0, out.x1 - out.x0, out.y1 - out.y0);
  const IntRect source = RectOf(img);
  for (int y = out.y0; y < out.y1; ++y) {
    uint32_t* o = &result.px[static_cast<std::size_t>(y - out.y0) * result.w];
    const uint32_t* srow = y >= source.y0 && y < source.y1
                               ? &img.px[static_cast<std::size_t>(y - img.y) * img.w]
                               : nullptr;
    for (int x = out.x0; x < out.x1; ++x, ++o) {
      const uint32_t s = srow && x >= source.x0 && x < source.x1 ? srow[x - img.x] : 0;
      const uint32_t b = static_cast<uint32_t>(shadow.level(x, y));
      const uint32_t g = glowAt[inner ? 255 - b : b];
      const uint32_t sa = s >> 24, ga = g >> 24;
      if (full) {
        *o = f.knockout ? g : Over(g, s);
      } else if (inner) {
        const uint32_t lit = ScalePx(g, sa);
        *o = f.knockout || f.hideObject ? lit : lit + ScalePx(s, 255 - ga);
      } else if (f.hideObject) {
        *o = g;
      } else {
        *o = f.knockout ? ScalePx(g, 255 - sa) : Over(s, g);  // the object over its glow
      }
    }
  }
  img = std::move(result);
}

// Bevels: the blurred alpha compared with itself shifted both ways along
// the angle; where the near side is the more covered the highlight shows,
// the shadow where the far side is.
void Bevel(const Filter& f, double scale, Image& img, const IntRect& limit) {
  const bool gradient = f.kind == Filter::Kind::GradientBevel;
  Plane blurred =
      BlurredAlpha(img, ScaledBlur(f.blurX, scale), ScaledBlur(f.blurY, scale), f.passes, limit);
  double d = std::clamp(f.distance * scale, -kMaxDistance, kMaxDistance);
  double dx = std::cos(f.angle) * d, dy = std::sin(f.angle) * d;
  Shifted lit(blurred, dx, dy), dark(blurred, -dx, -dy);
  std::vector<Px> lut;
  if (gradient) lut = GradientTable(f);
  const Px highlight = Premul(f.highlight), shadow = Premul(f.color);
  const float strength = static_cast<float>(f.strength);
  const bool inner = f.inner || f.onTop, outer = !f.inner || f.onTop;
  IntRect out = inner && !outer
                    ? RectOf(img)
                    : Union(RectOf(img), Union(lit.rect(), dark.rect())).intersect(limit);
  Image result;
  result.resize(out.x0, out.y0, out.x1 - out.x0, out.y1 - out.y0);
  for (int y = out.y0; y < out.y1; ++y)
    for (int x = out.x0; x < out.x1; ++x) {
      Px s = Load(img.at(x, y));
      float diff = (lit.value(x, y) - dark.value(x, y)) * strength;
      Px g;
      if (gradient) {
        float t = std::clamp(diff, -1.0f, 1.0f);
        g = lut[static_cast<int>(std::clamp(128.0f - t * 128.0f, 0.0f, 255.0f) + 0.5f) & 255];
      } else {
        g = Add(Scale(highlight, Sat(diff)), Scale(shadow, Sat(-diff)));
      }
      Px o;
      if (inner && outer)
        o = f.knockout ? g : Add(Scale(s, 1 - g.a), g);
      else if (inner)
        o = f.knockout ? Scale(g, s.a) : Add(Scale(g, s.a), Scale(s, 1 - g.a));
      else
        o = f.knockout ? Scale(g, 1 - s.a) : Add(s, Scale(g, 1 - s.a));
      result.px[static_cast<std::size_t>(y - out.y0) * result.w + (x - out.x0)] = Store(o);
    }
  img = std::move(result);
}

// Straight (not premultiplied) channels 0..255 of a pixel.
struct Straight {
  float c[4];  // b, g, r, a
};
inline Straight Unpremul(uint32_t p) {
  Straight s;
  float a = static_cast<float>(p >> 24);
  s.c[3] = a;
  for (int i = 0; i < 3; ++i) {
    float v = static_cast<float>(p >> (8 * i) & 0xFF);
    s.c[i] = a > 0 ? std::min(255.0f, v * 255.0f / a) : 0;
  }
  return s;
}
inline uint32_t Repremul(const float c[4]) {
  auto q = [](float v) { return v <= 0 ? 0u : v >= 255 ? 255u : static_cast<uint32_t>(v + 0.5f); };
  uint32_t a = q(c[3]);
  uint32_t out = a << 24;
  for (int i = 0; i < 3; ++i) {
    float v = std::clamp(c[i], 0.0f, 255.0f) * a / 255.0f;
    out |= std::min(q(v), a) << (8 * i);
  }
  return out;
}

void ColorMatrix(const Filter& f, Image& img) {
  const auto& m = f.colorMatrix;
  for (uint32_t& p : img.px) {
    Straight s = Unpremul(p);
    const float r = s.c[2], g = s.c[1], b = s.c[0], a = s.c[3];
    float o[4];
    o[2] = m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4];
    o[1] = m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9];
    o[0] = m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14];
    o[3] = m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19];
    for (float& v : o)
      if (!std::isfinite(v)) v = 0;
    p = Repremul(o);
  }
}

void Convolution(const Filter& f, Image& img) {
  // The scripting interface allows 15 x 15; a movie's bigger matrix would
  // cost thousands of operations a pixel, so it draws nothing.
  const int mx = f.matrixX, my = f.matrixY;
  if (mx > 15 || my > 15 || static_cast<std::size_t>(mx) * my > f.matrix.size()) return;
  float divisor = f.divisor != 0 && std::isfinite(f.divisor) ? f.divisor : 1;
  float bias = std::isfinite(f.bias) ? f.bias : 0;
  std::vector<Straight> src(img.px.size());
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = Unpremul(img.px[i]);
  Straight outside;
  outside.c[0] = f.defaultColor.b;
  outside.c[1] = f.defaultColor.g;
  outside.c[2] = f.defaultColor.r;
  outside.c[3] = f.defaultColor.a;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int j = 0; j < my; ++j)
        for (int i = 0; i < mx; ++i) {
          float k = f.matrix[static_cast<std::size_t>(j) * mx + i];
          if (k == 0 || !std::isfinite(k)) continue;
          int sx = x + i - mx / 2, sy = y + j - my / 2;
          const Straight* s = &outside;
          if (f.clamp) {
            sx = std::clamp(sx, 0, img.w - 1);
            sy = std::clamp(sy, 0, img.h - 1);
            s = &src[static_cast<std::size_t>(sy) * img.w + sx];
          } else if (sx >= 0 && sy >= 0 && sx < img.w && sy < img.h) {
            s = &src[static_cast<std::size_t>(sy) * img.w + sx];
          }
          for (int c = 0; c < 4; ++c) sum[c] += k * s->c[c];
        }
      const Straight& self = src[static_cast<std::size_t>(y) * img.w + x];
      float o[4];
      for (int c = 0; c < 4; ++c) o[c] = sum[c] / divisor + bias;
      if (f.preserveAlpha) o[3] = self.c[3];
      img.px[static_cast<std::size_t>(y) * img.w + x] = Repremul(o);
    }
}

}  // namespace

void BoxBlurRgba(Image& img, double size, bool horizontal) {
  if (size <= 1 || img.w <= 0 || img.h <= 0) return;
  size = std::min(size, 255.0);
  horizontal ? BlurRows(img, MakeBox(size), {}) : BlurColumns(img, MakeBox(size), {});
}

void ApplyFilter(const Filter& f, double scale, Image& img, const IntRect& limit) {
  if (f.idle() || img.w <= 0 || img.h <= 0) return;
  using K = Filter::Kind;
  switch (f.kind) {
    case K::Blur:
      Blur(img, ScaledBlur(f.blurX, scale), ScaledBlur(f.blurY, scale), f.passes, limit);
      break;
    case K::DropShadow:
    case K::Glow:
    case K::GradientGlow:
      Glow(f, scale, img, limit);
      break;
    case K::Bevel:
    case K::GradientBevel:
      Bevel(f, scale, img, limit);
      break;
    case K::ColorMatrix:
      ColorMatrix(f, img);
      break;
    case K::Convolution:
      Convolution(f, img);
      break;
    case K::DisplacementMap:
      break;
  }
}

// ---- compositing ----------------------------------------------------------------

namespace {

inline float Channel(const Px& p, int i) { return i == 0 ? p.b : i == 1 ? p.g : p.r; }

// The blend of src over dst (both premultiplied) for the separable modes
// and the Porter-Duff-like ones.
Px Blend(BlendMode mode, Px s, Px d) {
  using M = BlendMode;
  auto separable = [&](auto fn) {
    float c[3];
    for (int i = 0; i < 3; ++i) {
      float sc = Channel(s, i), dc = Channel(d, i);
      c[i] = sc * (1 - d.a) + dc * (1 - s.a) + fn(sc, dc);
    }
    return Px{c[0], c[1], c[2], s.a + d.a * (1 - s.a)};
  };
  auto straight = [](float c, float a) { return a > 0 ? std::min(1.0f, c / a) : 0.0f; };
  switch (mode) {
    case M::Multiply:
      if (d.a <= 0) return s;
      return separable([](float sc, float dc) { return sc * dc; });
    case M::Screen:
      return {s.b + d.b - s.b * d.b, s.g + d.g - s.g * d.g, s.r + d.r - s.r * d.r,
              s.a + d.a - s.a * d.a};
    case M::Lighten:
      return separable([&](float sc, float dc) { return std::max(sc * d.a, dc * s.a); });
    case M::Darken:
      return separable([&](float sc, float dc) { return std::min(sc * d.a, dc * s.a); });
    case M::Difference:
      return separable([&](float sc, float dc) { return std::fabs(dc * s.a - sc * d.a); });
    case M::Add:
      return {std::min(1.0f, s.b + d.b), std::min(1.0f, s.g + d.g), std::min(1.0f, s.r + d.r),
              s.a + d.a * (1 - s.a)};
    case M::Subtract:
      return {std::max(0.0f, d.b - s.b), std::max(0.0f, d.g - s.g), std::max(0.0f, d.r - s.r),
              s.a + d.a * (1 - s.a)};
    case M::Invert:
      return separable([&](float, float dc) { return s.a * (d.a - dc); });
    case M::Alpha:
      return Scale(d, s.a);
    case M::Erase:
      return Scale(d, 1 - s.a);
    case M::Overlay:
    case M::HardLight:
      return separable([&](float sc, float dc) {
        float a = straight(sc, s.a), b = straight(dc, d.a);
        float base = mode == M::Overlay ? b : a;
        float f = base <= 0.5f ? 2 * a * b : 1 - 2 * (1 - a) * (1 - b);
        return s.a * d.a * f;
      });
    default:
      return Add(s, Scale(d, 1 - s.a));
  }
}

uint32_t Transform(uint32_t p, const ColorTransform& cx) {
  Straight s = Unpremul(p);
  float o[4] = {
      static_cast<float>(s.c[0] * cx.bm + cx.ba), static_cast<float>(s.c[1] * cx.gm + cx.ga),
      static_cast<float>(s.c[2] * cx.rm + cx.ra), static_cast<float>(s.c[3] * cx.am + cx.aa)};
  for (float& v : o)
    if (!std::isfinite(v)) v = 0;
  return Repremul(o);
}

}  // namespace

void Composite(const Image& src, const ColorTransform& cx, BlendMode mode, uint8_t* dst,
               std::ptrdiff_t dstStride, const IntRect& dstBounds, const uint8_t* mask,
               std::ptrdiff_t maskStride) {
  IntRect r = RectOf(src).intersect(dstBounds);
  if (r.empty()) return;
  const bool plain = cx.isIdentity();
  const bool normal = mode == BlendMode::Normal || mode == BlendMode::Layer;
  if (plain && normal && !mask) {  // the common case: source over, nothing else
    for (int y = r.y0; y < r.y1; ++y) {
      const uint32_t* s = &src.px[static_cast<std::size_t>(y - src.y) * src.w + (r.x0 - src.x)];
      uint8_t* d = dst + y * dstStride + 4 * r.x0;
      for (int x = r.x0; x < r.x1; ++x, ++s, d += 4) {
        const uint32_t sp = *s;
        if (!sp) continue;
        if (sp >= 0xFF000000u) {
          std::memcpy(d, &sp, 4);
        } else {
          uint32_t dp;
          std::memcpy(&dp, d, 4);
          dp = Over(sp, dp);
          std::memcpy(d, &dp, 4);
        }
      }
    }
    return;
  }
  for (int y = r.y0; y < r.y1; ++y) {
    const uint32_t* s = &src.px[static_cast<std::size_t>(y - src.y) * src.w];
    uint8_t* drow = dst + y * dstStride;
    const uint8_t* mrow = mask ? mask + y * maskStride : nullptr;
    for (int x = r.x0; x < r.x1; ++x) {
      uint32_t sp = s[x - src.x];
      if (!plain && sp) sp = Transform(sp, cx);
      if (!sp) continue;  // nothing here, in every mode
      unsigned k = mrow ? mrow[x] : 255;
      if (!k) continue;
      uint32_t dp;
      std::memcpy(&dp, drow + 4 * x, 4);
      uint32_t out;
      if (normal && k == 255) {
        out = Over(sp, dp);
      } else {
        Px d = Load(dp);
        Px b = normal ? Add(Load(sp), Scale(d, 1 - Load(sp).a)) : Blend(mode, Load(sp), d);
        if (k != 255) {
          float t = k / 255.0f;
          b = {d.b + (b.b - d.b) * t, d.g + (b.g - d.g) * t, d.r + (b.r - d.r) * t,
               d.a + (b.a - d.a) * t};
        }
        out = Store(b);
      }
      std::memcpy(drow + 4 * x, &out, 4);
    }
  }
}

}  // namespace gfx
}  // namespace glimmer::swf

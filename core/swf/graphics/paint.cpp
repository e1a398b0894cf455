#include "core/swf/graphics/paint.h"

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace glimmer::swf::gfx {

agg::rgba8 Premultiply(Rgba c) {
  auto m = [a = c.a](uint8_t v) { return static_cast<uint8_t>((v * a + 127) / 255); };
  return agg::rgba8(m(c.r), m(c.g), m(c.b), c.a);
}

namespace {

// sRGB to linear light and back, for gradients interpolated in linear RGB.
double ToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double FromLinear(double v) {
  return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

uint8_t Mix(uint8_t a, uint8_t b, double t) {
  return static_cast<uint8_t>(std::clamp(a + (b - a) * t + 0.5, 0.0, 255.0));
}

// Which two stops table entry i mixes, and how far between them. The walk
// follows the reference: it moves on at most one stop per entry, so each
// further stop at one ratio holds its own colour for one entry, and ratios
// out of order leave the walk behind. Before the first stop and after the
// last the end colours hold.
struct Between {
  std::size_t lo, hi;
  double t;
};
std::array<Between, 256> Walk(const std::vector<GradientStop>& stops) {
  std::array<Between, 256> out{};
  const std::size_t n = stops.size();
  std::size_t last = 0;
  for (int i = 0; i < 256; ++i) {
    if (last + 1 < n && i > stops[last + 1].ratio) ++last;
    const std::size_t next = std::min(last + 1, n - 1);
    const int r0 = stops[last].ratio, r1 = stops[next].ratio;
    double t;
    if (i <= r0 || r0 == r1)
      t = 0;
    else if (i > r1)
      t = 1;
    else
      t = (i - r0) / double(r1 - r0);
    out[i] = {last, next, t};
  }
  return out;
}

// Linear light, as the reference draws it: the stops' channels go to linear
// light, the table holds the mix in 8 bits (dropping the fraction, which
// darkens dark colours), and each entry returns to sRGB with its channels
// first divided by the entry's alpha. The clip's colour transform applies
// after, to the sRGB colour.
Rgba LinearLightEntry(Rgba ca, Rgba cb, double t, const ColorTransform& cx) {
  auto lin = [t](uint8_t u, uint8_t v) {
    double a = ToLinear(u / 255.0) * 255, b = ToLinear(v / 255.0) * 255;
    return std::floor(std::clamp(a + (b - a) * t, 0.0, 255.0));
  };
  double alpha = std::floor(std::clamp(ca.a + (cb.a - ca.a) * t, 0.0, 255.0)) / 255;
  auto back = [alpha](double l) {
    double v = l / 255;
    if (alpha > 0) v /= alpha;
    return static_cast<uint8_t>(std::clamp(FromLinear(v) * alpha * 255 + 0.5, 0.0, 255.0));
  };
  Rgba c{back(lin(ca.r, cb.r)), back(lin(ca.g, cb.g)), back(lin(ca.b, cb.b)),
         static_cast<uint8_t>(alpha * 255 + 0.5)};
  return cx.apply(c);
}

}  // namespace

void BuildGradientTable(const Fill& fill, const ColorTransform& cx, GradientTable& table) {
  const auto& stops = fill.stops;
  if (stops.empty()) {
    table.entries.fill(agg::rgba8(0, 0, 0, 0));
  } else {
    std::vector<Rgba> colors;
    colors.reserve(stops.size());
    for (const GradientStop& s : stops) colors.push_back(cx.apply(s.color));
    const std::array<Between, 256> walk = Walk(stops);
    for (int i = 0; i < 256; ++i) {
      const Between& at = walk[i];
      Rgba c;
      if (fill.linearRgb) {
        c = LinearLightEntry(stops[at.lo].color, stops[at.hi].color, at.t, cx);
      } else {
        const Rgba &ca = colors[at.lo], &cb = colors[at.hi];
        const double t = at.t;
        c = {Mix(ca.r, cb.r, t), Mix(ca.g, cb.g, t), Mix(ca.b, cb.b, t), Mix(ca.a, cb.a, t)};
      }
      table.entries[i] = Premultiply(c);
    }
  }
  table.colorTransform = cx;
  table.valid = true;
}

namespace {

// A coordinate clamped far outside any bitmap before it becomes an integer.
inline int64_t Floor(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (v > 1e9) return 1000000000;
  return static_cast<int64_t>(std::floor(v));
}

inline int Wrap(int64_t v, int n, bool clamp) {
  if (clamp) return static_cast<int>(std::clamp<int64_t>(v, 0, n - 1));
  int64_t m = v % n;
  return static_cast<int>(m < 0 ? m + n : m);
}

inline agg::rgba8 Texel(const BitmapData& b, int x, int y) {
  const uint8_t* p = b.pixels.data() + (static_cast<std::size_t>(y) * b.width + x) * 4;
  return agg::rgba8(p[2], p[1], p[0], p[3]);
}

agg::rgba8 Transformed(agg::rgba8 c, const ColorTransform& t) {
  if (c.a == 0 && t.aa <= 0) return c;
  // Back to straight colour, through the transform, and premultiplied again.
  Rgba s;
  if (c.a) {
    s = {static_cast<uint8_t>(std::min(255, (c.r * 255 + c.a / 2) / c.a)),
         static_cast<uint8_t>(std::min(255, (c.g * 255 + c.a / 2) / c.a)),
         static_cast<uint8_t>(std::min(255, (c.b * 255 + c.a / 2) / c.a)), c.a};
  } else {
    s = {0, 0, 0, 0};
  }
  return Premultiply(t.apply(s));
}

}  // namespace

void Paint::generate(agg::rgba8* span, int x, int y, unsigned len) const {
  double px = x + 0.5, py = y + 0.5;
  double u = inverse.a * px + inverse.c * py + inverse.tx;
  double v = inverse.b * px + inverse.d * py + inverse.ty;
  const double du = inverse.a, dv = inverse.b;
  if (kind == Kind::Gradient) {
    // Table positions: 0 at the gradient's start, 255 at its end; the
    // spread folds everything else into that range.
    const double k = 255.0 / 16384.0;
    auto put = [&](unsigned i, double pos) {
      switch (spread) {
        case Spread::Pad:
          break;
        // One period is the table's span, 0 to 255, so that bands keep
        // step with the gradient's own length however many times they
        // repeat.
        case Spread::Repeat:
          pos -= 255 * std::floor(pos / 255);
          break;
        case Spread::Reflect: {
          pos = std::fmod(std::fabs(pos), 510.0);
          if (pos > 255) pos = 510 - pos;
          break;
        }
      }
      // Clamped before the conversion, so a wild position stays defined.
      span[i] = lut[pos > 0 ? (pos < 255 ? static_cast<int>(pos + 0.5) : 255) : 0];
    };
    if (gradient == FillKind::Linear) {
      // Linear along x of the gradient square: a position that grows by a
      // constant step across the span.
      double pos = (u * k + 255) * 0.5, step = du * k * 0.5;
      if (spread == Spread::Pad && std::fabs(pos) < 1e6 && std::fabs(step) < 1e6) {
        float f = static_cast<float>(pos), df = static_cast<float>(step);
        for (unsigned i = 0; i < len; ++i, f += df)
          span[i] = lut[f > 0 ? (f < 255 ? static_cast<int>(f + 0.5f) : 255) : 0];
      } else {
        for (unsigned i = 0; i < len; ++i, pos += step) put(i, pos);
      }
    } else if (gradient == FillKind::Radial) {
      const double far = 1e6 * 16384;
      if (spread == Spread::Pad && std::fabs(u) + std::fabs(du) * len < far &&
          std::fabs(v) + std::fabs(dv) * len < far) {
        // In floats the square root is several times cheaper.
        float fu = static_cast<float>(u * k), fv = static_cast<float>(v * k);
        const float fdu = static_cast<float>(du * k), fdv = static_cast<float>(dv * k);
        unsigned i = 0;
#ifdef __SSE2__
        // Four pixels at a time: the square roots dominate radial spans.
        __m128 vu = _mm_setr_ps(fu, fu + fdu, fu + 2 * fdu, fu + 3 * fdu);
        __m128 vv = _mm_setr_ps(fv, fv + fdv, fv + 2 * fdv, fv + 3 * fdv);
        const __m128 su = _mm_set1_ps(4 * fdu), sv = _mm_set1_ps(4 * fdv);
        const __m128 top = _mm_set1_ps(255), half = _mm_set1_ps(0.5f);
        alignas(16) int32_t idx[4];
        for (; i + 4 <= len; i += 4) {
          __m128 r = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(vu, vu), _mm_mul_ps(vv, vv)));
          r = _mm_add_ps(_mm_min_ps(r, top), half);
          _mm_store_si128(reinterpret_cast<__m128i*>(idx), _mm_cvttps_epi32(r));
          for (int j = 0; j < 4; ++j) span[i + j] = lut[std::min(idx[j], 255)];
          vu = _mm_add_ps(vu, su);
          vv = _mm_add_ps(vv, sv);
        }
        fu += fdu * i;
        fv += fdv * i;
#endif
        for (; i < len; ++i, fu += fdu, fv += fdv) {
          float f = std::sqrt(fu * fu + fv * fv);
          span[i] = lut[f < 255 ? static_cast<int>(f + 0.5f) : 255];
        }
      } else {
        for (unsigned i = 0; i < len; ++i, u += du, v += dv) put(i, std::sqrt(u * u + v * v) * k);
      }
    } else {
      // Focal: t is how far the point lies from the focus towards the
      // circle, along the ray from the focus through the point.
      const double f = std::clamp(focal, -0.998, 0.998);
      const double n = 1.0 / 16384.0;
      for (unsigned i = 0; i < len; ++i, u += du, v += dv) {
        double dx = u * n - f, dy = v * n;
        double dd = dx * dx + dy * dy;
        double t = 0;
        if (dd > 1e-18) {
          double fd = f * dx;
          double r = (-fd + std::sqrt(fd * fd - dd * (f * f - 1))) / dd;
          t = r > 0 ? 1 / r : 1;
        }
        put(i, t * 255);
      }
    }
    return;
  }
  if (kind == Kind::Bitmap) {
    const BitmapData& b = *bitmap;
    const bool clamp = clipped;
    if (!smoothed) {
      for (unsigned i = 0; i < len; ++i, u += du, v += dv)
        span[i] = Texel(b, Wrap(Floor(u), b.width, clamp), Wrap(Floor(v), b.height, clamp));
    } else {
      for (unsigned i = 0; i < len; ++i, u += du, v += dv) {
        double su = u - 0.5, sv = v - 0.5;
        int64_t fx = Floor(su), fy = Floor(sv);
        unsigned wx = static_cast<unsigned>(std::clamp((su - fx) * 256, 0.0, 256.0));
        unsigned wy = static_cast<unsigned>(std::clamp((sv - fy) * 256, 0.0, 256.0));
        int x0 = Wrap(fx, b.width, clamp), x1 = Wrap(fx + 1, b.width, clamp);
        int y0 = Wrap(fy, b.height, clamp), y1 = Wrap(fy + 1, b.height, clamp);
        agg::rgba8 p00 = Texel(b, x0, y0), p10 = Texel(b, x1, y0);
        agg::rgba8 p01 = Texel(b, x0, y1), p11 = Texel(b, x1, y1);
        unsigned w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy);
        unsigned w01 = (256 - wx) * wy, w11 = wx * wy;
        auto mix = [&](uint8_t a0, uint8_t a1, uint8_t a2, uint8_t a3) {
          return static_cast<uint8_t>((a0 * w00 + a1 * w10 + a2 * w01 + a3 * w11 + 32768) >> 16);
        };
        span[i] = agg::rgba8(mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g),
                             mix(p00.b, p10.b, p01.b, p11.b), mix(p00.a, p10.a, p01.a, p11.a));
      }
    }
    if (transformColors)
      for (unsigned i = 0; i < len; ++i) span[i] = Transformed(span[i], colorTransform);
    return;
  }
  for (unsigned i = 0; i < len; ++i) span[i] = color;
}

}  // namespace glimmer::swf::gfx

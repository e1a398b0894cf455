#include "core/transitions/pan_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glimmer {

namespace {

uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

double Unit(uint32_t h) { return double(h & 0xFFFFu) / 65536.0; }

// Eight directions of travel; neighbours in the package never share one.
constexpr int kDirections[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                   {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

void Ends(int direction, double& f0, double& f1) {
  if (direction == 0) {
    f0 = f1 = 0.5;  // closing in on the middle of this axis
  } else {
    f0 = direction > 0 ? 0 : 1;
    f1 = 1 - f0;
  }
}

}  // namespace

PanZoomPath::PanZoomPath(int pw, int ph, int ow, int oh, int item) {
  if (pw <= 0 || ph <= 0 || ow <= 0 || oh <= 0) return;
  pictureWidth_ = pw;
  pictureHeight_ = ph;
  const double aspect = double(ow) / oh;
  if (double(pw) / ph >= aspect) {
    baseWidth_ = pw;
    baseHeight_ = pw / aspect;
  } else {
    baseHeight_ = ph;
    baseWidth_ = ph * aspect;
  }
  const uint32_t h = Mix(static_cast<uint32_t>(item) * 0x9E3779B9u + 0x632BE5ABu);
  const int d = static_cast<int>((static_cast<uint32_t>(item) * 3u + (h >> 31)) % 8u);
  // Close in from about the whole picture to about the most the prepared
  // size keeps sharp.
  zoom0_ = 1.0 + 0.04 * Unit(h);
  zoom1_ = kMaxZoom - 0.03 * Unit(h >> 16);
  Ends(kDirections[d][0], fx0_, fx1_);
  Ends(kDirections[d][1], fy0_, fy1_);
}

namespace {
double Ease(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}
}  // namespace

double PanZoomPath::ZoomAt(double t) const { return zoom0_ + (zoom1_ - zoom0_) * Ease(t); }

ViewRect PanZoomPath::At(double t) const {
  const double e = Ease(t);
  return View(zoom0_ + (zoom1_ - zoom0_) * e, fx0_ + (fx1_ - fx0_) * e, fy0_ + (fy1_ - fy0_) * e);
}

ViewRect PanZoomPath::View(double zoom, double fx, double fy) const {
  ViewRect v;
  v.width = baseWidth_ / zoom;
  v.height = baseHeight_ / zoom;
  // Inside the picture where the view is smaller than it; centred (over the
  // black bars) where it is not.
  v.left =
      v.width <= pictureWidth_ ? fx * (pictureWidth_ - v.width) : (pictureWidth_ - v.width) / 2;
  v.top = v.height <= pictureHeight_ ? fy * (pictureHeight_ - v.height)
                                     : (pictureHeight_ - v.height) / 2;
  return v;
}

namespace {

constexpr int kFraction = 7;  // positions and weights in 1/128 pixel
constexpr int kOne = 1 << kFraction;
// Half of the last step, added to each blended row value: the horizontal
// weights sum to kOne, so every frame pixel gets kOne * kHalf, half of the
// final divisor, and rounds without an add of its own.
constexpr int kHalf = kOne / 2;
constexpr uint32_t kBlack = 0xFF000000u;

// Where each frame pixel of one axis samples the picture.
struct Axis {
  int first = 0, last = -1;  // the frame pixels that fall on the picture
  std::vector<int> index;    // the picture pixel left of (or above) the sample
  std::vector<int> weight;   // of the next pixel, 0 .. kOne - 1
};

Axis MakeAxis(int frameLength, int pictureLength, double start, double length) {
  Axis a;
  a.index.resize(static_cast<std::size_t>(frameLength));
  a.weight.resize(static_cast<std::size_t>(frameLength));
  const double scale = length / frameLength;
  const long limit = long(pictureLength - 1) * kOne;
  a.first = frameLength;
  for (int i = 0; i < frameLength; ++i) {
    const double s = start + (i + 0.5) * scale - 0.5;
    if (s >= -0.5 - 1e-9 && s <= pictureLength - 0.5 + 1e-9) {
      a.first = std::min(a.first, i);
      a.last = i;
    }
    const long v = std::clamp(std::lround(s * kOne), 0L, limit);
    a.index[static_cast<std::size_t>(i)] = static_cast<int>(v >> kFraction);
    a.weight[static_cast<std::size_t>(i)] = static_cast<int>(v & (kOne - 1));
  }
  return a;
}

// mid = r0 * (128 - w) + r1 * w + 64 per byte, n pixels.
void VerticalScalar(const uint8_t* r0, const uint8_t* r1, int n, int w, uint16_t* mid) {
  for (int i = 0; i < n * 4; ++i)
    mid[i] = static_cast<uint16_t>(r0[i] * (kOne - w) + r1[i] * w + kHalf);
}

// Frame pixels first..last from the blended row.
void HorizontalScalar(const uint16_t* mid, const Axis& ax, int base, uint32_t* out) {
  for (int x = ax.first; x <= ax.last; ++x) {
    const uint16_t* p = mid + (ax.index[std::size_t(x)] - base) * 4;
    const int w = ax.weight[std::size_t(x)];
    uint32_t v = 0;
    for (int c = 0; c < 4; ++c) {
      const int h = p[c] * (kOne - w) + p[c + 4] * w;
      v |= static_cast<uint32_t>(h >> (2 * kFraction)) << (8 * c);
    }
    out[x] = v;
  }
}

#if defined(__SSE2__)
void VerticalSimd(const uint8_t* r0, const uint8_t* r1, int n, int w, uint16_t* mid) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i w0 = _mm_set1_epi16(static_cast<short>(kOne - w));
  const __m128i w1 = _mm_set1_epi16(static_cast<short>(w));
  const __m128i half = _mm_set1_epi16(kHalf);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i * 4));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i * 4));
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w0),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w1));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w0),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(mid + i * 4), _mm_add_epi16(lo, half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(mid + i * 4 + 8), _mm_add_epi16(hi, half));
  }
  VerticalScalar(r0 + i * 4, r1 + i * 4, n - i, w, mid + i * 4);
}

// One frame pixel as four 32-bit sums: the two neighbours' channels side by
// side, weighted in one multiply-add.
// `weights` holds the column's two weights four times over, one pair per
// channel; it is read unaligned, since a 32-bit Windows heap only promises
// 8-byte alignment.
inline __m128i Sample(const uint16_t* mid, int offset, const int32_t* weights) {
  const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mid + offset));
  const __m128i pairs = _mm_unpacklo_epi16(q, _mm_srli_si128(q, 8));
  const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights));
  return _mm_srai_epi32(_mm_madd_epi16(pairs, w), 2 * kFraction);
}

void HorizontalSimd(const uint16_t* mid, const int* offsets, const int32_t* weights, int first,
                    int last, uint32_t* out) {
  int x = first;
  for (; x + 4 <= last + 1; x += 4) {
    const __m128i a = _mm_packs_epi32(Sample(mid, offsets[x], weights + (x)*4),
                                      Sample(mid, offsets[x + 1], weights + (x + 1) * 4));
    const __m128i b = _mm_packs_epi32(Sample(mid, offsets[x + 2], weights + (x + 2) * 4),
                                      Sample(mid, offsets[x + 3], weights + (x + 3) * 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(a, b));
  }
  for (; x <= last; ++x) {
    const __m128i a =
        _mm_packs_epi32(Sample(mid, offsets[x], weights + (x)*4), _mm_setzero_si128());
    out[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(a, a)));
  }
}
#endif

void Render(const Bitmap& picture, const ViewRect& view, Bitmap& out, bool simd) {
  const int ow = out.width(), oh = out.height();
  if (out.empty()) return;
  auto row = [&](int y) { return reinterpret_cast<uint32_t*>(out.row(y)); };
  auto black = [&](int y, int x0, int x1) { std::fill(row(y) + x0, row(y) + x1, kBlack); };
  const int pw = picture.width(), ph = picture.height();
  if (picture.empty() || !(view.width > 0) || !(view.height > 0)) {
    for (int y = 0; y < oh; ++y) black(y, 0, ow);
    return;
  }
  const Axis ax = MakeAxis(ow, pw, view.left, view.width);
  const Axis ay = MakeAxis(oh, ph, view.top, view.height);
  if (ax.first > ax.last || ay.first > ay.last) {
    for (int y = 0; y < oh; ++y) black(y, 0, ow);
    return;
  }
  // The picture columns the frame reads, plus the right neighbour of the
  // last one (the picture's last column again at its edge).
  const int base = ax.index[std::size_t(ax.first)];
  const int end = std::min(ax.index[std::size_t(ax.last)] + 1, pw - 1);  // last column blended
  const int columns = end - base + 1;
  std::vector<uint16_t> mid(static_cast<std::size_t>(columns + 2) * 4);
#if defined(__SSE2__)
  std::vector<int> offsets(static_cast<std::size_t>(ow));
  std::vector<int32_t> weights(static_cast<std::size_t>(ow) * 4);
  for (int x = ax.first; simd && x <= ax.last; ++x) {
    const int w = ax.weight[std::size_t(x)];
    offsets[std::size_t(x)] = (ax.index[std::size_t(x)] - base) * 4;
    std::fill_n(&weights[std::size_t(x) * 4], 4, (w << 16) | (kOne - w));
  }
#else
  simd = false;
#endif
  for (int y = 0; y < oh; ++y) {
    if (y < ay.first || y > ay.last) {
      black(y, 0, ow);
      continue;
    }
    black(y, 0, ax.first);
    black(y, ax.last + 1, ow);
    const int y0 = ay.index[std::size_t(y)];
    const int wy = ay.weight[std::size_t(y)];
    const uint8_t* r0 = picture.row(y0) + std::size_t(base) * 4;
    const uint8_t* r1 = picture.row(std::min(y0 + 1, ph - 1)) + std::size_t(base) * 4;
#if defined(__SSE2__)
    if (simd)
      VerticalSimd(r0, r1, columns, wy, mid.data());
    else
#endif
      VerticalScalar(r0, r1, columns, wy, mid.data());
    // The edge pixel's neighbour is itself (its weight is 0 there anyway).
    std::memcpy(&mid[std::size_t(columns) * 4], &mid[std::size_t(columns - 1) * 4], 8);
#if defined(__SSE2__)
    if (simd) {
      HorizontalSimd(mid.data(), offsets.data(), weights.data(), ax.first, ax.last, row(y));
      continue;
    }
#endif
    HorizontalScalar(mid.data(), ax, base, row(y));
  }
}

}  // namespace

void RenderPanZoom(const Bitmap& picture, const ViewRect& view, Bitmap& out) {
  Render(picture, view, out, true);
}

void RenderPanZoomScalar(const Bitmap& picture, const ViewRect& view, Bitmap& out) {
  Render(picture, view, out, false);
}

}  // namespace glimmer

#include "core/transitions/render_kit.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glimmer::transitions {

void SpanList::add(double x0, double x1) { addPixels(PixelEdge(x0), PixelEdge(x1)); }

void SpanList::addPixels(int x0, int x1) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x0 < x1) spans_.push_back({x0, x1});
}

const std::vector<Span>& SpanList::finish() {
  if (spans_.size() < 2) return spans_;
  bool sorted = true;
  for (std::size_t i = 1; i < spans_.size() && sorted; ++i)
    sorted = spans_[i - 1].x0 <= spans_[i].x0;
  if (!sorted)
    std::sort(spans_.begin(), spans_.end(),
              [](const Span& a, const Span& b) { return a.x0 < b.x0; });
  std::size_t k = 0;
  for (std::size_t i = 1; i < spans_.size(); ++i) {
    if (spans_[i].x0 <= spans_[k].x1)
      spans_[k].x1 = std::max(spans_[k].x1, spans_[i].x1);
    else
      spans_[++k] = spans_[i];
  }
  spans_.resize(k + 1);
  return spans_;
}

void WriteSpans(Px* out, const Px* a, const Px* b, const std::vector<Span>& spans, int w) {
  int x = 0;
  for (const Span& s : spans) {
    CopyPx(out + x, b + x, s.x0 - x);
    CopyPx(out + s.x0, a + s.x0, s.x1 - s.x0);
    x = s.x1;
  }
  CopyPx(out + x, b + x, w - x);
}

// The byte loops below are written so that the compiler turns them into
// 16-bit vector arithmetic; keep them free of branches.
void BlendBytes(uint8_t* d, const uint8_t* a, const uint8_t* b, int n, int weight) {
  const uint16_t wb = static_cast<uint16_t>(weight);
  const uint16_t wa = static_cast<uint16_t>(256 - weight);
  for (int i = 0; i < n; ++i)
    d[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * wa + b[i] * wb) >> 8);
}

void BlendBytesVar(uint8_t* d, const uint8_t* a, const uint8_t* b, const uint16_t* weight, int n) {
  for (int i = 0; i < n; ++i) {
    const uint16_t wb = weight[i];
    d[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * (256 - wb) + b[i] * wb) >> 8);
  }
}

void FadePx(uint8_t* d, const uint8_t* a, int n, int keep, uint8_t level) {
  const uint16_t k = static_cast<uint16_t>(keep);
  const uint16_t add = static_cast<uint16_t>(level * (256 - keep));
  const uint16_t addAlpha = static_cast<uint16_t>(255 * (256 - keep));
  for (int i = 0; i < n; ++i) {
    const uint8_t* s = a + 4 * i;
    uint8_t* o = d + 4 * i;
    o[0] = static_cast<uint8_t>(static_cast<uint16_t>(s[0] * k + add) >> 8);
    o[1] = static_cast<uint8_t>(static_cast<uint16_t>(s[1] * k + add) >> 8);
    o[2] = static_cast<uint8_t>(static_cast<uint16_t>(s[2] * k + add) >> 8);
    o[3] = static_cast<uint8_t>(static_cast<uint16_t>(s[3] * k + addAlpha) >> 8);
  }
}

void GatherPx(Px* d, const Px* src, const int* map, int n) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels leave in one 16-byte store instead of four narrow ones, which
  // takes about a quarter off a frame that gathers every pixel (the
  // squeeze). On x86-64 the four indices come in one load, two to a register.
  for (; i + 4 <= n; i += 4) {
#if defined(__x86_64__)
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + i));
    const uint64_t a = static_cast<uint64_t>(_mm_cvtsi128_si64(m));
    const uint64_t b = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(m, m)));
    const uint32_t k0 = static_cast<uint32_t>(a), k1 = static_cast<uint32_t>(a >> 32);
    const uint32_t k2 = static_cast<uint32_t>(b), k3 = static_cast<uint32_t>(b >> 32);
#else
    const int k0 = map[i], k1 = map[i + 1], k2 = map[i + 2], k3 = map[i + 3];
#endif
    const __m128i p0 = _mm_cvtsi32_si128(static_cast<int>(src[k0]));
    const __m128i p1 = _mm_cvtsi32_si128(static_cast<int>(src[k1]));
    const __m128i p2 = _mm_cvtsi32_si128(static_cast<int>(src[k2]));
    const __m128i p3 = _mm_cvtsi32_si128(static_cast<int>(src[k3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                     _mm_unpacklo_epi64(_mm_unpacklo_epi32(p0, p1), _mm_unpacklo_epi32(p2, p3)));
  }
#endif
  for (; i < n; ++i) d[i] = src[map[i]];
}

void SelectPx(Px* d, const Px* a, const Px* b, const uint8_t* mask, int level, int n) {
  int i = 0;
#if defined(__SSE2__)
  // Sixteen pixels a time: the byte comparison (signed, so both sides are
  // moved by 128) widened to one mask per pixel. level runs 0..256, and 256
  // takes every pixel from b.
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i limit = _mm_set1_epi8(static_cast<char>(std::clamp(level, 0, 255) ^ 0x80));
  const __m128i every = level > 255 ? _mm_set1_epi8(-1) : _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i m8 = _mm_or_si128(
        _mm_cmplt_epi8(
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i)), bias),
            limit),
        every);
    const __m128i m16lo = _mm_unpacklo_epi8(m8, m8), m16hi = _mm_unpackhi_epi8(m8, m8);
    const __m128i m[4] = {_mm_unpacklo_epi16(m16lo, m16lo), _mm_unpackhi_epi16(m16lo, m16lo),
                          _mm_unpacklo_epi16(m16hi, m16hi), _mm_unpackhi_epi16(m16hi, m16hi)};
    for (int k = 0; k < 4; ++k) {
      const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 4 * k));
      const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 4 * k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4 * k),
                       _mm_or_si128(_mm_and_si128(m[k], vb), _mm_andnot_si128(m[k], va)));
    }
  }
#endif
  for (; i < n; ++i) {
    const uint32_t m = 0u - static_cast<uint32_t>(mask[i] < level);
    d[i] = (b[i] & m) | (a[i] & ~m);
  }
}

uint32_t Hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

namespace {
// Built at first use: as a static array the compiler would work it out while
// compiling and store all 64 KB of it in every program.
std::vector<uint8_t> MakeNoiseTile() {
  // Each value 0..255 appears equally often, so a dissolve at level L shows
  // exactly L/256 of the new picture.
  std::vector<uint32_t> order(256 * 256);
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  for (uint32_t i = static_cast<uint32_t>(order.size()) - 1; i > 0; --i)
    std::swap(order[i], order[Hash32(i * 2654435761u + 12345u) % (i + 1)]);
  std::vector<uint8_t> v(order.size());
  for (uint32_t i = 0; i < order.size(); ++i) v[order[i]] = static_cast<uint8_t>(i & 255);
  return v;
}
}  // namespace

const uint8_t* NoiseRow(int y) {
  static const std::vector<uint8_t> tile = MakeNoiseTile();
  return tile.data() + (static_cast<unsigned>(y) & 255u) * 256u;
}

void StretchMap(std::vector<int>& map, int n, int s0, int sn) {
  map.resize(static_cast<std::size_t>(std::max(n, 0)));
  if (n <= 0) return;
  const int64_t step = (static_cast<int64_t>(std::max(sn, 1)) << 16) / n;
  int64_t pos = step / 2;
  for (int i = 0; i < n; ++i, pos += step) {
    const int s = static_cast<int>(pos >> 16);
    map[static_cast<std::size_t>(i)] = s0 + std::min(s, std::max(sn, 1) - 1);
  }
}

}  // namespace glimmer::transitions

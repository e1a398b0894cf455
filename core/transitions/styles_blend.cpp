// Fades, dissolves and soft edges: the styles that mix the two pictures.
#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/transitions/styles.h"

namespace glimmer::transitions {

namespace {
uint8_t* Bytes(Px* p) { return reinterpret_cast<uint8_t*>(p); }
const uint8_t* Bytes(const Px* p) { return reinterpret_cast<const uint8_t*>(p); }

// Runs `rowMask(y, mask)` to fill one row of thresholds, then shows the new
// picture where a threshold is below level.
template <class RowMask>
void ThresholdCompose(const Job& j, int level, RowMask rowMask) {
  std::vector<uint8_t> mask(static_cast<std::size_t>(j.w));
  for (int y = 0; y < j.h; ++y) {
    rowMask(y, mask.data());
    SelectPx(j.outRow(y), j.fromRow(y), j.toRow(y), mask.data(), level, j.w);
  }
}
}  // namespace

void CrossFade(const Job& j, int) {
  const int wt = Weight256(j.p);
  for (int y = 0; y < j.h; ++y)
    BlendBytes(Bytes(j.outRow(y)), Bytes(j.fromRow(y)), Bytes(j.toRow(y)), j.w * 4, wt);
}

void FadeThrough(const Job& j, int white) {
  const bool first = j.p < 0.5;
  const int keep = Weight256(first ? 1 - 2 * j.p : 2 * j.p - 1);
  const uint8_t level = white ? 255 : 0;
  for (int y = 0; y < j.h; ++y)
    FadePx(Bytes(j.outRow(y)), Bytes(first ? j.fromRow(y) : j.toRow(y)), j.w, keep, level);
}

void Dissolve(const Job& j, int) {
  const int level = Weight256(j.p);
  for (int y = 0; y < j.h; ++y) {
    const uint8_t* noise = NoiseRow(y);
    for (int x = 0; x < j.w; x += 256) {
      const int n = std::min(256, j.w - x);
      SelectPx(j.outRow(y) + x, j.fromRow(y) + x, j.toRow(y) + x, noise, level, n);
    }
  }
}

void DissolveSweep(const Job& j, int down) {
  // Three quarters position, one quarter noise: a grainy front that moves across.
  std::vector<uint8_t> ramp(static_cast<std::size_t>(j.w));
  for (int x = 0; x < j.w; ++x) ramp[static_cast<std::size_t>(x)] = uint8_t(192 * x / j.w);
  ThresholdCompose(j, Weight256(j.p), [&](int y, uint8_t* m) {
    const uint8_t* noise = NoiseRow(y);
    const uint8_t base = uint8_t(192 * y / j.h);
    for (int x0 = 0; x0 < j.w; x0 += 256) {
      const int n = std::min(256, j.w - x0);
      uint8_t* mm = m + x0;
      if (down) {
        for (int i = 0; i < n; ++i) mm[i] = uint8_t(base + (noise[i] >> 2));
      } else {
        const uint8_t* r = ramp.data() + x0;
        for (int i = 0; i < n; ++i) mm[i] = uint8_t(r[i] + (noise[i] >> 2));
      }
    }
  });
}

namespace {
// The burn-in's threshold of one pixel: its brightness less a quarter, plus
// a quarter of the noise (at most 255, so no byte wraps).
inline uint8_t BurnThreshold(uint8_t luma, uint8_t noise) {
  return static_cast<uint8_t>(luma - (luma >> 2) + (noise >> 2));
}
}  // namespace

void BurnIn(const Job& j, int) {
  // The new picture appears through the dark parts of the old one first.
  // One pass per row: brightness, threshold and choice of pixel in
  // registers, sixteen pixels at a time with SSE2, each picture read once.
  const int level = Weight256(j.p);
  for (int y = 0; y < j.h; ++y) {
    const uint8_t* noise = NoiseRow(y);
    const Px* f = j.fromRow(y);
    const Px* t = j.toRow(y);
    Px* o = j.outRow(y);
    int x = 0;
#if defined(__SSE2__)
    // The brightness is (29 blue + 150 green + 77 red) / 256, as below: blue
    // and red sit in the two 16-bit halves of a pixel, green (with the alpha)
    // once shifted down a byte, so two multiply-adds give the sum. The choice
    // is SelectPx's.
    const __m128i byteLanes = _mm_set1_epi32(0x00FF00FF);
    const __m128i blueRed = _mm_set1_epi32(77 << 16 | 29);
    const __m128i green = _mm_set1_epi32(150);
    const __m128i low6 = _mm_set1_epi8(0x3F);
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i limit = _mm_set1_epi8(static_cast<char>(std::clamp(level, 0, 255) ^ 0x80));
    const __m128i every = level > 255 ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    auto luma4 = [&](__m128i v) {
      const __m128i br = _mm_madd_epi16(_mm_and_si128(v, byteLanes), blueRed);
      const __m128i g = _mm_madd_epi16(_mm_and_si128(_mm_srli_epi32(v, 8), byteLanes), green);
      return _mm_srli_epi32(_mm_add_epi32(br, g), 8);
    };
    for (; x + 16 <= j.w; x += 16) {
      __m128i a[4];
      for (int k = 0; k < 4; ++k)
        a[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + x + 4 * k));
      const __m128i luma = _mm_packus_epi16(_mm_packs_epi32(luma4(a[0]), luma4(a[1])),
                                            _mm_packs_epi32(luma4(a[2]), luma4(a[3])));
      // Blocks of 16 never straddle the 256-pixel noise row.
      const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(noise + (x & 255)));
      // Bytes shifted right by 2 as 16-bit lanes, the bits from the next byte masked off.
      const __m128i m =
          _mm_add_epi8(_mm_sub_epi8(luma, _mm_and_si128(_mm_srli_epi16(luma, 2), low6)),
                       _mm_and_si128(_mm_srli_epi16(n, 2), low6));
      const __m128i m8 = _mm_or_si128(_mm_cmplt_epi8(_mm_xor_si128(m, bias), limit), every);
      // All sixteen from the old picture: the new one's line is not read.
      if (_mm_movemask_epi8(m8) == 0) {
        for (int k = 0; k < 4; ++k)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x + 4 * k), a[k]);
        continue;
      }
      const __m128i m16lo = _mm_unpacklo_epi8(m8, m8), m16hi = _mm_unpackhi_epi8(m8, m8);
      const __m128i sel[4] = {_mm_unpacklo_epi16(m16lo, m16lo), _mm_unpackhi_epi16(m16lo, m16lo),
                              _mm_unpacklo_epi16(m16hi, m16hi), _mm_unpackhi_epi16(m16hi, m16hi)};
      for (int k = 0; k < 4; ++k) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + x + 4 * k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x + 4 * k),
                         _mm_or_si128(_mm_and_si128(sel[k], b), _mm_andnot_si128(sel[k], a[k])));
      }
    }
#endif
    for (; x < j.w; ++x) {
      const uint8_t* s = reinterpret_cast<const uint8_t*>(f + x);
      const uint8_t luma =
          static_cast<uint8_t>(static_cast<uint16_t>(s[0] * 29 + s[1] * 150 + s[2] * 77) >> 8);
      o[x] = BurnThreshold(luma, noise[x & 255]) < level ? t[x] : f[x];
    }
  }
}

void SoftWipe(const Job& j, int dir) {
  const bool across = dir < 2;
  const int len = across ? j.w : j.h;
  const double band = std::max(1.0, len / 5.0);
  const double edge = j.p * (len + band);  // the new picture is full before edge - band
  // Weight of the new picture at position t along the wipe (t from the start side).
  auto weightAt = [&](int t) { return Weight256((edge - (t + 0.5)) / band); };
  if (across) {
    std::vector<uint16_t> wb(static_cast<std::size_t>(j.w) * 4);
    for (int x = 0; x < j.w; ++x) {
      const int t = dir == 0 ? x : j.w - 1 - x;
      for (int c = 0; c < 4; ++c) wb[static_cast<std::size_t>(x) * 4 + c] = uint16_t(weightAt(t));
    }
    // Only the band needs blending; either side is a plain copy.
    auto full = [&](int x) {
      const uint16_t v = wb[static_cast<std::size_t>(x) * 4];
      return v == 0 || v == 256;
    };
    int b0 = 0, b1 = j.w;
    while (b0 < j.w && full(b0)) ++b0;
    while (b1 > b0 && full(b1 - 1)) --b1;
    const bool leftIsNew = dir == 0;
    for (int y = 0; y < j.h; ++y) {
      Px* o = j.outRow(y);
      const Px* f = j.fromRow(y);
      const Px* t = j.toRow(y);
      CopyPx(o, leftIsNew ? t : f, b0);
      BlendBytesVar(Bytes(o + b0), Bytes(f + b0), Bytes(t + b0), wb.data() + b0 * 4, (b1 - b0) * 4);
      CopyPx(o + b1, (leftIsNew ? f : t) + b1, j.w - b1);
    }
  } else {
    for (int y = 0; y < j.h; ++y) {
      const int wt = weightAt(dir == 2 ? y : j.h - 1 - y);
      if (wt == 0 || wt == 256)
        CopyPx(j.outRow(y), wt ? j.toRow(y) : j.fromRow(y), j.w);
      else
        BlendBytes(Bytes(j.outRow(y)), Bytes(j.fromRow(y)), Bytes(j.toRow(y)), j.w * 4, wt);
    }
  }
}

void Ripple(const Job& j, int) {
  // Rows sway in a travelling wave that calms down as the pictures cross-fade.
  const double amp = std::sin(M_PI * j.p) * std::max(1.0, j.w / 40.0);
  const double k = 2 * M_PI * 5 / std::max(1, j.h);
  const int wt = Weight256(j.p);
  for (int y = 0; y < j.h; ++y) {
    int d = static_cast<int>(std::lround(amp * std::sin(k * y - j.p * 6 * M_PI)));
    d = std::max(-(j.w - 1), std::min(j.w - 1, d));
    Px* o = j.outRow(y);
    const Px* f = j.fromRow(y);
    const Px* t = j.toRow(y);
    // out[x] takes x + d, clamped to the row at either end.
    const int x0 = std::max(0, -d), x1 = std::min(j.w, j.w - d);
    BlendBytes(Bytes(o + x0), Bytes(f + x0 + d), Bytes(t + x0 + d), (x1 - x0) * 4, wt);
    const int edge = d < 0 ? 0 : j.w - 1;
    for (int x = 0; x < x0; ++x) BlendBytes(Bytes(o + x), Bytes(f + edge), Bytes(t + edge), 4, wt);
    for (int x = x1; x < j.w; ++x)
      BlendBytes(Bytes(o + x), Bytes(f + edge), Bytes(t + edge), 4, wt);
  }
}

}  // namespace glimmer::transitions

#include "core/imaging/plane_resample.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 is chosen at run time, and only where the compiler keeps 32-byte
// values aligned on the stack: not for Windows, whose ABI aligns to 16.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#define GLIMMER_PLANE_AVX2 1
#include <immintrin.h>
#endif

namespace glimmer {

namespace {
constexpr int kLanczosBits = 14;  // as LanczosResampler
constexpr int kMidBits = 6;
constexpr int kDown = kLanczosBits - kMidBits;
constexpr int32_t kHalf = 1 << (kDown - 1);
constexpr int kAcross = kLanczosBits + kMidBits;
constexpr int32_t kRound = 1 << (kAcross - 1);

// ---- down: mid[i] = (sum of weight * row value + half) >> kDown ----

void DownScalar(const uint8_t* const* rows, const int16_t* w, int count, std::size_t from,
                std::size_t n, int16_t* mid) {
  for (std::size_t i = from; i < n; ++i) {
    int32_t a = kHalf;
    for (int k = 0; k < count; ++k) a += w[k] * rows[k][i];
    mid[i] = int16_t(a >> kDown);
  }
}

#if defined(__SSE2__)
// pairs: per two taps their weights as one 32-bit value, eight times over.
std::size_t DownSse2(const uint8_t* const* rows, const int32_t* pairs, int np, std::size_t i,
                     std::size_t n, int16_t* mid) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(kHalf);
  // 16 values at a time share each pair's row and weight loads.
  for (; i + 16 <= n; i += 16) {
    __m128i lo0 = half, hi0 = half, lo1 = half, hi1 = half;
    for (int p = 0; p < np; ++p) {
      const __m128i ra = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * p] + i));
      const __m128i rb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * p + 1] + i));
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 8 * p));
      const __m128i a0 = _mm_unpacklo_epi8(ra, zero), a1 = _mm_unpackhi_epi8(ra, zero);
      const __m128i b0 = _mm_unpacklo_epi8(rb, zero), b1 = _mm_unpackhi_epi8(rb, zero);
      lo0 = _mm_add_epi32(lo0, _mm_madd_epi16(_mm_unpacklo_epi16(a0, b0), w));
      hi0 = _mm_add_epi32(hi0, _mm_madd_epi16(_mm_unpackhi_epi16(a0, b0), w));
      lo1 = _mm_add_epi32(lo1, _mm_madd_epi16(_mm_unpacklo_epi16(a1, b1), w));
      hi1 = _mm_add_epi32(hi1, _mm_madd_epi16(_mm_unpackhi_epi16(a1, b1), w));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(mid + i),
                     _mm_packs_epi32(_mm_srai_epi32(lo0, kDown), _mm_srai_epi32(hi0, kDown)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(mid + i + 8),
                     _mm_packs_epi32(_mm_srai_epi32(lo1, kDown), _mm_srai_epi32(hi1, kDown)));
  }
  for (; i + 8 <= n; i += 8) {
    __m128i lo = half, hi = half;
    for (int p = 0; p < np; ++p) {
      const __m128i a = _mm_unpacklo_epi8(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[2 * p] + i)), zero);
      const __m128i b = _mm_unpacklo_epi8(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[2 * p + 1] + i)), zero);
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 8 * p));
      lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w));
      hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(mid + i),
                     _mm_packs_epi32(_mm_srai_epi32(lo, kDown), _mm_srai_epi32(hi, kDown)));
  }
  return i;
}
#endif

#if GLIMMER_PLANE_AVX2
// One pair of rows into the sums of 32 values.
__attribute__((target("avx2"), always_inline)) inline void DownStepAvx2(
    const uint8_t* ra, const uint8_t* rb, const int32_t* pair, __m256i& lo0, __m256i& hi0,
    __m256i& lo1, __m256i& hi1) {
  const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pair));
  const __m256i a0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ra)));
  const __m256i b0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rb)));
  const __m256i a1 =
      _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ra + 16)));
  const __m256i b1 =
      _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + 16)));
  lo0 = _mm256_add_epi32(lo0, _mm256_madd_epi16(_mm256_unpacklo_epi16(a0, b0), w));
  hi0 = _mm256_add_epi32(hi0, _mm256_madd_epi16(_mm256_unpackhi_epi16(a0, b0), w));
  lo1 = _mm256_add_epi32(lo1, _mm256_madd_epi16(_mm256_unpacklo_epi16(a1, b1), w));
  hi1 = _mm256_add_epi32(hi1, _mm256_madd_epi16(_mm256_unpackhi_epi16(a1, b1), w));
}

__attribute__((target("avx2"))) std::size_t DownAvx2(const uint8_t* const* rows,
                                                     const int32_t* pairs, int np, std::size_t i,
                                                     std::size_t n, int16_t* mid) {
  const __m256i half = _mm256_set1_epi32(kHalf);
  // 32 values at a time share each pair's row and weight loads.
  for (; i + 32 <= n; i += 32) {
    __m256i lo0 = half, hi0 = half, lo1 = half, hi1 = half;
    // Two pairs a turn: the loop's own work, and the register moves the
    // compiler makes at its end, once per two.
    int p = 0;
    for (; p + 2 <= np; p += 2) {
      DownStepAvx2(rows[2 * p] + i, rows[2 * p + 1] + i, pairs + 8 * p, lo0, hi0, lo1, hi1);
      DownStepAvx2(rows[2 * p + 2] + i, rows[2 * p + 3] + i, pairs + 8 * p + 8, lo0, hi0, lo1, hi1);
    }
    if (p < np)
      DownStepAvx2(rows[2 * p] + i, rows[2 * p + 1] + i, pairs + 8 * p, lo0, hi0, lo1, hi1);
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(mid + i),
        _mm256_packs_epi32(_mm256_srai_epi32(lo0, kDown), _mm256_srai_epi32(hi0, kDown)));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(mid + i + 16),
        _mm256_packs_epi32(_mm256_srai_epi32(lo1, kDown), _mm256_srai_epi32(hi1, kDown)));
  }
  for (; i + 16 <= n; i += 16) {
    __m256i lo = half, hi = half;
    for (int p = 0; p < np; ++p) {
      const __m256i a =
          _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * p] + i)));
      const __m256i b = _mm256_cvtepu8_epi16(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2 * p + 1] + i)));
      const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + 8 * p));
      // In-lane unpacks and the in-lane pack below undo each other's order.
      lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), w));
      hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), w));
    }
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(mid + i),
        _mm256_packs_epi32(_mm256_srai_epi32(lo, kDown), _mm256_srai_epi32(hi, kDown)));
  }
  return i;
}
#endif

// ---- across: out[x] = clamp((sum of weight * mid + round) >> kAcross) ----

void AcrossScalar(const int16_t* mid, const int* first, const int16_t* w, int k, int from, int n,
                  uint8_t* out) {
  for (int x = from; x < n; ++x) {
    const int16_t* s = mid + first[x];
    const int16_t* wx = w + std::size_t(x) * std::size_t(k);
    int32_t a = kRound;
    for (int t = 0; t < k; ++t) a += wx[t] * s[t];
    out[x] = uint8_t(std::clamp(a >> kAcross, 0, 255));
  }
}

#if defined(__SSE2__)
// C runs of 8 weights per output value (0: k / 8 of them, counted at run
// time); a fixed count lets the compiler keep the sums in registers.
template <int C>
int AcrossSse2(const int16_t* mid, const int* first, const int16_t* w, int k, int n, uint8_t* out) {
  const __m128i round = _mm_set1_epi32(kRound);
  const int runs = C ? C : k / 8;
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    __m128i s[4];
    for (int o = 0; o < 4; ++o) {
      const int16_t* m = mid + first[x + o];
      const int16_t* wx = w + std::size_t(x + o) * std::size_t(k);
      __m128i a = _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(wx)));
      for (int t = 1; t < runs; ++t)
        a = _mm_add_epi32(
            a, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 8 * t)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(wx + 8 * t))));
      s[o] = a;
    }
    // Four sums of four into one vector.
    const __m128i ab =
        _mm_add_epi32(_mm_unpacklo_epi32(s[0], s[1]), _mm_unpackhi_epi32(s[0], s[1]));
    const __m128i cd =
        _mm_add_epi32(_mm_unpacklo_epi32(s[2], s[3]), _mm_unpackhi_epi32(s[2], s[3]));
    __m128i v = _mm_add_epi32(_mm_unpacklo_epi64(ab, cd), _mm_unpackhi_epi64(ab, cd));
    v = _mm_srai_epi32(_mm_add_epi32(v, round), kAcross);
    v = _mm_packs_epi32(v, v);
    const int32_t px = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
    std::memcpy(out + x, &px, 4);
  }
  return x;
}

int AcrossSse2Any(const int16_t* mid, const int* first, const int16_t* w, int k, int n,
                  uint8_t* out) {
  switch (k / 8) {
    case 1:
      return AcrossSse2<1>(mid, first, w, k, n, out);
    case 2:
      return AcrossSse2<2>(mid, first, w, k, n, out);
    case 3:
      return AcrossSse2<3>(mid, first, w, k, n, out);
    case 4:
      return AcrossSse2<4>(mid, first, w, k, n, out);
    default:
      return AcrossSse2<0>(mid, first, w, k, n, out);
  }
}
#endif

#if GLIMMER_PLANE_AVX2
// k is a multiple of 16 here: C runs of 16 (0: counted at run time).
template <int C>
__attribute__((target("avx2"))) int AcrossAvx2(const int16_t* mid, const int* first,
                                               const int16_t* w, int k, int n, uint8_t* out) {
  const __m256i round = _mm256_set1_epi32(kRound);
  const int runs = C ? C : k / 16;
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    __m256i s[8];
    for (int o = 0; o < 8; ++o) {
      const int16_t* m = mid + first[x + o];
      const int16_t* wx = w + std::size_t(x + o) * std::size_t(k);
      __m256i a = _mm256_madd_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(m)),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wx)));
      for (int t = 1; t < runs; ++t)
        a = _mm256_add_epi32(
            a,
            _mm256_madd_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + 16 * t)),
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wx + 16 * t))));
      s[o] = a;
    }
    // Eight sums of eight: pairwise within lanes, then the two lanes added.
    const __m256i q0 =
        _mm256_hadd_epi32(_mm256_hadd_epi32(s[0], s[1]), _mm256_hadd_epi32(s[2], s[3]));
    const __m256i q1 =
        _mm256_hadd_epi32(_mm256_hadd_epi32(s[4], s[5]), _mm256_hadd_epi32(s[6], s[7]));
    __m256i v = _mm256_add_epi32(_mm256_permute2x128_si256(q0, q1, 0x20),
                                 _mm256_permute2x128_si256(q0, q1, 0x31));
    v = _mm256_srai_epi32(_mm256_add_epi32(v, round), kAcross);
    v = _mm256_packs_epi32(v, v);
    v = _mm256_packus_epi16(v, v);
    const int32_t lo = _mm_cvtsi128_si32(_mm256_castsi256_si128(v));
    const int32_t hi = _mm_cvtsi128_si32(_mm256_extracti128_si256(v, 1));
    std::memcpy(out + x, &lo, 4);
    std::memcpy(out + x + 4, &hi, 4);
  }
  return x;
}

int AcrossAvx2Any(const int16_t* mid, const int* first, const int16_t* w, int k, int n,
                  uint8_t* out) {
  switch (k / 16) {
    case 1:
      return AcrossAvx2<1>(mid, first, w, k, n, out);
    case 2:
      return AcrossAvx2<2>(mid, first, w, k, n, out);
    default:
      return AcrossAvx2<0>(mid, first, w, k, n, out);
  }
}
#endif

PlaneSimd Resolve(PlaneSimd s) {
  if (s != PlaneSimd::Best) return s;
  if (PlaneSimdAvailable(PlaneSimd::Avx2)) return PlaneSimd::Avx2;
  if (PlaneSimdAvailable(PlaneSimd::Sse2)) return PlaneSimd::Sse2;
  return PlaneSimd::Scalar;
}

}  // namespace

bool PlaneSimdAvailable(PlaneSimd level) {
  switch (level) {
    case PlaneSimd::Scalar:
    case PlaneSimd::Best:
      return true;
    case PlaneSimd::Sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case PlaneSimd::Avx2:
#if GLIMMER_PLANE_AVX2
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

PlaneResampler::PlaneResampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight, int batch,
                               std::size_t rowCapacity, uint8_t* out, std::size_t outStride,
                               PlaneSimd simd)
    : PlaneResampler(
          srcWidth, srcHeight,
          srcWidth > 0 && dstWidth > 0 ? BuildLanczosAxis(srcWidth, dstWidth) : LanczosAxis{},
          srcHeight > 0 && dstHeight > 0 ? BuildLanczosAxis(srcHeight, dstHeight) : LanczosAxis{},
          batch, rowCapacity, out, outStride, simd) {}

PlaneResampler::PlaneResampler(int srcWidth, int srcHeight, const LanczosAxis& x, LanczosAxis y,
                               int batch, std::size_t rowCapacity, uint8_t* out,
                               std::size_t outStride, PlaneSimd simd)
    : srcW_(srcWidth),
      srcH_(srcHeight),
      dstW_(int(x.first.size())),
      dstH_(int(y.first.size())),
      out_(out),
      outStride_(outStride),
      simd_(Resolve(simd)),
      y_(std::move(y)) {
  if (srcW_ <= 0 || srcH_ <= 0 || dstW_ <= 0 || dstH_ <= 0 || batch <= 0 ||
      rowCapacity < std::size_t(srcW_))
    throw std::invalid_argument("PlaneResampler: bad sizes");
  if (!PlaneSimdAvailable(simd_)) throw std::invalid_argument("PlaneResampler: no such SIMD");
  const int unit = simd_ == PlaneSimd::Avx2 ? 16 : 8;
  kx_ = (x.maxCount + unit - 1) / unit * unit;
  xFirst_ = x.first;
  xWeights_.assign(std::size_t(dstW_) * std::size_t(kx_), 0);
  for (int j = 0; j < dstW_; ++j)
    for (int t = 0; t < x.count[std::size_t(j)]; ++t)
      xWeights_[std::size_t(j) * std::size_t(kx_) + std::size_t(t)] =
          x.weights[std::size_t(x.offset[std::size_t(j)] + t)];
  // The runs across read past the last value: zeros there, under zero weights.
  mid_.assign(std::size_t(srcW_) + std::size_t(kx_) + 16, 0);
  // Rows still wanted plus a batch being written (the taps of later output
  // rows start at or after those of earlier ones).
  ringRows_ = y_.maxCount + batch;
  // Rows an odd number of cache lines apart: rows a power of two apart
  // fall into the same few sets of the first-level cache, and the pass down
  // reads some 24 of them side by side for a 4:1 reduction.
  ringStride_ = (rowCapacity + 32 + 127) / 128 * 128 + 64;
  ring_.assign(ringStride_ * std::size_t(ringRows_), 0);
  scratch_.assign(ringStride_, 0);
  rowPtrs_.resize(std::size_t(y_.maxCount) + 1);
  pairs_.resize(std::size_t((y_.maxCount + 1) / 2) * 8);
}

uint8_t* PlaneResampler::rowFor(int y) {
  if (y < 0 || y >= srcH_) return scratch_.data();
  return ring_.data() + ringStride_ * std::size_t(y % ringRows_);
}

void PlaneResampler::rowsIn(int end) {
  have_ = std::max(have_, std::min(end, srcH_));
  while (next_ < dstH_) {
    const std::size_t j = std::size_t(next_);
    if (y_.first[j] + y_.count[j] > have_) break;
    emit();
    ++next_;
  }
}

void PlaneResampler::emit() {
  const std::size_t j = std::size_t(next_);
  const int count = y_.count[j], first = y_.first[j];
  const int16_t* yw = y_.weights.data() + y_.offset[j];
  const uint8_t** rows = rowPtrs_.data();
  for (int k = 0; k < count; ++k) rows[k] = rowFor(first + k);
  // An odd count pairs its last row with itself under a zero weight.
  rows[count] = rows[count - 1];
  const std::size_t n = std::size_t(srcW_);
  int16_t* mid = mid_.data();
  std::size_t i = 0;
  if (simd_ != PlaneSimd::Scalar) {
    const int np = (count + 1) / 2;
    for (int p = 0; p < np; ++p) {
      const int w0 = yw[2 * p], w1 = 2 * p + 1 < count ? yw[2 * p + 1] : 0;
      const int32_t v = int32_t(uint32_t(uint16_t(w1)) << 16 | uint16_t(w0));
      std::fill_n(pairs_.data() + 8 * p, 8, v);
    }
#if GLIMMER_PLANE_AVX2
    if (simd_ == PlaneSimd::Avx2) i = DownAvx2(rows, pairs_.data(), np, i, n, mid);
#endif
#if defined(__SSE2__)
    // After AVX2, fewer than 16 values are left: SSE2 takes what it can.
    i = DownSse2(rows, pairs_.data(), np, i, n, mid);
#endif
  }
  DownScalar(rows, yw, count, i, n, mid);

  uint8_t* o = out_ + outStride_ * j;
  int x = 0;
#if GLIMMER_PLANE_AVX2
  if (simd_ == PlaneSimd::Avx2)
    x = AcrossAvx2Any(mid, xFirst_.data(), xWeights_.data(), kx_, dstW_, o);
#endif
#if defined(__SSE2__)
  if (simd_ == PlaneSimd::Sse2)
    x = AcrossSse2Any(mid, xFirst_.data(), xWeights_.data(), kx_, dstW_, o);
#endif
  AcrossScalar(mid, xFirst_.data(), xWeights_.data(), kx_, x, dstW_, o);
}

}  // namespace glimmer

#include "core/imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <stdexcept>

namespace glimmer {

Rect FitRect(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  const int64_t pw = pictureWidth, ph = pictureHeight, aw = std::max(areaWidth, 0),
                ah = std::max(areaHeight, 0);
  int64_t w = aw, h = ah;
  if (pw > 0 && ph > 0) {
    if (pw * ah > ph * aw)
      h = (2 * aw * ph + pw) / (2 * pw);  // full width, height to the nearest pixel
    else if (pw * ah < ph * aw)
      w = (2 * ah * pw + ph) / (2 * ph);
  }
  const int x = int((aw - w) / 2), y = int((ah - h) / 2);
  return Rect{x, y, x + int(w), y + int(h)};
}

namespace {
// Each axis carries weights in 1/4096; the two together give 1/2^24, and
// 255 * 2^24 + rounding still fits in 32 bits.
constexpr int kWeightBits = 12;
constexpr uint32_t kOne = 1u << kWeightBits;
}  // namespace

namespace {
// Rounds num / den to the nearest integer, ties to even: the rounding that
// treats a position and its mirror image alike.
int64_t RoundHalfEven(int64_t num, int64_t den) {
  const int64_t q = num / den, r = num % den;
  if (2 * r > den || (2 * r == den && (q & 1))) return q + 1;
  return q;
}
}  // namespace

void AreaResampler::BuildTaps(int src, int dst, std::vector<Tap>& taps, std::vector<uint32_t>& w) {
  taps.resize(static_cast<std::size_t>(dst));
  w.clear();
  // Output pixel j covers [j*src, (j+1)*src) and source pixel i covers
  // [i*dst, (i+1)*dst), both in units of 1/dst source pixels. A weight is the
  // difference of two rounded boundaries, so the weights of one output pixel
  // add up to exactly 4096 (flat stays flat) and a mirrored picture gets
  // mirrored weights (flips commute with the stretch).
  for (int j = 0; j < dst; ++j) {
    const int64_t lo = int64_t(j) * src, hi = int64_t(j + 1) * src;
    const int first = int(lo / dst);
    const int last = int((hi - 1) / dst);
    Tap& t = taps[static_cast<std::size_t>(j)];
    t.first = first;
    t.count = last - first + 1;
    t.weights = int(w.size());
    for (int i = first; i <= last; ++i) {
      const int64_t a = std::max(lo, int64_t(i) * dst) - lo;
      const int64_t b = std::min(hi, int64_t(i + 1) * dst) - lo;
      w.push_back(uint32_t(RoundHalfEven(b * kOne, src) - RoundHalfEven(a * kOne, src)));
    }
  }
}

AreaResampler::AreaResampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight, int channels,
                             uint8_t* out, std::size_t outStride)
    : srcW_(srcWidth),
      srcH_(srcHeight),
      dstW_(dstWidth),
      dstH_(dstHeight),
      ch_(channels),
      out_(out),
      outStride_(outStride) {
  if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0 ||
      (channels != 3 && channels != 4))
    throw std::invalid_argument("AreaResampler: bad sizes");
  BuildTaps(srcW_, dstW_, xTaps_, xWeights_);
  BuildTaps(srcH_, dstH_, yTaps_, yWeights_);
  acc_.assign(static_cast<std::size_t>(srcW_) * ch_, 0u);
}

template <int CH>
void AreaResampler::horizontal(const uint32_t* src, uint8_t* dst) const {
  const uint32_t* wt = xWeights_.data();
  for (const Tap& t : xTaps_) {
    const uint32_t* s = src + static_cast<std::size_t>(t.first) * CH;
    const uint32_t* w = wt + t.weights;
    uint32_t a[CH];
    for (int c = 0; c < CH; ++c) a[c] = 1u << 23;  // rounding
    for (int k = 0; k < t.count; ++k, s += CH)
      for (int c = 0; c < CH; ++c) a[c] += w[k] * s[c];
    for (int c = 0; c < CH; ++c) dst[c] = uint8_t(a[c] >> 24);
    dst += CH;
  }
}

void AreaResampler::push(const uint8_t* srcRow) {
  if (have_ + 1 >= srcH_) return;
  const int r = ++have_;
  // Down first, then across: the sums down run over whole rows (the compiler
  // vectorises them) and the costlier pass across runs once per output row
  // rather than once per source row. Nothing is rounded between the passes,
  // so the order changes no result.
  //
  // An output row starts at or after the last source row of the one before,
  // so one sum is open at a time: a source row completes the current output
  // row and may then start (or, when enlarging, fill) the next ones.
  const std::size_t n = acc_.size();
  uint32_t* acc = acc_.data();
  while (next_ < dstH_) {
    const Tap& t = yTaps_[static_cast<std::size_t>(next_)];
    if (r < t.first) break;
    const uint32_t w = yWeights_[static_cast<std::size_t>(t.weights + r - t.first)];
    for (std::size_t i = 0; i < n; ++i) acc[i] += w * srcRow[i];
    if (r != t.first + t.count - 1) break;
    uint8_t* o = out_ + static_cast<std::size_t>(next_) * outStride_;
    if (srcW_ == dstW_) {
      for (std::size_t i = 0; i < n; ++i) o[i] = uint8_t((acc[i] + (1u << 11)) >> kWeightBits);
    } else if (ch_ == 3) {
      horizontal<3>(acc, o);
    } else {
      horizontal<4>(acc, o);
    }
    std::fill(acc_.begin(), acc_.end(), 0u);
    ++next_;
  }
}

namespace {
constexpr int kLanczosBits = 14;  // weights in 1/16384
constexpr int kMidBits = 6;       // fraction kept between the passes

double Lanczos(double x, double lobes) {
  x = std::fabs(x);
  if (x < 1e-9) return 1.0;
  if (x >= lobes) return 0.0;
  const double px = M_PI * x;
  return lobes * std::sin(px) * std::sin(px / lobes) / (px * px);
}
}  // namespace

namespace {
LanczosAxis MakeLanczosAxis(int src, double scale, double offset, int dst,
                            const LanczosKernel& kernel) {
  LanczosAxis a;
  a.first.resize(static_cast<std::size_t>(dst));
  a.count.resize(static_cast<std::size_t>(dst));
  a.offset.resize(static_cast<std::size_t>(dst));
  const double stretch = std::max(scale * kernel.widen, 1.0);
  const double support = kernel.lobes * stretch;
  std::vector<double> d;
  std::vector<int16_t>& w = a.weights;
  for (int j = 0; j < dst; ++j) {
    const double centre = (j + 0.5 + offset) * scale - 0.5;
    const int lo = std::max(0, int(std::floor(centre - support)));
    const int hi = std::min(src - 1, int(std::ceil(centre + support)));
    d.clear();
    double sum = 0;
    for (int i = lo; i <= hi; ++i) {
      d.push_back(Lanczos((i - centre) / stretch, kernel.lobes));
      sum += d.back();
    }
    // Rounded to 1/16384 and made to add up exactly, the largest weight
    // taking the remainder: flat stays flat.
    const std::size_t at = w.size();
    a.first[std::size_t(j)] = lo;
    a.count[std::size_t(j)] = hi - lo + 1;
    a.offset[std::size_t(j)] = int(at);
    int total = 0;
    std::size_t big = 0;
    for (std::size_t k = 0; k < d.size(); ++k) {
      const int v = int(std::lround(d[k] / sum * (1 << kLanczosBits)));
      w.push_back(int16_t(v));
      total += v;
      if (v > w[at + big]) big = k;
    }
    w[at + big] = int16_t(w[at + big] + (1 << kLanczosBits) - total);
    // Taps at either end that rounded to nothing are left out: the same
    // values for fewer multiplications.
    std::size_t lead = 0;
    while (w[at + lead] == 0) ++lead;
    std::size_t end = w.size();
    while (w[end - 1] == 0) --end;
    w.erase(w.begin() + std::ptrdiff_t(end), w.end());
    w.erase(w.begin() + std::ptrdiff_t(at), w.begin() + std::ptrdiff_t(at + lead));
    const int count = int(w.size() - at);
    a.first[std::size_t(j)] = lo + int(lead);
    a.count[std::size_t(j)] = count;
    a.maxCount = std::max(a.maxCount, count);
  }
  return a;
}
}  // namespace

LanczosAxis BuildLanczosAxis(int src, int dst) {
  return BuildLanczosAxis(src, double(src) / dst, 0.0, dst);
}

LanczosAxis BuildLanczosAxis(int src, double scale, double offset, int dst,
                             const LanczosKernel& kernel) {
  // A build's photos mostly share a size, and a JPEG's planes often do: the
  // last axes of this thread are kept, as their sines cost more than the
  // copy (about 1 ms for the four of a 12-MP photo). The planar road takes
  // four per picture size, so sixteen hold the sizes of a few cameras, and
  // a phone's landscape and portrait photos, at some 30 KB each.
  struct Entry {
    int src = 0, dst = 0;
    double scale = 0, offset = 0;
    LanczosKernel kernel;
    LanczosAxis axis;
  };
  constexpr int kKept = 16;
  thread_local Entry kept[kKept];
  thread_local int nextSlot = 0;
  for (const Entry& e : kept)
    if (e.src == src && e.dst == dst && e.scale == scale && e.offset == offset &&
        e.kernel == kernel)
      return e.axis;
  Entry& e = kept[nextSlot];
  nextSlot = (nextSlot + 1) % kKept;
  e.axis = MakeLanczosAxis(src, scale, offset, dst, kernel);
  e.src = src;
  e.dst = dst;
  e.scale = scale;
  e.offset = offset;
  e.kernel = kernel;
  return e.axis;
}

void LanczosResampler::BuildTaps(int src, int dst, std::vector<Tap>& taps,
                                 std::vector<int16_t>& w) {
  LanczosAxis a = BuildLanczosAxis(src, dst);
  taps.resize(static_cast<std::size_t>(dst));
  for (std::size_t j = 0; j < taps.size(); ++j) taps[j] = Tap{a.first[j], a.count[j], a.offset[j]};
  w = std::move(a.weights);
}

LanczosResampler::LanczosResampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight,
                                   uint8_t* out, std::size_t outStride)
    : srcW_(srcWidth),
      srcH_(srcHeight),
      dstW_(dstWidth),
      dstH_(dstHeight),
      out_(out),
      outStride_(outStride) {
  if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0)
    throw std::invalid_argument("LanczosResampler: bad sizes");
  BuildTaps(srcW_, dstW_, xTaps_, xWeights_);
  BuildTaps(srcH_, dstH_, yTaps_, yWeights_);
  for (const Tap& t : yTaps_) ringRows_ = std::max(ringRows_, t.count);
  const std::size_t n = static_cast<std::size_t>(srcW_) * 3;
  ring_.resize(n * static_cast<std::size_t>(ringRows_));
  rowPtrs_.resize(static_cast<std::size_t>(ringRows_));
  pairs_.resize(static_cast<std::size_t>(ringRows_ + 1) * 2);
  // Two taps' pixels are read 8 values at a time: room for the last one's.
  mid_.resize(n + 8);
  // The weights across as pairs (the second zero for an odd count), each pair
  // four times over for the three channels and the unused fourth.
  for (const Tap& t : xTaps_) {
    xPairStart_.push_back(int(xPairs_.size()));
    for (int k = 0; k < t.count; k += 2) {
      const int w0 = xWeights_[std::size_t(t.weights + k)];
      const int w1 = k + 1 < t.count ? xWeights_[std::size_t(t.weights + k + 1)] : 0;
      const int32_t v = int32_t(uint32_t(uint16_t(w1)) << 16 | uint16_t(w0));
      for (int q = 0; q < 4; ++q) xPairs_.push_back(v);
    }
  }
}

void LanczosResampler::push(const uint8_t* srcRow) {
  if (have_ + 1 >= srcH_) return;
  const int r = ++have_;
  const std::size_t n = static_cast<std::size_t>(srcW_) * 3;
  std::memcpy(ring_.data() + n * static_cast<std::size_t>(r % ringRows_), srcRow, n);
  // Output rows are emitted once their last source row is in; the taps of
  // the next rows start at or after those of the ones before.
  while (next_ < dstH_) {
    const Tap& t = yTaps_[static_cast<std::size_t>(next_)];
    if (t.first + t.count - 1 > r) break;
    emit();
    ++next_;
  }
}

void LanczosResampler::emit() {
  const Tap& t = yTaps_[static_cast<std::size_t>(next_)];
  const std::size_t n = static_cast<std::size_t>(srcW_) * 3;
  const int16_t* yw = yWeights_.data() + t.weights;
  const int count = t.count;
  const uint8_t** rows = rowPtrs_.data();
  for (int k = 0; k < count; ++k)
    rows[k] = ring_.data() + n * static_cast<std::size_t>((t.first + k) % ringRows_);
  int16_t* mid = mid_.data();
  constexpr int kDown = kLanczosBits - kMidBits;
  constexpr int32_t kHalf = 1 << (kDown - 1);
  // Down, eight values at a time with the sums in registers: two taps per
  // multiply-add (pixel bytes of two rows side by side as 16-bit pairs).
  std::size_t i = 0;
#if defined(__SSE2__)
  {
    // Each pair of weights four times over, for one 16-byte load.
    int32_t* pairs = pairs_.data();
    const int np = (count + 1) / 2;
    for (int p = 0; p < np; ++p) {
      const int w0 = yw[2 * p], w1 = 2 * p + 1 < count ? yw[2 * p + 1] : 0;
      const int32_t v = int32_t(uint32_t(uint16_t(w1)) << 16 | uint16_t(w0));
      for (int q = 0; q < 4; ++q) pairs[4 * p + q] = v;
    }
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(kHalf);
    for (; i + 8 <= n; i += 8) {
      __m128i lo = half, hi = half;
      for (int p = 0; p < np; ++p) {
        const __m128i a = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[2 * p] + i)), zero);
        const __m128i b =
            2 * p + 1 < count
                ? _mm_unpacklo_epi8(
                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[2 * p + 1] + i)), zero)
                : zero;
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 4 * p));
        lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w));
        hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(mid + i),
                       _mm_packs_epi32(_mm_srai_epi32(lo, kDown), _mm_srai_epi32(hi, kDown)));
    }
  }
#endif
  for (; i < n; ++i) {
    int32_t a = kHalf;
    for (int k = 0; k < count; ++k) a += yw[k] * rows[k][i];
    mid[i] = int16_t(a >> kDown);
  }
  // Across. With SSE2 one pixel at a time, its three channels side by side,
  // two taps per multiply-add.
  uint8_t* o = out_ + static_cast<std::size_t>(next_) * outStride_;
  const int16_t* wt = xWeights_.data();
  constexpr int shift = kLanczosBits + kMidBits;
  int x = 0;
#if defined(__SSE2__)
  {
    const __m128i round = _mm_set1_epi32(1 << (shift - 1));
    const int32_t* pairs = xPairs_.data();
    for (; x < dstW_; ++x) {
      const Tap& t = xTaps_[static_cast<std::size_t>(x)];
      const int16_t* s = mid + static_cast<std::size_t>(t.first) * 3;
      const int32_t* w = pairs + xPairStart_[static_cast<std::size_t>(x)];
      __m128i acc = round;
      for (int k = 0; k < t.count; k += 2, s += 6, w += 4) {
        // B G R of tap k and of tap k + 1 (the fourth value is not used;
        // its weight pairs with a zero when the count is odd).
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 3));
        acc = _mm_add_epi32(acc,
                            _mm_madd_epi16(_mm_unpacklo_epi16(a, b),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(w))));
      }
      const __m128i px = _mm_packus_epi16(_mm_packs_epi32(_mm_srai_epi32(acc, shift), acc), acc);
      const uint32_t v = uint32_t(_mm_cvtsi128_si32(px));
      o[0] = uint8_t(v);
      o[1] = uint8_t(v >> 8);
      o[2] = uint8_t(v >> 16);
      o += 3;
    }
  }
#endif
  for (; x < dstW_; ++x) {
    const Tap& t = xTaps_[static_cast<std::size_t>(x)];
    const int16_t* s = mid + static_cast<std::size_t>(t.first) * 3;
    const int16_t* w = wt + t.weights;
    int32_t b = 1 << (shift - 1), g = b, rr = b;
    for (int k = 0; k < t.count; ++k, s += 3) {
      b += w[k] * s[0];
      g += w[k] * s[1];
      rr += w[k] * s[2];
    }
    o[0] = uint8_t(std::clamp(b >> shift, 0, 255));
    o[1] = uint8_t(std::clamp(g >> shift, 0, 255));
    o[2] = uint8_t(std::clamp(rr >> shift, 0, 255));
    o += 3;
  }
}

void StretchDraw(Bitmap& dst, const Rect& r, const Bitmap& src) {
  if (r.width() <= 0 || r.height() <= 0 || src.empty()) return;
  const bool inside = r.left >= 0 && r.top >= 0 && r.right <= dst.width() &&
                      r.bottom <= dst.height() && src.format() == dst.format();
  if (!inside) {
    // Rare (clipped or converted): stretch into a scratch bitmap first.
    Bitmap tmp(r.width(), r.height(), src.format());
    StretchDraw(tmp, Rect{0, 0, r.width(), r.height()}, src);
    dst.draw(tmp, r.left, r.top);
    return;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(src.width()) * src.bytesPerPixel();
  if (r.width() == src.width() && r.height() == src.height()) {
    for (int y = 0; y < src.height(); ++y)
      std::memcpy(dst.at(r.left, r.top + y), src.row(y), rowBytes);
    return;
  }
  AreaResampler rs(src.width(), src.height(), r.width(), r.height(), src.bytesPerPixel(),
                   dst.at(r.left, r.top), dst.stride());
  for (int y = 0; y < src.height(); ++y) rs.push(src.row(y));
}

Bitmap Orient(const Bitmap& src, int orientation) {
  if (orientation < 2 || orientation > 8) return src;
  const int W = src.width(), H = src.height(), bpp = src.bytesPerPixel();
  const bool swap = orientation >= 5;
  Bitmap out(swap ? H : W, swap ? W : H, src.format());
  for (int y = 0; y < out.height(); ++y) {
    uint8_t* d = out.row(y);
    for (int x = 0; x < out.width(); ++x, d += bpp) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2:
          sx = W - 1 - x;
          break;
        case 3:
          sx = W - 1 - x;
          sy = H - 1 - y;
          break;
        case 4:
          sy = H - 1 - y;
          break;
        case 5:
          sx = y;
          sy = x;
          break;
        case 6:
          sx = y;
          sy = H - 1 - x;
          break;
        case 7:
          sx = W - 1 - y;
          sy = H - 1 - x;
          break;
        case 8:
          sx = W - 1 - y;
          sy = x;
          break;
      }
      std::memcpy(d, src.at(sx, sy), static_cast<std::size_t>(bpp));
    }
  }
  return out;
}

}  // namespace glimmer

#include "core/imaging/resample.h"

#include <algorithm>
#include <cstring>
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

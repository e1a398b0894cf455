#include "tests/unit/imaging/lanczos.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace glimmer::test {

namespace {

double Lanczos3(double x) {
  x = std::fabs(x);
  if (x < 1e-9) return 1.0;
  if (x >= 3.0) return 0.0;
  const double px = M_PI * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// Weights of a Lanczos-3 reduction (or enlargement) from src to dst samples,
// widened by the reduction so that it filters as well as it interpolates.
struct Taps {
  std::vector<int> first;
  std::vector<std::vector<double>> w;
};
Taps LanczosTaps(int src, int dst) {
  Taps t;
  const double scale = double(src) / dst, support = 3.0 * std::max(scale, 1.0);
  const double stretch = std::max(scale, 1.0);
  for (int j = 0; j < dst; ++j) {
    const double centre = (j + 0.5) * scale - 0.5;
    const int lo = std::max(0, int(std::floor(centre - support)));
    const int hi = std::min(src - 1, int(std::ceil(centre + support)));
    std::vector<double> w;
    double sum = 0;
    for (int i = lo; i <= hi; ++i) {
      const double v = Lanczos3((i - centre) / stretch);
      w.push_back(v);
      sum += v;
    }
    for (double& v : w) v /= sum;
    t.first.push_back(lo);
    t.w.push_back(std::move(w));
  }
  return t;
}

// The picture resampled to w x h, 3 channels, unrounded and unclamped.
}  // namespace

std::vector<double> LanczosReference(const Bitmap& src, int w, int h) {
  const int W = src.width(), H = src.height();
  const Taps tx = LanczosTaps(W, w), ty = LanczosTaps(H, h);
  std::vector<double> across(std::size_t(w) * H * 3);
  for (int y = 0; y < H; ++y) {
    const uint8_t* s = src.row(y);
    for (int x = 0; x < w; ++x) {
      double a[3] = {0, 0, 0};
      const std::vector<double>& wt = tx.w[x];
      for (std::size_t k = 0; k < wt.size(); ++k) {
        const uint8_t* p = s + std::size_t(tx.first[x] + int(k)) * 3;
        for (int c = 0; c < 3; ++c) a[c] += wt[k] * p[c];
      }
      for (int c = 0; c < 3; ++c) across[(std::size_t(y) * w + x) * 3 + c] = a[c];
    }
  }
  std::vector<double> out(std::size_t(w) * h * 3, 0.0);
  for (int y = 0; y < h; ++y) {
    const std::vector<double>& wt = ty.w[y];
    double* o = &out[std::size_t(y) * w * 3];
    for (std::size_t k = 0; k < wt.size(); ++k) {
      const double* s = &across[std::size_t(ty.first[y] + int(k)) * w * 3];
      for (int i = 0; i < w * 3; ++i) o[i] += wt[k] * s[i];
    }
  }
  return out;
}

double PsnrInRect(const Bitmap& got, const Rect& r, const std::vector<double>& ref) {
  double sum = 0;
  for (int y = 0; y < r.height(); ++y) {
    const uint8_t* p = got.at(r.left, r.top + y);
    const double* q = &ref[std::size_t(y) * r.width() * 3];
    for (int i = 0; i < r.width() * 3; ++i) {
      const double d = p[i] - std::min(255.0, std::max(0.0, q[i]));
      sum += d * d;
    }
  }
  const double mse = sum / (double(r.width()) * r.height() * 3);
  return 10.0 * std::log10(255.0 * 255.0 / std::max(mse, 1e-12));
}

}  // namespace glimmer::test

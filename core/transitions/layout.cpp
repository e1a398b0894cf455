#include "core/transitions/layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace glimmer {

namespace {

Bitmap ToBgra(const Bitmap& picture) {
  if (picture.format() == PixelFormat::Bgra32) return picture;
  Bitmap out(picture.width(), picture.height(), PixelFormat::Bgra32);
  for (int y = 0; y < picture.height(); ++y) {
    const uint8_t* s = picture.row(y);
    uint8_t* d = out.row(y);
    for (int x = 0; x < picture.width(); ++x, s += 3, d += 4) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = 255;
    }
  }
  return out;
}

// Filter taps for one axis: output i takes sum(weight * src[first + k]).
struct Taps {
  std::vector<int> first, count;
  std::vector<int> weight;  // 1 << 14 in total per output
  int maxCount = 0;
};

Taps MakeTaps(int srcLen, int dstLen) {
  Taps t;
  const double scale = double(srcLen) / dstLen;
  const double support = std::max(1.0, scale);  // triangle filter, widened when shrinking
  t.maxCount = static_cast<int>(std::ceil(support * 2)) + 1;
  for (int i = 0; i < dstLen; ++i) {
    const double centre = (i + 0.5) * scale;
    const int a = std::max(0, static_cast<int>(std::floor(centre - support)));
    const int b = std::min(srcLen - 1, static_cast<int>(std::ceil(centre + support)));
    std::vector<double> w;
    double sum = 0;
    for (int k = a; k <= b; ++k) {
      const double v = std::max(0.0, 1 - std::fabs((k + 0.5 - centre) / support));
      w.push_back(v);
      sum += v;
    }
    if (sum <= 0) {  // degenerate: nearest source
      w.assign(w.size(), 0);
      const int nearest = std::min(srcLen - 1, std::max(0, static_cast<int>(centre)));
      w[static_cast<std::size_t>(nearest - a)] = 1;
      sum = 1;
    }
    t.first.push_back(a);
    t.count.push_back(b - a + 1);
    int given = 0;
    const std::size_t base = t.weight.size();
    for (double v : w) {
      const int q = static_cast<int>(std::lround(v / sum * 16384));
      t.weight.push_back(q);
      given += q;
    }
    // Rounding must not change the brightness: put the remainder on the largest tap.
    auto big = std::max_element(t.weight.begin() + static_cast<long>(base), t.weight.end());
    *big += 16384 - given;
  }
  return t;
}

}  // namespace

Bitmap ResampleBgra(const Bitmap& src, int width, int height) {
  Bitmap out(width, height, PixelFormat::Bgra32);
  if (src.empty() || out.empty()) return out;
  if (src.width() == width && src.height() == height) return src;
  const Taps tx = MakeTaps(src.width(), width), ty = MakeTaps(src.height(), height);
  std::vector<std::size_t> offset(static_cast<std::size_t>(width));
  {
    std::size_t o = 0;
    for (int i = 0; i < width; ++i) {
      offset[static_cast<std::size_t>(i)] = o;
      o += static_cast<std::size_t>(tx.count[static_cast<std::size_t>(i)]);
    }
  }
  // Horizontal pass into rows of the source height, then the vertical one.
  Bitmap mid(width, src.height(), PixelFormat::Bgra32);
  for (int y = 0; y < src.height(); ++y) {
    const uint8_t* s = src.row(y);
    uint8_t* d = mid.row(y);
    for (int i = 0; i < width; ++i) {
      const int a = tx.first[static_cast<std::size_t>(i)];
      const int n = tx.count[static_cast<std::size_t>(i)];
      const int* w = tx.weight.data() + offset[static_cast<std::size_t>(i)];
      int acc[4] = {8192, 8192, 8192, 8192};
      for (int k = 0; k < n; ++k)
        for (int c = 0; c < 4; ++c) acc[c] += w[k] * s[(a + k) * 4 + c];
      for (int c = 0; c < 4; ++c)
        d[i * 4 + c] = static_cast<uint8_t>(std::clamp(acc[c] >> 14, 0, 255));
    }
  }
  std::vector<int> acc(static_cast<std::size_t>(width) * 4);
  std::size_t o = 0;
  for (int j = 0; j < height; ++j) {
    const int a = ty.first[static_cast<std::size_t>(j)];
    const int n = ty.count[static_cast<std::size_t>(j)];
    std::fill(acc.begin(), acc.end(), 8192);
    for (int k = 0; k < n; ++k) {
      const int w = ty.weight[o + static_cast<std::size_t>(k)];
      const uint8_t* s = mid.row(a + k);
      for (std::size_t i = 0; i < acc.size(); ++i) acc[i] += w * s[i];
    }
    o += static_cast<std::size_t>(n);
    uint8_t* d = out.row(j);
    for (std::size_t i = 0; i < acc.size(); ++i)
      d[i] = static_cast<uint8_t>(std::clamp(acc[i] >> 14, 0, 255));
  }
  return out;
}

Bitmap LayoutPicture(const Bitmap& picture, int width, int height, bool stretch, bool center) {
  Bitmap pic = ToBgra(picture);
  if (stretch) return ResampleBgra(pic, width, height);
  Bitmap out(width, height, PixelFormat::Bgra32);
  const int dx = center ? (width - pic.width()) / 2 : 0;
  const int dy = center ? (height - pic.height()) / 2 : 0;
  const int x0 = std::max(0, dx), x1 = std::min(width, dx + pic.width());
  if (x0 >= x1) return out;
  for (int y = std::max(0, dy); y < std::min(height, dy + pic.height()); ++y)
    std::memcpy(out.row(y) + x0 * 4, pic.row(y - dy) + (x0 - dx) * 4,
                static_cast<std::size_t>(x1 - x0) * 4);
  return out;
}

}  // namespace glimmer

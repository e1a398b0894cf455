#include "core/composer/decorations_art.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>

#include "core/imaging/frameManagerUnit.h"
#include "core/imaging/picture.h"
#include "core/imaging/prepare.h"
#include "core/imaging/resample.h"

namespace glimmer {

namespace {

uint8_t Lerp(int a, int b, double t) {
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

}  // namespace

Bitmap SampleLandscape(int width, int height) {
  Bitmap p(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double v = static_cast<double>(y) / height;
      uint8_t* px = p.at(x, y);
      const double hill = height * (0.62 + 0.08 * std::sin(x * 6.0 / width));
      const double sun = std::hypot(x - width * 0.7, y - height * 0.35);
      if (y > hill) {
        const double t = (y - hill) / (height - hill);
        px[0] = Lerp(0x3a, 0x22, t), px[1] = Lerp(0x8a, 0x4a, t), px[2] = Lerp(0x4f, 0x1f, t);
      } else if (sun < height * 0.1) {
        px[0] = 0xa8, px[1] = 0xf1, px[2] = 0xff;
      } else {
        const double t = v * 1.4;
        px[0] = Lerp(0xd8, 0x8b, t), px[1] = Lerp(0x7d, 0xc9, t), px[2] = Lerp(0x3d, 0xf3, t);
      }
    }
  return p;
}

Bitmap FramedIllustration(const std::string& tilePath, int width, int height, int tileSide) {
  std::unique_ptr<TFrameManager> tiler;
  try {
    tiler = std::make_unique<TFrameManager>(tilePath);
  } catch (const std::exception&) {
  }
  if (!tiler || tiler->Tile().empty() || tileSide <= 0) return SampleLandscape(width, height);
  // Drawn at the tile's own scale, then shrunk as a whole, so the tile keeps
  // its look and nothing is written anywhere.
  const int n = tiler->Tile().width();
  const int W = width * n / tileSide, H = height * n / tileSide;
  Bitmap big = SampleLandscape(W, H), ring;
  tiler->DrawFrame(W, H, W, H, ring);
  // The ring covers the picture's edges, the canvas beyond it stays black,
  // and inside it the picture shows.
  const int hx = W % n / 2, hy = H % n / 2;
  const int left = hx + n, top = hy + n;
  const int right = W - (n + hx + W % n % 2), bottom = H - (n + hy + H % n % 2);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (x < left || x >= right || y < top || y >= bottom) {
        const uint8_t* s = ring.at(x, y);
        uint8_t* d = big.at(x, y);
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
      }
  Bitmap picture(width, height);
  StretchDraw(picture, Rect{0, 0, width, height}, big);
  return picture;
}

Bitmap MaskedIllustration(const std::string& maskPath, int width, int height) {
  Bitmap picture = SampleLandscape(width, height);
  try {
    ApplyMask(picture, maskPath);
  } catch (const std::exception&) {
    return SampleLandscape(width, height);
  }
  return picture;
}

}  // namespace glimmer

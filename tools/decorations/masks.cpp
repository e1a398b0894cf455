// The image masks, 640 x 480 (the build stretches a mask over the whole
// picture). White keeps the picture, black darkens it to black; edges are
// feathered so the darkening fades in.
#include <functional>

#include "tools/decorations/art.h"

namespace glimmer::art {

namespace {

constexpr int kW = 640, kH = 480;

// value(u, v) with u, v in -1..1 across the picture, 1 = keep.
Bitmap Paint(const std::function<double(double u, double v, double px, double py)>& value) {
  Bitmap m(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      double u = (x + 0.5) / kW * 2 - 1, v = (y + 0.5) / kH * 2 - 1;
      double k = Clamp01(value(u, v, x + 0.5, y + 0.5));
      Put(m, x, y, Color{k, k, k});
    }
  return m;
}

// Distance outside a rectangle with rounded corners, in pixels (negative
// inside).
double RoundedBox(double px, double py, double inset, double radius) {
  double hx = kW / 2.0 - inset - radius, hy = kH / 2.0 - inset - radius;
  double dx = std::abs(px - kW / 2.0) - hx, dy = std::abs(py - kH / 2.0) - hy;
  double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
  return outside + std::min(std::max(dx, dy), 0.0) - radius;
}

// A shape given by an inside test, sampled 4 x 4 per pixel and feathered by
// two box blurs of the given radius.
Bitmap Feathered(const std::function<bool(double u, double v)>& inside, int radius) {
  std::vector<double> k(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          hits += inside((x + (sx + 0.5) / 4) / kW * 2 - 1, (y + (sy + 0.5) / 4) / kH * 2 - 1);
      k[y * kW + x] = hits / 16.0;
    }
  auto blur = [&](bool across) {
    std::vector<double> out(k.size());
    const int len = across ? kW : kH, lines = across ? kH : kW;
    for (int l = 0; l < lines; ++l)
      for (int i = 0; i < len; ++i) {
        double sum = 0;
        for (int d = -radius; d <= radius; ++d) {
          int j = std::min(len - 1, std::max(0, i + d));
          sum += across ? k[l * kW + j] : k[j * kW + l];
        }
        (across ? out[l * kW + i] : out[i * kW + l]) = sum / (2 * radius + 1);
      }
    k.swap(out);
  };
  for (int pass = 0; pass < 2; ++pass) {
    blur(true);
    blur(false);
  }
  Bitmap m(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) Put(m, x, y, Color{k[y * kW + x], k[y * kW + x], k[y * kW + x]});
  return m;
}

}  // namespace

std::vector<Named> MakeMasks() {
  return {
      {"defaultMask.jpg", Paint([](double u, double v, double, double) {
         double d = std::sqrt(u * u + v * v);  // a soft vignette
         return 1 - 0.85 * Smooth(0.45, 1.35, d);
       })},
      {"softoval.jpg", Paint([](double u, double v, double, double) {
         double d = std::sqrt(u * u / 0.81 + v * v / 0.81);
         return 1 - Smooth(0.82, 1.0, d);
       })},
      {"roundedcorners.jpg", Paint([](double, double, double px, double py) {
         return 1 - Smooth(-4, 4, RoundedBox(px, py, 18, 56));
       })},
      {"softedges.jpg", Paint([](double, double, double px, double py) {
         return 1 - Smooth(-70, 0, RoundedBox(px, py, 6, 2));
       })},
      {"circle.jpg", Paint([](double, double, double px, double py) {
         double d = std::hypot(px - kW / 2.0, py - kH / 2.0);
         return 1 - Smooth(200, 232, d);
       })},
      {"heart.jpg", Feathered(
                        [](double u, double v) {
                          // The heart curve (x^2 + y^2 - 1)^3 <= x^2 y^3, upright.
                          double x = u * 1.3 * kW / kH, y = -v * 1.3 + 0.12;
                          double a = x * x + y * y - 1;
                          return a * a * a - x * x * y * y * y <= 0;
                        },
                        14)},
      {"spotlight.jpg", Paint([](double u, double v, double, double) {
         double d = std::hypot(u + 0.35, (v + 0.3) * 0.8);  // light from the upper left
         return 1 - 0.9 * Smooth(0.1, 1.6, d);
       })},
      {"cinema.jpg", Paint([](double, double, double, double py) {
         double bar = std::min(py, kH - py);  // letterbox bars top and bottom
         return Smooth(52, 64, bar);
       })},
  };
}

}  // namespace glimmer::art

#pragma once
// The benchmark's scene: shapes of three outlines (rectangles, ellipses of
// quadratic curves, stars), filled solid or with a linear or radial
// gradient, some stroked, sizes spread from 12 px to a fifth of the stage
// width, each moving and turning every frame. One description feeds both
// the generated movie and the rival renderer, so both draw the same frames.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/swf/records.h"

namespace glimmer::bench {

constexpr int kStageW = 1920, kStageH = 1080;

struct SceneShape {
  enum Outline { Rect, Ellipse, Star } outline;
  enum FillKind { Solid, Linear, Radial } fill;
  double w, h;  // px
  swf::Rgba c0, c1;
  bool stroked;
  double lineWidth;  // px
  swf::Rgba line;
  double x0, y0, vx, vy, a0, va;  // px, px per frame, radians, radians per frame

  // Outline points in px about the shape's centre: (x, y) anchors, and for
  // ellipses alternate control points (quadratic).
  std::vector<std::pair<double, double>> points() const {
    std::vector<std::pair<double, double>> p;
    if (outline == Rect) {
      p = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    } else if (outline == Ellipse) {
      const double k = 1 / std::cos(M_PI / 8);
      for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4, m = a + M_PI / 8;
        p.push_back({std::cos(a) * w / 2, std::sin(a) * h / 2});
        p.push_back({std::cos(m) * w / 2 * k, std::sin(m) * h / 2 * k});
      }
    } else {
      for (int i = 0; i < 10; ++i) {
        double a = i * M_PI / 5 - M_PI / 2, r = i % 2 ? 0.45 : 1.0;
        p.push_back({std::cos(a) * w / 2 * r, std::sin(a) * h / 2 * r});
      }
    }
    return p;
  }
  // Centre and angle at frame f (0-based), wrapping around the stage.
  void at(int f, double& x, double& y, double& angle) const {
    auto wrap = [](double v, double n) {
      double m = 400;
      double r = std::fmod(v + m, n + 2 * m);
      return (r < 0 ? r + n + 2 * m : r) - m;
    };
    x = wrap(x0 + vx * f, kStageW);
    y = wrap(y0 + vy * f, kStageH);
    angle = a0 + va * f;
  }
};

inline std::vector<SceneShape> MakeScene(int count, uint32_t seed = 7) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  auto color = [&](int alpha) {
    return swf::Rgba{static_cast<uint8_t>(u(rng) * 255), static_cast<uint8_t>(u(rng) * 255),
                     static_cast<uint8_t>(u(rng) * 255), static_cast<uint8_t>(alpha)};
  };
  std::vector<SceneShape> shapes;
  for (int i = 0; i < count; ++i) {
    SceneShape s;
    s.outline = static_cast<SceneShape::Outline>(i % 3);
    double f = u(rng);
    s.fill = f < 0.5 ? SceneShape::Solid : f < 0.75 ? SceneShape::Linear : SceneShape::Radial;
    // Log-uniform from 12 px to a fifth of the stage width.
    double size = 12 * std::pow(kStageW / 5.0 / 12, u(rng));
    s.w = size;
    s.h = size * (0.5 + 0.5 * u(rng));
    s.c0 = color(u(rng) < 0.7 ? 255 : 160);
    s.c1 = color(255);
    s.stroked = u(rng) < 0.4;
    s.lineWidth = 1 + 5 * u(rng);
    s.line = color(255);
    s.x0 = u(rng) * kStageW;
    s.y0 = u(rng) * kStageH;
    s.vx = (u(rng) - 0.5) * 16;
    s.vy = (u(rng) - 0.5) * 16;
    s.a0 = u(rng) * 6.28;
    s.va = (u(rng) - 0.5) * 0.1;
    shapes.push_back(s);
  }
  return shapes;
}

}  // namespace glimmer::bench

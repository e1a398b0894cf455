// The frame tiles. Each is a square segment of the top border: row 0 is the
// outer edge, the last row meets the picture. Patterns repeat across the tile
// so that neighbouring tiles meet, and run symmetric in x and y where the
// mitred corners would otherwise show a seam.
#include <functional>

#include "tools/decorations/art.h"

namespace glimmer::art {

namespace {

using Shader = std::function<Color(int x, int y, int n)>;

Bitmap Paint(int n, const Shader& shade) {
  Bitmap tile(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) Put(tile, x, y, shade(x, y, n));
  return tile;
}

Color GoldRamp(double t) {
  t = Clamp01(t);
  if (t < 0.6) return Mix(Hex(0x4a2f08), Hex(0xd4a840), t / 0.6);
  return Mix(Hex(0xd4a840), Hex(0xfff2b8), (t - 0.6) / 0.4);
}

// A rounded moulding between rows a and b: bright at its crest.
double Crest(double y, double a, double b) { return std::sin(kPi * Clamp01((y - a) / (b - a))); }

Color Gold(int x, int y, int) {
  const double yc = y + 0.5;
  if (y < 2) return GoldRamp(0.15 + 0.1 * y);
  if (y < 10) return GoldRamp(0.35 + 0.65 * Crest(yc, 2, 10));
  if (y < 18) {  // a row of beads, one every 8 pixels
    double dx = (x % 8) + 0.5 - 4, dy = yc - 14;
    double r = std::sqrt(dx * dx + dy * dy);
    if (r < 3.4) {
      double lit = Clamp01(1 - r / 3.4) * 0.8 + (dx < 0 && dy < 0 ? 0.2 : 0);
      return GoldRamp(0.35 + 0.65 * lit);
    }
    return GoldRamp(0.2);
  }
  if (y < 27) return GoldRamp(0.25 + 0.55 * (yc - 18) / 9);  // a cove, lighter inwards
  if (y < 29) return GoldRamp(0.95);
  return Hex(0x2a1a04);
}

Color Walnut(int x, int y, int n) {
  const double yc = y + 0.5;
  double grain = Noise(x / 10.0, y / 3.0, n / 10, 7) * 2.2;
  double rings = 0.5 + 0.5 * std::sin((yc + grain * 3) * 1.1);
  Color wood = Mix(Hex(0x4e2a12), Hex(0x8f5a2e), 0.35 + 0.45 * rings);
  if (y < 2) return wood * 0.55;
  if (y < 12) return wood * (0.8 + 0.45 * Crest(yc, 2, 12));
  if (y == 12 || y == 13) return wood * 0.45;  // a groove
  if (y < 33) return wood * (0.95 + 0.1 * Crest(yc, 14, 33));
  if (y < 35) return Mix(Hex(0xb88a3a), Hex(0xf0d38a), y == 33 ? 0.8 : 0.3);  // gilt liner
  return wood * (0.55 - 0.06 * (y - 35));
}

Color Silver(int x, int y, int n) {
  const double yc = y + 0.5;
  double brushed = (Noise(x / 1.5, y * 2.0, n * 2 / 3, 3) - 0.5) * 0.08;
  double v;
  if (y < 2)
    v = 0.3;
  else if (y < 14)
    v = 0.45 + 0.5 * Crest(yc, 2, 14);
  else if (y < 16)
    v = 0.35;
  else if (y < 28)
    v = 0.5 + 0.35 * Crest(yc, 16, 28);
  else
    v = 0.22 - 0.04 * (y - 28);
  return Mix(Hex(0x3a3f47), Hex(0xf4f7fb), Clamp01(v + brushed));
}

Color Ocean(int x, int y, int n) {
  if (y < 4) return Mix(Hex(0x0b1e46), Hex(0x16336e), y / 4.0);
  if (y < 6) return Hex(0xeef4ff);
  if (y < 16) {
    double wave = std::sin(2 * kPi * (x + 2 * std::sin(2 * kPi * y / 10.0)) / (n / 2.0));
    return Mix(Hex(0x2a64ac), Hex(0x6cb0ea), 0.5 + 0.35 * wave * Crest(y + 0.5, 6, 16));
  }
  if (y < 18) return Hex(0xeef4ff);
  return Mix(Hex(0x16336e), Hex(0x081635), (y - 18) / 6.0);
}

Color Rope(int x, int y, int) {
  const Color velvet = Hex(0x1d3a2b);
  if (y < 6 || y >= 26) {
    double edge = y < 6 ? 0.6 + 0.08 * y : 0.95 - 0.08 * (y - 26);
    return velvet * edge;
  }
  // Strands twist along the diagonal x + y, so the mitres join them.
  double strand = 0.5 + 0.5 * std::cos(2 * kPi * (x + y) / 8.0);
  double round = Crest(y + 0.5, 6, 26);
  Color fibre = Mix(Hex(0x8a6a34), Hex(0xf1d9a0), strand * 0.8 + 0.2);
  return fibre * (0.45 + 0.6 * round);
}

Color Film(int x, int y, int) {
  double hx = (x % 16) + 0.5, hy = y + 0.5;
  double dx = std::max(std::abs(hx - 8) - 2.5, 0.0), dy = std::max(std::abs(hy - 8) - 2.5, 0.0);
  double d = std::sqrt(dx * dx + dy * dy);
  if (d < 1.5) return Mix(Hex(0xe6e6e0), Hex(0x111111), Smooth(0.5, 1.5, d));
  if (y == 15) return Hex(0x5a5a5a);
  if (y >= 16) return Mix(Hex(0x1c1f26), Hex(0x0c0c0f), (y - 16) / 16.0);
  return Hex(0x121212);
}

Color Marble(int x, int y, int n) {
  double v = Noise(x / 8.0, y / 8.0, n / 8, 11) * 4 + Noise(x / 4.0, y / 4.0, n / 4, 5) * 1.5;
  double vein = std::abs(std::sin((x + y) * kPi / n * 2 + v * 2.2));
  Color stone = Mix(Hex(0x8c8a86), Hex(0xf3f1ec), Smooth(0.0, 0.35, vein));
  const double yc = y + 0.5;
  if (y < 2) return Hex(0x4a4845);
  if (y < 34) return stone * (0.88 + 0.14 * Crest(yc, 2, 34));
  if (y < 36) return Mix(Hex(0xb8913c), Hex(0xf4d98c), y == 34 ? 0.9 : 0.4);
  return Hex(0x3a3835) * (1 - 0.1 * (y - 36));
}

Color Roses(int x, int y, int) {
  const double yc = y + 0.5;
  Color velvet = Hex(0x5a0f1f) * (0.75 + 0.35 * Crest(yc, 0, 32));
  if (y == 2 || y == 29) return Hex(0xe8c36a);
  double fx = (x % 16) + 0.5 - 8, fy = yc - 15.5;
  double r = std::sqrt(fx * fx + fy * fy);
  double a = std::atan2(fy, fx);
  double petal = 4.5 + 1.2 * std::cos(5 * a);
  if (r < petal) {
    double inner = Clamp01(r / petal);
    Color rose = Mix(Hex(0xa8243e), Hex(0xf59ab0), inner);
    return r < 1.6 ? Hex(0xf7d36b) : rose * (0.8 + 0.3 * (1 - inner));
  }
  // Leaves between the roses.
  double lx = ((x + 8) % 16) + 0.5 - 8, ly = yc - 15.5;
  double leaf = (lx * lx) / 16.0 + (ly * ly) / 2.5;
  if (leaf < 1) return Mix(Hex(0x2f6b2a), Hex(0x7cbf5a), 1 - leaf);
  return velvet;
}

Color Ebony(int, int y, int) {
  const double yc = y + 0.5;
  if (y < 2) return Hex(0x2b2b2b);
  if (y < 20) {
    double sheen = Crest(yc, 2, 20);
    return Mix(Hex(0x070707), Hex(0x5c5c5c), sheen * sheen * sheen);
  }
  if (y < 22) return Mix(Hex(0xb48a2c), Hex(0xf8dd8d), y == 20 ? 0.9 : 0.4);
  return Hex(0x0b0b0b) * (1 + 0.3 * (y - 22) / 6.0);
}

Color Pearl(int x, int y, int) {
  const double yc = y + 0.5;
  Color cream = Hex(0xf4ead8);
  if (y < 2) return cream * 0.7;
  if (y < 14) {  // pearls on a cream band
    double dx = (x % 12) + 0.5 - 6, dy = yc - 8;
    double r = std::sqrt(dx * dx + dy * dy);
    if (r < 5) {
      double lit = 1 - r / 5;
      Color pearl = Mix(Hex(0xc9c0d6), Hex(0xffffff), lit);
      if (dx < -0.5 && dy < -0.5 && r < 2.8) pearl = Mix(pearl, Hex(0xffffff), 0.5);
      return pearl;
    }
    return cream * 0.85;
  }
  if (y < 22) return Mix(Hex(0xe8d9bc), Hex(0xfaf5ea), Crest(yc, 14, 22));
  return Mix(Hex(0xb8a58a), Hex(0x7a6a55), (y - 22) / 2.0);
}

}  // namespace

std::vector<Named> MakeFrames() {
  return {
      {"defalutFrm.bmp", Paint(32, Gold)}, {"walnut.bmp", Paint(40, Walnut)},
      {"silver.bmp", Paint(30, Silver)},   {"ocean.bmp", Paint(24, Ocean)},
      {"rope.bmp", Paint(32, Rope)},       {"filmstrip.bmp", Paint(32, Film)},
      {"marble.bmp", Paint(40, Marble)},   {"roses.bmp", Paint(32, Roses)},
      {"ebony.bmp", Paint(28, Ebony)},     {"pearls.bmp", Paint(24, Pearl)},
  };
}

}  // namespace glimmer::art

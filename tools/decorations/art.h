/*
 * Computes colours in unclamped doubles and limits them to bytes only in Put, so sums may
 * overshoot on the way. Noise blends hashed corner values from Lattice, with no stored state: the
 * same arguments and seed give the same result.
 */
#pragma once
// Small drawing helpers for the generated decorations: colours as floats,
// smooth steps, and noise that repeats across a tile so the edges meet.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/imaging/bitmap.h"

namespace glimmer::art {

constexpr double kPi = 3.14159265358979323846;

struct Color {
  double r = 0, g = 0, b = 0;
};
inline Color operator*(Color c, double k) { return {c.r * k, c.g * k, c.b * k}; }
inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Color Mix(Color a, Color b, double t) { return a * (1 - t) + b * t; }
inline Color Hex(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}
inline double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }
// The edges must differ; with e0 above e1 the step falls instead of rising. Smooth(0, 1, 0.25) is
// 0.15625.
inline double Smooth(double e0, double e1, double x) {
  double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Leaves the fourth byte alone, so alpha must be set separately.
inline void Put(Bitmap& b, int x, int y, Color c) {
  uint8_t* p = b.at(x, y);
  p[0] = static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255));
  p[1] = static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255));
  p[2] = static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255));
}

// Value noise on a lattice that wraps every `period` cells along x.
inline double Lattice(int x, int y, int period, uint32_t seed) {
  // The double remainder wraps negative cells too: x = -1 with period 8 reads cell 7. Rows do not
  // wrap.
  uint32_t h = static_cast<uint32_t>(((x % period) + period) % period) * 374761393u +
               static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
inline double Noise(double x, double y, int period, uint32_t seed) {
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  double fx = x - xi, fy = y - yi;
  // Eases the fractions so the slope is zero at lattice lines and cells join without creases.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  double a = Lattice(xi, yi, period, seed), b = Lattice(xi + 1, yi, period, seed);
  double c = Lattice(xi, yi + 1, period, seed), d = Lattice(xi + 1, yi + 1, period, seed);
  return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

struct Named {
  std::string name;
  Bitmap picture;
};

std::vector<Named> MakeFrames();
std::vector<Named> MakeMasks();

}  // namespace glimmer::art

#pragma once
// A library fed tag bodies from our writer and a canvas over a white target,
// with pixels read back as straight RGBA.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/swf/graphics/graphics.h"
#include "tools/swfwriter/swf_shapes.h"

namespace glimmer::swf::testing {

inline Rgba PixelAt(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.at(x, y);
  return {p[2], p[1], p[0], p[3]};
}

inline std::string Show(Rgba c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

// Each channel within `tol` levels.
inline ::testing::AssertionResult Near(Rgba got, Rgba want, int tol = 2) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol && std::abs(got.a - want.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << Show(got) << ", want " << Show(want);
}

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

// Twips to pixels at 1:1.
inline Matrix Px() { return Matrix::Scale(1 / 20.0, 1 / 20.0); }

struct DrawFixture {
  explicit DrawFixture(int w = 64, int h = 64, int version = 10)
      : library(version), target(w, h, PixelFormat::Bgra32) {}

  void define(uint16_t code, const std::vector<uint8_t>& body) {
    library.define(code, body.data(), body.size());
  }
  // Clears to white and draws one character.
  const Bitmap& render(uint16_t id, const Matrix& m = Px(), const ColorTransform& cx = {},
                       uint16_t ratio = 0) {
    Canvas canvas(target);
    canvas.clear(kWhite);
    canvas.draw(library, id, m, cx, ratio);
    return target;
  }
  Rgba at(int x, int y) const { return PixelAt(target, x, y); }

  GraphicsLibrary library;
  Bitmap target;
};

}  // namespace glimmer::swf::testing

#pragma once
// A movie that shows every filter and blend mode once, in a grid over a
// striped backdrop: for looking at (glimmer-swf render) and for the tests
// that check it plays.
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/swfwriter/swf_shapes.h"

namespace glimmer::swfw {

namespace look {

constexpr int kCellW = 160, kCellH = 100, kColumns = 4, kRows = 5;

// A circle of radius r twips about (cx, cy) from eight quadratic curves,
// filled with style 1.
inline std::vector<uint8_t> Circle(uint16_t id, swf::Rgba color, int32_t r) {
  ShapeBuilder b;
  b.fills.push_back(FillStyle::Solid(color));
  const double k = 1 / std::cos(M_PI / 8);
  b.fill1(1).moveTo(r, 0);
  for (int i = 0; i < 8; ++i) {
    double m = (i + 0.5) * M_PI / 4, e = (i + 1) * M_PI / 4;
    b.curveTo(static_cast<int32_t>(std::lround(std::cos(m) * r * k)),
              static_cast<int32_t>(std::lround(std::sin(m) * r * k)),
              static_cast<int32_t>(std::lround(std::cos(e) * r)),
              static_cast<int32_t>(std::lround(std::sin(e) * r)));
  }
  return b.defineShape(id, {-r, r, -r, r}, 3);
}

inline swf::Filter Make(swf::Filter::Kind kind) {
  swf::Filter f;
  f.kind = kind;
  return f;
}

}  // namespace look

inline std::vector<uint8_t> LookMovie() {
  using swf::Filter;
  using K = Filter::Kind;
  using namespace look;
  const int w = kCellW * kColumns * 20, h = kCellH * kRows * 20;
  Bytes tags;
  SetBackgroundColor(tags, 255, 255, 255);
  // The backdrop: a rainbow from left to right over grey bands.
  ShapeBuilder back;
  back.fills.push_back(FillStyle::Gradient(kLinear,
                                           swf::Matrix{w / 32768.0, 0, 0, 1, w / 2.0, h / 2.0},
                                           {{0, {230, 60, 60, 255}},
                                            {85, {240, 220, 60, 255}},
                                            {170, {60, 200, 120, 255}},
                                            {255, {60, 90, 230, 255}}}));
  back.fill1(1).rect(0, 0, w, h);
  Tag(tags, 32, back.defineShape(1, {0, w, 0, h}, 3));
  Tag(tags, 32, Circle(2, {40, 80, 200, 255}, 30 * 20));
  Tag(tags, 32, Circle(3, {250, 250, 250, 255}, 30 * 20));
  Tag(tags, 32, Circle(4, {128, 128, 128, 255}, 22 * 20));
  Place bg;
  bg.id = 1;
  bg.depth = 1;
  PlaceObject(tags, bg, 3);

  std::vector<Filter> filters;
  Filter blur = Make(K::Blur);
  blur.blurX = blur.blurY = 10;
  blur.passes = 2;
  Filter glow = Make(K::Glow);
  glow.color = {255, 255, 0, 255};
  glow.blurX = glow.blurY = 16;
  glow.strength = 2;
  glow.passes = 2;
  Filter shadow = Make(K::DropShadow);
  shadow.blurX = shadow.blurY = 8;
  shadow.distance = 8;
  shadow.color = {0, 0, 0, 180};
  shadow.passes = 2;
  Filter bevel = Make(K::Bevel);
  bevel.blurX = bevel.blurY = 6;
  bevel.distance = 4;
  bevel.strength = 1.5;
  bevel.inner = true;
  bevel.passes = 2;
  Filter ggl = Make(K::GradientGlow);
  ggl.colors = {{255, 255, 255, 0}, {255, 0, 200, 255}, {255, 255, 0, 255}};
  ggl.ratios = {0, 128, 255};
  ggl.blurX = ggl.blurY = 20;
  ggl.strength = 2;
  ggl.passes = 2;
  ggl.distance = 0;
  Filter gbv = Make(K::GradientBevel);
  gbv.colors = {{255, 255, 255, 255}, {128, 128, 128, 0}, {0, 0, 80, 255}};
  gbv.ratios = {0, 128, 255};
  gbv.blurX = gbv.blurY = 8;
  gbv.distance = 5;
  gbv.inner = true;
  gbv.passes = 2;
  Filter grey = Make(K::ColorMatrix);
  grey.colorMatrix = {0.3f, 0.59f, 0.11f, 0, 0, 0.3f, 0.59f, 0.11f, 0, 0,
                      0.3f, 0.59f, 0.11f, 0, 0, 0,    0,     0,     1, 0};
  Filter emboss = Make(K::Convolution);
  emboss.matrixX = emboss.matrixY = 3;
  emboss.matrix = {-2, -1, 0, -1, 1, 1, 0, 1, 2};
  emboss.preserveAlpha = true;
  const std::vector<std::vector<Filter>> row1 = {{blur}, {glow}, {shadow}, {bevel},
                                                 {ggl},  {gbv},  {grey},   {emboss}};
  uint16_t depth = 2;
  auto cell = [](int i, int& x, int& y) {
    x = (i % kColumns * kCellW + kCellW / 2) * 20;
    y = (i / kColumns * kCellH + kCellH / 2) * 20;
  };
  for (std::size_t i = 0; i < row1.size(); ++i) {
    Place p;
    p.id = 2;
    p.depth = depth++;
    int x, y;
    cell(static_cast<int>(i), x, y);
    p.hasMatrix = true;
    p.matrix = swf::Matrix::Translate(x, y);
    p.hasFilters = true;
    p.filters = row1[i];
    PlaceObject(tags, p, 3);
  }
  // Blend modes: a light circle in each cell; alpha and erase cut a grey
  // circle into a blue one inside a layer.
  const int modes[] = {3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 11, 12};
  for (int i = 0; i < 12; ++i) {
    int x, y;
    cell(8 + i, x, y);
    Place p;
    p.depth = depth++;
    p.hasMatrix = true;
    p.matrix = swf::Matrix::Translate(x, y);
    p.blendMode = modes[i];
    if (modes[i] == 11 || modes[i] == 12) {
      const uint16_t sprite = static_cast<uint16_t>(10 + i);
      Bytes inner;
      Place blue;
      blue.id = 2;
      blue.depth = 1;
      PlaceObject(inner, blue, 3);
      Place cut;
      cut.id = 4;
      cut.depth = 2;
      cut.hasMatrix = true;
      cut.matrix = swf::Matrix::Translate(12 * 20, 0);
      cut.blendMode = modes[i];
      PlaceObject(inner, cut, 3);
      ShowFrame(inner);
      DefineSprite(tags, sprite, 1, inner.b);
      p.id = sprite;
      p.blendMode = 2;  // the layer they cut into
    } else {
      p.id = 3;
    }
    PlaceObject(tags, p, 3);
  }
  ShowFrame(tags);
  return Movie(8, {0, w, 0, h}, 12, 1, tags.b);
}

}  // namespace glimmer::swfw

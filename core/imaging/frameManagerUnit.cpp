/*
 * Builds the edges and corners of a picture frame from one tile and draws them around a centred
 * area. The tile is loaded in the constructor and only read afterwards, so segments are worked out
 * from it on demand and nothing is cached. Each edge puts the tile's top row on the outer side of
 * the frame, and each corner joins two edges along a diagonal. DrawFrame computes the positions
 * first, then places the segments.
 */
#include "core/imaging/frameManagerUnit.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/base/file.h"
#include "core/imaging/picture.h"

namespace glimmer {

namespace {

// The tile as it is kept: 24-bit, so segments copy three bytes a pixel.
void Copy(Bitmap& dst, int x, int y, const Bitmap& src, int sx, int sy) {
  // Only the source is clamped; x and y must lie inside dst. An empty tile never gets here,
  // because the callers loop over a bitmap of the tile's size.
  sx = std::clamp(sx, 0, src.width() - 1);
  sy = std::clamp(sy, 0, src.height() - 1);
  std::memcpy(dst.at(x, y), src.at(sx, sy), 3);
}

// Pascal's div and mod: truncate toward zero, remainder takes the dividend's
// sign. C++ has done the same since C++11; a zero divisor is an error here
// rather than undefined.
int Div(int a, int b) {
  if (b == 0) throw std::runtime_error("Division by zero");
  return a / b;
}
int Mod(int a, int b) {
  if (b == 0) throw std::runtime_error("Division by zero");
  return a % b;
}

}  // namespace

TFrameManager::TFrameManager(const std::string& fileName) : FileName_(fileName) {
  if (FileExists(fileName)) Tile_ = ReadBitmapFile(fileName);
}

Bitmap TFrameManager::TopEdge() const { return Tile_; }

// Swaps x and y, so the tile's top row becomes the left column.
Bitmap TFrameManager::LeftEdge() const {
  Bitmap s(Tile_.width(), Tile_.height());
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) Copy(s, x, y, Tile_, y, x);
  return s;
}

// A quarter turn clockwise: column n - 1 comes from the tile's row 0, with the row's left end at
// the top.
Bitmap TFrameManager::RightEdge() const {
  Bitmap s(Tile_.width(), Tile_.height());
  const int n = s.width();
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < n; ++x) Copy(s, x, y, Tile_, y, n - 1 - x);
  return s;
}

Bitmap TFrameManager::BottomEdge() const {
  Bitmap s(Tile_.width(), Tile_.height());
  const int n = s.height();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < s.width(); ++x) Copy(s, x, y, Tile_, x, n - 1 - y);
  return s;
}

Bitmap TFrameManager::TopLeftCorner() const {
  Bitmap s = LeftEdge();
  for (int y = 0; y < s.height(); ++y)
    for (int x = y; x < s.width(); ++x) Copy(s, x, y, Tile_, x, y);
  return s;
}

// The limit n - y takes in one pixel beyond the diagonal n - 1 - y. With n = 4, row 3 takes x = 0
// and 1 from the tile, and row 0 is capped at x = 3.
Bitmap TFrameManager::TopRightCorner() const {
  Bitmap s = RightEdge();
  const int n = s.width();
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x <= std::min(n - y, n - 1); ++x) Copy(s, x, y, Tile_, x, y);
  return s;
}

// With n = 4, row 0 takes only x = 3 from the bottom edge and row 3 takes all four pixels.
Bitmap TFrameManager::BottomLeftCorner() const {
  Bitmap s = LeftEdge();
  const Bitmap b = BottomEdge();
  const int n = s.width();
  for (int y = 0; y < s.height(); ++y)
    for (int x = std::max(n - 1 - y, 0); x < n; ++x) Copy(s, x, y, b, x, y);
  return s;
}

Bitmap TFrameManager::BottomRightCorner() const {
  Bitmap s = RightEdge();
  const Bitmap b = BottomEdge();
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x <= std::min(y, s.width() - 1); ++x) Copy(s, x, y, b, x, y);
  return s;
}

void TFrameManager::DrawFrame(int CanvasWidth, int CanvasHeight, int AreaWidth, int AreaHeight,
                              Bitmap& Image) const {
  const int W = CanvasWidth, H = CanvasHeight, AW = AreaWidth, AH = AreaHeight;
  Image = Bitmap(W, H, Image.format());  // black
  // Negative when the area is larger than the canvas; the frame then starts outside it.
  const int X0 = Div(W - AW, 2), Y0 = Div(H - AH, 2);
  const int tw = Tile_.width(), th = Tile_.height();
  const int ry = Mod(AH, th), hy = Div(ry, 2), oy = Mod(ry, 2);
  // The pixels left over after whole tiles are split between both sides, the odd one going right.
  // W = 101, AW = 51, tw = 16 give X0 = 25, rx = 3, hx = 1, ox = 1, so Left = 26 and RightX = 58,
  // which is Left + 2 * tw for nx = 3.
  const int rx = Mod(AW, tw), hx = Div(rx, 2), ox = Mod(rx, 2);
  const int Left = X0 + hx, Top = Y0 + hy;
  const int SideTop = th + hy + Y0;
  const int BottomInset = SideTop + oy;
  const int Bottom = H - BottomInset;
  const int RightX = W - (tw + hx + X0 + ox);
  const int nx = Div(AW, tw);

  // Each segment is made afresh and dropped once drawn.
  for (int i = 1; i <= nx - 2; ++i) Image.draw(TopEdge(), Left + i * tw, Top);
  Image.draw(TopLeftCorner(), Left, Top);
  Image.draw(TopRightCorner(), Left + (nx - 1) * tw, Top);
  for (int i = 1; i <= nx - 2; ++i) Image.draw(BottomEdge(), Left + i * tw, Bottom);
  Image.draw(BottomLeftCorner(), Left, Bottom);
  Image.draw(BottomRightCorner(), Left + (nx - 1) * tw, Bottom);
  // Whole side pieces that fit between the top and bottom rows; the loops draw nothing when ny is
  // zero or less.
  const int ny = Div(H - SideTop - BottomInset, th);
  for (int j = 0; j < ny; ++j) Image.draw(LeftEdge(), Left, SideTop + j * th);
  for (int j = 0; j < ny; ++j) Image.draw(RightEdge(), RightX, SideTop + j * th);
}

}  // namespace glimmer

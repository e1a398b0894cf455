// Whether a point lies on a shape: inside one of its fills under the
// shape's fill rule, or on one of its lines. Curves are followed closely
// enough that the answer agrees with the drawn pixels.
#include <algorithm>
#include <cmath>

#include "core/swf/graphics/characters.h"

namespace glimmer::swf::gfx {

namespace {

// Calls f(x0, y0, x1, y1) for the straight pieces of an edge.
template <typename F>
void Pieces(const Edge& e, F&& f) {
  if (!e.curve) {
    f(e.x0, e.y0, e.x1, e.y1);
    return;
  }
  // How far the control point pulls the curve off its chord sets the steps.
  double dev = std::fabs((e.cx - e.x0) * (e.y1 - e.y0) - (e.cy - e.y0) * (e.x1 - e.x0)) /
               std::max(1.0, std::hypot(double(e.x1) - e.x0, double(e.y1) - e.y0));
  int n = std::clamp(static_cast<int>(std::sqrt(dev / 2)) + 1, 1, 64);
  double px = e.x0, py = e.y0;
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n, u = 1 - t;
    double x = u * u * e.x0 + 2 * u * t * e.cx + t * t * e.x1;
    double y = u * u * e.y0 + 2 * u * t * e.cy + t * t * e.y1;
    f(px, py, x, y);
    px = x;
    py = y;
  }
}

double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1) {
  double dx = x1 - x0, dy = y1 - y0, len = dx * dx + dy * dy;
  double t = len > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len, 0.0, 1.0) : 0;
  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

}  // namespace

bool ShapeContains(const Shape& shape, double x, double y, bool glyph) {
  // Glyphs carry no bounds of their own.
  if (!glyph && !(x >= shape.bounds.xMin && x <= shape.bounds.xMax && y >= shape.bounds.yMin &&
                  y <= shape.bounds.yMax))
    return false;
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  for (const Layer& layer : shape.layers) {
    // Per fill style: the winding of its edges round the point, a ray
    // cast to the right (fill1 edges run forwards, fill0 edges backwards).
    // Glyphs have no fill styles: one fill, whatever index the edges give.
    const std::size_t styles = glyph ? 1 : layer.fills.size();
    std::vector<int> winding(styles + 1);  // [0]: no fill, or one that is not there
    auto slot = [&](uint16_t fill) -> std::size_t {
      return fill == 0 || fill > styles ? 0 : glyph ? 1 : fill;
    };
    bool onLine = false;
    for (const Edge& e : layer.edges) {
      Pieces(e, [&](double x0, double y0, double x1, double y1) {
        if ((y0 <= y) != (y1 <= y)) {
          double cross = x0 + (y - y0) * (x1 - x0) / (y1 - y0);
          if (cross > x) {
            int dir = y1 > y0 ? 1 : -1;
            winding[slot(e.fill1)] += dir;
            winding[slot(e.fill0)] -= dir;
          }
        }
        if (e.line && e.line <= layer.lines.size() && !onLine) {
          // A hairline is a pixel wide wherever it is drawn.
          double half = std::max<double>(layer.lines[e.line - 1].width, 20) / 2;
          onLine = SegmentDistance(x, y, x0, y0, x1, y1) <= half;
        }
      });
    }
    if (onLine) return true;
    for (std::size_t s = 1; s < winding.size(); ++s)
      if (shape.nonZero || glyph ? winding[s] != 0 : (winding[s] & 1) != 0) return true;
  }
  return false;
}

}  // namespace glimmer::swf::gfx

#include "core/swf/graphics/drawing.h"

#include <algorithm>
#include <cmath>

namespace glimmer::swf::gfx {

namespace {

float Twips(double v) {
  // Far beyond any stage; keeps the rasterizer's integer cells in range.
  return static_cast<float>(std::clamp(v, -1.0e8, 1.0e8));
}

}  // namespace

void Drawing::clear() { *this = Drawing(); }

void Drawing::noLine() { hasLine_ = false; }

void Drawing::lineStyle(const Line& line) {
  lines_.push_back({line, {}});
  hasLine_ = true;
  dirty_ = true;
}

void Drawing::lineFill(const Fill& fill) {
  if (!hasLine_) return;
  // A new path, so what was drawn before keeps its paint.
  Line l = lines_.back().line;
  l.hasFill = true;
  l.fill = fill;
  lineStyle(l);
}

void Drawing::beginFill(const Fill& fill) {
  endFill();
  FillPath f;
  f.fill = fill;
  f.startX = x_;
  f.startY = y_;
  fills_.push_back(std::move(f));
  open_ = true;
  dirty_ = true;
}

void Drawing::endFill() {
  if (!open_) return;
  FillPath& f = fills_.back();
  // Closed back to the start; the pen stays where it was.
  if (f.startX != x_ || f.startY != y_) {
    double x = x_, y = y_;
    lineTo(f.startX, f.startY);
    x_ = x;
    y_ = y;
  }
  open_ = false;
  dirty_ = true;
}

void Drawing::closeContour(FillPath& f) const {
  if (f.edges.empty()) return;
  const Edge& last = f.edges.back();
  if (last.x1 == Twips(f.startX) && last.y1 == Twips(f.startY)) return;
  Edge e;
  e.x0 = last.x1;
  e.y0 = last.y1;
  e.x1 = e.cx = Twips(f.startX);
  e.y1 = e.cy = Twips(f.startY);
  e.fill1 = 1;
  f.edges.push_back(e);
}

void Drawing::moveTo(double x, double y) {
  // An open fill starts where the pen is before its first edge; after that
  // its outline goes on to the new point unseen: the reference fills one
  // polygon through every point, closed to where the fill began.
  if (open_ && fills_.back().edges.empty()) {
    fills_.back().startX = x;
    fills_.back().startY = y;
  } else if (open_ && (x != x_ || y != y_) && edgeCount_ < kMaxEdges) {
    Edge e;
    e.x0 = Twips(x_);
    e.y0 = Twips(y_);
    e.x1 = e.cx = Twips(x);
    e.y1 = e.cy = Twips(y);
    e.fill1 = 1;
    fills_.back().edges.push_back(e);
    ++edgeCount_;
    dirty_ = true;
  }
  x_ = x;
  y_ = y;
}

void Drawing::addEdge(const Edge& e) {
  if (edgeCount_ >= kMaxEdges) return;
  if (open_) {
    Edge f = e;
    f.fill1 = 1;
    fills_.back().edges.push_back(f);
    ++edgeCount_;
  }
  if (hasLine_) {
    Edge l = e;
    l.line = 1;
    lines_.back().edges.push_back(l);
    ++edgeCount_;
  }
  dirty_ = true;
}

void Drawing::lineTo(double x, double y) {
  Edge e;
  e.x0 = Twips(x_);
  e.y0 = Twips(y_);
  e.x1 = e.cx = Twips(x);
  e.y1 = e.cy = Twips(y);
  addEdge(e);
  x_ = x;
  y_ = y;
}

void Drawing::curveTo(double cx, double cy, double x, double y) {
  Edge e;
  e.x0 = Twips(x_);
  e.y0 = Twips(y_);
  e.cx = Twips(cx);
  e.cy = Twips(cy);
  e.x1 = Twips(x);
  e.y1 = Twips(y);
  e.curve = true;
  addEdge(e);
  x_ = x;
  y_ = y;
}

const Shape& Drawing::shape() const {
  if (!dirty_) return shape_;
  shape_ = Shape();
  for (const FillPath& f : fills_) {
    if (f.edges.empty()) continue;
    FillPath closed = f;
    closeContour(closed);
    Layer layer;
    layer.fills.push_back(f.fill);
    layer.edges = std::move(closed.edges);
    shape_.layers.push_back(std::move(layer));
  }
  Layer lines;
  for (const LinePath& l : lines_) {
    if (l.edges.empty()) continue;
    lines.lines.push_back(l.line);
    auto index = static_cast<uint16_t>(lines.lines.size());
    for (Edge e : l.edges) {
      e.line = index;
      lines.edges.push_back(e);
    }
  }
  if (!lines.edges.empty()) shape_.layers.push_back(std::move(lines));
  Rect r;
  if (bounds(r)) shape_.bounds = r;
  dirty_ = false;
  return shape_;
}

bool Drawing::bounds(Rect& out, bool edgesOnly) const {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  auto add = [&](double x, double y, double pad) {
    if (!any) {
      x0 = x1 = x;
      y0 = y1 = y;
      any = true;
    }
    x0 = std::min(x0, x - pad);
    x1 = std::max(x1, x + pad);
    y0 = std::min(y0, y - pad);
    y1 = std::max(y1, y + pad);
  };
  auto edges = [&](const std::vector<Edge>& es, double pad) {
    for (const Edge& e : es) {
      add(e.x0, e.y0, pad);
      add(e.x1, e.y1, pad);
      if (!e.curve) continue;
      // The curve's own extremes, where its derivative is zero.
      auto at = [](double a, double c, double b, double t) {
        return (1 - t) * (1 - t) * a + 2 * t * (1 - t) * c + t * t * b;
      };
      double dx = e.x0 - 2.0 * e.cx + e.x1, dy = e.y0 - 2.0 * e.cy + e.y1;
      double tx = dx != 0 ? (e.x0 - e.cx) / dx : -1, ty = dy != 0 ? (e.y0 - e.cy) / dy : -1;
      for (double t : {tx, ty})
        if (t > 0 && t < 1) add(at(e.x0, e.cx, e.x1, t), at(e.y0, e.cy, e.y1, t), pad);
    }
  };
  for (const FillPath& f : fills_) {
    if (f.edges.empty()) continue;
    edges(f.edges, 0);
  }
  for (const LinePath& l : lines_) edges(l.edges, edgesOnly ? 0 : l.line.width / 2.0);
  if (!any) return false;
  out = {static_cast<int32_t>(std::floor(x0)), static_cast<int32_t>(std::ceil(x1)),
         static_cast<int32_t>(std::floor(y0)), static_cast<int32_t>(std::ceil(y1))};
  return true;
}

}  // namespace glimmer::swf::gfx

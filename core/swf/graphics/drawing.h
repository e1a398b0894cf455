#pragma once
// What a clip's drawing methods (lineStyle, beginFill, lineTo, curveTo...)
// have drawn so far, kept as a shape the canvas draws beneath the clip's
// children. Coordinates are twips of the clip's own space.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/swf/graphics/characters.h"

namespace glimmer::swf::gfx {

class Drawing {
 public:
  // A script cannot draw more edges than this into one clip.
  static constexpr std::size_t kMaxEdges = 1 << 18;

  void clear();
  // No line from here on.
  void noLine();
  void lineStyle(const Line& line);
  // The current line is painted with this fill (lineGradientStyle).
  void lineFill(const Fill& fill);
  // Ends any open fill, then starts one at the pen.
  void beginFill(const Fill& fill);
  void endFill();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double cx, double cy, double x, double y);

  // Fills first, each closed, then the lines on top; edges of an open fill
  // are closed back to their start as the reference does when it draws.
  const Shape& shape() const;
  // Twips; false while nothing is drawn. `edges`: without the lines' widths.
  bool bounds(Rect& out, bool edges = false) const;
  bool empty() const { return fills_.empty() && lines_.empty() && !open_; }

 private:
  struct FillPath {
    Fill fill;
    std::vector<Edge> edges;
    double startX = 0, startY = 0;  // of the contour being drawn
  };
  struct LinePath {
    Line line;
    std::vector<Edge> edges;
  };
  void addEdge(const Edge& e);
  void closeContour(FillPath& f) const;

  std::vector<FillPath> fills_;
  std::vector<LinePath> lines_;
  bool open_ = false;     // fills_.back() is the fill being drawn
  bool hasLine_ = false;  // lines_.back() takes new edges
  double x_ = 0, y_ = 0;  // the pen
  std::size_t edgeCount_ = 0;
  mutable Shape shape_;
  mutable bool dirty_ = true;
};

}  // namespace glimmer::swf::gfx

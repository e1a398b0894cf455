// The canvas: each shape layer's edges go into AGG's compound rasterizer
// with their left and right fill styles, and one scanline sweep paints every
// fill of the layer; strokes follow in a second sweep. Masks are 8-bit
// coverage buffers the size of what they are drawn into: the target, or a
// layer (filters, blend modes), which is the target's size plus a margin
// and keeps the bounds of what was drawn into it.
#include <agg_alpha_mask_u8.h>
#include <agg_math_stroke.h>
#include <agg_pixfmt_amask_adaptor.h>
#include <agg_pixfmt_gray.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_compound_aa.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_bin.h>
#include <agg_scanline_p.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_vertex_sequence.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/swf/graphics/blend.h"
#include "core/swf/graphics/characters.h"
#include "core/swf/graphics/filters.h"
#include "core/swf/graphics/paint.h"

namespace glimmer::swf {

using namespace gfx;
using gfx::IntRect;

namespace {

using Rasterizer = agg::rasterizer_compound_aa<agg::rasterizer_sl_clip_dbl>;
// For a layer with one style only: the same cell coverage without the
// sorting by style, and solid runs that fill without a cover per pixel.
using SingleRasterizer = agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl>;

class SpanPaint {
 public:
  explicit SpanPaint(const Paint& p) : paint_(p) {}
  void prepare() {}
  void generate(agg::rgba8* span, int x, int y, unsigned len) { paint_.generate(span, x, y, len); }

 private:
  const Paint& paint_;
};

// The one style of a layer's edges (1-based), 0 for none, -1 for several.
template <class StyleOf>
int OnlyStyle(const std::vector<Edge>& edges, StyleOf styleOf) {
  int only = 0;
  for (const Edge& e : edges) {
    auto [a, b] = styleOf(e);
    for (int v : {a, b}) {
      if (!v || v == only) continue;
      if (only) return -1;
      only = v;
    }
  }
  return only;
}

// Quadratic edges become lines no further than this from the curve (pixels).
constexpr double kFlatness = 0.2;
constexpr int kMaxCurveSegments = 100;

class ColorStyles {
 public:
  explicit ColorStyles(const std::vector<Paint>& paints) : paints_(paints) {}
  bool is_solid(unsigned s) const { return paints_[s].kind == Paint::Kind::Solid; }
  const agg::rgba8& color(unsigned s) const { return paints_[s].color; }
  void generate_span(agg::rgba8* span, int x, int y, unsigned len, unsigned s) {
    paints_[s].generate(span, x, y, len);
  }

 private:
  const std::vector<Paint>& paints_;
};

// A mask takes only the coverage of what is drawn into it.
class CoverageStyles {
 public:
  bool is_solid(unsigned) const { return true; }
  const agg::gray8& color(unsigned) const { return full_; }
  void generate_span(agg::gray8* span, int, int, unsigned len, unsigned) {
    std::fill(span, span + len, full_);
  }

 private:
  agg::gray8 full_{255, 255};
};

bool Finite(const Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool Same(const ColorTransform& a, const ColorTransform& b) {
  return a.rm == b.rm && a.gm == b.gm && a.bm == b.bm && a.am == b.am && a.ra == b.ra &&
         a.ga == b.ga && a.ba == b.ba && a.aa == b.aa;
}

// Outlines a polyline with AGG's cap and join geometry: one polygon around
// an open line, two (outer and inner, opposite ways round) around a closed
// one, for the non-zero rule to fill.
class Stroker {
 public:
  void setup(const Line& line, double width);
  template <class Sink>
  void stroke(const std::vector<Point>& points, Sink&& sink);

 private:
  struct Out {
    using value_type = agg::point_d;
    std::vector<agg::point_d> pts;
    void remove_all() { pts.clear(); }
    void add(const agg::point_d& p) { pts.push_back(p); }
  };
  void append() { contour_.insert(contour_.end(), out_.pts.begin(), out_.pts.end()); }

  agg::math_stroke<Out> math_;
  agg::vertex_sequence<agg::vertex_dist, 6> seq_;
  Out out_;
  std::vector<agg::point_d> contour_;
  agg::line_cap_e startCap_ = agg::round_cap, endCap_ = agg::round_cap;
};

agg::line_cap_e AggCap(Cap c) {
  return c == Cap::None ? agg::butt_cap : c == Cap::Square ? agg::square_cap : agg::round_cap;
}

agg::line_join_e AggJoin(Join j) {
  return j == Join::Bevel ? agg::bevel_join : j == Join::Miter ? agg::miter_join : agg::round_join;
}

void Stroker::setup(const Line& line, double width) {
  math_.width(width);
  math_.line_join(AggJoin(line.join));
  math_.miter_limit(line.miterLimit);
  math_.inner_join(agg::inner_round);
  startCap_ = AggCap(line.startCap);
  endCap_ = AggCap(line.endCap);
}

template <class Sink>
void Stroker::stroke(const std::vector<Point>& points, Sink&& sink) {
  seq_.remove_all();
  for (const Point& p : points) seq_.add(agg::vertex_dist(p.x, p.y));
  const Point& a = points.front();
  const Point& b = points.back();
  bool closed = points.size() > 2 && std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
  seq_.close(closed);
  const unsigned n = seq_.size();
  if (closed && n >= 3) {
    contour_.clear();
    for (unsigned i = 0; i < n; ++i) {
      math_.calc_join(out_, seq_.prev(i), seq_.curr(i), seq_.next(i), seq_.prev(i).dist,
                      seq_.curr(i).dist);
      append();
    }
    sink(contour_);
    contour_.clear();
    for (unsigned i = n; i-- > 0;) {
      math_.calc_join(out_, seq_.next(i), seq_.curr(i), seq_.prev(i), seq_.curr(i).dist,
                      seq_.prev(i).dist);
      append();
    }
    sink(contour_);
    return;
  }
  if (n < 2) return;
  contour_.clear();
  math_.line_cap(startCap_);
  math_.calc_cap(out_, seq_[0], seq_[1], seq_[0].dist);
  append();
  for (unsigned i = 1; i + 1 < n; ++i) {
    math_.calc_join(out_, seq_[i - 1], seq_[i], seq_[i + 1], seq_[i - 1].dist, seq_[i].dist);
    append();
  }
  math_.line_cap(endCap_);
  math_.calc_cap(out_, seq_[n - 1], seq_[n - 2], seq_[n - 2].dist);
  append();
  for (unsigned i = n - 2; i > 0; --i) {
    math_.calc_join(out_, seq_[i + 1], seq_[i], seq_[i - 1], seq_[i].dist, seq_[i - 1].dist);
    append();
  }
  sink(contour_);
}

}  // namespace

struct Canvas::Impl {
  explicit Impl(Bitmap& t) : target(t) {
    Surface root;
    root.pixels = t.data();
    root.w = t.width();
    root.h = t.height();
    root.stride = static_cast<std::ptrdiff_t>(t.stride());
    surfaces.push_back(std::move(root));
    single.auto_close(false);  // edges arrive one by one, not as closed paths
    attach();
  }

  struct MaskLevel {
    std::vector<uint8_t> coverage;
    agg::rendering_buffer buffer;
  };
  // What drawing goes into: the target, or a layer over it that is the
  // target's size plus a margin on each side.
  struct Surface {
    uint8_t* pixels = nullptr;
    int w = 0, h = 0;
    std::ptrdiff_t stride = 0;
    int margin = 0;
    std::vector<std::unique_ptr<MaskLevel>> masks;
    bool building = false;
    IntRect dirty;  // the pixels drawn so far (layers)
    IntRect rect() const { return {0, 0, w, h}; }
  };

  Bitmap& target;
  std::vector<Surface> surfaces;
  agg::rendering_buffer rbuf;
  Rasterizer ras;
  SingleRasterizer single;
  bool toSingle = false;  // where moveTo/lineTo send the geometry
  agg::scanline_u8 scanline;
  agg::scanline_p8 packed;
  agg::scanline_bin coverage;  // the union of a scanline's styles, for the stroke sweep
  agg::span_allocator<agg::rgba8> colorAlloc;
  agg::span_allocator<agg::gray8> grayAlloc;
  Stroker stroker;
  std::vector<Paint> paints;
  std::vector<Point> points;
  // Filter work left for this canvas (pixels times passes): past it,
  // objects are drawn without their filters, so no movie can make a frame
  // take without end.
  long long filterBudget = 200'000'000;

  Surface& cur() { return surfaces.back(); }
  const Surface& cur() const { return surfaces.back(); }
  void attach() {
    Surface& s = cur();
    rbuf.attach(s.pixels, static_cast<unsigned>(s.w), static_cast<unsigned>(s.h),
                static_cast<int>(s.stride));
    ras.clip_box(0, 0, s.w, s.h);
    single.clip_box(0, 0, s.w, s.h);
  }
  template <class R>
  void touch(const R& r) {
    if (surfaces.size() < 2 || cur().building) return;
    IntRect d{r.min_x(), r.min_y(), r.max_x() + 1, r.max_y() + 1};
    d = d.intersect(cur().rect());
    if (d.empty()) return;
    IntRect& u = cur().dirty;
    u = u.empty() ? d
                  : IntRect{std::min(u.x0, d.x0), std::min(u.y0, d.y0), std::max(u.x1, d.x1),
                            std::max(u.y1, d.y1)};
  }

  void render(bool layered);
  void renderSingle(const Paint& paint);
  void moveTo(double x, double y) { toSingle ? single.move_to_d(x, y) : ras.move_to_d(x, y); }
  void lineTo(double x, double y) { toSingle ? single.line_to_d(x, y) : ras.line_to_d(x, y); }
  Paint makePaint(const GraphicsLibrary::Impl& lib, const Fill& f, const Matrix& m,
                  const ColorTransform& cx);
  void addEdge(const Edge& e, const Matrix& m, bool reversed = false);
  void flatten(const Edge& e, const Matrix& m, bool first);
  void strokePolyline(const Line& line, double width);
  bool visible(const Rect& bounds, const Matrix& m, double margin) const;
  void drawShape(const GraphicsLibrary::Impl& lib, const Shape& s, const Matrix& m,
                 const ColorTransform& cx);
  void drawGlyphs(const GraphicsLibrary::Impl& lib, const Text& t, const Matrix& m,
                  const ColorTransform& cx);
  void drawBitmap(const GraphicsLibrary::Impl& lib, uint16_t id, const Matrix& m,
                  const ColorTransform& cx);
};

void Canvas::Impl::render(bool layered) {
  auto sweep = [&](auto& base, auto& alloc, auto& styles) {
    if (layered)
      agg::render_scanlines_compound_layered(ras, scanline, base, alloc, styles);
    else
      agg::render_scanlines_compound(ras, scanline, coverage, base, alloc, styles);
  };
  if (cur().building) {
    MaskLevel& top = *cur().masks.back();
    agg::pixfmt_gray8 pf(top.buffer);
    CoverageStyles styles;
    if (cur().masks.size() >= 2) {
      agg::amask_no_clip_gray8 parent(cur().masks[cur().masks.size() - 2]->buffer);
      agg::pixfmt_amask_adaptor<agg::pixfmt_gray8, agg::amask_no_clip_gray8> masked(pf, parent);
      agg::renderer_base<decltype(masked)> base(masked);
      sweep(base, grayAlloc, styles);
    } else {
      agg::renderer_base<agg::pixfmt_gray8> base(pf);
      sweep(base, grayAlloc, styles);
    }
    return;
  }
  FastBgraPre pf(rbuf);
  ColorStyles styles(paints);
  if (!cur().masks.empty()) {
    agg::amask_no_clip_gray8 mask(cur().masks.back()->buffer);
    agg::pixfmt_amask_adaptor<FastBgraPre, agg::amask_no_clip_gray8> masked(pf, mask);
    agg::renderer_base<decltype(masked)> base(masked);
    sweep(base, colorAlloc, styles);
  } else {
    agg::renderer_base<FastBgraPre> base(pf);
    sweep(base, colorAlloc, styles);
  }
  touch(ras);
}

void Canvas::Impl::renderSingle(const Paint& paint) {
  if (cur().building) {
    MaskLevel& top = *cur().masks.back();
    agg::pixfmt_gray8 pf(top.buffer);
    const agg::gray8 full(255, 255);
    if (cur().masks.size() >= 2) {
      agg::amask_no_clip_gray8 parent(cur().masks[cur().masks.size() - 2]->buffer);
      agg::pixfmt_amask_adaptor<agg::pixfmt_gray8, agg::amask_no_clip_gray8> masked(pf, parent);
      agg::renderer_base<decltype(masked)> base(masked);
      agg::render_scanlines_aa_solid(single, packed, base, full);
    } else {
      agg::renderer_base<agg::pixfmt_gray8> base(pf);
      agg::render_scanlines_aa_solid(single, packed, base, full);
    }
    return;
  }
  FastBgraPre pf(rbuf);
  auto sweep = [&](auto& base) {
    if (paint.kind == Paint::Kind::Solid) {
      agg::render_scanlines_aa_solid(single, packed, base, paint.color);
    } else {
      SpanPaint spans(paint);
      agg::render_scanlines_aa(single, scanline, base, colorAlloc, spans);
    }
  };
  if (!cur().masks.empty()) {
    agg::amask_no_clip_gray8 mask(cur().masks.back()->buffer);
    agg::pixfmt_amask_adaptor<FastBgraPre, agg::amask_no_clip_gray8> masked(pf, mask);
    agg::renderer_base<decltype(masked)> base(masked);
    sweep(base);
  } else {
    agg::renderer_base<FastBgraPre> base(pf);
    sweep(base);
  }
  touch(single);
}

Paint Canvas::Impl::makePaint(const GraphicsLibrary::Impl& lib, const Fill& f, const Matrix& m,
                              const ColorTransform& cx) {
  Paint p;
  if (f.kind == FillKind::Solid) {
    p.color = Premultiply(cx.apply(f.color));
    return p;
  }
  Matrix toFill = m * f.matrix;
  if (f.kind == FillKind::Bitmap) {
    const BitmapData* b = lib.bitmap(f.bitmapId);
    // A fill naming a missing bitmap draws nothing where it lies.
    if (!b || !toFill.invertible()) return p;
    p.kind = Paint::Kind::Bitmap;
    p.bitmap = b;
    p.inverse = toFill.inverted();
    p.clipped = f.clipped;
    p.smoothed = f.smoothed;
    p.transformColors = !cx.isIdentity();
    p.colorTransform = cx;
    return p;
  }
  if (!f.table) f.table = std::make_shared<GradientTable>();
  GradientTable& table = *f.table;
  if (!table.valid || !Same(table.colorTransform, cx)) BuildGradientTable(f, cx, table);
  if (!toFill.invertible()) {
    // A gradient squashed to nothing: its middle colour stands for it.
    p.color = table.entries[128];
    return p;
  }
  p.kind = Paint::Kind::Gradient;
  p.gradient = f.kind;
  p.spread = f.spread;
  p.focal = f.focal;
  p.lut = table.entries.data();
  p.inverse = toFill.inverted();
  return p;
}

void Canvas::Impl::flatten(const Edge& e, const Matrix& m, bool first) {
  Point p0 = m.apply(e.x0, e.y0), p1 = m.apply(e.x1, e.y1);
  if (first) points.push_back(p0);
  if (e.curve) {
    Point c = m.apply(e.cx, e.cy);
    double dx = p0.x - 2 * c.x + p1.x, dy = p0.y - 2 * c.y + p1.y;
    double dd = std::sqrt(dx * dx + dy * dy);
    int n = static_cast<int>(std::ceil(std::sqrt(dd / (4 * kFlatness))));
    n = std::clamp(n, 1, kMaxCurveSegments);
    for (int i = 1; i < n; ++i) {
      double t = double(i) / n, u = 1 - t;
      points.push_back({u * u * p0.x + 2 * t * u * c.x + t * t * p1.x,
                        u * u * p0.y + 2 * t * u * c.y + t * t * p1.y});
    }
  }
  points.push_back(p1);
}

void Canvas::Impl::addEdge(const Edge& e, const Matrix& m, bool reversed) {
  points.clear();
  flatten(e, m, true);
  if (reversed) std::reverse(points.begin(), points.end());
  moveTo(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) lineTo(points[i].x, points[i].y);
}

void Canvas::Impl::strokePolyline(const Line& line, double width) {
  if (points.size() < 2) return;
  // Wider than a few times the target, a stroke covers all of it anyway;
  // the cap keeps round joins of absurd widths from taking thousands of
  // points each.
  width = std::min(width, 4.0 * (cur().w + cur().h));
  stroker.setup(line, width);
  stroker.stroke(points, [this](const std::vector<agg::point_d>& c) {
    if (c.size() < 3) return;
    // Degenerate geometry can give the stroke maths no finite answer.
    for (const agg::point_d& p : c)
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    moveTo(c[0].x, c[0].y);
    for (std::size_t i = 1; i < c.size(); ++i) lineTo(c[i].x, c[i].y);
    lineTo(c[0].x, c[0].y);
  });
}

bool Canvas::Impl::visible(const Rect& r, const Matrix& m, double margin) const {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (Point p : {m.apply(r.xMin, r.yMin), m.apply(r.xMax, r.yMin), m.apply(r.xMin, r.yMax),
                  m.apply(r.xMax, r.yMax)}) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return x1 + margin >= 0 && y1 + margin >= 0 && x0 - margin <= cur().w && y0 - margin <= cur().h;
}

void Canvas::Impl::drawShape(const GraphicsLibrary::Impl& lib, const Shape& s, const Matrix& m,
                             const ColorTransform& cx) {
  if (!Finite(m)) return;
  // The scale that stroke widths take from the matrix.
  const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  const double scaleX = std::hypot(m.a, m.b), scaleY = std::hypot(m.c, m.d);
  double widest = 0;
  for (const Layer& layer : s.layers)
    for (const Line& l : layer.lines) widest = std::max(widest, double(l.width));
  if (!visible(s.bounds, m, widest * std::max(scale, 0.05) + 2)) return;

  for (const Layer& layer : s.layers) {
    if (layer.edges.empty()) continue;
    if (!layer.fills.empty()) {
      const int only = OnlyStyle(layer.edges, [](const Edge& e) {
        return std::pair<int, int>{e.fill0, e.fill1};
      });
      if (only > 0) {
        // One fill: each edge counts with the fill on its left, reversed
        // where the fill lies on its right, so non-zero winds one way.
        Paint p = makePaint(lib, layer.fills[only - 1], m, cx);
        single.reset();
        single.filling_rule(s.nonZero ? agg::fill_non_zero : agg::fill_even_odd);
        toSingle = true;
        for (const Edge& e : layer.edges) {
          if ((e.fill0 == only) == (e.fill1 == only)) continue;
          addEdge(e, m, e.fill1 == only);
        }
        toSingle = false;
        renderSingle(p);
      } else if (only < 0) {
        paints.clear();
        for (const Fill& f : layer.fills) paints.push_back(makePaint(lib, f, m, cx));
        ras.reset();
        ras.filling_rule(s.nonZero ? agg::fill_non_zero : agg::fill_even_odd);
        ras.layer_order(agg::layer_direct);
        for (const Edge& e : layer.edges) {
          if (!e.fill0 && !e.fill1) continue;
          ras.styles(int(e.fill0) - 1, int(e.fill1) - 1);
          addEdge(e, m);
        }
        render(true);
      }
    }
    // A mask is its fills: the reference leaves strokes out of it.
    if (layer.lines.empty() || cur().building) continue;
    paints.clear();
    for (const Line& l : layer.lines) {
      if (l.hasFill) {
        paints.push_back(makePaint(lib, l.fill, m, cx));
      } else {
        Paint p;
        p.color = Premultiply(cx.apply(l.color));
        paints.push_back(p);
      }
    }
    const int onlyLine = OnlyStyle(layer.edges, [](const Edge& e) {
      return std::pair<int, int>{e.line, 0};
    });
    if (onlyLine == 0) continue;
    toSingle = onlyLine > 0;
    if (toSingle) {
      single.reset();
      single.filling_rule(agg::fill_non_zero);
    } else {
      ras.reset();
      ras.filling_rule(agg::fill_non_zero);
      ras.layer_order(agg::layer_direct);
    }
    bool any = false;
    uint16_t current = 0;
    auto flush = [&]() {
      if (current && points.size() >= 2) {
        const Line& l = layer.lines[current - 1];
        double w;
        if (l.noHScale && l.noVScale)
          w = l.width / 20.0;
        else if (l.noHScale)
          w = l.width * scaleY;
        else if (l.noVScale)
          w = l.width * scaleX;
        else
          w = l.width * scale;
        // Hairlines and anything thinner still show one pixel.
        if (!toSingle) ras.styles(current - 1, -1);
        strokePolyline(l, std::max(w, 1.0));
        any = true;
      }
      points.clear();
    };
    points.clear();
    for (const Edge& e : layer.edges) {
      if (e.line != current || points.empty() ||
          std::fabs(points.back().x - m.apply(e.x0, e.y0).x) > 1e-6 ||
          std::fabs(points.back().y - m.apply(e.x0, e.y0).y) > 1e-6) {
        flush();
        current = e.line;
        if (!current) continue;
        flatten(e, m, true);
      } else {
        flatten(e, m, false);
      }
    }
    flush();
    if (any) {
      if (toSingle)
        renderSingle(paints[onlyLine - 1]);
      else
        render(false);
    }
    toSingle = false;
  }
}

void Canvas::Impl::drawGlyphs(const GraphicsLibrary::Impl& lib, const Text& t, const Matrix& m,
                              const ColorTransform& cx) {
  Matrix base = m * t.matrix;
  if (!Finite(base)) return;
  for (const TextRun& run : t.runs) {
    const Font* font = lib.font(run.fontId);
    if (!font || run.glyphs.empty()) continue;
    double k = run.height / (font->emScale20 ? 20480.0 : 1024.0);
    Paint paint;
    paint.color = Premultiply(cx.apply(run.color));
    if (paint.color.a == 0) continue;
    // Every glyph of a run in one sweep, non-zero, as glyph outlines need.
    single.reset();
    single.filling_rule(agg::fill_non_zero);
    toSingle = true;
    bool any = false;
    for (const TextGlyph& g : run.glyphs) {
      if (g.index >= font->glyphs.size()) continue;
      Matrix gm = base * Matrix{k, 0, 0, k, g.x, run.y};
      const Shape& shape = font->glyphs[g.index].shape;
      if (!visible(shape.bounds, gm, 2)) continue;
      for (const Layer& layer : shape.layers)
        for (const Edge& e : layer.edges) {
          if (!e.fill0 == !e.fill1) continue;
          addEdge(e, gm, e.fill1 != 0);
          any = true;
        }
    }
    toSingle = false;
    if (any) renderSingle(paint);
  }
}

void Canvas::Impl::drawBitmap(const GraphicsLibrary::Impl& lib, uint16_t id, const Matrix& m,
                              const ColorTransform& cx) {
  const BitmapData* b = lib.bitmap(id);
  if (!b || !Finite(m)) return;
  Fill f;
  f.kind = FillKind::Bitmap;
  f.bitmapId = id;
  f.matrix = Matrix::Scale(20, 20);
  f.clipped = true;
  f.smoothed = false;
  paints.assign(1, makePaint(lib, f, m, cx));
  ras.reset();
  ras.filling_rule(agg::fill_non_zero);
  ras.layer_order(agg::layer_direct);
  ras.styles(0, -1);
  float w = b->width * 20.0f, h = b->height * 20.0f;
  Point p[4] = {m.apply(0, 0), m.apply(w, 0), m.apply(w, h), m.apply(0, h)};
  ras.move_to_d(p[0].x, p[0].y);
  for (int i = 1; i < 4; ++i) ras.line_to_d(p[i].x, p[i].y);
  ras.line_to_d(p[0].x, p[0].y);
  render(true);
}

Canvas::Canvas(Bitmap& target) : impl_(std::make_unique<Impl>(target)) {
  if (target.format() != PixelFormat::Bgra32)
    throw std::invalid_argument("The canvas draws into 32-bit bitmaps only.");
}

Canvas::~Canvas() = default;

void Canvas::clear(Rgba background) {
  // Opaque, in whole 32-bit pixels: the canvas clears every frame.
  Bitmap& t = impl_->target;
  const uint32_t px = uint32_t(background.b) | uint32_t(background.g) << 8 |
                      uint32_t(background.r) << 16 | 0xFF000000u;
  for (int y = 0; y < t.height(); ++y) {
    uint8_t* row = t.row(y);
    for (int x = 0; x < t.width(); ++x) std::memcpy(row + x * 4, &px, 4);
  }
}

void Canvas::draw(const GraphicsLibrary& library, uint16_t id, const Matrix& toPixels,
                  const ColorTransform& colorTransform, uint16_t ratio) {
  const GraphicsLibrary::Impl& lib = library.impl();
  const Character* c = lib.find(id);
  if (!c || impl_->target.empty()) return;
  // A layer's pixels start `margin` before the target's.
  const int margin = impl_->cur().margin;
  const Matrix m0 = margin ? Matrix::Translate(margin, margin) * toPixels : toPixels;
  if (auto* s = std::get_if<Shape>(c)) {
    impl_->drawShape(lib, *s, m0, colorTransform);
  } else if (auto* m = std::get_if<MorphShape>(c)) {
    impl_->drawShape(lib, m->at(ratio), m0, colorTransform);
  } else if (auto* t = std::get_if<Text>(c)) {
    impl_->drawGlyphs(lib, *t, m0, colorTransform);
  } else if (auto* e = std::get_if<EditText>(c)) {
    for (const Shape& s : e->decoration) impl_->drawShape(lib, s, m0, colorTransform);
    impl_->drawGlyphs(lib, e->layout, m0, colorTransform);
  } else if (std::holds_alternative<std::shared_ptr<const BitmapData>>(*c)) {
    impl_->drawBitmap(lib, id, m0, colorTransform);
  }
}

void Canvas::drawShape(const GraphicsLibrary& library, const Shape& shape, const Matrix& toPixels,
                       const ColorTransform& colorTransform) {
  if (impl_->target.empty()) return;
  impl_->drawShape(library.impl(), shape, toPixels, colorTransform);
}

void Canvas::beginMask() {
  auto level = std::make_unique<Impl::MaskLevel>();
  const Impl::Surface& t = impl_->cur();
  level->coverage.assign(static_cast<std::size_t>(t.w) * t.h, 0);
  level->buffer.attach(level->coverage.data(), static_cast<unsigned>(t.w),
                       static_cast<unsigned>(t.h), t.w);
  impl_->cur().masks.push_back(std::move(level));
  impl_->cur().building = true;
}

void Canvas::endMask() { impl_->cur().building = false; }

void Canvas::popMask() {
  if (!impl_->cur().masks.empty()) impl_->cur().masks.pop_back();
  impl_->cur().building = false;
}

bool Canvas::buildingMask() const { return impl_->cur().building; }
bool Canvas::inLayer() const { return impl_->surfaces.size() > 1; }
int Canvas::width() const { return impl_->target.width(); }
int Canvas::height() const { return impl_->target.height(); }

namespace {
// Layer pixels by nesting depth, kept between frames: each is all zeros
// whenever no layer uses it (a layer clears what it drew as it ends).
thread_local std::vector<std::vector<uint8_t>> layerStore;
}  // namespace

bool Canvas::beginLayer(int margin) {
  Impl& im = *impl_;
  margin = std::clamp(margin, 0, kMaxLayerMargin);
  const std::size_t depth = im.surfaces.size() - 1;
  if (depth >= static_cast<std::size_t>(kMaxLayers)) return false;
  if (layerStore.size() <= depth) layerStore.resize(depth + 1);
  Impl::Surface s;
  s.margin = margin;
  s.w = im.target.width() + 2 * margin;
  s.h = im.target.height() + 2 * margin;
  s.stride = static_cast<std::ptrdiff_t>(s.w) * 4;
  std::vector<uint8_t>& store = layerStore[depth];
  const std::size_t need = static_cast<std::size_t>(s.stride) * s.h;
  if (store.size() < need) store.assign(need, 0);
  s.pixels = store.data();
  im.surfaces.push_back(std::move(s));
  im.attach();
  return true;
}

void Canvas::endLayer(const std::vector<Filter>& filters, double filterScale, BlendMode mode,
                      const ColorTransform& cx) {
  Impl& im = *impl_;
  if (im.surfaces.size() < 2) return;
  Impl::Surface layer = std::move(im.surfaces.back());
  im.surfaces.pop_back();
  im.attach();
  // The drawn pixels move out into an image, leaving the store clear.
  gfx::Image img;
  const IntRect d = layer.dirty;
  if (!d.empty()) {
    img.resize(d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0);
    for (int y = d.y0; y < d.y1; ++y) {
      uint8_t* row = layer.pixels + y * layer.stride + 4 * d.x0;
      std::memcpy(&img.px[static_cast<std::size_t>(y - d.y0) * img.w], row,
                  static_cast<std::size_t>(img.w) * 4);
      std::memset(row, 0, static_cast<std::size_t>(img.w) * 4);
    }
  }
  if (img.px.empty()) return;
  for (const Filter& f : filters) {
    int rx, ry;
    f.reach(filterScale, rx, ry);
    const long long cost =
        (static_cast<long long>(img.w) * img.h + 1) * (2LL * std::clamp(f.passes, 1, 15) + 1) +
        4LL * rx * ry;
    if (cost > im.filterBudget) break;
    im.filterBudget -= cost;
    gfx::ApplyFilter(f, filterScale, img, layer.rect());
    if (img.px.empty()) return;
  }
  Impl::Surface& below = im.cur();
  // Alpha and erase work on the layer below; over the stage they draw nothing.
  if ((mode == BlendMode::Alpha || mode == BlendMode::Erase) && im.surfaces.size() < 2) return;
  img.x += below.margin - layer.margin;
  img.y += below.margin - layer.margin;
  const uint8_t* mask = below.masks.empty() ? nullptr : below.masks.back()->coverage.data();
  gfx::Composite(img, cx, mode, below.pixels, below.stride, below.rect(), mask, below.w);
  if (im.surfaces.size() > 1) {
    IntRect r = IntRect{img.x, img.y, img.x + img.w, img.y + img.h}.intersect(below.rect());
    if (!r.empty()) {
      IntRect& u = below.dirty;
      u = u.empty() ? r
                    : IntRect{std::min(u.x0, r.x0), std::min(u.y0, r.y0), std::max(u.x1, r.x1),
                              std::max(u.y1, r.y1)};
    }
  }
}

}  // namespace glimmer::swf

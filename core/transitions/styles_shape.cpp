// Irises, clock wipes, spirals, checkerboards and blocks. All of them are
// span lists per row; none tests pixels one by one.
#include <algorithm>
#include <cmath>

#include "core/transitions/styles.h"

namespace glimmer::transitions {

namespace {

struct Pt {
  double x, y;
};

// Even-odd scanline fill of a closed polygon.
void PolygonSpans(const std::vector<Pt>& poly, double yc, SpanList& s, std::vector<double>& xs) {
  xs.clear();
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Pt& a = poly[i];
    const Pt& b = poly[(i + 1) % n];
    if ((a.y <= yc && b.y > yc) || (b.y <= yc && a.y > yc))
      xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
  }
  std::sort(xs.begin(), xs.end());
  for (std::size_t i = 0; i + 1 < xs.size(); i += 2) s.add(xs[i], xs[i + 1]);
}

std::vector<Pt> Star(double cx, double cy, double outer, int points, double innerRatio) {
  std::vector<Pt> v;
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2 == 0) ? outer : outer * innerRatio;
    const double a = M_PI * i / points;
    v.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
  }
  return v;
}

// Clockwise angle from twelve o'clock, in turns 0..1.
double Turns(double dx, double dy) {
  double t = std::atan2(dx, -dy) / (2 * M_PI);
  return t < 0 ? t + 1 : t;
}

// A radial wipe about (cx, cy): `cuts` are the angles (turns) where `isNew`
// may change; each row is cut where those rays cross it and each piece is
// decided once.
template <class Pred>
void RadialSpans(const Job& j, double cx, double cy, const std::vector<double>& cuts, Pred isNew) {
  std::vector<double> xs;
  // The cuts' directions once a frame, not once a row.
  struct Dir {
    double c, s;
  };
  std::vector<Dir> dirs;
  for (double a : cuts) {
    const double c = std::cos(2 * M_PI * a);
    if (std::fabs(c) >= 1e-12) dirs.push_back({c, std::sin(2 * M_PI * a)});
  }
  ComposeSpans(j, 0, [&](int y, SpanList& s) {
    const double dy = y + 0.5 - cy;
    xs.assign({0.0, static_cast<double>(j.w)});
    if (cx > 0 && cx < j.w) xs.push_back(cx);
    for (const Dir& d : dirs) {
      const double t = -dy / d.c;
      if (t <= 0) continue;
      const double x = cx + d.s * t;
      if (x > 0 && x < j.w) xs.push_back(x);
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      if (xs[i + 1] <= xs[i]) continue;
      const double xm = (xs[i] + xs[i + 1]) / 2;
      if (isNew(Turns(xm - cx, dy))) s.add(xs[i], xs[i + 1]);
    }
  });
}

double Frac(double v) { return v - std::floor(v); }

struct Rect {
  double x0, y0, x1, y1;
};

void RectSpans(const std::vector<Rect>& rects, int y, SpanList& s) {
  const double yc = y + 0.5;
  for (const Rect& r : rects)
    if (yc >= r.y0 && yc < r.y1) s.add(r.x0, r.x1);
}

}  // namespace

void Iris(const Job& j, int kind) {
  const double cx = j.w / 2.0, cy = j.h / 2.0;
  const double p = j.p, q = 1 - j.p;
  const double halfDiag = std::hypot(cx, cy);
  const bool in = kind % 2 == 1 && kind < 10;
  const double s = in ? q : p;  // size of the shape that holds the new (out) or old (in) picture
  const unsigned flags = in ? kSpansAreOld : 0;
  std::vector<double> xs;
  switch (kind) {
    case 0:
    case 1: {
      const double r = s * halfDiag;
      ComposeSpans(j, flags, [&](int y, SpanList& sl) {
        const double dy = y + 0.5 - cy;
        if (r * r > dy * dy) {
          const double half = std::sqrt(r * r - dy * dy);
          sl.add(cx - half, cx + half);
        }
      });
      break;
    }
    case 2:
    case 3: {
      const double rx = s * cx * M_SQRT2, ry = s * cy * M_SQRT2;
      ComposeSpans(j, flags, [&](int y, SpanList& sl) {
        const double dy = (y + 0.5 - cy) / std::max(ry, 1e-9);
        if (dy * dy < 1) {
          const double half = rx * std::sqrt(1 - dy * dy);
          sl.add(cx - half, cx + half);
        }
      });
      break;
    }
    case 4:
    case 5:
      ComposeSpans(j, flags, [&](int y, SpanList& sl) {
        const double half = (s - std::fabs(y + 0.5 - cy) / j.h) * j.w;
        if (half > 0) sl.add(cx - half, cx + half);
      });
      break;
    case 6:
    case 7:
      ComposeSpans(j, flags, [&](int y, SpanList& sl) {
        if (std::fabs(y + 0.5 - cy) < s * cy) sl.add(cx - s * cx, cx + s * cx);
      });
      break;
    case 8:
    case 9: {
      // Big enough at s = 1 for the inner corners to clear the frame's corners.
      const auto star = Star(cx, cy, s * halfDiag / 0.38 * 1.05, 5, 0.38);
      ComposeSpans(j, flags, [&](int y, SpanList& sl) { PolygonSpans(star, y + 0.5, sl, xs); });
      break;
    }
    case 10:
    case 11: {  // a grid of circles (10) or diamonds (11), each clipped to its cell
      const double cell = std::max(8, std::min(j.w, j.h) / 5);
      const double ox = (j.w - std::ceil(j.w / cell) * cell) / 2;
      const double oy = (j.h - std::ceil(j.h / cell) * cell) / 2;
      const double r = p * cell * (kind == 10 ? M_SQRT1_2 : 1.0);
      ComposeSpans(j, 0, [&](int y, SpanList& sl) {
        const double row = std::floor((y + 0.5 - oy) / cell);
        const double dy = std::fabs(y + 0.5 - (oy + (row + 0.5) * cell));
        const double half = kind == 10 ? (r > dy ? std::sqrt(r * r - dy * dy) : -1) : r - dy;
        if (half <= 0) return;
        for (double x0 = ox; x0 < j.w; x0 += cell) {
          const double c = x0 + cell / 2;
          sl.add(std::max(x0, c - half), std::min(x0 + cell, c + half));
        }
      });
      break;
    }
    default: {  // a triangle pointing up, growing from the centre
      const double r = p * halfDiag * 2.05;
      const std::vector<Pt> tri = {{cx, cy - r},
                                   {cx + r * std::sin(2 * M_PI / 3), cy + r / 2},
                                   {cx - r * std::sin(2 * M_PI / 3), cy + r / 2}};
      ComposeSpans(j, 0, [&](int y, SpanList& sl) { PolygonSpans(tri, y + 0.5, sl, xs); });
    }
  }
}

void ClockWipe(const Job& j, int kind) {
  const double p = j.p;
  const double cx = j.w / 2.0, cy = j.h / 2.0;
  auto blades = [&](int n) {
    std::vector<double> cuts;
    for (int k = 0; k < n; ++k) {
      cuts.push_back(double(k) / n);
      cuts.push_back((k + p) / n);
    }
    RadialSpans(j, cx, cy, cuts, [&](double t) { return Frac(t * n) < p; });
  };
  switch (kind) {
    case 0:
      blades(1);
      break;
    case 1:
      RadialSpans(j, cx, cy, {0.0, 1 - p}, [&](double t) { return t > 1 - p; });
      break;
    case 2:
      blades(2);
      break;
    case 3:
      blades(4);
      break;
    case 4:
      blades(8);
      break;
    case 5:  // a fan hinged at the top edge, sweeping from left to right
      RadialSpans(j, cx, 0, {0.75 - p / 2}, [&](double t) { return t > 0.75 - p / 2; });
      break;
    case 6:  // hinged at the bottom edge
      RadialSpans(j, cx, j.h, {Frac(p / 2 - 0.25)},
                  [&](double t) { return Frac(t + 0.25) < p / 2; });
      break;
    case 7:  // opening both ways from twelve o'clock
      RadialSpans(j, cx, cy, {0.0, p / 2, 1 - p / 2},
                  [&](double t) { return std::min(t, 1 - t) < p / 2; });
      break;
    default:  // hinged at the top-left corner
      RadialSpans(j, 0, 0, {0.25 + p / 4}, [&](double t) { return t < 0.25 + p / 4; });
  }
}

void Spiral(const Job& j, int kind) {
  // The path is a chain of strips; the new picture follows it like a pen.
  struct Seg {
    Rect r;
    int dir;  // 0 rightward, 1 downward, 2 leftward, 3 upward
  };
  std::vector<Seg> segs;
  const double t = std::max(1.0, std::ceil(std::min(j.w, j.h) / 10.0));
  if (kind == 3) {
    for (double y = 0; y < j.h; y += t)
      segs.push_back({{0, y, double(j.w), std::min(y + t, double(j.h))}, int(y / t) % 2 ? 2 : 0});
  } else {
    double x0 = 0, y0 = 0, x1 = j.w, y1 = j.h;
    while (x0 < x1 && y0 < y1) {
      segs.push_back({{x0, y0, x1, std::min(y0 + t, y1)}, 0});
      if ((y0 += t) >= y1) break;
      segs.push_back({{std::max(x1 - t, x0), y0, x1, y1}, 1});
      if ((x1 -= t) <= x0) break;
      segs.push_back({{x0, std::max(y1 - t, y0), x1, y1}, 2});
      if ((y1 -= t) <= y0) break;
      segs.push_back({{x0, y0, std::min(x0 + t, x1), y1}, 3});
      x0 += t;
    }
    if (kind == 1) {
      std::reverse(segs.begin(), segs.end());
      for (Seg& s : segs) s.dir ^= 2;
    }
  }
  auto length = [](const Seg& s) { return s.dir % 2 ? s.r.y1 - s.r.y0 : s.r.x1 - s.r.x0; };
  double total = 0;
  for (const Seg& s : segs) total += length(s);
  double left = j.p * total;
  std::vector<Rect> shown;
  for (const Seg& s : segs) {
    if (left <= 0) break;
    const double len = length(s);
    Rect r = s.r;
    if (left < len) {
      switch (s.dir) {
        case 0:
          r.x1 = r.x0 + left;
          break;
        case 1:
          r.y1 = r.y0 + left;
          break;
        case 2:
          r.x0 = r.x1 - left;
          break;
        default:
          r.y0 = r.y1 - left;
      }
    }
    shown.push_back(r);
    left -= len;
  }
  ComposeSpans(j, kind == 2 ? kFlipX : 0, [&](int y, SpanList& s) { RectSpans(shown, y, s); });
}

void Checkerboard(const Job& j, int down) {
  const int c = std::max(2, std::min(j.w, j.h) / 8);
  const double even = Clamp01(2 * j.p), odd = Clamp01(2 * j.p - 1);
  ComposeSpans(j, 0, [&](int y, SpanList& s) {
    const int row = y / c;
    const double yy = y % c + 0.5;
    for (int x = 0, col = 0; x < j.w; x += c, ++col) {
      const double q = (row + col) % 2 ? odd : even;
      if (!down)
        s.add(x, x + q * c);
      else if (yy < q * c)
        s.addPixels(x, x + c);
    }
  });
}

namespace {

std::vector<int> SpiralOrder(int nx, int ny) {
  std::vector<int> rank(static_cast<std::size_t>(nx) * ny);
  int x0 = 0, y0 = 0, x1 = nx - 1, y1 = ny - 1, k = 0;
  auto put = [&](int x, int y) { rank[static_cast<std::size_t>(y) * nx + x] = k++; };
  while (x0 <= x1 && y0 <= y1) {
    for (int x = x0; x <= x1; ++x) put(x, y0);
    for (int y = y0 + 1; y <= y1; ++y) put(x1, y);
    if (y0 < y1)
      for (int x = x1 - 1; x >= x0; --x) put(x, y1);
    if (x0 < x1)
      for (int y = y1 - 1; y > y0; --y) put(x0, y);
    ++x0, ++y0, --x1, --y1;
  }
  return rank;
}

std::vector<int> RandomOrder(int n, uint32_t seed) {
  std::vector<int> order(static_cast<std::size_t>(n)), rank(order.size());
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  for (int i = n - 1; i > 0; --i)
    std::swap(order[static_cast<std::size_t>(i)],
              order[Hash32(static_cast<uint32_t>(i) * 2654435761u ^ seed) % (i + 1)]);
  for (int i = 0; i < n; ++i)
    rank[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
  return rank;
}

}  // namespace

void Blocks(const Job& j, int kind) {
  int cell = std::max(1, std::min(j.w, j.h) / 8);
  if (kind == 3) cell = std::max(1, std::min(j.w, j.h) / 90);
  if (kind == 9 || kind == 10) cell = std::max(2, std::min(j.w, j.h) / 6);
  int cw = cell, ch = cell;
  if (kind == 1) cw = j.w, ch = std::max(1, j.h / 270);
  if (kind == 2) cw = std::max(1, j.w / 480), ch = j.h;
  const int nx = (j.w + cw - 1) / cw, ny = (j.h + ch - 1) / ch, n = nx * ny;

  std::vector<int> rank;
  double window = 0;  // share of the run over which one cell grows; 0 = appears at once
  switch (kind) {
    case 4:
    case 5:
      rank.resize(static_cast<std::size_t>(n));
      for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x)
          rank[static_cast<std::size_t>(y) * nx + x] =
              kind == 4 ? y * nx + x : x * ny + (x % 2 ? ny - 1 - y : y);  // 5: down and up columns
      break;
    case 6:
    case 7:
      rank = SpiralOrder(nx, ny);
      if (kind == 7)
        for (int& r : rank) r = n - 1 - r;
      break;
    case 8:
      rank.resize(static_cast<std::size_t>(n));
      for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) rank[static_cast<std::size_t>(y) * nx + x] = x + y;
      window = 0.4;
      break;
    case 9:
      rank.assign(static_cast<std::size_t>(n), 0);
      window = 1;
      break;
    default:
      rank = RandomOrder(n, 0x9e3779b9u * static_cast<uint32_t>(kind + 1));
      if (kind == 10) window = 0.35;
  }
  const int ranks = kind == 8 ? nx + ny - 1 : n;

  // Cells of one band of rows share a span list unless a cell grows.
  SpanList spans(j.w);
  std::vector<uint8_t> mask(static_cast<std::size_t>(j.w));
  bool useMask = false;
  for (int by = 0; by < ny; ++by) {
    const int y0 = by * ch, y1 = std::min(j.h, y0 + ch);
    for (int y = y0; y < y1; ++y) {
      if (y == y0 || window > 0) {
        spans.clear();
        for (int bx = 0; bx < nx; ++bx) {
          const int r = rank[static_cast<std::size_t>(by) * nx + bx];
          const int x0 = bx * cw, x1 = std::min(j.w, x0 + cw);
          if (window == 0) {
            const double f = j.p * ranks - r;  // > 1: done; 0..1: the cell being drawn
            if (f >= 1 || (f > 0 && kind != 4))
              spans.addPixels(x0, x1);
            else if (f > 0)  // row by row, the current block is typed in from the left
              spans.add(x0, x0 + f * (x1 - x0));
            continue;
          }
          const double start = ranks > 1 ? double(r) / (ranks - 1) * (1 - window) : 0;
          const double q = Clamp01((j.p - start) / window);
          const double hx = q * (x1 - x0) / 2, hy = q * (y1 - y0) / 2;
          const double mx = (x0 + x1) / 2.0, my = (y0 + y1) / 2.0;
          if (std::fabs(y + 0.5 - my) < hy) spans.add(mx - hx, mx + hx);
        }
        // Many narrow spans: one mask and a branch-free select is cheaper.
        useMask = spans.finish().size() > static_cast<std::size_t>(j.w / 32 + 4);
        if (useMask) {
          std::fill(mask.begin(), mask.end(), uint8_t(1));
          for (const Span& s : spans.finish())
            std::fill(mask.begin() + s.x0, mask.begin() + s.x1, uint8_t(0));
        }
      }
      if (useMask)
        SelectPx(j.outRow(y), j.fromRow(y), j.toRow(y), mask.data(), 1, j.w);
      else
        WriteSpans(j.outRow(y), j.toRow(y), j.fromRow(y), spans.finish(), j.w);
    }
  }
}

}  // namespace glimmer::transitions

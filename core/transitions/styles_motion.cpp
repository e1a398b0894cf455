// Styles that move or scale the pictures: pushes, slides, doors, zooms,
// stretches, rotations, flips, curtains, shutters and the mosaic. Moves are
// row copies; scaling goes through a column map computed once per frame.
#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "core/transitions/styles.h"

namespace glimmer::transitions {

namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

// out[x] = src[x - shift] for x in [x0, x1).
void Shifted(Px* out, const Px* src, int shift, int x0, int x1) {
  CopyPx(out + x0, src + x0 - shift, x1 - x0);
}

// Lays `top` moved by (ox, oy) over the unmoved `bottom`.
void Overlay(const Job& j, bool topIsNew, int ox, int oy) {
  const int xa = std::max(0, ox), xb = std::min(j.w, j.w + ox);
  for (int y = 0; y < j.h; ++y) {
    const Px* bottom = topIsNew ? j.fromRow(y) : j.toRow(y);
    Px* o = j.outRow(y);
    const int sy = y - oy;
    if (sy < 0 || sy >= j.h || xa >= xb) {
      CopyPx(o, bottom, j.w);
      continue;
    }
    const Px* top = topIsNew ? j.toRow(sy) : j.fromRow(sy);
    CopyPx(o, bottom, xa);
    Shifted(o, top, ox, xa, xb);
    CopyPx(o + xb, bottom + xb, j.w - xb);
  }
}

// Destination rows [0, n) mapped onto source rows stretched over them.
std::vector<int> RowMap(int n, int s0, int sn) {
  std::vector<int> m;
  StretchMap(m, n, s0, sn);
  return m;
}

}  // namespace

void Push(const Job& j, int dir) {
  if (dir < 2) {
    const int off = Round(j.p * j.w);
    for (int y = 0; y < j.h; ++y) {
      Px* o = j.outRow(y);
      if (dir == 0) {  // both move left; the new one enters on the right
        Shifted(o, j.fromRow(y), -off, 0, j.w - off);
        Shifted(o, j.toRow(y), j.w - off, j.w - off, j.w);
      } else {
        Shifted(o, j.toRow(y), off - j.w, 0, off);
        Shifted(o, j.fromRow(y), off, off, j.w);
      }
    }
  } else {
    const int off = Round(j.p * j.h);
    for (int y = 0; y < j.h; ++y) {
      const Px* src;
      if (dir == 2)
        src = y < j.h - off ? j.fromRow(y + off) : j.toRow(y - (j.h - off));
      else
        src = y < off ? j.toRow(y + j.h - off) : j.fromRow(y - off);
      CopyPx(j.outRow(y), src, j.w);
    }
  }
}

void SlideIn(const Job& j, int from) {
  static const int sx[] = {-1, 1, 0, 0, -1, 1, -1, 1};
  static const int sy[] = {0, 0, -1, 1, -1, -1, 1, 1};
  const double q = 1 - j.p;
  Overlay(j, true, Round(sx[from] * q * j.w), Round(sy[from] * q * j.h));
}

void SlideOut(const Job& j, int to) {
  static const int sx[] = {-1, 1, 0, 0};
  static const int sy[] = {0, 0, -1, 1};
  Overlay(j, false, Round(sx[to] * j.p * j.w), Round(sy[to] * j.p * j.h));
}

void DoorsSlide(const Job& j, int kind) {
  // 0, 1: the old picture parts in two halves (sideways, up and down);
  // 2, 3: the new one closes in two halves.
  const bool open = kind < 2;
  const double s = open ? j.p : 1 - j.p;
  if (kind % 2 == 0) {
    const int hw = j.w / 2;
    const int offL = Round(s * hw), offR = Round(s * (j.w - hw));
    const Px* moving;
    for (int y = 0; y < j.h; ++y) {
      Px* o = j.outRow(y);
      moving = open ? j.fromRow(y) : j.toRow(y);
      const Px* still = open ? j.toRow(y) : j.fromRow(y);
      Shifted(o, moving, -offL, 0, hw - offL);
      CopyPx(o + hw - offL, still + hw - offL, offL + offR);
      Shifted(o, moving, offR, hw + offR, j.w);
    }
  } else {
    const int hh = j.h / 2;
    const int offT = Round(s * hh), offB = Round(s * (j.h - hh));
    for (int y = 0; y < j.h; ++y) {
      const Px* src;
      if (y < hh - offT)
        src = open ? j.fromRow(y + offT) : j.toRow(y + offT);
      else if (y >= hh + offB)
        src = open ? j.fromRow(y - offB) : j.toRow(y - offB);
      else
        src = open ? j.toRow(y) : j.fromRow(y);
      CopyPx(j.outRow(y), src, j.w);
    }
  }
}

void CombSlide(const Job& j, int vertical) {
  const double q = 1 - j.p;
  if (!vertical) {
    const int b = std::max(1, j.h / 12);
    const int off = Round(q * j.w);
    for (int y = 0; y < j.h; ++y) {
      Px* o = j.outRow(y);
      if ((y / b) % 2 == 0) {  // from the left
        Shifted(o, j.toRow(y), -off, 0, j.w - off);
        CopyPx(o + j.w - off, j.fromRow(y) + j.w - off, off);
      } else {
        CopyPx(o, j.fromRow(y), off);
        Shifted(o, j.toRow(y), off, off, j.w);
      }
    }
    return;
  }
  const int b = std::max(1, j.w / 16);
  const int off = Round(q * j.h);
  for (int y = 0; y < j.h; ++y) {
    Px* o = j.outRow(y);
    for (int x = 0, k = 0; x < j.w; x += b, ++k) {
      const int n = std::min(b, j.w - x);
      const int sy = k % 2 == 0 ? y + off : y - off;  // even slats come down from the top
      const Px* src = (sy >= 0 && sy < j.h) ? j.toRow(sy) : j.fromRow(y);
      CopyPx(o + x, src + x, n);
    }
  }
}

namespace {
// Draws `pic` scaled into the centred rectangle rw x rh and `back` elsewhere.
void ScaledOver(const Job& j, bool picIsNew, int rw, int rh) {
  const int rx = (j.w - rw) / 2, ry = (j.h - rh) / 2;
  std::vector<int> xmap;
  StretchMap(xmap, rw, 0, j.w);
  const std::vector<int> ymap = RowMap(rh, 0, j.h);
  for (int y = 0; y < j.h; ++y) {
    Px* o = j.outRow(y);
    const Px* back = picIsNew ? j.fromRow(y) : j.toRow(y);
    if (y < ry || y >= ry + rh || rw <= 0) {
      CopyPx(o, back, j.w);
      continue;
    }
    const int sy = ymap[static_cast<std::size_t>(y - ry)];
    CopyPx(o, back, rx);
    GatherPx(o + rx, picIsNew ? j.toRow(sy) : j.fromRow(sy), xmap.data(), rw);
    CopyPx(o + rx + rw, back + rx + rw, j.w - rx - rw);
  }
}
}  // namespace

void Zoom(const Job& j, int out) {
  const double s = out ? 1 - j.p : j.p;
  ScaledOver(j, !out, Round(s * j.w), Round(s * j.h));
}

void Stretch(const Job& j, int kind) {
  // 0 new stretches in from the left, 1 from the top, 2 from the centre line
  // across, 3 from the centre line down; 4, 5 the old one is squeezed aside.
  const bool across = kind % 2 == 0;
  const int len = across ? j.w : j.h;
  const int n = Round(j.p * len);
  const int start = (kind == 2 || kind == 3) ? (len - n) / 2 : 0;
  const bool squeeze = kind >= 4;
  std::vector<int> map(static_cast<std::size_t>(len));  // source index; new below n + start
  std::vector<int> newPart, oldPart;
  StretchMap(newPart, n, 0, len);
  StretchMap(oldPart, len - n, 0, len);
  std::vector<uint8_t> isNew(static_cast<std::size_t>(len));
  for (int i = 0; i < len; ++i) {
    const bool inNew = i >= start && i < start + n;
    isNew[static_cast<std::size_t>(i)] = inNew;
    map[static_cast<std::size_t>(i)] = inNew     ? newPart[static_cast<std::size_t>(i - start)]
                                       : squeeze ? oldPart[static_cast<std::size_t>(i - n)]
                                                 : i;
  }
  if (across) {
    for (int y = 0; y < j.h; ++y) {
      Px* o = j.outRow(y);
      GatherPx(o + start, j.toRow(y), map.data() + start, n);
      if (squeeze)
        GatherPx(o + n, j.fromRow(y), map.data() + n, j.w - n);
      else {
        CopyPx(o, j.fromRow(y), start);
        CopyPx(o + start + n, j.fromRow(y) + start + n, j.w - start - n);
      }
    }
  } else {
    for (int y = 0; y < j.h; ++y) {
      const int sy = map[static_cast<std::size_t>(y)];
      CopyPx(j.outRow(y), isNew[static_cast<std::size_t>(y)] ? j.toRow(sy) : j.fromRow(sy), j.w);
    }
  }
}

namespace {
// Trims [x0, x1) so that pos + step * (x - x0), in 16.16, stays within
// [0, limit) pixels for every x left. Exact in integers, so the walk needs no
// clamping.
void TrimWalk(int& x0, int& x1, int64_t& pos, int64_t step, int64_t limit) {
  const int64_t top = limit << 16;
  auto inside = [&](int x) {
    const int64_t v = pos + step * (x - x0);
    return v >= 0 && v < top;
  };
  while (x0 < x1 && !inside(x0)) {
    pos += step;
    ++x0;
  }
  while (x1 > x0 && !inside(x1 - 1)) --x1;
}
}  // namespace

namespace {
// One row's walk: out[x] for x in [xa, xb) from the 16.16 source position
// (u, v) of pixel xa, stepping (du, dv) a pixel; every position lies inside
// the picture.
struct RowWalk {
  int xa, xb;
  int64_t u, v;
};

inline int32_t Lane(int32_t a, int32_t d, uint32_t k) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + k * static_cast<uint32_t>(d));
}

// o[i] = src[(v + i * dv) >> 16 rows, (u + i * du) >> 16 columns], i in [0, n).
void WalkRow(Px* o, int n, const Px* src, int pitch, int32_t u, int32_t v, int32_t du, int32_t dv) {
  for (int i = 0; i < n; ++i, u += du, v += dv) o[i] = src[(v >> 16) * pitch + (u >> 16)];
}

// Walks the rows of a band, up to 16 of them, in tiles 64 pixels wide, the
// same pixels as WalkRow. The rotations spend their time here, and what
// costs is the source lines (and pages) a diagonal walk reaches, which the
// hardware does not see coming. A tile keeps the lines that its rows share
// (near 90 degrees neighbouring rows read neighbouring columns) in the
// first-level cache, and while a tile is walked every row asks for the
// lines of the next one: row r for the positions 64 + (r mod 8) pixels
// ahead, one every eight pixels, so that eight rows together name every
// column of the tile to come. With SSE2 four positions at a time become
// pixel indices in one multiply-add (the row in the high half of each 32-bit
// lane, the column in the low half), which needs the row, the column and the
// pitch below 32768; each row keeps its positions in registers from tile to
// tile, so a tile costs a row only the loop around it. The last few pixels
// of a row (fewer than eight) are walked one by one.
constexpr int kBand = 16;
void WalkBand(const Job& j, int y0, const RowWalk* walk, int rows, const Px* src, int pitch,
              int srcRows, int32_t du, int32_t dv) {
  constexpr int kTileW = 64, kAhead = 64;
#if defined(__SSE2__)
  if (pitch < 32768 && srcRows < 32768) {
    struct Row {
      __m128i u, v;
      Px* out;
      int x, end;      // walked in eights from xa up to end
      int32_t pu, pv;  // where this row's next prefetch points
    };
    Row st[kBand];
    // The prefetches stay inside the picture, the last pixel at the most.
    const uint32_t last = static_cast<uint32_t>(pitch) * static_cast<uint32_t>(srcRows - 1) +
                          static_cast<uint32_t>(j.w - 1);
    int lo = j.w, hi = 0;
    for (int r = 0; r < rows; ++r) {
      const RowWalk& w = walk[r];
      const int32_t u = static_cast<int32_t>(w.u), v = static_cast<int32_t>(w.v);
      Row& q = st[r];
      q.u = _mm_set_epi32(Lane(u, du, 3), Lane(u, du, 2), Lane(u, du, 1), u);
      q.v = _mm_set_epi32(Lane(v, dv, 3), Lane(v, dv, 2), Lane(v, dv, 1), v);
      q.out = j.outRow(y0 + r);
      q.x = w.xa;
      q.end = w.xa + ((w.xb - w.xa) & ~7);
      q.pu = Lane(u, du, static_cast<uint32_t>(kAhead + (r & 7)));
      q.pv = Lane(v, dv, static_cast<uint32_t>(kAhead + (r & 7)));
      if (q.x < q.end) {
        lo = std::min(lo, q.x);
        hi = std::max(hi, q.end);
      }
    }
    const __m128i du4 = _mm_set1_epi32(Lane(0, du, 4)), dv4 = _mm_set1_epi32(Lane(0, dv, 4));
    const int32_t du8 = Lane(0, du, 8), dv8 = Lane(0, dv, 8);
    const __m128i k = _mm_set1_epi32((pitch << 16) | 1);
    const __m128i high = _mm_set1_epi32(static_cast<int32_t>(0xFFFF0000u));
    for (int tx = lo; tx < hi; tx += kTileW) {
      for (int r = 0; r < rows; ++r) {
        Row& q = st[r];
        const int end = std::min(q.end, tx + kTileW);
        __m128i uu = q.u, vv = q.v;
        int32_t pu = q.pu, pv = q.pv;
        Px* o = q.out;
        auto four = [&](Px* d) {
          const __m128i idx =
              _mm_madd_epi16(_mm_or_si128(_mm_and_si128(vv, high), _mm_srli_epi32(uu, 16)), k);
#if defined(__x86_64__)
          // Two indices per general register, no trip through memory.
          const uint64_t a = static_cast<uint64_t>(_mm_cvtsi128_si64(idx));
          const uint64_t b = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(idx, idx)));
          const uint32_t k0 = static_cast<uint32_t>(a), k1 = static_cast<uint32_t>(a >> 32);
          const uint32_t k2 = static_cast<uint32_t>(b), k3 = static_cast<uint32_t>(b >> 32);
#else
          alignas(16) int32_t at[4];
          _mm_store_si128(reinterpret_cast<__m128i*>(at), idx);
          const int32_t k0 = at[0], k1 = at[1], k2 = at[2], k3 = at[3];
#endif
          // The four pixels leave in one store.
          const __m128i p0 = _mm_cvtsi32_si128(static_cast<int>(src[k0]));
          const __m128i p1 = _mm_cvtsi32_si128(static_cast<int>(src[k1]));
          const __m128i p2 = _mm_cvtsi32_si128(static_cast<int>(src[k2]));
          const __m128i p3 = _mm_cvtsi32_si128(static_cast<int>(src[k3]));
          _mm_storeu_si128(
              reinterpret_cast<__m128i*>(d),
              _mm_unpacklo_epi64(_mm_unpacklo_epi32(p0, p1), _mm_unpacklo_epi32(p2, p3)));
          uu = _mm_add_epi32(uu, du4);
          vv = _mm_add_epi32(vv, dv4);
        };
        int x = q.x;
        for (; x < end; x += 8) {
          const uint32_t ahead = static_cast<uint32_t>((pv >> 16) * pitch + (pu >> 16));
          _mm_prefetch(reinterpret_cast<const char*>(src + std::min(ahead, last)), _MM_HINT_T0);
          pu += du8;
          pv += dv8;
          four(o + x);
          four(o + x + 4);
        }
        q.u = uu;
        q.v = vv;
        q.pu = pu;
        q.pv = pv;
        q.x = x;
      }
    }
    for (int r = 0; r < rows; ++r) {
      const RowWalk& w = walk[r];
      const int x = st[r].end, done = x - w.xa;
      WalkRow(st[r].out + x, w.xb - x, src, pitch, static_cast<int32_t>(w.u + int64_t(du) * done),
              static_cast<int32_t>(w.v + int64_t(dv) * done), du, dv);
    }
    return;
  }
#else
  (void)srcRows;
#endif
  for (int tx = 0; tx < j.w; tx += kTileW)
    for (int r = 0; r < rows; ++r) {
      const RowWalk& w = walk[r];
      const int x0 = std::max(w.xa, tx), x1 = std::min(w.xb, tx + kTileW);
      if (x0 < x1)
        WalkRow(j.outRow(y0 + r) + x0, x1 - x0, src, pitch,
                static_cast<int32_t>(w.u + int64_t(du) * (x0 - w.xa)),
                static_cast<int32_t>(w.v + int64_t(dv) * (x0 - w.xa)), du, dv);
    }
}
}  // namespace

void Rotate(const Job& j, int out) {
  // The picture turns once about the centre while it grows (in) or shrinks
  // (out); each row is an affine walk through the source, clipped to it, and
  // the uncovered ends show the other picture. Rows go in bands to WalkBand.
  const double s = std::max(out ? 1 - j.p : j.p, 1e-3);
  const double a = (out ? j.p : j.p - 1) * 2 * M_PI;
  const double ca = std::cos(a) / s, sa = std::sin(a) / s;
  const double cx = j.w / 2.0, cy = j.h / 2.0;
  const Bitmap& pic = out ? j.from : j.to;
  const bool picIsNew = !out;
  const Px* src = reinterpret_cast<const Px*>(pic.data());
  const int pitch = static_cast<int>(pic.stride() / sizeof(Px));
  // |1/s| <= 1000 keeps the 16.16 steps well inside 32 bits.
  const int64_t su = std::llround(ca * 65536.0), sv = std::llround(-sa * 65536.0);
  // The clip's divisions, once a frame: the pixel of slack each side covers
  // their rounding, and TrimWalk settles the exact ends.
  const bool flatU = std::fabs(ca) < 1e-12, flatV = std::fabs(sa) < 1e-12;
  const double invU = flatU ? 0 : 1 / ca, invV = flatV ? 0 : -1 / sa;
  // Half the height of the turned picture on screen (its corners turned
  // forward), with two pixels to spare: rows further from the centre only
  // show the other picture.
  const double reach = s * s * (std::fabs(sa) * j.w + std::fabs(ca) * j.h) / 2 + 2;
  auto floorInt = [](double v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
  };
  RowWalk walk[kBand];
  for (int y0 = 0; y0 < j.h; y0 += kBand) {
    const int rows = std::min(kBand, j.h - y0);
    for (int r = 0; r < rows; ++r) {
      const int y = y0 + r;
      const double dy = y + 0.5 - cy;
      const Px* back = picIsNew ? j.fromRow(y) : j.toRow(y);
      if (std::fabs(dy) > reach) {
        walk[r] = {0, 0, 0, 0};
        CopyPx(j.outRow(y), back, j.w);
        continue;
      }
      // Source of pixel x: u0 + ca * x, v0 - sa * x.
      const double u0 = cx + ca * (0.5 - cx) + sa * dy;
      const double v0 = cy - sa * (0.5 - cx) + ca * dy;
      double lo = 0, hi = j.w;
      auto clip = [&](double o0, bool flat, double inv, double limit) {
        if (flat) {
          if (o0 < 0 || o0 >= limit) hi = lo;
          return;
        }
        double t0 = (0 - o0) * inv, t1 = (limit - o0) * inv;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
      };
      clip(u0, flatU, invU, j.w);
      clip(v0, flatV, invV, j.h);
      RowWalk& rw = walk[r];
      rw.xa = std::max(0, floorInt(lo) - 1);
      rw.xb = std::min(j.w, -floorInt(-hi) + 1);
      if (rw.xa >= rw.xb) rw.xa = rw.xb = 0;
      rw.u = std::llround((u0 + ca * rw.xa) * 65536.0);
      rw.v = std::llround((v0 - sa * rw.xa) * 65536.0);
      int xa = rw.xa;
      TrimWalk(rw.xa, rw.xb, rw.u, su, j.w);
      rw.v += sv * (rw.xa - xa);
      xa = rw.xa;
      TrimWalk(rw.xa, rw.xb, rw.v, sv, j.h);
      rw.u += su * (rw.xa - xa);
      Px* o = j.outRow(y);
      CopyPx(o, back, rw.xa);
      CopyPx(o + rw.xb, back + rw.xb, j.w - rw.xb);
    }
    // Inside the picture (TrimWalk), so 32 bits hold the positions.
    WalkBand(j, y0, walk, rows, src, pitch, pic.height(), static_cast<int32_t>(su),
             static_cast<int32_t>(sv));
  }
}

void Flip(const Job& j, int vertical) {
  // A card turning over: the old side narrows to a line, then the new side widens.
  const bool first = j.p < 0.5;
  const double s = first ? 1 - 2 * j.p : 2 * j.p - 1;
  const Bitmap& pic = first ? j.from : j.to;
  if (!vertical) {
    const int rw = Round(s * j.w), rx = (j.w - rw) / 2;
    std::vector<int> xmap;
    StretchMap(xmap, rw, 0, j.w);
    for (int y = 0; y < j.h; ++y) {
      Px* o = j.outRow(y);
      FillPx(o, kBlack, rx);
      GatherPx(o + rx, reinterpret_cast<const Px*>(pic.row(y)), xmap.data(), rw);
      FillPx(o + rx + rw, kBlack, j.w - rx - rw);
    }
  } else {
    const int rh = Round(s * j.h), ry = (j.h - rh) / 2;
    const std::vector<int> ymap = RowMap(rh, 0, j.h);
    for (int y = 0; y < j.h; ++y) {
      if (y < ry || y >= ry + rh)
        FillPx(j.outRow(y), kBlack, j.w);
      else
        CopyPx(j.outRow(y), reinterpret_cast<const Px*>(pic.row(ymap[std::size_t(y - ry)])), j.w);
    }
  }
}

void Curtains(const Job& j, int close) {
  // Each half gathers towards its side like cloth (open) or is drawn in over
  // the old picture (close).
  const int hw = j.w / 2;
  const double s = close ? j.p : 1 - j.p;
  const int l = Round(s * hw), r = Round(s * (j.w - hw));
  std::vector<int> lmap, rmap;
  StretchMap(lmap, l, 0, hw);
  StretchMap(rmap, r, hw, j.w - hw);
  for (int y = 0; y < j.h; ++y) {
    Px* o = j.outRow(y);
    const Px* cloth = close ? j.toRow(y) : j.fromRow(y);
    const Px* behind = close ? j.fromRow(y) : j.toRow(y);
    GatherPx(o, cloth, lmap.data(), l);
    CopyPx(o + l, behind + l, j.w - l - r);
    GatherPx(o + j.w - r, cloth, rmap.data(), r);
  }
}

void Shutters(const Job& j, int horizontal) {
  // Louvres: every slat turns edge-on (old side) and back (new side).
  const bool first = j.p < 0.5;
  const double s = first ? 1 - 2 * j.p : 2 * j.p - 1;
  const Bitmap& pic = first ? j.from : j.to;
  const int len = horizontal ? j.h : j.w;
  const int slat = std::max(2, len / 12);
  std::vector<int> map(static_cast<std::size_t>(len), -1);  // -1: black
  struct Visible {
    int x, n;  // the part of a slat that shows the picture
  };
  std::vector<Visible> shown;
  std::vector<int> part;
  for (int x0 = 0; x0 < len; x0 += slat) {
    const int sw = std::min(slat, len - x0), vw = Round(s * sw), vx = x0 + (sw - vw) / 2;
    StretchMap(part, vw, x0, sw);
    for (int i = 0; i < vw; ++i) map[static_cast<std::size_t>(vx + i)] = part[std::size_t(i)];
    if (vw > 0) shown.push_back({vx, vw});
  }
  if (horizontal) {
    for (int y = 0; y < j.h; ++y) {
      const int sy = map[static_cast<std::size_t>(y)];
      if (sy < 0)
        FillPx(j.outRow(y), kBlack, j.w);
      else
        CopyPx(j.outRow(y), reinterpret_cast<const Px*>(pic.row(sy)), j.w);
    }
    return;
  }
  // Each row: the slats' visible parts gathered straight from the picture's
  // row, black between them.
  for (int y = 0; y < j.h; ++y) {
    Px* o = j.outRow(y);
    const Px* src = reinterpret_cast<const Px*>(pic.row(y));
    int x = 0;
    for (const Visible& v : shown) {
      FillPx(o + x, kBlack, v.x - x);
      GatherPx(o + v.x, src, map.data() + v.x, v.n);
      x = v.x + v.n;
    }
    FillPx(o + x, kBlack, j.w - x);
  }
}

void Mosaic(const Job& j, int) {
  // The old picture breaks into ever coarser blocks; the new one comes back
  // out of them.
  const bool first = j.p < 0.5;
  const int maxBlock = std::max(2, std::min(j.w, j.h) / 12);
  const int b = 1 + Round((maxBlock - 1) * (1 - std::fabs(2 * j.p - 1)));
  const Bitmap& pic = first ? j.from : j.to;
  for (int y0 = 0; y0 < j.h; y0 += b) {
    const int y1 = std::min(j.h, y0 + b);
    const Px* src = reinterpret_cast<const Px*>(pic.row(std::min((y0 + y1) / 2, j.h - 1)));
    Px* o = j.outRow(y0);
    for (int x0 = 0; x0 < j.w; x0 += b) {
      const int n = std::min(b, j.w - x0);
      FillPx(o + x0, src[x0 + n / 2], n);
    }
    for (int y = y0 + 1; y < y1; ++y) CopyPx(j.outRow(y), o, j.w);
  }
}

}  // namespace glimmer::transitions

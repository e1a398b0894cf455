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
// o[i] = src[(v + i * dv) >> 16 rows, (u + i * du) >> 16 columns] for i in
// [0, n); every position lies inside the picture, whose rows are `pitch`
// pixels apart. The rotations spend their time here: with SSE2 four
// positions at a time become pixel indices in one multiply-add (the row in
// the high half of each 32-bit lane, the column in the low half), which
// needs the row, the column and the pitch below 32768. The loads wait on
// the memory, not the arithmetic (a diagonal walk defeats the hardware
// prefetch), so the pixels kPrefetch steps ahead are asked for early; that
// took a fifth off the rotations' time at 1920 x 1080 and 3840 x 2160
// (64 to 128 steps measured best).
void WalkRow(Px* o, int n, const Px* src, int pitch, int rows, int32_t u, int32_t v, int32_t du,
             int32_t dv) {
  int i = 0;
#if defined(__SSE2__)
  if (pitch < 32768 && rows < 32768 && n >= 4) {
    auto lane = [](int32_t a, int32_t d, uint32_t k) {
      return static_cast<int32_t>(static_cast<uint32_t>(a) + k * static_cast<uint32_t>(d));
    };
    __m128i uu = _mm_set_epi32(lane(u, du, 3), lane(u, du, 2), lane(u, du, 1), u);
    __m128i vv = _mm_set_epi32(lane(v, dv, 3), lane(v, dv, 2), lane(v, dv, 1), v);
    const __m128i du4 = _mm_set1_epi32(lane(0, du, 4)), dv4 = _mm_set1_epi32(lane(0, dv, 4));
    const __m128i k = _mm_set1_epi32((pitch << 16) | 1);
    const __m128i high = _mm_set1_epi32(static_cast<int32_t>(0xFFFF0000u));
    constexpr int kPrefetch = 96;
    const __m128i duAhead = _mm_set1_epi32(lane(0, du, kPrefetch));
    const __m128i dvAhead = _mm_set1_epi32(lane(0, dv, kPrefetch));
    alignas(16) int32_t idx[4];
    alignas(16) int32_t ahead[4];
    for (; i + 4 <= n; i += 4) {
      const __m128i t = _mm_or_si128(_mm_and_si128(vv, high), _mm_srli_epi32(uu, 16));
      _mm_store_si128(reinterpret_cast<__m128i*>(idx), _mm_madd_epi16(t, k));
      // Only positions of this walk, which stay inside the picture.
      if (i + kPrefetch + 4 <= n) {
        const __m128i ta = _mm_or_si128(_mm_and_si128(_mm_add_epi32(vv, dvAhead), high),
                                        _mm_srli_epi32(_mm_add_epi32(uu, duAhead), 16));
        _mm_store_si128(reinterpret_cast<__m128i*>(ahead), _mm_madd_epi16(ta, k));
        for (int a = 0; a < 4; ++a)
          _mm_prefetch(reinterpret_cast<const char*>(src + ahead[a]), _MM_HINT_T0);
      }
      o[i] = src[idx[0]];
      o[i + 1] = src[idx[1]];
      o[i + 2] = src[idx[2]];
      o[i + 3] = src[idx[3]];
      uu = _mm_add_epi32(uu, du4);
      vv = _mm_add_epi32(vv, dv4);
    }
    u = lane(u, du, static_cast<uint32_t>(i));
    v = lane(v, dv, static_cast<uint32_t>(i));
  }
#else
  (void)rows;
#endif
  for (; i < n; ++i, u += du, v += dv) o[i] = src[(v >> 16) * pitch + (u >> 16)];
}
}  // namespace

void Rotate(const Job& j, int out) {
  // The picture turns once about the centre while it grows (in) or shrinks
  // (out); each row is an affine walk through the source, clipped to it, and
  // the uncovered ends show the other picture. Rows are walked in bands of
  // 32, and a band in tiles as wide as keep one row's walk to about 1024
  // cache lines of the source (64 KB), so that the band's next rows find
  // those lines again: near 0 or 180 degrees a walk stays on few source rows
  // and the tile is the whole row; near 90 degrees every pixel is on another
  // source row and tiles are a few hundred pixels wide. Measured at
  // 1920 x 1080 and 3840 x 2160 against whole rows and 32 x 32 tiles, it is
  // as fast as the better of the two at every angle (up to 1.9 times
  // faster than either near 90 degrees at 3840 x 2160).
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
  constexpr int kTile = 32;
  // Source cache lines one output pixel's step reaches: a new source row per
  // |sv|, a new 64-byte line per 16 pixels along one.
  const double linesPerPx = (std::fabs(double(sv)) + std::fabs(double(su)) / 16) / 65536.0;
  const int tileW = std::clamp(static_cast<int>(1024 / std::max(linesPerPx, 1e-3)), kTile, j.w);
  struct RowWalk {
    int xa, xb;
    int64_t u, v;  // 16.16 source position of pixel xa
  };
  RowWalk walk[kTile];
  for (int y0 = 0; y0 < j.h; y0 += kTile) {
    const int rows = std::min(kTile, j.h - y0);
    for (int r = 0; r < rows; ++r) {
      const int y = y0 + r;
      const double dy = y + 0.5 - cy;
      // Source of pixel x: u0 + ca * x, v0 - sa * x.
      const double u0 = cx + ca * (0.5 - cx) + sa * dy;
      const double v0 = cy - sa * (0.5 - cx) + ca * dy;
      double lo = 0, hi = j.w;
      auto clip = [&](double o0, double d, double limit) {
        if (std::fabs(d) < 1e-12) {
          if (o0 < 0 || o0 >= limit) hi = lo;
          return;
        }
        double t0 = (0 - o0) / d, t1 = (limit - o0) / d;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
      };
      clip(u0, ca, j.w);
      clip(v0, -sa, j.h);
      RowWalk& rw = walk[r];
      // One pixel of slack each side; TrimWalk settles the exact ends.
      rw.xa = std::max(0, static_cast<int>(std::floor(lo)) - 1);
      rw.xb = std::min(j.w, static_cast<int>(std::ceil(hi)) + 1);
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
      const Px* back = picIsNew ? j.fromRow(y) : j.toRow(y);
      CopyPx(o, back, rw.xa);
      CopyPx(o + rw.xb, back + rw.xb, j.w - rw.xb);
    }
    for (int tx = 0; tx < j.w; tx += tileW) {
      for (int r = 0; r < rows; ++r) {
        const RowWalk& rw = walk[r];
        const int x0 = std::max(rw.xa, tx), x1 = std::min(rw.xb, tx + tileW);
        if (x0 >= x1) continue;
        // Inside the picture (TrimWalk), so 32 bits hold the positions.
        WalkRow(j.outRow(y0 + r) + x0, x1 - x0, src, pitch, pic.height(),
                static_cast<int32_t>(rw.u + su * (x0 - rw.xa)),
                static_cast<int32_t>(rw.v + sv * (x0 - rw.xa)), static_cast<int32_t>(su),
                static_cast<int32_t>(sv));
      }
    }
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
  std::vector<int> part;
  for (int x0 = 0; x0 < len; x0 += slat) {
    const int sw = std::min(slat, len - x0), vw = Round(s * sw), vx = x0 + (sw - vw) / 2;
    StretchMap(part, vw, x0, sw);
    for (int i = 0; i < vw; ++i) map[static_cast<std::size_t>(vx + i)] = part[std::size_t(i)];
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
  // A black pixel after the row lets one gather draw slats and gaps alike.
  std::vector<uint32_t> rowBuf(static_cast<std::size_t>(j.w) + 1);
  rowBuf[static_cast<std::size_t>(j.w)] = kBlack;
  for (int& m : map)
    if (m < 0) m = j.w;
  for (int y = 0; y < j.h; ++y) {
    CopyPx(reinterpret_cast<Px*>(rowBuf.data()), reinterpret_cast<const Px*>(pic.row(y)), j.w);
    GatherPx(j.outRow(y), reinterpret_cast<const Px*>(rowBuf.data()), map.data(), j.w);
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

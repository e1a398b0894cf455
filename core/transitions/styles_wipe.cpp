// Wipes, splits and blinds: each only decides, row by row, which spans show
// the new picture.
#include <algorithm>
#include <cmath>

#include "core/transitions/styles.h"

namespace glimmer::transitions {

namespace {
// Bit 0 of the corner mirrors left to right and bit 1 top to bottom, so 0 to 3 give top left, top
// right, bottom left and bottom right. The handlers using it need to work out the top-left case
// only.
unsigned CornerFlags(int corner) { return (corner & 1 ? kFlipX : 0u) | (corner & 2 ? kFlipY : 0u); }
// Rows are tested at their middle: an edge at 50 takes row 49 (49.5 < 50) and leaves row 50
// (50.5).
double RowCentre(int y) { return y + 0.5; }
}  // namespace

void Wipe(const Job& j, int dir) {
  if (dir < 2) {
    const double e = j.p * j.w;
    ComposeSpans(j, dir == 1 ? kFlipX : 0, [&](int, SpanList& s) { s.add(0, e); });
  } else {
    const double e = j.p * j.h;
    ComposeSpans(j, dir == 3 ? kFlipY : 0, [&](int y, SpanList& s) {
      if (RowCentre(y) < e) s.addPixels(0, j.w);
    });
  }
}

// With w = 200, h = 100 and p = 0.5 the span ends at 199 on row 0 and at 1 on row 99. The factor 2
// is needed because x/w + y/h reaches 2 in the far corner. The end can be negative or beyond w, so
// this relies on SpanList to cope with both.
void DiagonalWipe(const Job& j, int corner) {
  // The edge runs from one neighbour corner to the other; x/w + y/h < 2p.
  ComposeSpans(j, CornerFlags(corner),
               [&](int y, SpanList& s) { s.add(0, j.w * (2 * j.p - RowCentre(y) / j.h)); });
}

// Both sides scale with p, so the box keeps the frame's proportions and covers p squared of it, a
// quarter at p = 0.5.
void BoxWipe(const Job& j, int corner) {
  const double ex = j.p * j.w, ey = j.p * j.h;
  ComposeSpans(j, CornerFlags(corner), [&](int y, SpanList& s) {
    if (RowCentre(y) < ey) s.add(0, ex);
  });
}

void WavyWipe(const Job& j, int) {
  const double amp = std::max(1.0, j.w / 24.0);
  // Three full waves fit into the height; the max avoids a division by zero.
  const double k = 2 * M_PI * 3 / std::max(1, j.h);
  ComposeSpans(j, 0, [&](int y, SpanList& s) {
    // The mean edge travels from -amp to w + amp, so no crest shows at the start and no trough is
    // left at the end. With w = 240, amp is 10, and at p = 0.5 the edge swings 5 pixels around
    // 120.
    s.add(0, j.p * (j.w + 2 * amp) - amp + amp * std::sin(k * y + j.p * 4 * M_PI) * (1 - j.p));
  });
}

void RaggedWipe(const Job& j, int) {
  // A torn edge: smooth noise over 16-row knots plus a little per-row grain.
  const double jag = std::max(2.0, j.w / 10.0);
  auto knot = [](int i) { return (Hash32(static_cast<uint32_t>(i) + 77u) & 1023) / 1023.0; };
  ComposeSpans(j, 0, [&](int y, SpanList& s) {
    const int i = y / 16;
    const double f = (y % 16) / 16.0;
    // Linear blend between two knots: row 24 has i = 1 and f = 0.5, halfway between knots 1 and 2.
    // The noise depends on the row and not on p, so the tear keeps its shape while it moves.
    const double smooth = knot(i) * (1 - f) + knot(i + 1) * f;
    const double grain = (Hash32(static_cast<uint32_t>(y)) & 255) / 255.0;
    // The weights add up to 1, which keeps n within 0..1. The edge therefore starts at or left of
    // 0 and ends at or right of w.
    const double n = 0.8 * smooth + 0.2 * grain;
    s.add(0, j.p * (j.w + jag) - jag * n);
  });
}

void Split(const Job& j, int kind) {
  const double cx = j.w / 2.0, cy = j.h / 2.0;
  const double p = j.p, q = 1 - j.p;
  switch (kind) {
    case 0:  // barn doors open
      ComposeSpans(j, 0, [&](int, SpanList& s) { s.add(cx - p * cx, cx + p * cx); });
      break;
    case 1:  // barn doors close
      // Here the spans mark what is left of the old picture, so they shrink with q: for w = 200
      // and p = 0.25 the old picture keeps 25..175.
      ComposeSpans(j, kSpansAreOld, [&](int, SpanList& s) { s.add(cx - q * cx, cx + q * cx); });
      break;
    case 2:  // horizontal split out
      ComposeSpans(j, 0, [&](int y, SpanList& s) {
        if (std::fabs(RowCentre(y) - cy) < p * cy) s.addPixels(0, j.w);
      });
      break;
    case 3:  // horizontal split in
      ComposeSpans(j, kSpansAreOld, [&](int y, SpanList& s) {
        if (std::fabs(RowCentre(y) - cy) < q * cy) s.addPixels(0, j.w);
      });
      break;
    case 4:  // a cross growing from the centre
      ComposeSpans(j, 0, [&](int y, SpanList& s) {
        if (std::fabs(RowCentre(y) - cy) < p * cy)
          s.addPixels(0, j.w);
        else
          s.add(cx - p * cx, cx + p * cx);
      });
      break;
    case 5:  // four boxes closing in from the corners
      ComposeSpans(j, 0, [&](int y, SpanList& s) {
        // With w = 200, h = 100 and p = 0.25, rows 0 to 11 and 88 to 99 pass, and get the spans
        // 0..25 and 175..200.
        if (std::fabs(RowCentre(y) - cy) > q * cy) {
          s.add(0, cx - q * cx);
          s.add(cx + q * cx, j.w);
        }
      });
      break;
    default: {  // a band along one diagonal, widening (6: top-left to bottom-right)
      const double sign = kind == 6 ? 1 : -1;
      ComposeSpans(j, 0, [&](int y, SpanList& s) {
        // v is the row's offset from the middle as a fraction of the height, about -0.5 to 0.5,
        // and moves the band's centre sideways. Because of that offset the half width must grow to
        // the full w before the far corners are covered.
        const double v = sign * (RowCentre(y) - cy) / j.h;
        s.add(cx + (v - p) * j.w, cx + (v + p) * j.w);
      });
    }
  }
}

void Blinds(const Job& j, int kind) {
  // The lower limit of 2 keeps the modulo below from dividing by zero on tiny frames. A remainder
  // makes one more, shorter slat: h = 100 gives bh = 8 and 13 slats.
  const int bh = std::max(2, j.h / 12);  // horizontal slat height
  const int bw = std::max(2, j.w / 16);  // vertical slat width
  const double p = j.p;
  switch (kind) {
    case 0:
      ComposeSpans(j, 0, [&](int y, SpanList& s) {
        if ((y % bh) + 0.5 < p * bh) s.addPixels(0, j.w);
      });
      break;
    case 1:
      ComposeSpans(j, 0, [&](int, SpanList& s) {
        for (int x = 0; x < j.w; x += bw) s.add(x, x + p * bw);
      });
      break;
    case 2:
      ComposeSpans(j, 0, [&](int y, SpanList& s) {
        if (std::fabs((y % bh) + 0.5 - bh / 2.0) < p * bh / 2.0) s.addPixels(0, j.w);
      });
      break;
    case 3:
      ComposeSpans(j, 0, [&](int, SpanList& s) {
        for (int x = 0; x < j.w; x += bw) s.add(x + (1 - p) * bw / 2.0, x + (1 + p) * bw / 2.0);
      });
      break;
    case 4:
    case 5: {  // diagonal slats: (x + y) mod period
      const int period = std::max(4, (j.w + j.h) / 24);
      ComposeSpans(j, kind == 5 ? kFlipY : 0, [&](int y, SpanList& s) {
        const int o = y % period;
        // Starting at -o keeps the slat that is cut by the left border. With a period of 24, row 5
        // starts slats at -5, 19 and 43, one pixel further left than row 4.
        for (int x = -o; x < j.w; x += period) s.add(x, x + p * period);
      });
      break;
    }
    case 6: {  // comb: slats alternate from left and right
      const int b = std::max(1, j.h / 16);
      ComposeSpans(j, 0, [&](int y, SpanList& s) {
        if ((y / b) % 2 == 0)
          s.add(0, p * j.w);
        else
          s.add(j.w - p * j.w, j.w);
      });
      break;
    }
    case 7: {
      const int b = std::max(1, j.w / 16);
      ComposeSpans(j, 0, [&](int y, SpanList& s) {
        const bool fromTop = RowCentre(y) < p * j.h;
        const bool fromBottom = RowCentre(y) > j.h - p * j.h;
        for (int x = 0, k = 0; x < j.w; x += b, ++k)
          if (k % 2 == 0 ? fromTop : fromBottom) s.addPixels(x, x + b);
      });
      break;
    }
    case 8: {  // cascade: each slat starts a little after the one above
      const int n = (j.h + bh - 1) / bh;
      ComposeSpans(j, 0, [&](int y, SpanList& s) {
        const int i = y / bh;
        // Each slat opens over half of the run, the first from p = 0 and the last from p = 0.5.
        // With n = 13, slat 6 has q = 2p - 0.5 and so moves between p = 0.25 and 0.75. A single
        // slat skips the division by n - 1 = 0.
        const double q = Clamp01(2 * p - (n > 1 ? double(i) / (n - 1) : 0.0));
        if ((y % bh) + 0.5 < q * bh) s.addPixels(0, j.w);
      });
      break;
    }
    default: {
      const int n = (j.w + bw - 1) / bw;
      ComposeSpans(j, 0, [&](int, SpanList& s) {
        for (int i = 0; i < n; ++i) {
          const double q = Clamp01(2 * p - (n > 1 ? double(i) / (n - 1) : 0.0));
          s.add(i * bw, i * bw + q * bw);
        }
      });
    }
  }
}

}  // namespace glimmer::transitions

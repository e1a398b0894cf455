#pragma once
// What every style is built from: row access, span lists (a style that only
// decides where the new picture shows just lists spans per row), row copies,
// blends and gathers. Internal to the transition engine.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/imaging/bitmap.h"

namespace glimmer::transitions {

// 32-bit pixels read straight out of the byte rows of a Bitmap.
typedef uint32_t __attribute__((__may_alias__)) Px;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct Job {
  const Bitmap& from;
  const Bitmap& to;
  Bitmap& out;
  double p;  // strictly between 0 and 1
  int w;
  int h;

  const Px* fromRow(int y) const { return reinterpret_cast<const Px*>(from.row(y)); }
  const Px* toRow(int y) const { return reinterpret_cast<const Px*>(to.row(y)); }
  Px* outRow(int y) const { return reinterpret_cast<Px*>(out.row(y)); }
};

using StyleFn = void (*)(const Job&, int arg);

struct Span {
  int x0;
  int x1;
};

// Pixel ranges of one row. add() takes edges in continuous coordinates: pixel x
// is inside when its centre x + 0.5 lies in [x0, x1).
class SpanList {
 public:
  explicit SpanList(int width) : width_(width) { spans_.reserve(64); }
  void clear() { spans_.clear(); }
  void add(double x0, double x1);
  void addPixels(int x0, int x1);
  // Sorted, merged and clipped spans.
  const std::vector<Span>& finish();
  int width() const { return width_; }

 private:
  int width_;
  std::vector<Span> spans_;
};

inline int PixelEdge(double x) {
  // First pixel whose centre is at or right of x.
  const double c = x - 0.5;
  if (c <= -1e9) return -1000000000;
  if (c >= 1e9) return 1000000000;
  const int i = static_cast<int>(c);
  return (c > i) ? i + 1 : i;
}

inline void CopyPx(Px* d, const Px* s, int n) {
  if (n > 0) std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
}
inline void FillPx(Px* d, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) d[i] = v;
}

// Flags for ComposeSpans.
constexpr unsigned kSpansAreOld = 1;  // the listed spans show the old picture, the rest the new
constexpr unsigned kFlipX = 2;        // the generator draws mirrored left to right
constexpr unsigned kFlipY = 4;        // the generator draws mirrored top to bottom

// Writes row y: `spans` from `a`, everything else from `b`.
void WriteSpans(Px* out, const Px* a, const Px* b, const std::vector<Span>& spans, int w);

// Runs gen(y, spans) for each row and composes the frame from its spans.
template <class Gen>
void ComposeSpans(const Job& job, unsigned flags, Gen&& gen) {
  SpanList list(job.w);
  std::vector<Span> mirrored;
  for (int y = 0; y < job.h; ++y) {
    list.clear();
    gen((flags & kFlipY) ? job.h - 1 - y : y, list);
    const std::vector<Span>* spans = &list.finish();
    if (flags & kFlipX) {
      mirrored.clear();
      for (auto it = spans->rbegin(); it != spans->rend(); ++it)
        mirrored.push_back({job.w - it->x1, job.w - it->x0});
      spans = &mirrored;
    }
    const bool old = flags & kSpansAreOld;
    WriteSpans(job.outRow(y), old ? job.fromRow(y) : job.toRow(y),
               old ? job.toRow(y) : job.fromRow(y), *spans, job.w);
  }
}

// d = a + (b - a) * weight / 256 per byte, weight 0..256.
void BlendBytes(uint8_t* d, const uint8_t* a, const uint8_t* b, int n, int weight);
// The same with one weight per byte.
void BlendBytesVar(uint8_t* d, const uint8_t* a, const uint8_t* b, const uint16_t* weight, int n);
// Fades n pixels towards a grey level: colour bytes become
// a * keep / 256 + level * (256 - keep) / 256; alpha stays 255.
void FadePx(uint8_t* d, const uint8_t* a, int n, int keep, uint8_t level);
// d[i] = src[map[i]].
void GatherPx(Px* d, const Px* src, const int* map, int n);
// d[i] = mask[i] < level ? b[i] : a[i]
void SelectPx(Px* d, const Px* a, const Px* b, const uint8_t* mask, int level, int n);

// A fixed 256 x 256 tile of well-mixed values 0..255: the order in which pixels
// dissolve.
const uint8_t* NoiseRow(int y);
uint32_t Hash32(uint32_t x);

// Maps n destination pixels onto a source range [s0, s0 + sn) stretched over them.
void StretchMap(std::vector<int>& map, int n, int s0, int sn);

inline double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline int Weight256(double p) { return static_cast<int>(Clamp01(p) * 256.0 + 0.5); }

}  // namespace glimmer::transitions

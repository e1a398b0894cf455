#pragma once
// Resampling and reorienting pixel buffers.
//
// AreaResampler: an area-averaging (box) stretch in integer arithmetic. Each
// output pixel is the average of the source area it covers, weighted by the
// exact overlap; equal sizes copy. Source rows are pushed one at a time, top
// to bottom, so a decoder can feed it scanline by scanline without ever
// holding the whole source picture (and without a callback into our code from
// inside the decoder).
//
// StretchDraw: the stretch-draw of a bitmap into a rectangle of another.
// Orient: the EXIF orientations (1..8) as pixel moves.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/imaging/bitmap.h"

namespace glimmer {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// The largest rectangle of an areaWidth x areaHeight area with the aspect of a
// pictureWidth x pictureHeight picture, centred (divisions truncate), so a
// picture stretched into it keeps its proportions. Sizes round to the nearest
// pixel and never exceed the area; when the aspects agree it is the whole
// area. A picture without a size takes the whole area.
Rect FitRect(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

class AreaResampler {
 public:
  // channels: 3 (BGR) or 4 (BGRA); all sizes positive. Output rows go to
  // out, dstWidth pixels each, `outStride` bytes apart.
  AreaResampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight, int channels,
                uint8_t* out, std::size_t outStride);

  // The next source row (srcWidth pixels). Every output row is written as
  // soon as its last source row has arrived.
  void push(const uint8_t* srcRow);
  bool done() const { return next_ >= dstH_; }

 private:
  struct Tap {
    int first;  // first source index
    int count;
    int weights;  // offset into the weight table
  };
  static void BuildTaps(int src, int dst, std::vector<Tap>& taps, std::vector<uint32_t>& w);
  template <int CH>
  void horizontal(const uint32_t* src, uint8_t* dst) const;

  int srcW_, srcH_, dstW_, dstH_, ch_;
  uint8_t* out_;
  std::size_t outStride_;
  std::vector<Tap> xTaps_, yTaps_;
  std::vector<uint32_t> xWeights_, yWeights_;
  std::vector<uint32_t> acc_;  // the open output row, summed down, not yet across
  int have_ = -1;              // source rows pushed so far, minus one
  int next_ = 0;               // output row being summed
};

// LanczosResampler: the sharper resample the JPEG decoder applies after its
// DCT scale (which leaves at most about twice the wanted size): Lanczos 3,
// widened by the reduction, in integer arithmetic, BGR rows pushed one at a
// time like AreaResampler's. Against a full-precision Lanczos reference of the
// whole picture it scores about 0.2 dB better than the area average once
// encoded (camera photos at 1024 x 768), for about 6 ms more per photo
// (1500 x 1125 to 1024 x 768: some 14 ms against 8, one core).
class LanczosResampler {
 public:
  // 3 channels (BGR); all sizes positive.
  LanczosResampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight, uint8_t* out,
                   std::size_t outStride);
  void push(const uint8_t* srcRow);
  bool done() const { return next_ >= dstH_; }

 private:
  struct Tap {
    int first;
    int count;
    int weights;  // offset into the weight table
  };
  static void BuildTaps(int src, int dst, std::vector<Tap>& taps, std::vector<int16_t>& w);
  void emit();  // output row next_ from the rows in the ring

  int srcW_, srcH_, dstW_, dstH_;
  uint8_t* out_;
  std::size_t outStride_;
  std::vector<Tap> xTaps_, yTaps_;
  std::vector<int16_t> xWeights_, yWeights_;
  std::vector<int32_t> xPairs_;  // xWeights_ two by two, each pair four times
  std::vector<int> xPairStart_;  // per output pixel, into xPairs_
  int ringRows_ = 0;
  std::vector<uint8_t> ring_;            // the last ringRows_ source rows
  std::vector<const uint8_t*> rowPtrs_;  // the taps' rows of the output row
  std::vector<int32_t> pairs_;           // their weights, two by two
  std::vector<int16_t> mid_;             // the output row summed down, 6 fractional bits
  int have_ = -1;
  int next_ = 0;
};

// The Lanczos-3 weights of one axis, src to dst samples (widened by the
// reduction, centres aligned): per output index the first source index, the
// count of taps and where its weights start, in 1/16384 adding up exactly
// (flat stays flat). Shared by LanczosResampler and PlaneResampler, so both
// give the same values.
struct LanczosAxis {
  std::vector<int> first, count, offset;
  std::vector<int16_t> weights;
  int maxCount = 0;
};
LanczosAxis BuildLanczosAxis(int src, int dst);
// The kernel: Lanczos with `lobes` lobes, widened by `widen` times the
// reduction (never narrower than the source grid). Lanczos 3 widened by
// the whole reduction is the one above.
struct LanczosKernel {
  double lobes = 3;
  double widen = 1;
  bool operator==(const LanczosKernel& o) const { return lobes == o.lobes && widen == o.widen; }
};
// The same with output value j centred on source position
// (j + 0.5 + offset) * scale - 0.5: a grid that starts elsewhere, such as
// the chroma of a picture drawn at an odd place on a 4:2:0 canvas.
LanczosAxis BuildLanczosAxis(int src, double scale, double offset, int dst,
                             const LanczosKernel& kernel = {});

// Stretches all of src into dst's rectangle r (clipped to dst). Formats may
// differ; the result takes dst's format.
void StretchDraw(Bitmap& dst, const Rect& r, const Bitmap& src);

// The picture as a viewer shows it for the EXIF orientation value (1 and
// unknown values: unchanged; 5..8 swap width and height).
Bitmap Orient(const Bitmap& src, int orientation);

}  // namespace glimmer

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

// Stretches all of src into dst's rectangle r (clipped to dst). Formats may
// differ; the result takes dst's format.
void StretchDraw(Bitmap& dst, const Rect& r, const Bitmap& src);

// The picture as a viewer shows it for the EXIF orientation value (1 and
// unknown values: unchanged; 5..8 swap width and height).
Bitmap Orient(const Bitmap& src, int orientation);

}  // namespace glimmer

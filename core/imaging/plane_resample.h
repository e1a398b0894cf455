#pragma once
// PlaneResampler: the Lanczos-3 resample of LanczosResampler (the same
// weights and integer arithmetic, so the same values) on one 8-bit plane,
// such as the luma or a chroma plane a JPEG decoder gives without converting
// to RGB. A plane's values sit side by side, so both passes run on whole
// vectors: down, 8 (SSE2) or 16 (AVX2) values at a time, two taps per
// multiply-add; across, each output value's taps as one padded run of
// weights, 4 or 8 outputs summed together.
//
// The decoder writes source rows straight into the resampler's ring
// (rowFor), a batch at a time, and then says how far it got (rowsIn): output
// rows are written as soon as their last source row is in, so no whole
// source plane is ever held.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/imaging/resample.h"

namespace glimmer {

enum class PlaneSimd { Scalar, Sse2, Avx2, Best };

// Whether this machine and build can run the level (Best and Scalar always).
bool PlaneSimdAvailable(PlaneSimd level);

class PlaneResampler {
 public:
  // Up to `batch` rows are written ahead of those already taken; a row may
  // hold up to rowCapacity bytes (at least srcWidth: decoders write whole
  // blocks). Output rows of dstWidth bytes go to out, outStride apart.
  PlaneResampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight, int batch,
                 std::size_t rowCapacity, uint8_t* out, std::size_t outStride,
                 PlaneSimd simd = PlaneSimd::Best);
  // The same on axes of one's own: x across (srcWidth to as many values as
  // it has), y down.
  PlaneResampler(int srcWidth, int srcHeight, const LanczosAxis& x, LanczosAxis y, int batch,
                 std::size_t rowCapacity, uint8_t* out, std::size_t outStride,
                 PlaneSimd simd = PlaneSimd::Best);
  PlaneResampler(const PlaneResampler&) = delete;
  PlaneResampler& operator=(const PlaneResampler&) = delete;

  // Where source row y is to be written; rows at or past the source height
  // (the padding of a decoder's last block row) go to a scratch row.
  uint8_t* rowFor(int y);
  // Source rows [0, end) are in.
  void rowsIn(int end);
  bool done() const { return next_ >= dstH_; }

 private:
  void emit();

  int srcW_, srcH_, dstW_, dstH_;
  uint8_t* out_;
  std::size_t outStride_;
  PlaneSimd simd_;
  LanczosAxis y_;
  // Across: per output value the first source index and kx_ weights
  // (zeros past its count), the run read as a whole.
  int kx_ = 0;
  std::vector<int> xFirst_;
  std::vector<int16_t> xWeights_;
  int ringRows_ = 0;
  std::size_t ringStride_ = 0;
  std::vector<uint8_t> ring_;
  std::vector<uint8_t> scratch_;
  std::vector<const uint8_t*> rowPtrs_;
  std::vector<int32_t> pairs_;
  std::vector<int16_t> mid_;
  int have_ = 0;  // source rows in
  int next_ = 0;
};

}  // namespace glimmer

#pragma once
// JPEG through libjpeg-turbo: decoding every common kind (baseline,
// progressive, greyscale, CMYK/YCCK) upright as the EXIF orientation asks,
// optionally shrunk while decoding; the quality-80 encode into memory; and
// the header check the player makes on each unpacked picture.
//
// All functions throw DecodeError (decode.h) with libjpeg's own reason or
// ours; a damaged or truncated stream is an error, not a grey half-picture.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/imaging/bitmap.h"
#include "core/imaging/decode.h"
#include "core/imaging/resample.h"

namespace glimmer {

struct JpegInfo {
  int width = 0;  // as stored, before orientation
  int height = 0;
  int components = 0;
  int orientation = 1;  // EXIF, 1..8
  bool progressive = false;
  // The size a viewer shows (width and height swapped for 5..8).
  int uprightWidth() const { return orientation >= 5 ? height : width; }
  int uprightHeight() const { return orientation >= 5 ? width : height; }
};

// Reads the stream far enough to know its header; throws when it is not JPEG.
JpegInfo ReadJpegHeader(const uint8_t* data, std::size_t size);

// Given the upright size, returns the size wanted, each side at most the
// upright one.
using JpegFit = std::function<std::pair<int, int>(int width, int height)>;

// The picture upright in 24 bits. With `fit`, the picture is decoded shrunk
// by DCT scaling to at least the wanted size and resampled (Lanczos 3,
// resample.h) to exactly that size. dctScale forces the scale numerator (1..16, of 8;
// the Windows programs' library only scales down, 1..8); 0 lets ChooseDctScale pick.
Bitmap DecodeJpeg(const uint8_t* data, std::size_t size, const JpegFit& fit = nullptr,
                  const DecodeLimits& limits = {}, int dctScale = 0);

// The numerator M (of 8) for shrinking a width x height stream to at least
// w x h: the largest reduction among 1/8, 1/4, 3/8, 1/2 and 1/1. The 5/8 to
// 7/8 scales run plain C and measure slower than a full decode averaged down;
// 3/8 measures faster than 1/2 once the smaller resample is counted.
int ChooseDctScale(int width, int height, int w, int h);

// The road of a camera's photo into a saver without RGB in between: the
// stream's luma and chroma planes as libjpeg decodes them (shrunk by DCT
// scaling, neither upsampled nor converted), each resampled with Lanczos 3
// into the drawn rectangle of a 4:2:0 canvas, black around it: luma at full
// resolution, chroma at half each way (each value centred on its 2 x 2),
// both padded to whole 16 x 16 blocks by repeating the last column and row,
// as the encoder pads.
struct YccCanvas {
  int width = 0, height = 0;
  int paddedWidth = 0, paddedHeight = 0;
  // Y (paddedWidth apart), Cb and Cr (paddedWidth / 2 apart); JFIF, full range.
  std::vector<uint8_t> plane[3];
  // A turned photo's planes as stored, before the turn; kept with the
  // canvas so that a build's workers reuse their pages.
  std::vector<uint8_t> turned[3];
};
struct JpegCanvasPlan {
  int width = 0, height = 0;  // the canvas
  Rect drawn;                 // inside it, no larger than the picture
};
using JpegCanvasChooser = std::function<JpegCanvasPlan(int width, int height)>;

// The chooser gets the upright size, and the canvas holds the picture
// upright as its EXIF orientation asks (mirrored, turned or both: the small
// planes are turned after the resample, as the bitmap road turns its small
// bitmap). Fills `out` and returns true; returns false, having decoded
// nothing, when the road does not apply (not a three-component YCbCr
// stream, or nothing to draw): DecodeJpeg takes those.
// dctScale forces the scale numerator (of 8) as DecodeJpeg's does.
bool DecodeJpegToYccCanvas(const uint8_t* data, std::size_t size, const JpegCanvasChooser& choose,
                           YccCanvas& out, const DecodeLimits& limits = {}, int dctScale = 0);

// Baseline JPEG of the canvas with EncodeJpeg's settings (4:2:0, optimised
// Huffman tables).
std::vector<uint8_t> EncodeJpegYcc(const YccCanvas& canvas, int quality = 80);

// The planar road's numerator: as ChooseDctScale, without 3/8. With no RGB
// in between, the decode is nearly the whole cost, and at 3/8 libjpeg-turbo
// runs plain C IDCTs (3 x 3, and 6 x 6 for the chroma it scales up) where
// at 1/2 it runs SIMD ones (4 x 4 and 8 x 8): 1/2 measures about 6 %
// faster for a camera's 12-MP photo, the larger resample included, at the
// same quality.
int ChoosePlanarDctScale(int width, int height, int w, int h);

// Baseline JPEG of the bitmap at the given quality, 4:2:0, with optimised
// Huffman tables, in memory.
std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality = 80);

}  // namespace glimmer

#pragma once
// Small PNG, WebP, TIFF and HEIF files made on the fly, of the kinds the
// decoders of picture_formats.h must take, and the damaged ones they must
// refuse.
#include <string>
#include <vector>

#include "core/imaging/bitmap.h"
#include "tests/unit/imaging/helpers.h"

namespace glimmer::test {

// PNG by hand, so that any header may lie. Samples are big-endian as in the
// file; each row gets filter byte 0.
struct PngRecipe {
  int width = 4, height = 2;
  int depth = 8;   // bits per sample
  int colour = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  Bytes samples;   // packed rows, no filter bytes
  std::vector<Rgb> palette;
  Bytes transparency;  // tRNS body
  Bytes exif;          // eXIf body, when not empty
  bool exifAfterData = false;
};
Bytes MakePng(const PngRecipe& recipe);
// 8-bit RGB samples of the bitmap.
PngRecipe RgbPng(const Bitmap& picture);

// WebP through libwebp's encoder: lossless (exact) or lossy, with alpha when
// the bitmap is Bgra32, optionally in an extended file with an EXIF chunk.
Bytes MakeWebp(const Bitmap& picture, bool lossless, const Bytes& exif = {});
// An animation of one frame of `frame` placed at (x, y) (even) on a
// transparent canvas of width x height.
Bytes MakeWebpAnimation(const Bitmap& frame, int x, int y, int width, int height);

// TIFF through libtiff's writer. samples: packed rows as libtiff takes them
// (native byte order for 16 bits).
struct TiffRecipe {
  int width = 4, height = 2;
  int bits = 8, samplesPerPixel = 3;
  int photometric = 2;  // PHOTOMETRIC_RGB
  int compression = 1;  // COMPRESSION_NONE
  int orientation = 1;
  int extraSample = -1;            // EXTRASAMPLE_* for the last sample, none when < 0
  std::vector<uint16_t> colormap;  // 3 << bits entries: reds, greens, blues
  Bytes samples;
  bool secondPage = false;  // a second, all-white page after the first
};
Bytes MakeTiff(const TiffRecipe& recipe);
TiffRecipe RgbTiff(const Bitmap& picture);
// A TIFF whose one IFD claims width x height 8-bit RGB in a single short strip.
Bytes TiffClaiming(uint32_t width, uint32_t height);

// HEIC through libheif's HEVC encoder; false when this libheif has none.
bool CanEncodeHeif();
// Lossy, with irot/imir boxes for `orientation` and, when exifOrientation is
// not 0, an EXIF block saying that as well. Alpha when picture is Bgra32;
// 8 or 10 bits per sample.
Bytes MakeHeif(const Bitmap& picture, int orientation = 1, int exifOrientation = 0, int bits = 8);

}  // namespace glimmer::test

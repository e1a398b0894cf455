#pragma once
// Small fixtures made on the fly: files in a scratch folder, pictures with
// known pixels, and JPEG/GIF streams of the kinds the decoders must take.
#include <cstdint>
#include <string>
#include <vector>

#include "core/imaging/bitmap.h"

namespace glimmer::test {

using Bytes = std::vector<uint8_t>;

// A fresh folder per test binary run; paths end without a separator.
std::string ScratchPath(const std::string& name);
std::string WriteScratch(const std::string& name, const Bytes& bytes);

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};
Rgb PixelAt(const Bitmap& b, int x, int y);
void SetPixel(Bitmap& b, int x, int y, Rgb c);
Bitmap Solid(int w, int h, Rgb c);
// A photo-like picture: smooth shading with fine texture on top.
Bitmap PhotoLike(int w, int h);
// Largest channel difference between two bitmaps of one size.
int MaxDiff(const Bitmap& a, const Bitmap& b);
double MeanDiff(const Bitmap& a, const Bitmap& b);

enum class JpegKind { Baseline, Progressive, Grey, Cmyk, Ycck };
// Encodes the bitmap as the given kind (CMYK in Adobe's inverted form).
Bytes MakeJpeg(const Bitmap& b, JpegKind kind, int quality = 95);
// An EXIF block (the TIFF structure, without "Exif\0\0") whose first IFD
// holds another tag and then the orientation.
Bytes ExifBlock(int orientation, bool littleEndian = true);
// The stream with an EXIF APP1 segment carrying the orientation inserted
// after SOI; littleEndian picks the TIFF byte order.
Bytes WithExifOrientation(const Bytes& jpeg, int orientation, bool littleEndian = true);

// A one-frame GIF: a screen of sw x sh with the given background index and
// global map; a frame at (left, top) of fw x fh pixels (indices).
struct GifRecipe {
  int sw = 4, sh = 4, background = 0;
  std::vector<Rgb> globalMap;
  int left = 0, top = 0, fw = 4, fh = 4;
  std::vector<uint8_t> pixels;  // fw * fh, row order
  std::vector<Rgb> localMap;    // empty: none
  int transparent = -1;
  bool interlaced = false;
};
Bytes MakeGif(const GifRecipe& recipe);

}  // namespace glimmer::test

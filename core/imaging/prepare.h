#pragma once
// Picture preparation for the package writer: every picture is fitted into the
// chosen screen resolution on black (never enlarged), then optionally darkened
// through a mask picture by its luminance.
//
// Calling order per picture: ScalePicture always, ApplyMask only when the
// mask option is on and a mask path is set, then EncodeJpeg at quality 80.
// (The build takes a JPEG without a mask the planar road of jpeg_codec.h,
// into the same rectangle.)
#include <string>

#include "core/imaging/bitmap.h"
#include "core/imaging/resample.h"

namespace glimmer {

// Where a width x height picture is drawn on a targetWidth x targetHeight
// canvas: kept when it fits, else shrunk with its proportions to touch the
// target's sides, and centred (divisions truncate).
Rect DrawnRect(int width, int height, int targetWidth, int targetHeight);

// A pan-and-zoom show moves across each picture and zooms in by up to about
// 15 %, so its pictures are prepared larger than the resolution when they
// have the pixels: on a canvas of the target's proportions (to a pixel),
// at least the target and at most kPanZoomScale times it (each side
// truncated), as large as the picture fills without being enlarged. A
// picture that fits the target keeps today's canvas of exactly the target,
// and every picture is fitted and centred on it by DrawnRect as always. The
// player can count on targetWidth <= width <= targetWidth * 5 / 4, the same
// for the height, and on the target's proportions.
constexpr int kPanZoomScaleNumerator = 5, kPanZoomScaleDenominator = 4;
struct PictureSize {
  int width = 0, height = 0;
  bool operator==(const PictureSize& o) const { return width == o.width && height == o.height; }
};
PictureSize PanZoomCanvas(int width, int height, int targetWidth, int targetHeight);

// Replaces the picture by a targetWidth x targetHeight one: black, with the
// picture stretch-drawn (area average) into DrawnRect. Keeps the pixel format.
void ScalePicture(Bitmap& picture, int targetWidth, int targetHeight);

// Decodes the mask at maskPath as JPEG (PictureError when it cannot) and
// applies it with ApplyMaskBitmap.
void ApplyMask(Bitmap& picture, const std::string& maskPath);

// Stretches the mask over the whole picture, margins included, and replaces
// each byte c of a picture pixel by c * L / 255, where
// L = (30 * red + 59 * green + 11 * blue) / 100 of the mask pixel (integer
// divisions). A 32-bit picture is brought to 24 bits first.
void ApplyMaskBitmap(Bitmap& picture, const Bitmap& mask);

}  // namespace glimmer

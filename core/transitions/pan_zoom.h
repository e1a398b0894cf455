#pragma once
// Pan-and-zoom: while a picture is shown the view moves slowly across it and
// closes in by up to 15 %, so a still photo seems to breathe. The path of one
// picture depends only on its place in the package and the sizes, so every
// monitor moves alike and a picture moves the same way each time it comes.
//
// A view is a rectangle of the picture, in picture pixels, with the aspect of
// the frames it is drawn into. The widest view (zoom 1) shows the whole
// picture, fitted: a picture of another aspect leaves black bars, as the show
// lays pictures out elsewhere. Along an axis where the view is smaller than
// the picture it never leaves the picture.
#include "core/imaging/bitmap.h"

namespace glimmer {

struct ViewRect {
  double left = 0, top = 0, width = 0, height = 0;
};

class PanZoomPath {
 public:
  static constexpr double kMaxZoom = 1.15;

  PanZoomPath() = default;
  // The path over a pictureWidth x pictureHeight picture for frames of
  // outWidth x outHeight; `item` (the picture's place in the package) picks
  // the direction of travel and the zoom it starts from.
  PanZoomPath(int pictureWidth, int pictureHeight, int outWidth, int outHeight, int item);

  // The view at time t of the picture's time on screen (0 to 1, clamped),
  // eased so it starts and ends at rest.
  ViewRect At(double t) const;
  ViewRect Start() const { return At(0); }
  ViewRect End() const { return At(1); }
  // The zoom at t: 1 shows the whole picture.
  double ZoomAt(double t) const;

 private:
  ViewRect View(double zoom, double fx, double fy) const;

  double pictureWidth_ = 0, pictureHeight_ = 0;
  double baseWidth_ = 0, baseHeight_ = 0;  // the view at zoom 1
  double zoom0_ = 1, zoom1_ = 1;
  // Where the view lies along each axis, 0 (left or top) to 1, at both ends.
  double fx0_ = 0.5, fx1_ = 0.5, fy0_ = 0.5, fy1_ = 0.5;
};

// The largest scale (picture pixels per frame pixel at zoom 1) that drawing
// with bilinear filtering keeps free of shimmer; a larger picture is shrunk
// once, with a proper filter, before its path is made.
constexpr double kPanZoomMaxScale = 1.25;

// Draws `view` of `picture` (32-bit) over the whole of `out` (32-bit) with
// bilinear filtering; what lies outside the picture is black. Positions and
// weights are taken in 1/128 of a pixel and the result is rounded once.
void RenderPanZoom(const Bitmap& picture, const ViewRect& view, Bitmap& out);
// The same pixels without vector instructions (RenderPanZoom uses SSE2
// where the processor has it).
void RenderPanZoomScalar(const Bitmap& picture, const ViewRect& view, Bitmap& out);

}  // namespace glimmer

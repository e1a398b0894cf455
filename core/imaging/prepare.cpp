#include "core/imaging/prepare.h"

#include <utility>

#include "core/imaging/picture.h"

namespace glimmer {

Rect DrawnRect(int width, int height, int targetWidth, int targetHeight) {
  const int64_t W = width, H = height, TW = targetWidth, TH = targetHeight;
  int64_t w, h;
  if (W <= TW && H <= TH) {
    w = W, h = H;  // never enlarged
  } else if (W * TH > H * TW) {
    w = TW, h = H * TW / W;
  } else {
    h = TH, w = W * TH / H;
  }
  const int x = int((TW - w) / 2), y = int((TH - h) / 2);
  return Rect{x, y, x + int(w), y + int(h)};
}

PictureSize PanZoomCanvas(int width, int height, int targetWidth, int targetHeight) {
  const int64_t W = width, H = height, TW = targetWidth, TH = targetHeight;
  if ((W <= TW && H <= TH) || TW <= 0 || TH <= 0) return {targetWidth, targetHeight};
  const int64_t PW = TW * kPanZoomScaleNumerator / kPanZoomScaleDenominator;
  const int64_t PH = TH * kPanZoomScaleNumerator / kPanZoomScaleDenominator;
  const Rect d = DrawnRect(width, height, int(PW), int(PH));
  auto clamp = [](int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; };
  int64_t cw, ch;
  if (W * TH > H * TW) {  // the width binds, as in DrawnRect
    cw = clamp(d.width(), TW, PW);
    ch = clamp((cw * TH * 2 + TW) / (TW * 2), TH, PH);
  } else {
    ch = clamp(d.height(), TH, PH);
    cw = clamp((ch * TW * 2 + TH) / (TH * 2), TW, PW);
  }
  return {int(cw), int(ch)};
}

void ScalePicture(Bitmap& picture, int targetWidth, int targetHeight) {
  const Rect r = DrawnRect(picture.width(), picture.height(), targetWidth, targetHeight);
  Bitmap out(targetWidth, targetHeight, picture.format());  // black
  StretchDraw(out, r, picture);
  picture = std::move(out);
}

void ApplyMask(Bitmap& picture, const std::string& maskPath) {
  ApplyMaskBitmap(picture, LoadMask(maskPath));
}

void ApplyMaskBitmap(Bitmap& picture, const Bitmap& mask) {
  if (picture.format() != PixelFormat::Bgr24) picture = picture.converted(PixelFormat::Bgr24);
  const int w = picture.width(), h = picture.height();
  if (picture.empty()) return;
  Bitmap m(w, h);
  StretchDraw(m, Rect{0, 0, w, h}, mask);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = picture.row(y);
    const uint8_t* q = m.row(y);
    for (int x = 0; x < w; ++x, p += 3, q += 3) {
      const unsigned L = (30u * q[2] + 59u * q[1] + 11u * q[0]) / 100;
      p[0] = uint8_t(p[0] * L / 255);
      p[1] = uint8_t(p[1] * L / 255);
      p[2] = uint8_t(p[2] * L / 255);
    }
  }
}

}  // namespace glimmer

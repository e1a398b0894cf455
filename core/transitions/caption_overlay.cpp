#include "core/transitions/caption_overlay.h"

#include <algorithm>

namespace glimmer {

namespace {

// One pass of a running box average, radius r, along rows (stride 1) or
// columns (stride w); three passes come close to a Gaussian.
void BoxBlur(std::vector<uint16_t>& v, int w, int h, int r, bool rows) {
  if (r <= 0) return;
  const int lines = rows ? h : w, length = rows ? w : h;
  const std::size_t step = rows ? 1 : std::size_t(w);
  std::vector<uint16_t> line(static_cast<std::size_t>(length));
  const int n = 2 * r + 1;
  for (int l = 0; l < lines; ++l) {
    const std::size_t base = rows ? std::size_t(l) * std::size_t(w) : std::size_t(l);
    for (int i = 0; i < length; ++i) line[std::size_t(i)] = v[base + std::size_t(i) * step];
    int sum = 0;
    auto at = [&](int i) { return i < 0 || i >= length ? 0 : int(line[std::size_t(i)]); };
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < length; ++i) {
      v[base + std::size_t(i) * step] = static_cast<uint16_t>((sum + n / 2) / n);
      sum += at(i + r + 1) - at(i - r);
    }
  }
}

}  // namespace

CaptionOverlay MakeCaptionOverlay(const std::vector<uint8_t>& coverage, int width, int height,
                                  int blur) {
  CaptionOverlay o;
  if (width <= 0 || height <= 0 || coverage.size() < std::size_t(width) * std::size_t(height))
    return o;
  blur = std::max(0, blur);
  const int offset = std::max(1, blur / 2);  // the shadow falls down and to the right
  const int pad = blur * 3 / 2 + 1;          // three box passes spread that far
  const int w = width + 2 * pad + offset, h = height + 2 * pad + offset;
  std::vector<uint16_t> shadow(std::size_t(w) * std::size_t(h), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      shadow[std::size_t(y + pad + offset) * std::size_t(w) + std::size_t(x + pad + offset)] =
          coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  const int r = std::max(1, blur / 2);
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlur(shadow, w, h, r, true);
    BoxBlur(shadow, w, h, r, false);
  }
  o.image = Bitmap(w, h, PixelFormat::Bgra32);
  o.textLeft = pad;
  o.textTop = pad;
  o.textWidth = width;
  o.textHeight = height;
  for (int y = 0; y < h; ++y) {
    uint8_t* d = o.image.row(y);
    for (int x = 0; x < w; ++x, d += 4) {
      const int tx = x - pad, ty = y - pad;
      const int text = tx >= 0 && tx < width && ty >= 0 && ty < height
                           ? coverage[std::size_t(ty) * std::size_t(width) + std::size_t(tx)]
                           : 0;
      // The shadow at four fifths of its strength, then white text over it.
      const int s = shadow[std::size_t(y) * std::size_t(w) + std::size_t(x)] * 4 / 5;
      const int alpha = text + s * (255 - text) / 255;
      d[0] = d[1] = d[2] = static_cast<uint8_t>(text);  // white, premultiplied
      d[3] = static_cast<uint8_t>(alpha);
    }
  }
  return o;
}

void DrawOverlay(Bitmap& frame, const Bitmap& overlay, int x, int y) {
  if (frame.format() != PixelFormat::Bgra32 || overlay.format() != PixelFormat::Bgra32) return;
  const int x0 = std::max(0, x), x1 = std::min(frame.width(), x + overlay.width());
  const int y0 = std::max(0, y), y1 = std::min(frame.height(), y + overlay.height());
  for (int fy = y0; fy < y1; ++fy) {
    uint8_t* d = frame.row(fy) + std::size_t(x0) * 4;
    const uint8_t* s = overlay.row(fy - y) + std::size_t(x0 - x) * 4;
    for (int fx = x0; fx < x1; ++fx, d += 4, s += 4) {
      const int keep = 255 - s[3];
      if (keep == 255) continue;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(s[c] + (d[c] * keep + 127) / 255);
    }
  }
}

}  // namespace glimmer

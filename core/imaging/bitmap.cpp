/*
 * Allocates, paints, copies, converts and compares pixel buffers of 24 or 32 bits per pixel. The
 * constructor fixes size, format and stride, and the other functions find their rows through
 * these. draw and converted share CopyRow, which chooses the byte layout from the two formats.
 * Clipping comes before any pixel address is formed, because at() and row() check nothing.
 */
#include "core/imaging/bitmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace glimmer {

namespace {
// Larger pictures than this are not pictures but hostile headers.
constexpr int64_t kMaxSide = 30000;
constexpr int64_t kMaxBytes = int64_t(512) << 20;
}  // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format) : format_(format) {
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
    throw std::runtime_error("picture size out of range");
  // Rounds the row up to a multiple of 4: 5 pixels of 3 bytes take 15, and (15 + 3) & ~3 gives 16.
  // bytesPerPixel() needs format_, already set by the initializer list.
  const int64_t stride = (int64_t(width) * bytesPerPixel() + 3) & ~int64_t(3);
  if (stride * height > kMaxBytes) throw std::runtime_error("picture too large");
  width_ = width;
  height_ = height;
  stride_ = static_cast<std::size_t>(stride);
  pixels_.assign(stride_ * static_cast<std::size_t>(height), 0);
  // Zeroed bytes would mean alpha 0 in this format, so new pixels are made opaque black.
  if (format_ == PixelFormat::Bgra32) fill(0, 0, 0);
}

void Bitmap::fill(uint8_t r, uint8_t g, uint8_t b) { fillRect(0, 0, width_, height_, r, g, b); }

void Bitmap::fillRect(int left, int top, int right, int bottom, uint8_t r, uint8_t g, uint8_t b) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  // Empty, inverted or wholly outside rectangles end here.
  if (left >= right || top >= bottom) return;
  const int n = right - left;
  for (int y = top; y < bottom; ++y) {
    uint8_t* p = at(left, y);
    if (format_ == PixelFormat::Bgr24) {
      for (int x = 0; x < n; ++x, p += 3) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
      }
    } else {
      for (int x = 0; x < n; ++x, p += 4) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = 255;
      }
    }
  }
}

namespace {
void CopyRow(const uint8_t* s, PixelFormat sf, uint8_t* d, PixelFormat df, int n) {
  if (sf == df) {
    // Between two 32-bit bitmaps alpha is copied as it is; nothing is blended.
    std::memcpy(d, s, static_cast<std::size_t>(n) * (sf == PixelFormat::Bgr24 ? 3 : 4));
  } else if (sf == PixelFormat::Bgr24) {
    for (int i = 0; i < n; ++i, s += 3, d += 4) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = 255;
    }
  } else {
    for (int i = 0; i < n; ++i, s += 4, d += 3) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
}
}  // namespace

void Bitmap::draw(const Bitmap& src, int x, int y) {
  // 64-bit so that far-off positions cannot overflow the clipping sums.
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(x) + src.width_, width_);
  const int64_t y1 = std::min<int64_t>(int64_t(y) + src.height_, height_);
  if (x0 >= x1 || y0 >= y1) return;
  // With x = -3, a source 10 wide and a target 5 wide, x0 is 0 and x1 is 5, so source columns 3 to
  // 7 are copied.
  for (int64_t dy = y0; dy < y1; ++dy)
    CopyRow(src.at(int(x0 - x), int(dy - y)), src.format_, at(int(x0), int(dy)), format_,
            int(x1 - x0));
}

Bitmap Bitmap::converted(PixelFormat format) const {
  Bitmap out(width_, height_, format);
  for (int y = 0; y < height_; ++y) CopyRow(row(y), format_, out.row(y), format, width_);
  return out;
}

bool Bitmap::operator==(const Bitmap& o) const {
  if (width_ != o.width_ || height_ != o.height_ || format_ != o.format_) return false;
  // Padding bytes at the row ends do not take part in the comparison.
  const std::size_t used = static_cast<std::size_t>(width_) * bytesPerPixel();
  for (int y = 0; y < height_; ++y)
    if (std::memcmp(row(y), o.row(y), used) != 0) return false;
  return true;
}

}  // namespace glimmer

#include "core/imaging/bitmap.h"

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
  const int64_t stride = (int64_t(width) * bytesPerPixel() + 3) & ~int64_t(3);
  if (stride * height > kMaxBytes) throw std::runtime_error("picture too large");
  width_ = width;
  height_ = height;
  stride_ = static_cast<std::size_t>(stride);
  pixels_.assign(stride_ * static_cast<std::size_t>(height), 0);
  if (format_ == PixelFormat::Bgra32) fill(0, 0, 0);
}

void Bitmap::fill(uint8_t r, uint8_t g, uint8_t b) {
  for (int y = 0; y < height_; ++y) {
    uint8_t* p = row(y);
    if (format_ == PixelFormat::Bgr24) {
      for (int x = 0; x < width_; ++x, p += 3) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
      }
    } else {
      for (int x = 0; x < width_; ++x, p += 4) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = 255;
      }
    }
  }
}

bool Bitmap::operator==(const Bitmap& o) const {
  if (width_ != o.width_ || height_ != o.height_ || format_ != o.format_) return false;
  const std::size_t used = static_cast<std::size_t>(width_) * bytesPerPixel();
  for (int y = 0; y < height_; ++y)
    if (std::memcmp(row(y), o.row(y), used) != 0) return false;
  return true;
}

}  // namespace glimmer

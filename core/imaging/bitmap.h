#pragma once
// An owned pixel buffer: the plain seam between portable imaging and GDI.
// Rows are top-down, each row padded to 4 bytes so a Windows DIB can take the
// buffer as it is (negative height).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimmer {

enum class PixelFormat : uint8_t {
  Bgr24,   // preparation, masks, frame tiles
  Bgra32,  // display and transitions
};

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, PixelFormat format = PixelFormat::Bgr24);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == PixelFormat::Bgr24 ? 3 : 4; }
  std::size_t stride() const { return stride_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  const uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }
  std::size_t sizeBytes() const { return pixels_.size(); }

  // Address of pixel (x, y); no bounds check.
  uint8_t* at(int x, int y) { return row(y) + static_cast<std::size_t>(x) * bytesPerPixel(); }
  const uint8_t* at(int x, int y) const {
    return row(y) + static_cast<std::size_t>(x) * bytesPerPixel();
  }

  // Sets every pixel to the colour (alpha 255 in 32-bit bitmaps).
  void fill(uint8_t r, uint8_t g, uint8_t b);
  // Fills [left, right) x [top, bottom), clipped to the bitmap.
  void fillRect(int left, int top, int right, int bottom, uint8_t r, uint8_t g, uint8_t b);

  // Copies src opaquely with its top-left corner at (x, y); whatever falls
  // outside this bitmap is clipped. Converts between the two formats.
  void draw(const Bitmap& src, int x, int y);

  // The same pixels in the other format (alpha 255 when widening).
  Bitmap converted(PixelFormat format) const;

  bool operator==(const Bitmap& o) const;
  bool operator!=(const Bitmap& o) const { return !(*this == o); }

 private:
  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::Bgr24;
  std::size_t stride_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace glimmer

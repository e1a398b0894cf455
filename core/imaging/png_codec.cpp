// PNG through libpng's simplified reader, which converts every colour type
// and depth (palette, grey, 16 bits, transparency) to 8-bit BGR composited
// over the background we give it.
#include <png.h>

#include <cstring>
#include <string>

#include "core/imaging/exif_block.h"
#include "core/imaging/picture_formats.h"
#include "core/imaging/resample.h"

namespace glimmer {

namespace {

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Walks the chunks before libpng sees them: a chunk that claims more bytes
// than the file has left is a truncated file (libpng would allocate what it
// claims first), and the eXIf chunk, which libpng's simplified reader does
// not hand out, gives the orientation (1 without one).
int CheckChunks(const uint8_t* data, std::size_t size) {
  int orientation = 1;
  bool exif = false;
  std::size_t at = 8;
  while (size - at >= 12) {
    const uint32_t length = Be32(data + at);
    const uint8_t* type = data + at + 4;
    if (length > size - at - 12) throw DecodeError("the data is truncated");
    if (std::memcmp(type, "eXIf", 4) == 0 && !exif) {
      orientation = ExifBlockOrientation(type + 4, length);
      exif = true;
    }
    if (std::memcmp(type, "IEND", 4) == 0) break;
    at += 12 + std::size_t(length);
  }
  return orientation;
}

struct Image {
  png_image image;
  Image() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~Image() { png_image_free(&image); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
};

[[noreturn]] void Fail(const png_image& image) {
  std::string m = image.message;
  if (m.find("Not enough image data") != std::string::npos ||
      m.find("end of data") != std::string::npos)
    m = "the data is truncated";
  throw DecodeError(m.empty() ? "the PNG data is damaged" : m);
}

}  // namespace

Bitmap DecodePng(const uint8_t* data, std::size_t size, const DecodeLimits& limits) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) throw DecodeError("the file is not a PNG picture");
  const int orientation = CheckChunks(data, size);
  Image img;
  png_image& image = img.image;
  if (!png_image_begin_read_from_memory(&image, data, size)) Fail(image);
  // 16-bit samples are sRGB like 8-bit ones unless the file says otherwise
  // (libpng would take them as linear, as almost no writer means them).
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  const int64_t w = image.width, h = image.height;
  CheckPictureSize(w, h, limits);
  // Every row holds at least a filter byte and a bit per pixel, and deflate
  // packs at most about 1032 bytes into one: a short file that claims many
  // pixels is lying. Refuse it before allocating for it.
  if (h * (1 + (w + 7) / 8) > int64_t(size) * 1032 + 65536)
    throw DecodeError("the data is truncated");
  // Transparency (an alpha channel or tRNS) is composited here, over black
  // and on the stored values, as viewers show it; libpng would blend in
  // linear light, which makes edges look brighter than elsewhere.
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  Bitmap out(static_cast<int>(w), static_cast<int>(h),
             alpha ? PixelFormat::Bgra32 : PixelFormat::Bgr24);
  if (!png_image_finish_read(&image, nullptr, out.data(), png_int_32(out.stride()), nullptr))
    Fail(image);
  if (alpha) {
    for (int y = 0; y < out.height(); ++y) {
      uint8_t* p = out.row(y);
      for (int x = 0; x < out.width(); ++x, p += 4) {
        const unsigned a = p[3];
        for (int c = 0; c < 3; ++c) p[c] = uint8_t((p[c] * a + 127) / 255);
      }
    }
    out = out.converted(PixelFormat::Bgr24);
  }
  return orientation == 1 ? out : Orient(out, orientation);
}

}  // namespace glimmer

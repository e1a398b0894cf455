/*
 * Supplies the two pictures that the contact sheet blends between. SamplePictures tries to decode
 * a fixed pair of JPEGs and has them laid out at the requested size; if either is unavailable it
 * paints both scenes instead, so a photo is never paired with a painting. The painters work in
 * fractions of the width and height, which lets them draw at any size, and colour each pixel by
 * tests in which later shapes cover earlier ones.
 */
#include "tools/contactsheet/samples.h"

#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/transitions/layout.h"

namespace glimmer::contactsheet {

namespace {

// Reads a JPEG with libjpeg; an empty bitmap when it cannot. The tool only
// reads the few files it names, so libjpeg's default exit on a bad file is
// replaced by a check of the header and decoder warnings are tolerated.
Bitmap ReadJpeg(const std::string& path) {
  // Closes the file on every return; the deleter is not called when the open failed.
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return Bitmap();
  jpeg_decompress_struct info;
  jpeg_error_mgr err;
  // The error manager must be in place before the decoder is created, and must live as long as it
  // does.
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f.get());
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return Bitmap();
  }
  // Output settings belong between reading the header, which sets the defaults, and starting the
  // decoder, which fixes the output size.
  info.out_color_space = JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = 4;  // the sheet's cells are small
  jpeg_start_decompress(&info);
  Bitmap out(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
             PixelFormat::Bgr24);
  std::vector<uint8_t> line(info.output_width * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {line.data()};
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, rows, 1);
    uint8_t* d = out.row(y);
    for (std::size_t x = 0; x < info.output_width; ++x) {
      // Swaps red and blue, as the bitmap stores blue first.
      d[x * 3] = line[x * 3 + 2];
      d[x * 3 + 1] = line[x * 3 + 1];
      d[x * 3 + 2] = line[x * 3];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

// Holding t within 0 to 1 keeps the result between a and b, so it fits a byte when both do. The
// sky's v * 1.4 thus reaches its end colour at about v = 0.71.
uint8_t Mix(double a, double b, double t) {
  return static_cast<uint8_t>(std::lround(a + (b - a) * std::min(1.0, std::max(0.0, t))));
}

void Put(Bitmap& bmp, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  uint8_t* p = bmp.row(y) + x * 4;
  p[0] = b;
  p[1] = g;
  p[2] = r;
  p[3] = 255;
}

// A warm evening: graded sky, a low sun, two rows of hills.
Bitmap Sunset(int w, int h) {
  Bitmap bmp(w, h, PixelFormat::Bgra32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = double(x) / w, v = double(y) / h;
      double r = Mix(70, 250, v * 1.4), g = Mix(40, 150, v * 1.4), b = Mix(120, 90, v);
      // Scaling the vertical distance by h / w measures both axes in picture widths, which keeps
      // the sun round on a wide frame.
      const double d = std::hypot(u - 0.68, (v - 0.55) * h / w);
      // The glow fades to nothing at 0.2: at d = 0.1 it adds 30 to green and 20 to red.
      if (d < 0.09)
        r = 255, g = 225, b = 120;
      else if (d < 0.2)
        g += (0.2 - d) * 300, r = std::min(255.0, r + (0.2 - d) * 200);
      const double hill1 = 0.62 + 0.06 * std::sin(u * 7 + 1);
      const double hill2 = 0.75 + 0.05 * std::sin(u * 11 + 3);
      // The lower, nearer hills are tested first so that they hide the far row.
      if (v > hill2)
        r = 30 + 20 * v, g = 50 + 20 * v, b = 35;
      else if (v > hill1)
        r = 70, g = 60, b = 80;
      Put(bmp, x, y, uint8_t(std::min(255.0, r)), uint8_t(std::min(255.0, g)), uint8_t(b));
    }
  return bmp;
}

// A bright day: blue sky, clouds, striped fields, a red house.
Bitmap Meadow(int w, int h) {
  Bitmap bmp(w, h, PixelFormat::Bgra32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = double(x) / w, v = double(y) / h;
      uint8_t r = Mix(60, 170, v * 1.6), g = Mix(120, 210, v * 1.6), b = 245;
      auto cloud = [&](double cx, double cy, double s) {
        return std::hypot((u - cx) / s, (v - cy) / (s * 0.45)) < 1;
      };
      if (cloud(0.25, 0.18, 0.12) || cloud(0.33, 0.22, 0.09) || cloud(0.7, 0.12, 0.1))
        r = g = b = 250;
      if (v > 0.58) {
        // The factor 1.2 - v shrinks downwards, so stripes widen towards the viewer: a pair spans
        // a ninth of the width at v = 0.6 and nearly a third at the bottom. Adding 100 keeps the
        // fmod argument positive left of centre.
        const bool stripe = std::fmod((u - 0.5) * (1.2 - v) * 30 + 100, 2.0) < 1;
        r = stripe ? 90 : 120, g = stripe ? 170 : 195, b = stripe ? 60 : 80;
      }
      if (u > 0.15 && u < 0.3 && v > 0.45 && v < 0.62) r = 200, g = 40, b = 40;
      if (u > 0.2 && u < 0.25 && v > 0.52 && v < 0.62) r = 90, g = 50, b = 30;
      // The roof's half-width grows from 0 at v = 0.3 to 0.0825 at 0.45, slightly past the wall's
      // 0.075.
      if (v > 0.3 && v <= 0.45 && std::fabs(u - 0.225) < (v - 0.3) * 0.55) r = 110, g = 60, b = 50;
      Put(bmp, x, y, r, g, b);
    }
  return bmp;
}

}  // namespace

void SamplePictures(const std::string& folder, int width, int height, Bitmap& a, Bitmap& b) {
  if (!folder.empty()) {
    const Bitmap pa = ReadJpeg(folder + "/Garden.jpg");
    const Bitmap pb = ReadJpeg(folder + "/Aqua.jpg");
    if (!pa.empty() && !pb.empty()) {
      a = LayoutPicture(pa, width, height, true, true);
      b = LayoutPicture(pb, width, height, true, true);
      return;
    }
  }
  a = Sunset(width, height);
  b = Meadow(width, height);
}

}  // namespace glimmer::contactsheet

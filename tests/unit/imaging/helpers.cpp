#include "tests/unit/imaging/helpers.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "core/base/file.h"

namespace glimmer::test {

namespace {
// One folder per test process, removed when the process ends so that runs do not pile
// folders up in the temporary directory.
struct ScratchDir {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("glimmer-imaging-" + std::to_string(::getpid()));
  ScratchDir() { std::filesystem::create_directories(path); }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};
}  // namespace

std::string ScratchPath(const std::string& name) {
  static const ScratchDir dir;
  return (dir.path / name).string();
}

std::string WriteScratch(const std::string& name, const Bytes& bytes) {
  const std::string path = ScratchPath(name);
  WriteWholeFile(path, bytes);
  return path;
}

Rgb PixelAt(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.at(x, y);
  return Rgb{p[2], p[1], p[0]};
}

void SetPixel(Bitmap& b, int x, int y, Rgb c) {
  uint8_t* p = b.at(x, y);
  p[0] = c.b, p[1] = c.g, p[2] = c.r;
}

Bitmap PhotoLike(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double t = std::sin(x * 0.37) * std::cos(y * 0.23) * 40;
      SetPixel(b, x, y,
               {uint8_t(std::clamp(100 + 100 * x / w + t, 0.0, 255.0)),
                uint8_t(std::clamp(60 + 150.0 * y / h - t, 0.0, 255.0)),
                uint8_t(std::clamp(128 + t * 2, 0.0, 255.0))});
    }
  return b;
}

Bitmap Solid(int w, int h, Rgb c) {
  Bitmap b(w, h);
  b.fill(c.r, c.g, c.b);
  return b;
}

int MaxDiff(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format())
    throw std::logic_error("MaxDiff: different shapes");
  int m = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int i = 0; i < a.width() * a.bytesPerPixel(); ++i)
      m = std::max(m, std::abs(int(a.row(y)[i]) - int(b.row(y)[i])));
  return m;
}

double MeanDiff(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format())
    throw std::logic_error("MeanDiff: different shapes");
  double sum = 0;
  const int n = a.width() * a.bytesPerPixel();
  for (int y = 0; y < a.height(); ++y)
    for (int i = 0; i < n; ++i) sum += std::abs(int(a.row(y)[i]) - int(b.row(y)[i]));
  return sum / (double(n) * a.height());
}

namespace {
struct Err {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};
void Exit(j_common_ptr c) { std::longjmp(reinterpret_cast<Err*>(c->err)->jump, 1); }
}  // namespace

Bytes MakeJpeg(const Bitmap& src, JpegKind kind, int quality) {
  const Bitmap b = src.converted(PixelFormat::Bgr24);
  const int w = b.width(), h = b.height();
  const int comps = kind == JpegKind::Grey                                        ? 1
                    : kind == JpegKind::Baseline || kind == JpegKind::Progressive ? 3
                                                                                  : 4;
  std::vector<uint8_t> data(std::size_t(w) * h * comps);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb p = PixelAt(b, x, y);
      uint8_t* d = &data[(std::size_t(y) * w + x) * comps];
      if (comps == 1) {
        d[0] = uint8_t((p.r * 30 + p.g * 59 + p.b * 11) / 100);
      } else if (comps == 3) {
        d[0] = p.r, d[1] = p.g, d[2] = p.b;
      } else {  // inverted CMYK without black ink: the stored bytes are r, g, b, 255
        d[0] = p.r, d[1] = p.g, d[2] = p.b, d[3] = 255;
      }
    }
  jpeg_compress_struct c;
  Err err;
  c.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = Exit;
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    std::free(out);
    throw std::runtime_error("test JPEG encoding failed");
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = comps;
  c.in_color_space = comps == 1 ? JCS_GRAYSCALE : comps == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&c);
  if (kind == JpegKind::Cmyk) jpeg_set_colorspace(&c, JCS_CMYK);
  if (kind == JpegKind::Ycck) jpeg_set_colorspace(&c, JCS_YCCK);
  jpeg_set_quality(&c, quality, TRUE);
  if (kind == JpegKind::Progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &data[std::size_t(c.next_scanline) * w * comps];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  Bytes result(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return result;
}

Bytes ExifBlock(int orientation, bool le) {
  Bytes tiff;
  auto u16 = [&](unsigned v) {
    if (le) {
      tiff.push_back(uint8_t(v)), tiff.push_back(uint8_t(v >> 8));
    } else {
      tiff.push_back(uint8_t(v >> 8)), tiff.push_back(uint8_t(v));
    }
  };
  auto u32 = [&](unsigned v) {
    if (le) {
      u16(v & 0xFFFF), u16(v >> 16);
    } else {
      u16(v >> 16), u16(v & 0xFFFF);
    }
  };
  tiff.push_back(le ? 'I' : 'M'), tiff.push_back(le ? 'I' : 'M');
  u16(42);
  u32(8);
  u16(2);  // two entries: something else first, then the orientation
  u16(0x010F), u16(2), u32(4), u32(0x00414141);  // Make, ASCII "AAA"
  u16(0x0112), u16(3), u32(1), u16(unsigned(orientation)), u16(0);
  u32(0);
  return tiff;
}

Bytes WithExifOrientation(const Bytes& jpeg, int orientation, bool le) {
  static const uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  Bytes seg = ExifBlock(orientation, le);
  seg.insert(seg.begin(), kExif, kExif + 6);
  const std::size_t len = seg.size() + 2;
  const uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xE1, uint8_t(len >> 8), uint8_t(len)};
  seg.insert(seg.begin(), head, head + 6);
  seg.insert(seg.end(), jpeg.begin() + 2, jpeg.end());
  return seg;
}

namespace {
int GifWrite(GifFileType* g, const GifByteType* data, int n) {
  auto* out = static_cast<Bytes*>(g->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}
ColorMapObject* MakeMap(const std::vector<Rgb>& colors) {
  if (colors.empty()) return nullptr;
  int n = 2;
  while (n < int(colors.size())) n *= 2;
  std::vector<GifColorType> c(std::size_t(n), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < colors.size(); ++i)
    c[i] = GifColorType{colors[i].r, colors[i].g, colors[i].b};
  return GifMakeMapObject(n, c.data());
}
}  // namespace

Bytes MakeGif(const GifRecipe& s) {
  Bytes out;
  int err = 0;
  GifFileType* g = EGifOpen(&out, GifWrite, &err);
  if (!g) throw std::runtime_error("EGifOpen failed");
  ColorMapObject* global = MakeMap(s.globalMap);
  ColorMapObject* local = MakeMap(s.localMap);
  EGifSetGifVersion(g, true);
  bool ok = EGifPutScreenDesc(g, s.sw, s.sh, 8, s.background, global) == GIF_OK;
  if (s.transparent >= 0) {
    const GifByteType gce[4] = {1, 0, 0, GifByteType(s.transparent)};
    ok = ok && EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(g, s.left, s.top, s.fw, s.fh, s.interlaced, local) == GIF_OK;
  std::vector<int> order;
  if (s.interlaced) {
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
      for (int r = start[p]; r < s.fh; r += step[p]) order.push_back(r);
  } else {
    for (int r = 0; r < s.fh; ++r) order.push_back(r);
  }
  for (int r : order) {
    std::vector<GifPixelType> line(s.pixels.begin() + std::size_t(r) * s.fw,
                                   s.pixels.begin() + std::size_t(r + 1) * s.fw);
    ok = ok && EGifPutLine(g, line.data(), s.fw) == GIF_OK;
  }
  EGifCloseFile(g, &err);
  GifFreeMapObject(global);
  GifFreeMapObject(local);
  if (!ok) throw std::runtime_error("test GIF encoding failed");
  return out;
}

}  // namespace glimmer::test

// TIFF through libtiff's RGBA reader, which turns every photometric kind it
// knows (grey, palette, RGB, YCbCr, CMYK; 1 to 16 bits; associated or not
// alpha, premultiplied on the way) into 8-bit colour. Only the first page
// is read.
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/imaging/picture_formats.h"
#include "core/imaging/resample.h"

namespace glimmer {

namespace {

struct Source {
  const uint8_t* data;
  toff_t size;
  toff_t at = 0;
  std::string error;  // libtiff's first complaint
};

tmsize_t Read(thandle_t h, void* buf, tmsize_t n) {
  Source& s = *static_cast<Source*>(h);
  if (n <= 0 || s.at >= s.size) return 0;
  const toff_t take = std::min<toff_t>(toff_t(n), s.size - s.at);
  std::memcpy(buf, s.data + s.at, std::size_t(take));
  s.at += take;
  return tmsize_t(take);
}
tmsize_t Write(thandle_t, void*, tmsize_t) { return -1; }
toff_t Seek(thandle_t h, toff_t off, int whence) {
  Source& s = *static_cast<Source*>(h);
  const toff_t base = whence == SEEK_CUR ? s.at : whence == SEEK_END ? s.size : 0;
  if (off > ~toff_t(0) - base) return toff_t(-1);
  s.at = base + off;
  return s.at;
}
int Close(thandle_t) { return 0; }
toff_t Size(thandle_t h) { return static_cast<Source*>(h)->size; }
// The whole file is in memory already: let libtiff read it in place.
int Map(thandle_t h, void** base, toff_t* size) {
  Source& s = *static_cast<Source*>(h);
  *base = const_cast<uint8_t*>(s.data);
  *size = s.size;
  return 1;
}
void Unmap(thandle_t, void*, toff_t) {}

int OnError(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
  Source& s = *static_cast<Source*>(user);
  if (s.error.empty()) {
    char text[256];
    std::vsnprintf(text, sizeof text, fmt, ap);
    s.error = text;
  }
  return 1;  // handled: nothing on the console
}
int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct OptionsDeleter {
  void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};
struct TiffDeleter {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

// A read that ran past the end is a truncated file; the rest is damage,
// said in libtiff's words.
[[noreturn]] void Fail(const Source& s, const char* fallback) {
  const std::string& e = s.error;
  if (e.find("Read error") != std::string::npos || e.find("Seek error") != std::string::npos ||
      e.find("Not enough data") != std::string::npos || e.find("past end") != std::string::npos ||
      e.find("Can not read TIFF directory") != std::string::npos)
    throw DecodeError("the data is truncated");
  throw DecodeError(e.empty() ? fallback : "the TIFF data is damaged (" + e + ")");
}

}  // namespace

Bitmap DecodeTiff(const uint8_t* data, std::size_t size, const DecodeLimits& limits) {
  if (size < 8 || !((std::memcmp(data, "II", 2) == 0 && (data[2] == 42 || data[2] == 43)) ||
                    (std::memcmp(data, "MM", 2) == 0 && (data[3] == 42 || data[3] == 43))))
    throw DecodeError("the file is not a TIFF picture");
  Source src{data, toff_t(size), 0, {}};
  std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
  if (!options) throw std::bad_alloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &src);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &src);
  // Nothing libtiff allocates at once may exceed the decoded picture.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(limits.maxPixelBytes));
  std::unique_ptr<TIFF, TiffDeleter> tif(TIFFClientOpenExt("picture", "r", &src, Read, Write, Seek,
                                                           Close, Size, Map, Unmap, options.get()));
  if (!tif) Fail(src, "the TIFF data is damaged");
  uint32_t w = 0, h = 0;
  uint16_t samples = 1, bits = 1, orientation = ORIENTATION_TOPLEFT;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h);
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
  CheckPictureSize(w, h, limits);
  // No TIFF compression packs more than a few thousand bytes into one, so a
  // short file claiming many pixels is lying; refuse it before allocating.
  const int64_t stored = (int64_t(w) * samples * bits + 7) / 8 * int64_t(h);
  if (stored > int64_t(size) * 4096 + (int64_t(1) << 20))
    throw DecodeError("the data is truncated");
  char message[1024] = "";
  if (!TIFFRGBAImageOK(tif.get(), message))
    throw DecodeError(std::string("the TIFF picture is of a kind that is not supported (") +
                      message + ")");
  TIFFRGBAImage img;
  if (!TIFFRGBAImageBegin(&img, tif.get(), 1, message)) {
    if (!src.error.empty()) Fail(src, "the TIFF data is damaged");
    throw DecodeError(std::string("the TIFF data is damaged (") + message + ")");
  }
  struct End {
    TIFFRGBAImage* img;
    ~End() { TIFFRGBAImageEnd(img); }
  } end{&img};
  // Rows as stored, top first; the orientation is applied below as for
  // every other format.
  img.req_orientation = ORIENTATION_TOPLEFT;
  img.orientation = ORIENTATION_TOPLEFT;
  std::vector<uint32_t> raster(std::size_t(w) * h);
  if (!TIFFRGBAImageGet(&img, raster.data(), w, h)) Fail(src, "the TIFF data is damaged");
  Bitmap out(static_cast<int>(w), static_cast<int>(h));
  for (uint32_t y = 0; y < h; ++y) {
    const uint32_t* s = raster.data() + std::size_t(y) * w;
    uint8_t* d = out.row(int(y));
    for (uint32_t x = 0; x < w; ++x, d += 3) {
      // Premultiplied already: the colour over black.
      d[0] = uint8_t(TIFFGetB(s[x]));
      d[1] = uint8_t(TIFFGetG(s[x]));
      d[2] = uint8_t(TIFFGetR(s[x]));
    }
  }
  return orientation == ORIENTATION_TOPLEFT ? out : Orient(out, orientation);
}

}  // namespace glimmer

#include "core/imaging/picture.h"

#include <cstring>
#include <new>

#include "core/base/file.h"
#include "core/imaging/bmp_codec.h"
#include "core/imaging/gif_codec.h"
#include "core/imaging/jpeg_codec.h"
#include "core/imaging/picture_codecs.h"
#include "core/imaging/prepare.h"

namespace glimmer {

namespace {

std::string Message(const std::string& path, std::string reason) {
  if (!reason.empty() && reason.back() != '.') reason += '.';
  return "The picture \"" + path + "\" cannot be read: " + reason;
}

// Reads the file and runs the decoder, turning every failure into a
// PictureError that names the file.
template <class Decode>
Bitmap Guarded(const std::string& path, Decode decode) {
  try {
    if (!FileExists(path)) throw DecodeError("the file does not exist");
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    return decode(bytes);
  } catch (const DecodeError& e) {
    throw PictureError(Message(path, e.what()));
  } catch (const FileError& e) {
    throw PictureError(Message(path, e.what()));
  } catch (const std::bad_alloc&) {
    throw PictureError(Message(path, "there is not enough memory"));
  }
}

Bitmap DecodeGifPicture(const uint8_t* data, std::size_t size, const DecodeLimits& limits) {
  return DecodeGif(data, size, limits);
}
Bitmap DecodeJpegPicture(const uint8_t* data, std::size_t size, const DecodeLimits& limits) {
  return DecodeJpeg(data, size, nullptr, limits);
}

struct Ending {
  char text[4];
  PictureFormat format;
};
constexpr Ending kEndings[] = {
    {{'.', 'b', 'm', 'p'}, PictureFormat::Bmp},  {{'.', 'j', 'p', 'g'}, PictureFormat::Jpeg},
    {{'j', 'p', 'e', 'g'}, PictureFormat::Jpeg}, {{'.', 'g', 'i', 'f'}, PictureFormat::Gif},
    {{'.', 'p', 'n', 'g'}, PictureFormat::Png},  {{'w', 'e', 'b', 'p'}, PictureFormat::Webp},
    {{'.', 't', 'i', 'f'}, PictureFormat::Tiff}, {{'t', 'i', 'f', 'f'}, PictureFormat::Tiff},
    {{'h', 'e', 'i', 'c'}, PictureFormat::Heif}, {{'h', 'e', 'i', 'f'}, PictureFormat::Heif},
};

}  // namespace

// Those registered are set before main runs (zero until then: constant
// initialisation).
static_assert(int(PictureFormat::Bmp) == 0 && int(PictureFormat::Jpeg) == 1 &&
              int(PictureFormat::Gif) == 2);
PictureDecoder PictureDecoders[int(PictureFormat::Unsupported)] = {DecodeBmp, DecodeJpegPicture,
                                                                   DecodeGifPicture};

PictureFormat PictureFormatOf(const std::string& path) {
  if (path.size() < 4) return PictureFormat::Unsupported;
  char end[4];
  for (int i = 0; i < 4; ++i) {
    const char c = path[path.size() - 4 + std::size_t(i)];
    end[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  for (const Ending& e : kEndings)
    if (std::memcmp(end, e.text, 4) == 0) return e.format;
  return PictureFormat::Unsupported;
}

Bitmap LoadPicture(const std::string& path, const DecodeLimits& limits) {
  const PictureFormat format = PictureFormatOf(path);
  if (format == PictureFormat::Unsupported || !PictureDecoders[int(format)])
    throw PictureError(Message(path, "this kind of picture is not supported"));
  return Guarded(path, [&](const std::vector<uint8_t>& b) {
    return PictureDecoders[int(format)](b.data(), b.size(), limits);
  });
}

Bitmap LoadScaledPicture(const std::string& path, int targetWidth, int targetHeight) {
  return LoadScaledPicture(path, [&](int, int) { return PictureSize{targetWidth, targetHeight}; });
}

Bitmap LoadScaledPicture(const std::string& path, const CanvasChooser& canvasOf) {
  if (PictureFormatOf(path) != PictureFormat::Jpeg) {
    Bitmap picture = LoadPicture(path);
    const PictureSize canvas = canvasOf(picture.width(), picture.height());
    ScalePicture(picture, canvas.width, canvas.height);
    return picture;
  }
  Rect r;
  PictureSize canvas;
  Bitmap drawn = Guarded(path, [&](const std::vector<uint8_t>& b) {
    return DecodeJpeg(b.data(), b.size(), [&](int w, int h) {
      canvas = canvasOf(w, h);
      r = DrawnRect(w, h, canvas.width, canvas.height);
      return std::make_pair(r.width(), r.height());
    });
  });
  Bitmap out(canvas.width, canvas.height);
  out.draw(drawn, r.left, r.top);
  return out;
}

Bitmap LoadMask(const std::string& path) {
  return Guarded(path,
                 [](const std::vector<uint8_t>& b) { return DecodeJpeg(b.data(), b.size()); });
}

Bitmap ReadBitmapFile(const std::string& path) {
  return Guarded(path, [](const std::vector<uint8_t>& b) { return DecodeBmp(b.data(), b.size()); });
}

void WriteBitmapFile(const std::string& path, const Bitmap& bitmap) {
  WriteWholeFile(path, EncodeBmp24(bitmap));
}

}  // namespace glimmer

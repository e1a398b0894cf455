#include "core/imaging/picture.h"

#include <new>

#include "core/base/file.h"
#include "core/base/text.h"
#include "core/imaging/bmp_codec.h"
#include "core/imaging/gif_codec.h"
#include "core/imaging/jpeg_codec.h"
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

}  // namespace

PictureFormat PictureFormatOf(const std::string& path) {
  if (path.size() < 4) return PictureFormat::Unsupported;
  const std::string end = LowerAscii(path.substr(path.size() - 4));
  if (end == ".bmp") return PictureFormat::Bmp;
  if (end == ".jpg" || end == "jpeg") return PictureFormat::Jpeg;
  if (end == ".gif") return PictureFormat::Gif;
  return PictureFormat::Unsupported;
}

Bitmap LoadPicture(const std::string& path, const DecodeLimits& limits) {
  const PictureFormat format = PictureFormatOf(path);
  if (format == PictureFormat::Unsupported)
    throw PictureError(Message(path, "this kind of picture is not supported"));
  return Guarded(path, [&](const std::vector<uint8_t>& b) {
    switch (format) {
      case PictureFormat::Bmp:
        return DecodeBmp(b.data(), b.size(), limits);
      case PictureFormat::Gif:
        return DecodeGif(b.data(), b.size(), limits);
      default:
        return DecodeJpeg(b.data(), b.size(), nullptr, limits);
    }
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

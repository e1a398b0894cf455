#pragma once
// Pictures by path: the one entry point through which everything the system
// decodes passes, and the bitmap file reader and writer.
//
// The codec is picked from the last four characters of the path, lower-cased
// (".bmp"; ".jpg" or "jpeg"; ".gif"; ".png"; "webp"; ".tif" or "tiff";
// "heic" or "heif"), whatever the content; masks are always decoded as JPEG.
// Every failure, a missing file included, is a PictureError whose message
// names the file:
//   The picture "C:\a\b.jpg" cannot be read: the data is truncated.
//
// BMP, JPEG and GIF are decoded here. The other kinds come from decoders a
// program registers (picture_codecs.h): the composer side links them
// (glimmer_picture_formats), the player, whose pictures are the JPEG files
// its package holds, does not and so stays small. Without them those
// endings are recognised but their pictures "not supported".
#include <functional>
#include <stdexcept>
#include <string>

#include "core/imaging/bitmap.h"
#include "core/imaging/decode.h"
#include "core/imaging/prepare.h"

namespace glimmer {

class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PictureFormat { Bmp, Jpeg, Gif, Png, Webp, Tiff, Heif, Unsupported };

// By the last four characters, lower-cased.
PictureFormat PictureFormatOf(const std::string& path);

// The whole picture in 24 bits, upright. An unsupported ending is an error
// too (the build pipeline checks PictureFormatOf first to show its own text).
Bitmap LoadPicture(const std::string& path, const DecodeLimits& limits = {});

// What LoadPicture followed by ScalePicture(targetWidth, targetHeight) gives
// (prepare.h), only faster and a little sharper: a JPEG is shrunk while it is
// decoded, then resampled with Lanczos 3 into the same rectangle.
Bitmap LoadScaledPicture(const std::string& path, int targetWidth, int targetHeight);
// The same on a canvas that canvasOf chooses from the picture's own size
// (upright), such as PanZoomCanvas.
using CanvasChooser = std::function<PictureSize(int width, int height)>;
Bitmap LoadScaledPicture(const std::string& path, const CanvasChooser& canvasOf);

// The mask picture: decoded as JPEG whatever its ending.
Bitmap LoadMask(const std::string& path);

// A Windows bitmap file, whatever its name (the player keeps the frame tile as
// "Frame.jpg").
Bitmap ReadBitmapFile(const std::string& path);
// Writes the bitmap as a 24-bit BMP file, replacing the file.
void WriteBitmapFile(const std::string& path, const Bitmap& bitmap);

}  // namespace glimmer

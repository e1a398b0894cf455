#pragma once
// The picture kinds beyond BMP, JPEG and GIF: PNG (libpng), WebP (libwebp),
// TIFF (libtiff, first page) and HEIF/HEIC (libheif with libde265). Only the
// composer side links them (glimmer_picture_formats); linking that library
// registers them with the picture entry point (picture.h), which is how the
// build and the preview reach them.
//
// Each returns the picture upright in 24 bits: turned as the EXIF
// orientation asks where the format carries it (PNG's eXIf chunk, WebP's
// EXIF chunk, the TIFF Orientation tag; HEIF's own rotation and mirroring
// boxes, which libheif applies). Transparent parts are composited over
// black, the colour around every picture of a slide show. Grey, palette
// and 16-bit pictures come out as the 8-bit colours they show. The size is
// checked against the limits before anything is allocated for it; every
// failure is a DecodeError with a short reason.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/imaging/bitmap.h"
#include "core/imaging/decode.h"
#include "core/imaging/picture.h"

namespace glimmer {

Bitmap DecodePng(const uint8_t* data, std::size_t size, const DecodeLimits& limits = {});
Bitmap DecodeWebp(const uint8_t* data, std::size_t size, const DecodeLimits& limits = {});
Bitmap DecodeTiff(const uint8_t* data, std::size_t size, const DecodeLimits& limits = {});
Bitmap DecodeHeif(const uint8_t* data, std::size_t size, const DecodeLimits& limits = {});

// The EXIF block (the TIFF structure, without a leading "Exif\0\0") that a
// PNG, WebP, TIFF or HEIF file carries, for ExifDateTaken (exif.h); empty when
// it has none or is damaged, and for every other kind.
std::vector<uint8_t> PictureExifBlock(const uint8_t* data, std::size_t size, PictureFormat format);

}  // namespace glimmer

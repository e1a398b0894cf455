#pragma once
// The seam through which the picture entry point (picture.h) reaches the
// decoders only some programs carry. A registered decoder works on the
// file's bytes and throws DecodeError, as the built-in ones do.
#include <cstddef>
#include <cstdint>

#include "core/imaging/bitmap.h"
#include "core/imaging/decode.h"
#include "core/imaging/picture.h"

namespace glimmer {

// The whole picture in 24 bits, upright.
using PictureDecoder = Bitmap (*)(const uint8_t* data, std::size_t size,
                                  const DecodeLimits& limits);

// The decoder LoadPicture uses for each format (picture.cpp): BMP, JPEG and
// GIF from the start, the others once registered, else none.
extern PictureDecoder PictureDecoders[int(PictureFormat::Unsupported)];

// Makes LoadPicture decode `format` with `decode`. Called while the program
// starts (before any thread decodes); BMP, JPEG and GIF cannot be replaced.
// Inline, so that programs which register nothing carry none of it.
inline void RegisterPictureDecoder(PictureFormat format, PictureDecoder decode) {
  if (format == PictureFormat::Png || format == PictureFormat::Webp ||
      format == PictureFormat::Tiff || format == PictureFormat::Heif)
    PictureDecoders[int(format)] = decode;
}

}  // namespace glimmer

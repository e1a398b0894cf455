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

// Makes LoadPicture decode `format` with `decode`. Called while the program
// starts (before any thread decodes); BMP, JPEG and GIF cannot be replaced.
void RegisterPictureDecoder(PictureFormat format, PictureDecoder decode);

}  // namespace glimmer

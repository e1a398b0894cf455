#pragma once
// Windows bitmaps (BMP), ours: a reader for every layout a Windows program
// writes (1, 4, 8, 16, 24 and 32 bits per pixel, RLE4 and RLE8, bit-field
// masks, bottom-up and top-down rows; the OS/2 core header and the V4/V5
// headers) and a 24-bit writer.
//
// The reader throws DecodeError (decode.h) with a short reason; a file that
// does not start with "BM" is "not a Windows bitmap".
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/imaging/bitmap.h"
#include "core/imaging/decode.h"

namespace glimmer {

// The picture in 24 bits; alpha in 32-bit files is ignored, as GDI does.
Bitmap DecodeBmp(const uint8_t* data, std::size_t size, const DecodeLimits& limits = {});

// A 24-bit bottom-up BMP file of the bitmap (alpha dropped).
std::vector<uint8_t> EncodeBmp24(const Bitmap& bitmap);

}  // namespace glimmer

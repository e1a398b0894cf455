#pragma once
// GIF through giflib: the first frame composited as a viewer shows it, i.e.
// drawn over the logical screen filled with its background colour, with the
// frame's transparent index letting the background through. Interlaced
// frames are put back in row order.
//
// Throws DecodeError (decode.h) with giflib's reason or ours.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/imaging/bitmap.h"
#include "core/imaging/decode.h"

namespace glimmer {

// With `drawn`, also gives one byte per pixel: 255 where the frame drew,
// 0 where the background shows (transparent index, outside the frame), for
// callers that keep GIF transparency.
Bitmap DecodeGif(const uint8_t* data, std::size_t size, const DecodeLimits& limits = {},
                 std::vector<uint8_t>* drawn = nullptr);

}  // namespace glimmer

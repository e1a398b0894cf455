#pragma once
// The Decorate page's pictures that are not files the user chose: the two
// illustrations of a framed and of a masked picture, drawn from the default
// frame tile and mask that ship beside the program, on a small landscape.
#include <string>

#include "core/imaging/bitmap.h"

namespace glimmer {

// A sunny landscape of the given size, 24-bit.
Bitmap SampleLandscape(int width, int height);

// The landscape with the frame of tilePath drawn around it by the frame
// tiler, the tile shrunk to `tileSide` pixels first. Without a readable tile
// the landscape alone.
Bitmap FramedIllustration(const std::string& tilePath, int width, int height, int tileSide);

// The landscape darkened through the mask at maskPath; without a readable
// mask the landscape alone.
Bitmap MaskedIllustration(const std::string& maskPath, int width, int height);

}  // namespace glimmer

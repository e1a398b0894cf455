#pragma once
// The seam between the portable Bitmap and GDI: its rows are top-down, in
// the byte order of a DIB, so GDI takes them as they are.
#include <windows.h>

#include "core/imaging/bitmap.h"

namespace glimmer {

// The header of a top-down DIB of the given size and depth.
BITMAPINFO DibInfo(int width, int height, int bitsPerPixel);

// A GDI bitmap (DIB section) with the bitmap's pixels; null for an empty one.
HBITMAP MakeGdiBitmap(const Bitmap& picture);
// Draws the bitmap with its top-left corner at (x, y), 1:1; nothing for an
// empty one.
void DrawBitmap(HDC dc, const Bitmap& picture, int x, int y);
// Draws the bitmap stretched over the rectangle (halftone).
void StretchBitmap(HDC dc, const Bitmap& picture, const RECT& r);

}  // namespace glimmer

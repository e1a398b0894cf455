/*
 * Passes the portable Bitmap to GDI, either copied into a DIB section or drawn straight from its
 * own memory. Each route describes the pixels with the same DibInfo header, so the row order and
 * depth are settled in one place.
 */
#include "win32/ui/bitmaps.h"

#include <cstring>
#include <stdexcept>

namespace glimmer {

namespace {
BITMAPINFO InfoOf(const Bitmap& b) {
  return DibInfo(b.width(), b.height(), static_cast<int>(b.bytesPerPixel() * 8));
}
}  // namespace

BITMAPINFO DibInfo(int width, int height, int bitsPerPixel) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down, as Bitmap keeps its rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

HBITMAP MakeGdiBitmap(const Bitmap& picture) {
  if (picture.empty()) return nullptr;
  BITMAPINFO bi = InfoOf(picture);
  void* bits = nullptr;
  HBITMAP h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Thrown rather than returned, since null already stands for an empty picture. The caller owns
  // the handle it gets.
  if (!h) throw std::runtime_error("Out of system resources");
  std::memcpy(bits, picture.data(), picture.sizeBytes());  // rows padded alike
  return h;
}

void DrawBitmap(HDC dc, const Bitmap& picture, int x, int y) {
  if (picture.empty()) return;
  BITMAPINFO bi = InfoOf(picture);
  // The zeros are the source corner and the first scan line; the whole height follows in one call.
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(picture.width()),
                    static_cast<DWORD>(picture.height()), 0, 0, 0,
                    static_cast<UINT>(picture.height()), picture.data(), &bi, DIB_RGB_COLORS);
}

void StretchBitmap(HDC dc, const Bitmap& picture, const RECT& r) {
  if (picture.empty()) return;
  BITMAPINFO bi = InfoOf(picture);
  // GDI wants the brush origin set again after choosing HALFTONE, or the dither pattern may be
  // misaligned.
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, picture.width(),
                picture.height(), picture.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace glimmer

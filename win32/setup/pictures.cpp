/*
 * Paints the installer's background and its button pixel by pixel into 32-bit DIB sections, then
 * lets GDI write the words on top. Both pictures start in Dib, which hands out the pixel pointer,
 * and end in Text. Sky repeats the background's colour formula so that the button's round ends
 * melt into it; the two must be changed together.
 */
#include "win32/setup/pictures.h"

#include <cmath>
#include <cstdint>

#include "win32/ui/bitmaps.h"
#include "win32/ui/dpi.h"

namespace glimmer {

namespace {

// On failure *bits is null, and the callers return before touching a pixel. The pixels belong to
// the bitmap and live as long as it does. At 32 bits a row needs no padding, so y * w + x finds a
// pixel.
GdiBitmap Dib(HDC like, int w, int h, uint32_t** bits) {
  BITMAPINFO bi = DibInfo(w, h, 32);
  void* p = nullptr;
  GdiBitmap b(CreateDIBSection(like, &bi, DIB_RGB_COLORS, &p, nullptr, 0));
  *bits = static_cast<uint32_t*>(p);
  return b;
}

// Clamps and then truncates: 300 becomes 255, 18.9 becomes 18. Red lands in the high byte, the
// reverse of a COLORREF.
uint32_t Rgb(double r, double g, double b) {
  auto c = [](double v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// Place and height in layout units.
void Text(HDC dc, const wchar_t* text, int x, int y, int height, int weight, COLORREF colour) {
  GdiFont f(CreateFontW(-Scale(height), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                        ANTIALIASED_QUALITY, 0, L"Tahoma"));
  Selected font(dc, f.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  TextOutW(dc, Scale(x), Scale(y), text, lstrlenW(text));
}

// The sky without its glints and words, for the button's rounded ends.
double Sky(int x, int y, int w, int h, int channel) {
  const double t = double(y) / h;
  const double dx = (x - w * 0.78) / w, dy = (y - h * 1.05) / h;
  const double glow = std::exp(-(dx * dx + dy * dy) * 5.0);
  switch (channel) {
    case 0:
      return 18 + 40 * t + 200 * glow;
    case 1:
      return 26 + 50 * t + 120 * glow;
    default:
      return 64 + 70 * t + 40 * glow;
  }
}

}  // namespace

GdiBitmap MakeBackgroundPicture(HDC like, int w, int h) {
  uint32_t* px = nullptr;
  GdiBitmap b = Dib(like, w, h, &px);
  if (!px) return b;
  // A night-blue sky with a warm glow low on the right and a scatter of
  // small glints: the look of a screen saver at dusk.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The glow peaks 78% across and just below the bottom edge. At 450 x 304, pixel (351, 303)
      // comes to about 255, 194, 173, while the top left corner stays near 18, 26, 64.
      const double t = double(y) / h;
      const double dx = (x - w * 0.78) / w, dy = (y - h * 1.05) / h;
      const double glow = std::exp(-(dx * dx + dy * dy) * 5.0);
      px[y * w + x] =
          Rgb(18 + 40 * t + 200 * glow, 26 + 50 * t + 120 * glow, 64 + 70 * t + 40 * glow);
    }
  unsigned seed = 12345;
  for (int i = 0; i < 90; ++i) {
    // The fixed seed gives the same glints on each run for a given size. The shift leaves 24 bits,
    // so the int is never negative and % stays within the picture.
    seed = seed * 1103515245 + 12345;
    const int x = int(seed >> 8) % w;
    seed = seed * 1103515245 + 12345;
    const int y = int(seed >> 8) % (h * 2 / 3);
    const int r = Scale((i % 9 == 0) ? 2 : 1);
    for (int yy = -r; yy <= r; ++yy)
      for (int xx = -r; xx <= r; ++xx)
        if (x + xx >= 0 && x + xx < w && y + yy >= 0 && y + yy < h &&
            std::abs(xx) + std::abs(yy) <= r)
          px[(y + yy) * w + x + xx] = Rgb(230, 236, 255);
  }
  {
    MemoryDC mem(like, b.get());
    HDC dc = mem.get();
    Text(dc, L"Glimmerdeck", 36, 40, 40, FW_BOLD, RGB(255, 255, 255));
    Text(dc, L"Screen saver installer", 40, 90, 18, FW_NORMAL, RGB(200, 214, 255));
    Text(dc, L"Click Install to copy the screen saver to this computer", 40, 150, 13, FW_NORMAL,
         RGB(210, 220, 245));
    Text(dc, L"and make it your screen saver.", 40, 168, 13, FW_NORMAL, RGB(210, 220, 245));
  }
  return b;
}

GdiBitmap MakeInstallButtonPicture(HDC like, int state) {
  const int w = Scale(82), h = Scale(32);
  uint32_t* px = nullptr;
  GdiBitmap b = Dib(like, w, h, &px);
  if (!px) return b;
  const double lift = state == 1 ? 28 : state == 2 ? -24 : 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rounded ends: outside them the background's colour at that place.
      const double rx = x < h / 2        ? h / 2.0 - x - 0.5
                        : x >= w - h / 2 ? x - (w - h / 2.0) + 0.5
                                         : 0;
      const double ry = y - h / 2.0 + 0.5;
      // Distance from the rounded edge, negative inside, measured at pixel centres. With h = 32
      // and y = 16, x = 0 gives about 0.51 (all sky) and x = 1 about -0.49 (nearly all button).
      const double d = std::sqrt(rx * rx + ry * ry) - (h / 2.0 - 1);
      const double t = double(y) / h;
      double r = 236 + lift - 70 * t, g = 150 + lift - 50 * t, b = 40 + lift / 2 - 20 * t;
      if (state == 2) r = 190 - 40 * t, g = 112 - 30 * t, b = 30;
      // Blend the edge into the sky behind the button (it sits at 359, 210
      // of the 450 x 304 picture).
      const double a = d <= -0.5 ? 1.0 : d >= 0.5 ? 0.0 : 0.5 - d;
      // x and y are pixels already; only the layout numbers are scaled. If the button moves, these
      // must follow or its ends show a seam.
      const int sx = Scale(359) + x, sy = Scale(210) + y, sw = Scale(450), sh = Scale(304);
      px[y * w + x] =
          Rgb(r * a + Sky(sx, sy, sw, sh, 0) * (1 - a), g * a + Sky(sx, sy, sw, sh, 1) * (1 - a),
              b * a + Sky(sx, sy, sw, sh, 2) * (1 - a));
    }
  {
    MemoryDC mem(like, b.get());
    Text(mem.get(), L"Install", state == 2 ? 21 : 20, state == 2 ? 8 : 7, 15, FW_BOLD,
         RGB(255, 255, 255));
  }
  return b;
}

}  // namespace glimmer

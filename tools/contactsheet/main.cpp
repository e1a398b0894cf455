// contactsheet OUT.bmp [--photos DIR | --painted] [--first N] [--last N]
// Renders each style at 25, 50 and 75 % between two sample pictures into one
// grid, each group of three labelled with its style number.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "core/transitions/transition.h"
#include "tools/contactsheet/samples.h"

using namespace glimmer;

namespace {

// Three 192-pixel cells, two 2-pixel seams and two gaps make a group 592 wide, so four groups and
// the left margin give a sheet 2374 pixels wide.
constexpr int kCellW = 192, kCellH = 120, kGap = 6, kLabelH = 22, kPerRow = 4;

// 3 x 5 digits, one row of three bits per line, top line first.
const uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Clips only at the right and bottom edges, so x0 and y0 must not be negative.
void Fill(Bitmap& b, int x0, int y0, int w, int h, uint8_t v) {
  for (int y = y0; y < y0 + h && y < b.height(); ++y)
    for (int x = x0; x < x0 + w && x < b.width(); ++x) {
      uint8_t* p = b.row(y) + x * 4;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
}

// Each character indexes the digit table directly, so n must be zero or more.
void DrawNumber(Bitmap& b, int x, int y, int n, int scale) {
  const std::string s = std::to_string(n);
  for (char c : s) {
    const uint8_t* g = kDigits[c - '0'];
    // Bit 4 is the left column: the 6 in the second row of the digit 1 lights the left and middle
    // squares.
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < 3; ++col)
        if (g[r] & (4 >> col)) Fill(b, x + col * scale, y + r * scale, scale, scale, 255);
    // Three columns of digit and one blank; at scale 3 that is 12 pixels per digit.
    x += 4 * scale;
  }
}

// Copies raw rows without clipping: both bitmaps must be 32-bit and the source must fit inside the
// destination.
void Blit(Bitmap& dst, const Bitmap& src, int x0, int y0) {
  for (int y = 0; y < src.height(); ++y)
    std::memcpy(dst.row(y0 + y) + x0 * 4, src.row(y), static_cast<std::size_t>(src.width()) * 4);
}

void WriteBmp(const Bitmap& b, const std::string& path) {
  // BMP rows are padded to a multiple of four bytes: 2374 pixels take 7122 bytes, stored as 7124.
  const int rowBytes = (b.width() * 3 + 3) & ~3;
  const uint32_t size = 54u + static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(b.height());
  std::vector<uint8_t> f(size, 0);
  // Writes the low byte first, whatever the byte order of the machine.
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[static_cast<std::size_t>(at + i)] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(b.width()));
  put32(22, static_cast<uint32_t>(b.height()));
  f[26] = 1;
  f[28] = 24;
  for (int y = 0; y < b.height(); ++y) {
    // A positive height in the header means bottom row first, so row 0 goes last in the file.
    uint8_t* d = f.data() + 54 + static_cast<std::size_t>(b.height() - 1 - y) * rowBytes;
    const uint8_t* s = b.row(y);
    for (int x = 0; x < b.width(); ++x) std::memcpy(d + x * 3, s + x * 4, 3);
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  // A failed open leaves the stream in the failed state too, so this one check reports both.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 2) {
      std::fprintf(
          stderr,
          "usage: contactsheet OUT.bmp [--photos DIR | --painted] [--first N] [--last N]\n");
      return 2;
    }
    std::string out = argv[1], photos = "/usr/share/backgrounds/mate/nature";
    int first = 1, last = kLastOwnStyle;
    // An option that lacks its value fails the i + 1 test and ends in the unknown option error.
    for (int i = 2; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "--painted")
        photos.clear();
      else if (a == "--photos" && i + 1 < argc)
        photos = argv[++i];
      else if (a == "--first" && i + 1 < argc)
        first = std::atoi(argv[++i]);
      else if (a == "--last" && i + 1 < argc)
        last = std::atoi(argv[++i]);
      else
        throw std::runtime_error("unknown option " + a);
    }
    Bitmap a, b;
    contactsheet::SamplePictures(photos, kCellW, kCellH, a, b);
    // Both ends count, and a part-filled row still gets its space: styles 1 to 9 need (9 + 3) / 4
    // = 3 rows.
    const int count = last - first + 1;
    const int groupW = 3 * kCellW + 2 * 2 + kGap * 2;
    const int groupH = kLabelH + kCellH + kGap;
    const int rows = (count + kPerRow - 1) / kPerRow;
    Bitmap sheet(kPerRow * groupW + kGap, rows * groupH + kGap, PixelFormat::Bgra32);
    sheet.fill(40, 40, 48);
    // One frame is reused for each render; it must match the samples in size and format, or
    // RenderTransition throws.
    Bitmap frame(kCellW, kCellH, PixelFormat::Bgra32);
    for (int i = 0; i < count; ++i) {
      const int style = first + i;
      const int gx = kGap + (i % kPerRow) * groupW, gy = kGap + (i / kPerRow) * groupH;
      DrawNumber(sheet, gx, gy + 2, style, 3);
      for (int k = 0; k < 3; ++k) {
        RenderTransition(style, 0.25 * (k + 1), a, b, frame);
        Blit(sheet, frame, gx + k * (kCellW + 2), gy + kLabelH);
      }
    }
    WriteBmp(sheet, out);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contactsheet: %s\n", e.what());
    return 1;
  }
}

// A review sheet: every frame drawn by the frame tiler around a sample
// picture, and every mask applied to it, in one bitmap.
#include "tools/decorations/sheet.h"

#include <algorithm>
#include <cstdio>

#include "core/imaging/frameManagerUnit.h"
#include "core/imaging/jpeg_codec.h"
#include "core/imaging/picture.h"
#include "core/imaging/prepare.h"
#include "core/imaging/resample.h"

namespace glimmer::art {

Bitmap SamplePicture(int w, int h) {
  Bitmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = static_cast<double>(y) / h;
      Color sky = Mix(Hex(0x3d7dd8), Hex(0xf3c98b), v * 1.4);
      double hill = h * (0.62 + 0.08 * std::sin(x * 6.0 / w));
      double sun = std::hypot(x - w * 0.7, y - h * 0.35);
      Color c = sun < h * 0.1 ? Hex(0xfff1a8) : sky;
      if (y > hill) c = Mix(Hex(0x4f8a3a), Hex(0x1f4a22), (y - hill) / (h - hill));
      Put(p, x, y, c);
    }
  return p;
}

Bitmap ReviewSheet(const std::vector<Named>& frames, const std::vector<Named>& masks) {
  const int fw = 300, fh = 220, cols = 4, gap = 8;
  const int mw = 160, mh = 120;
  const int frameRows = (static_cast<int>(frames.size()) + cols - 1) / cols;
  const int maskRows = (static_cast<int>(masks.size()) + 5) / 6;
  Bitmap sheet(cols * (fw + gap) + gap, frameRows * (fh + gap) + maskRows * (mh + gap) + gap * 2);
  sheet.fill(128, 128, 128);
  Bitmap inside = SamplePicture(fw, fh);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The tiler reads files; a temporary one keeps this tool honest about
    // the format it writes.
    const std::string tmp = "decorations-sheet-tile.bmp";
    WriteBitmapFile(tmp, frames[i].picture);
    Bitmap drawn;
    TFrameManager(tmp).DrawFrame(fw, fh, fw, fh, drawn);
    // The ring lies inside the framed area (the frame covers the picture's
    // edges); inside it the picture shows.
    const int n = frames[i].picture.width();
    const int hx = fw % n / 2, hy = fh % n / 2;
    const int left = hx + n, top = hy + n;
    const int right = fw - (n + hx + fw % n % 2), bottom = fh - (n + hy + fh % n % 2);
    Bitmap shown = inside;
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x)
        if (x < left || x >= right || y < top || y >= bottom)
          std::copy(drawn.at(x, y), drawn.at(x, y) + 3, shown.at(x, y));
    std::remove(tmp.c_str());
    sheet.draw(shown, gap + static_cast<int>(i % cols) * (fw + gap),
               gap + static_cast<int>(i / cols) * (fh + gap));
  }
  const int top = gap * 2 + frameRows * (fh + gap);
  for (std::size_t i = 0; i < masks.size(); ++i) {
    Bitmap pic = SamplePicture(mw, mh);
    ApplyMaskBitmap(pic, masks[i].picture);
    sheet.draw(pic, gap + static_cast<int>(i % 6) * (mw + gap),
               top + static_cast<int>(i / 6) * (mh + gap));
  }
  return sheet;
}

}  // namespace glimmer::art

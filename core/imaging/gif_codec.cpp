/*
 * Decodes the first frame of a GIF held in memory into a 24-bit bitmap. giflib pulls its bytes
 * through a callback that walks the caller's buffer, and hands back records in file order.
 * Extensions before the frame are read for a transparent index, then the frame's lines are drawn
 * over the background one at a time. Any giflib error ends the decode with an exception, so a
 * partly read frame is not returned.
 */
#include "core/imaging/gif_codec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace glimmer {

namespace {

// The cursor giflib reads through. pos never exceeds size, which keeps the subtraction in Read
// from wrapping.
struct Reader {
  const uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
};

// Gives fewer than n bytes at the end of the data; giflib takes the short count as a read error.
int Read(GifFileType* gif, GifByteType* dst, int n) {
  Reader* r = static_cast<Reader*>(gif->UserData);
  const std::size_t k = std::min<std::size_t>(std::size_t(std::max(n, 0)), r->size - r->pos);
  std::memcpy(dst, r->data + r->pos, k);
  r->pos += k;
  return int(k);
}

// Closes the handle on every way out, exceptions included; the close error is dropped because a
// deleter has no one to report it to.
struct Closer {
  void operator()(GifFileType* g) const {
    int err = 0;
    DGifCloseFile(g, &err);
  }
};
using GifPtr = std::unique_ptr<GifFileType, Closer>;

[[noreturn]] void Fail(int code) {
  // GifErrorString gives null for a code it does not know.
  const char* why = GifErrorString(code);
  throw DecodeError(why ? why : "the GIF data is not valid");
}

}  // namespace

Bitmap DecodeGif(const uint8_t* data, std::size_t size, const DecodeLimits& limits,
                 std::vector<uint8_t>* drawn) {
  if (size < 6 || std::memcmp(data, "GIF", 3) != 0) throw DecodeError("it is not a GIF file");
  // Declared before gif so that it outlives the handle that points to it.
  Reader reader{data, size};
  int err = 0;
  GifPtr gif(DGifOpen(&reader, Read, &err));
  if (!gif) {
    if (err == D_GIF_ERR_NOT_GIF_FILE) throw DecodeError("it is not a GIF file");
    Fail(err);
  }
  GifFileType* g = gif.get();
  int transparent = -1;  // from the graphic control block before the frame
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(g, &type) == GIF_ERROR) Fail(g->Error);
    if (type == TERMINATE_RECORD_TYPE) throw DecodeError("the file holds no picture");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) Fail(g->Error);
      // ext[0] is the block's length, so the flags are ext[1] and the transparent index is ext[4].
      // A later block replaces an earlier one, and -1 matches no pixel.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
        transparent = (ext[1] & 1) ? ext[4] : -1;
      // The remaining sub-blocks have to be consumed before the next record can be read.
      while (ext) {
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) Fail(g->Error);
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(g) == GIF_ERROR) Fail(g->Error);
    break;
  }

  const GifImageDesc& f = g->Image;
  // A screen of zero size (some writers) takes the frame's extent.
  int64_t sw = g->SWidth, sh = g->SHeight;
  // A frame 100 wide at Left 10 makes a screen 110 wide.
  if (sw <= 0) sw = int64_t(f.Left) + f.Width;
  if (sh <= 0) sh = int64_t(f.Top) + f.Height;
  CheckPictureSize(sw, sh, limits);
  // The frame is read whole even where it leaves the screen; bound that too.
  if (f.Width > 0 && f.Height > 0) CheckPictureSize(f.Width, f.Height, limits);

  Bitmap out(static_cast<int>(sw), static_cast<int>(sh));
  if (drawn) drawn->assign(static_cast<std::size_t>(sw * sh), 0);
  const ColorMapObject* screenMap = g->SColorMap;
  if (screenMap && g->SBackGroundColor < screenMap->ColorCount) {
    const GifColorType& c = screenMap->Colors[g->SBackGroundColor];
    out.fill(c.Red, c.Green, c.Blue);
  }
  // The frame's own colours win over the screen's, while the background above comes from the
  // screen's map only.
  const ColorMapObject* map = f.ColorMap ? f.ColorMap : screenMap;
  if (f.Width <= 0 || f.Height <= 0) return out;

  std::vector<GifPixelType> line(std::size_t(f.Width));
  auto drawLine = [&](int row) {
    const int64_t y = int64_t(f.Top) + row;
    if (y >= sh) return;
    uint8_t* o = out.row(int(y));
    for (int x = 0; x < f.Width; ++x) {
      const int64_t dx = int64_t(f.Left) + x;
      if (dx >= sw) break;
      const int index = line[std::size_t(x)];
      // Skipped before the mark is set, so drawn stays 0 here and the background remains.
      if (index == transparent) continue;
      if (drawn) (*drawn)[static_cast<std::size_t>(y * sw + dx)] = 255;
      uint8_t* p = o + dx * 3;
      if (map && index < map->ColorCount) {
        const GifColorType& c = map->Colors[index];
        p[0] = c.Blue, p[1] = c.Green, p[2] = c.Red;
      } else {  // no colour for this index: black, as a viewer shows it
        p[0] = p[1] = p[2] = 0;
      }
    }
  };
  if (f.Interlace) {
    // For 10 rows the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9: each row once.
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int row = kStart[pass]; row < f.Height; row += kStep[pass]) {
        if (DGifGetLine(g, line.data(), f.Width) == GIF_ERROR) Fail(g->Error);
        drawLine(row);
      }
    }
  } else {
    for (int row = 0; row < f.Height; ++row) {
      // Lines below the screen are still read, since the compressed data is one sequential stream;
      // drawLine discards them.
      if (DGifGetLine(g, line.data(), f.Width) == GIF_ERROR) Fail(g->Error);
      drawLine(row);
    }
  }
  return out;
}

}  // namespace glimmer

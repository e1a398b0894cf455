// The drawing characters' tag readers and the canvas on arbitrary bodies.
// The input is a list of records (tag selector byte, 16-bit length, body)
// up to a selector of 0xFF;
// every character that reads is then drawn at a few matrices and morph
// ratios, once through a mask. Whatever follows the records is read as a
// filter list, which draws each character through nested layers with the
// blend mode the last byte names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/swf/graphics/graphics.h"

namespace {
// The tag codes GraphicsLibrary takes, for the selector byte.
const uint16_t kCodes[] = {2,  22, 32, 83, 46, 84, 6,  8,  21, 35, 90, 20, 36,
                           10, 48, 75, 13, 62, 73, 88, 11, 33, 37, 7,  34, 23};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace glimmer;
  using namespace glimmer::swf;
  GraphicsLibrary lib(10);
  std::size_t pos = 0;
  int records = 0;
  while (pos + 3 <= size && records++ < 16) {
    if (data[pos] == 0xFF) {  // the end of the records: the filter list follows
      ++pos;
      break;
    }
    uint16_t code = kCodes[data[pos] % (sizeof kCodes / sizeof kCodes[0])];
    std::size_t len = data[pos + 1] | data[pos + 2] << 8;
    pos += 3;
    if (len > size - pos) len = size - pos;
    try {
      lib.define(code, data + pos, len);
    } catch (const SwfError&) {
    }
    pos += len;
  }
  Bitmap target(48, 40, PixelFormat::Bgra32);
  Canvas canvas(target);
  canvas.clear({255, 255, 255, 255});
  const Matrix matrices[] = {Matrix::Scale(0.05, 0.05), Matrix{0.3, 0.2, -0.1, 0.02, 10, 5},
                             Matrix{1e4, 0, 0, 1e-4, -3e5, 20}};
  ColorTransform tint;
  tint.rm = 0.5;
  tint.aa = -40;
  for (uint16_t id = 0; id < 8; ++id) {
    if (!lib.has(id)) continue;
    lib.bounds(id, 30000);
    lib.buttonRecords(id);
    for (const Matrix& m : matrices) {
      canvas.draw(lib, id, m, {}, 0);
      canvas.draw(lib, id, m, tint, 40000);
    }
    canvas.beginMask();
    canvas.draw(lib, id, matrices[0], {}, 65535);
    canvas.endMask();
    canvas.draw(lib, id, matrices[1], {}, 0);
    canvas.popMask();
  }
  std::vector<Filter> filters;
  Reader rest(data + pos, size - pos);
  try {
    ReadFilterList(rest, filters);
  } catch (const SwfError&) {
  }
  const BlendMode mode = BlendModeFromByte(size ? data[size - 1] % 15 : 0);
  int margin = 0;
  for (const Filter& f : filters) {
    int rx, ry;
    f.reach(1.5, rx, ry);
    margin = std::max({margin, rx, ry});
  }
  for (uint16_t id = 0; id < 8; ++id) {
    if (!lib.has(id)) continue;
    canvas.beginMask();
    canvas.draw(lib, id, matrices[0], {}, 0);
    canvas.endMask();
    if (!canvas.beginLayer(margin)) break;
    canvas.draw(lib, id, matrices[1], tint, 0);
    if (canvas.beginLayer(margin / 2)) {
      canvas.draw(lib, id, matrices[0], {}, 0);
      canvas.endLayer(filters, 1.5, mode, tint);
    }
    canvas.endLayer(filters, 1, BlendMode::Layer, {});
    canvas.popMask();
  }
  return 0;
}

// The drawing characters' tag readers and the canvas on arbitrary bodies.
// The input is a list of records (tag selector byte, 16-bit length, body);
// every character that reads is then drawn at a few matrices and morph
// ratios, once through a mask.
#include <cstddef>
#include <cstdint>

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
    lib.buttonUpState(id);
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
  return 0;
}

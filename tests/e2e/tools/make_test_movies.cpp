// Writes the two animations of the Flash saver tests: 320 x 240 stages at
// 12 fps, 36 frames (three seconds) each.
//   first.swf:  a red 40 px square crossing a dark blue stage, 8 px a frame
//   second.swf: a white square crossing a dark green stage, drawn from an
//               interlaced 2-bit palette PNG (the player's own PNG reader)
// and two whose life is in their scripts: snow.swf (flakes falling through
// duplicateMovieClip and onEnterFrame) and clock.swf (hands Date turns).
//   make_test_movies FOLDER
#include <zlib.h>

#include <cstdio>
#include <string>

#include "core/base/file.h"
#include "tools/swfwriter/script_movies.h"
#include "tools/swfwriter/swf_shapes.h"
#include "tools/swfwriter/swf_writer.h"

namespace {

using namespace glimmer;

void PutChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
  for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<uint8_t>(body.size() >> s));
  const std::size_t start = png.size();
  for (int i = 0; i < 4; ++i) png.push_back(static_cast<uint8_t>(type[i]));
  png.insert(png.end(), body.begin(), body.end());
  const uLong crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
  for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<uint8_t>(crc >> s));
}

// 8 x 8, Adam7, 2-bit palette (0 green, 1 white), every pixel white.
std::vector<uint8_t> WhitePng() {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  PutChunk(png, "IHDR", {0, 0, 0, 8, 0, 0, 0, 8, 2, 3, 0, 0, 1});
  PutChunk(png, "PLTE", {0, 100, 0, 255, 255, 255});
  // The seven passes' sizes for 8 x 8; a row is its filter byte (None) and
  // the pixels, four to a byte.
  static const int kPasses[7][2] = {{1, 1}, {1, 1}, {2, 1}, {2, 2}, {4, 2}, {4, 4}, {8, 4}};
  std::vector<uint8_t> raw;
  for (const auto& p : kPasses)
    for (int y = 0; y < p[1]; ++y) {
      raw.push_back(0);
      for (int x = 0; x < (p[0] * 2 + 7) / 8; ++x) raw.push_back(0x55);
    }
  PutChunk(png, "IDAT", swfw::Deflate(raw));
  PutChunk(png, "IEND", {});
  return png;
}

std::vector<uint8_t> Crossing(uint8_t bgR, uint8_t bgG, uint8_t bgB, uint8_t r, uint8_t g,
                              uint8_t b, bool fromPng = false) {
  constexpr int kFrames = 36;
  swfw::Bytes tags;
  swfw::SetBackgroundColor(tags, bgR, bgG, bgB);
  if (fromPng) {
    // The 8 px bitmap stretched over the 40 px square, without smoothing.
    swfw::Tag(tags, 21, swfw::JpegBody(2, WhitePng()));
    swfw::ShapeBuilder s;
    s.fills.push_back(
        swfw::FillStyle::Bitmap(swfw::kBitmapClippedHard, 2, swf::Matrix::Scale(100, 100)));
    s.fill1(1).rect(0, 0, 800, 800);
    swfw::Tag(tags, 32, s.defineShape(1, {0, 800, 0, 800}, 3));
  } else {
    swfw::DefineRectShape(tags, 1, {0, 800, 0, 800}, r, g, b);
  }
  for (int f = 0; f < kFrames; ++f) {
    swfw::Place p;
    p.depth = 1;
    if (f == 0)
      p.id = 1;
    else
      p.move = true;
    p.hasMatrix = true;
    p.matrix = swf::Matrix::Translate(f * 160.0, 2000);
    swfw::PlaceObject(tags, p);
    swfw::ShowFrame(tags);
  }
  return swfw::Movie(8, {0, 6400, 0, 4800}, 12, kFrames, tags.b);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_test_movies FOLDER\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  WriteWholeFile(dir + "first.swf", Crossing(0, 0, 128, 255, 0, 0));
  WriteWholeFile(dir + "second.swf", Crossing(0, 100, 0, 255, 255, 255, true));
  WriteWholeFile(dir + "snow.swf", swfw::SnowMovie());
  WriteWholeFile(dir + "clock.swf", swfw::ClockMovie());
  return 0;
}

// Writes the two animations of the Flash saver tests: 320 x 240 stages at
// 12 fps, 36 frames (three seconds) each.
//   first.swf:  a red 40 px square crossing a dark blue stage, 8 px a frame
//   second.swf: a white square crossing a dark green stage
// and two whose life is in their scripts: snow.swf (flakes falling through
// duplicateMovieClip and onEnterFrame) and clock.swf (hands Date turns).
//   make_test_movies FOLDER
#include <cstdio>
#include <string>

#include "core/base/file.h"
#include "tools/swfwriter/script_movies.h"
#include "tools/swfwriter/swf_shapes.h"
#include "tools/swfwriter/swf_writer.h"

namespace {

using namespace glimmer;

std::vector<uint8_t> Crossing(uint8_t bgR, uint8_t bgG, uint8_t bgB, uint8_t r, uint8_t g,
                              uint8_t b) {
  constexpr int kFrames = 36;
  swfw::Bytes tags;
  swfw::SetBackgroundColor(tags, bgR, bgG, bgB);
  swfw::DefineRectShape(tags, 1, {0, 800, 0, 800}, r, g, b);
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
  WriteWholeFile(dir + "second.swf", Crossing(0, 100, 0, 255, 255, 255));
  WriteWholeFile(dir + "snow.swf", swfw::SnowMovie());
  WriteWholeFile(dir + "clock.swf", swfw::ClockMovie());
  return 0;
}

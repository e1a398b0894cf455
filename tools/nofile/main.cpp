// make_nofile OUT: writes the default sound wrapper movie (800 x 600, 30 fps,
// black).
#include <cstdio>

#include "core/base/file.h"
#include "core/swf/sound_wrapper.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_nofile OUT\n");
    return 2;
  }
  try {
    glimmer::WriteWholeFile(argv[1], glimmer::MakeSoundWrapperMovie({}));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_nofile: %s\n", e.what());
    return 1;
  }
}

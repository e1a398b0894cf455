// make_look_movie OUT.swf: writes the movie of every filter and blend mode.
#include <cstdio>

#include "tools/swfwriter/look_movie.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_look_movie OUT.swf\n");
    return 2;
  }
  std::vector<uint8_t> movie = glimmer::swfw::LookMovie();
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(movie.data(), 1, movie.size(), f) != movie.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "make_look_movie: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

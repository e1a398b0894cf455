// Writes the decorations beside composer: decorations <data folder> makes
// <data>/Frames/*.bmp (square 24-bit tiles, row 0 the outer edge) and
// <data>/Masks/*.jpg (white keeps the picture, black darkens it).
// With --sheet FILE it also writes a review sheet of all of them as a BMP.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "core/base/file.h"
#include "core/imaging/jpeg_codec.h"
#include "core/imaging/picture.h"
#include "tools/decorations/art.h"
#include "tools/decorations/sheet.h"

using namespace glimmer;

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--sheet")) {
    std::fprintf(stderr, "usage: decorations <data folder> [--sheet FILE.bmp]\n");
    return 2;
  }
  try {
    const std::filesystem::path data = argv[1];
    std::filesystem::create_directories(data / "Frames");
    std::filesystem::create_directories(data / "Masks");
    const std::vector<art::Named> frames = art::MakeFrames(), masks = art::MakeMasks();
    for (const art::Named& f : frames)
      WriteBitmapFile((data / "Frames" / f.name).string(), f.picture);
    for (const art::Named& m : masks)
      WriteWholeFile((data / "Masks" / m.name).string(), EncodeJpeg(m.picture, 90));
    if (argc == 4) WriteBitmapFile(argv[3], art::ReviewSheet(frames, masks));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "decorations: %s\n", e.what());
    return 1;
  }
  return 0;
}

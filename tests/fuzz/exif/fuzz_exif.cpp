// The day a photo was taken, from arbitrary bytes: as a TIFF-structured EXIF
// block, and as a JPEG file whose header segments are walked for one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/file.h"
#include "core/imaging/exif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  glimmer::ExifDateTaken(data, size);
  static const std::string path = std::string(GLIMMER_FUZZ_SCRATCH) + "/photo.jpg";
  glimmer::WriteWholeFile(path, data, size);
  const std::vector<uint8_t> block = glimmer::ReadJpegExifBlock(path);
  glimmer::ExifDateTaken(block.data(), block.size());
  glimmer::RemoveFile(path);
  return 0;
}

// Walks whatever bytes it is given as a saver file, the way every player
// mode does: open the trailer, walk the chunks, read each typed body.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "core/package/reader.h"

namespace {

// The walker reads a file: one per process, in the build tree, removed when
// the run ends.
struct ScratchFile {
  const std::string path =
      std::string(GLIMMER_FUZZ_SCRATCH) + "/fuzz_package_" + std::to_string(getpid()) + ".scr";
  ~ScratchFile() { glimmer::RemoveFile(path); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glimmer;
  static ScratchFile scratch;
  const std::string& path = scratch.path;
  WriteWholeFile(path, data, size);
  try {
    ChunkWalker w(path);
    if (!w.Open()) return 0;
    Chunk c;
    int chunks = 0;
    while (w.Next(c)) {
      ++chunks;
      switch (c.kind()) {
        case ChunkKind::Settings:
          w.ReadSettings(c);
          break;
        case ChunkKind::Effects:
          w.ReadEffects(c).Chosen();
          break;
        case ChunkKind::Options: {
          const ShowOptions o = w.ReadOptions(c);
          for (std::size_t i = 0; i <= o.Captions.size(); ++i) o.CaptionText(int(i));
          break;
        }
        case ChunkKind::Image:
        case ChunkKind::Music:
        case ChunkKind::Flash: {
          MediaHeader m = w.ReadMediaHeader(c);
          try {
            CheckUnpackExtension(m.Extension);
          } catch (const std::runtime_error&) {
          }
          if (c.length < 4096) w.ReadBody(c, MediaHeader::kSize);
          break;
        }
        default:
          break;
      }
      // Every chunk takes at least 5 bytes of the file: a walk cannot loop.
      if (chunks > static_cast<int>(size)) __builtin_trap();
    }
  } catch (const PackageError&) {
  } catch (const FileError&) {
  }
  return 0;
}

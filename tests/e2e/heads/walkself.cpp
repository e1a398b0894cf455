// Walks the package appended to its own file and prints one line a chunk:
// "<tag> <length> [<index> <extension> <type> | <chosen effects> | <show
// options> [<file name>|<date>]...]", then "end" or the error.
#include <windows.h>

#include <cstdio>

#include "core/package/reader.h"
#include "win32/platform/win_platform.h"

int wmain() {
  using namespace glimmer;
  try {
    ChunkWalker w(WinSystemFolders().ModuleFileName());
    if (!w.Open()) {
      std::printf("no package\n");
      return 3;
    }
    Chunk c;
    while (w.Next(c)) {
      std::printf("%d %d", c.tagId, c.length);
      if (c.kind() == ChunkKind::Image || c.kind() == ChunkKind::Music ||
          c.kind() == ChunkKind::Flash) {
        MediaHeader m = w.ReadMediaHeader(c);
        std::printf(" %d %s %d", m.Index, m.Extension.c_str(), m.MediaType);
      }
      if (c.kind() == ChunkKind::Effects)
        for (int e : w.ReadEffects(c).Chosen()) std::printf(" %d", e);
      if (c.kind() == ChunkKind::Options) {
        const ShowOptions o = w.ReadOptions(c);
        std::printf(" panzoom=%d shuffle=%d caption=%d position=%d", o.PanZoom ? 1 : 0,
                    o.Shuffle ? 1 : 0, int(o.Caption), int(o.Position));
        for (const PictureCaption& p : o.Captions)
          std::printf(" [%s|%s]", p.fileName.c_str(), p.dateTaken.c_str());
      }
      if (c.kind() == ChunkKind::Settings) {
        SaverSettings s = w.ReadSettings(c);
        std::printf(" pictures=%d interval=%d", s.PictureCount, s.Interval);
      }
      std::printf("\n");
    }
    std::printf("end\n");
    return 0;
  } catch (const std::exception& e) {
    std::printf("error: %s\n", e.what());
    return 4;
  }
}

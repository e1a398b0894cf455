/*
 * Walks the package once, writing pictures and animations to disk as they come up and gathering
 * settings and effects in the caller's PreviewPackage. A ShownItems tally counts what was
 * unpacked, and the settings' count is held against it when the walk is over. MakePreviewShow
 * builds the slide show from the result, so LoadPreviewPackage must have returned Loaded first.
 */
#include "core/player/preview_package.h"

#include <algorithm>

#include "core/package/reader.h"
#include "core/player/show_package.h"
#include "core/player/unpacked_files.h"

namespace glimmer {

const std::array<int, 19> PreviewExcludedEffects = {7,  9,  16, 17, 24, 25,  26,  27,  33, 34,
                                                    47, 48, 49, 50, 51, 119, 120, 121, 122};

bool IsPreviewExcludedEffect(int effect) {
  return std::find(PreviewExcludedEffects.begin(), PreviewExcludedEffects.end(), effect) !=
         PreviewExcludedEffects.end();
}

PreviewLoadResult LoadPreviewPackage(const std::string& fileName, const std::string& tempDir,
                                     PreviewPackage& out, const PlayMovieFn& playMovie) {
  ChunkWalker walker(fileName);
  if (!walker.Open()) return PreviewLoadResult::NoPackage;
  ShownItems items;
  Chunk c;
  while (walker.Next(c)) {
    switch (c.kind()) {
      case ChunkKind::Settings: {
        const SaverSettings s = walker.ReadSettings(c);
        out.ActiveSettings = s;
        out.Interval = s.Interval;
        if (s.Kind == uint8_t(SaverKind::Pictures))
          out.ItemCount = s.PictureCount;
        else if (s.Kind == uint8_t(SaverKind::Flash))
          out.ItemCount = s.FlashCount;
        break;
      }
      case ChunkKind::Image: {
        walker.ReadMediaHeader(c);
        // The counter both numbers the file and tallies it: the first picture is passed 0, and
        // after three pictures the tally stands at 3.
        const std::string path = PictureFileName(tempDir, items.pictures++);  // as the show
        walker.CopyBody(c, MediaHeader::kSize, path);
        out.UnpackedFiles.push_back(path);
        break;
      }
      case ChunkKind::Flash: {
        const MediaHeader h = walker.ReadMediaHeader(c);
        const std::string path = h.Index == MediaHeader::kPlaceholderIndex
                                     ? SoundWrapperFileName(tempDir)
                                     : MediaFileName(tempDir, h.Index, h.Extension);
        walker.CopyBody(c, MediaHeader::kSize, path);
        out.UnpackedFiles.push_back(path);
        if (h.Index != MediaHeader::kPlaceholderIndex) ++items.animations;
        // The callback runs in the middle of the walk, so it must not count on effects from later
        // chunks or on the final ItemCount.
        if (h.Index == 0 && playMovie) playMovie(path);
        break;
      }
      case ChunkKind::Effects: {
        for (int i : walker.ReadEffects(c).Chosen())
          if (!IsPreviewExcludedEffect(i)) out.ChosenEffects.push_back(i);
        // Kind comes from a Settings chunk read earlier; only a picture saver needs an effect to
        // go on.
        if (out.ActiveSettings.Kind == uint8_t(SaverKind::Pictures) && out.ChosenEffects.empty())
          return PreviewLoadResult::NoEffects;
        break;
      }
      case ChunkKind::Music:
      case ChunkKind::Frame:
      case ChunkKind::End:
        break;  // no sound and no frame in the preview
    }
  }
  // Replaces the promised count: a PictureCount of 5 with 3 Image chunks becomes 3, and nothing to
  // show throws PackageError.
  out.ItemCount = ShowableItemCount(out.ActiveSettings, items);
  return PreviewLoadResult::Loaded;
}

SlideShow MakePreviewShow(const PreviewPackage& package, const std::string& tempDir,
                          RandomIndex random) {
  return SlideShow(package.ActiveSettings.Kind, package.ItemCount, package.Interval,
                   package.ChosenEffects, tempDir, std::move(random));
}

}  // namespace glimmer

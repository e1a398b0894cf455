/*
 * Walks the package's chunks once in file order, writing each kept item to disk and collecting
 * settings, effects and options in the caller's LoadedPackage. A ShownItems tally of what was
 * unpacked runs alongside, and after the walk ShowableItemCount uses it to cap the count the
 * settings promise. The Effects step looks at the kind already stored, so it relies on the
 * Settings chunk having come earlier. MakeSlideShow comes last and needs the finished
 * LoadedPackage.
 */
#include "core/player/load_package.h"

#include <algorithm>

#include "core/imaging/jpeg_codec.h"
#include "core/package/reader.h"
#include "core/player/unpacked_files.h"

namespace glimmer {

const std::array<int, 19> PreviewExcludedEffects = {7,  9,  16, 17, 24, 25,  26,  27,  33, 34,
                                                    47, 48, 49, 50, 51, 119, 120, 121, 122};

bool IsPreviewExcludedEffect(int effect) {
  return std::find(PreviewExcludedEffects.begin(), PreviewExcludedEffects.end(), effect) !=
         PreviewExcludedEffects.end();
}

const UnpackPolicy kShowUnpack{};
// The values are positional: music, frame and checkPictures off, in the order UnpackPolicy
// declares them, so a field inserted there would shift them.
const UnpackPolicy kPreviewUnpack{false, false, false, IsPreviewExcludedEffect};

const char* const kNothingToShowText = "The screen saver is damaged: it holds nothing to show.";

// A PictureCount of 12 with 9 pictures unpacked gives 9. An unknown kind leaves n at 0 and throws
// just as an empty package does.
int32_t ShowableItemCount(const SaverSettings& s, const ShownItems& items) {
  int32_t n = 0;
  if (s.Kind == uint8_t(SaverKind::Pictures))
    n = std::min(s.PictureCount, items.pictures);
  else if (s.Kind == uint8_t(SaverKind::Flash))
    n = std::min(s.FlashCount, items.animations);
  if (n <= 0) throw PackageError(kNothingToShowText);
  return n;
}

namespace {

// One buffer for every picture: the pictures are read whole for their header
// check, and growing it once keeps the unpacking at the speed of a copy.
void UnpackCheckedPicture(ChunkWalker& walker, const Chunk& c, std::vector<uint8_t>& buffer,
                          const std::string& path) {
  // The chunk's length includes the media header, which is left out of both the size here and the
  // seek below.
  const std::size_t n = static_cast<std::size_t>(c.length - MediaHeader::kSize);
  // The buffer only grows, so it may still hold the tail of a larger earlier picture; the calls
  // below must use n, not buffer.size().
  if (buffer.size() < n) buffer.resize(n);
  walker.file().seek(c.bodyOffset + int64_t(MediaHeader::kSize));
  walker.file().read(buffer.data(), n);
  try {
    // Called for its exception alone, and before the output file is opened, so a refused picture
    // creates no file.
    ReadJpegHeader(buffer.data(), n);
  } catch (const std::exception& e) {
    throw PackageError("The screen saver is damaged: a picture is not a JPEG picture (" +
                       std::string(e.what()) + ").");
  }
  File out(path, File::Mode::Write);
  out.write(buffer.data(), n);
  out.close();
}

}  // namespace

LoadResult LoadPackage(const std::string& fileName, const std::string& tempDir,
                       const UnpackPolicy& policy, LoadedPackage& out, PackageEvents* events) {
  ChunkWalker walker(fileName);
  if (!walker.Open()) return LoadResult::NoPackage;
  std::vector<uint8_t> buffer;
  ShownItems items;
  Chunk c;
  while (walker.Next(c)) {
    switch (c.kind()) {
      case ChunkKind::Settings: {
        const SaverSettings s = walker.ReadSettings(c);
        out.MusicCount = s.MusicCount;
        out.QuitMode = s.QuitMode;
        out.Interval = s.Interval;
        // This count is provisional: ShowableItemCount replaces it after the walk, while a
        // NoEffects return or an exception leaves it as the settings gave it.
        if (s.Kind == uint8_t(SaverKind::Pictures))
          out.ItemCount = s.PictureCount;
        else if (s.Kind == uint8_t(SaverKind::Flash))
          out.ItemCount = s.FlashCount;
        out.ActiveSettings = s;
        break;
      }
      case ChunkKind::Image: {
        walker.ReadMediaHeader(c);
        // By order, not by the 8-bit Index: lists longer than 256 pictures
        // keep every picture.
        const std::string path = PictureFileName(tempDir, items.pictures++);
        if (policy.checkPictures)
          UnpackCheckedPicture(walker, c, buffer, path);
        else
          walker.CopyBody(c, MediaHeader::kSize, path);
        out.ExtractedFiles.push_back(path);
        break;
      }
      case ChunkKind::Music: {
        if (!policy.music) break;
        const MediaHeader h = walker.ReadMediaHeader(c);
        const std::string path = MediaFileName(tempDir, h.Index, h.Extension);
        walker.CopyBody(c, MediaHeader::kSize, path);
        out.ExtractedFiles.push_back(path);
        out.MusicFiles.push_back(path);
        if (h.Index == 0 && events) events->FirstMusicUnpacked(path);
        break;
      }
      case ChunkKind::Flash: {
        const MediaHeader h = walker.ReadMediaHeader(c);
        // The placeholder gets a file name of its own and stays out of the tally below, so a
        // package carrying only the placeholder has no animations to show.
        const std::string path = h.Index == MediaHeader::kPlaceholderIndex
                                     ? SoundWrapperFileName(tempDir)
                                     : MediaFileName(tempDir, h.Index, h.Extension);
        walker.CopyBody(c, MediaHeader::kSize, path);
        out.ExtractedFiles.push_back(path);
        if (h.Index != MediaHeader::kPlaceholderIndex) ++items.animations;
        if (h.Index == 0 && events) events->FirstMovieUnpacked(path);
        break;
      }
      case ChunkKind::Effects: {
        for (int i : walker.ReadEffects(c).Chosen())
          if (!policy.excludeEffect || !policy.excludeEffect(i)) out.ChosenEffects.push_back(i);
        // An animation saver goes on with an empty effect list; a picture saver stops here, and
        // the chunks after this one are not unpacked.
        if (out.ActiveSettings.Kind == uint8_t(SaverKind::Pictures) && out.ChosenEffects.empty())
          return LoadResult::NoEffects;
        break;
      }
      case ChunkKind::Options:
        out.Options = walker.ReadOptions(c);
        break;
      case ChunkKind::Frame: {
        if (!policy.frame) break;
        const std::string path = FrameFileName(tempDir);
        walker.CopyBody(c, 0, path);
        out.ExtractedFiles.push_back(path);
        break;
      }
      case ChunkKind::End:
        break;
    }
  }
  // The tally is complete only now that every chunk has been walked, so the cap cannot be applied
  // any earlier.
  out.ItemCount = ShowableItemCount(out.ActiveSettings, items);
  return LoadResult::Loaded;
}

// Call this only after LoadPackage returned Loaded, since ItemCount is not capped to the unpacked
// items before that.
SlideShow MakeSlideShow(const LoadedPackage& package, const std::string& tempDir,
                        RandomIndex random) {
  SlideShow show(package.ActiveSettings.Kind, package.ItemCount, package.Interval,
                 package.ChosenEffects, tempDir, std::move(random));
  show.Shuffle = package.Options.Shuffle;
  return show;
}

}  // namespace glimmer

#pragma once
// The frame chooser's logic (TPreviewFrameForm): the tiles beside the
// program as captioned thumbnails, the selected one drawn by the frame tiler
// around the whole preview, and the tile it hands back.
#include <string>
#include <vector>

#include "core/imaging/bitmap.h"

namespace glimmer {

// Full paths of the frame tiles: every file in the Frames folder whose
// extension is ".bmp" in any letter case, in file-system order; folders are
// skipped. Empty when there is none or no such folder.
std::vector<std::string> ListFrameFiles(const std::string& programFolder);

// The tile stretched into a size x size thumbnail (its proportions kept, on
// black); a file that does not decode gives an empty bitmap, and the error
// shows when the tile is selected.
Bitmap FrameThumbnail(const std::string& path, int size);

struct FrameThumb {
  std::string path;
  std::string caption;  // "Frame 1", "Frame 2", ...
};

class FrameChooser {
 public:
  // Creation: PreviewOnly off, one thumbnail per tile.
  explicit FrameChooser(const std::string& programFolder);

  bool PreviewOnly = false;
  std::string ChosenTilePath;

  const std::vector<FrameThumb>& Thumbnails() const { return thumbs_; }
  // The position the show selects: the first thumbnail whose path equals
  // ChosenTilePath ignoring letter case, else 0.
  int ShowPosition() const;
  // The thumbnail click with `selected` the list's selected position (-1:
  // none, nothing happens): ChosenTilePath becomes that tile, and the frame
  // is drawn into `preview`, resized to width x height, with the framed
  // area the whole preview. A tile that is not a bitmap throws the loader's
  // error (ChosenTilePath already names it).
  bool ThumbnailClick(int selected, int width, int height, Bitmap& preview);

 private:
  std::vector<FrameThumb> thumbs_;
};

// Upper case for the comparison of paths (ASCII letters; Windows paths
// differ only in those for our data files).
std::string UpperAscii(std::string s);

}  // namespace glimmer

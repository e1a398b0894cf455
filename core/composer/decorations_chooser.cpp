#include "core/composer/decorations_chooser.h"

#include <algorithm>

#include "core/base/file.h"
#include "core/base/text.h"
#include "core/composer/decorations.h"
#include "core/imaging/frameManagerUnit.h"
#include "core/imaging/picture.h"
#include "core/imaging/resample.h"

namespace glimmer {

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::vector<std::string> ListFrameFiles(const std::string& programFolder) {
  const std::string folder = FramesFolder(programFolder);
  std::vector<std::string> files;
  for (const std::string& name : ListDirectory(folder)) {
    if (DirectoryExists(folder + name)) continue;
    if (UpperAscii(ExtractFileExt(name)) == ".BMP") files.push_back(folder + name);
  }
  return files;
}

Bitmap FrameThumbnail(const std::string& path, int size) {
  Bitmap tile;
  try {
    tile = ReadBitmapFile(path);
  } catch (const std::exception&) {
    return {};
  }
  Bitmap thumb(size, size);
  thumb.fill(0, 0, 0);
  const int w = tile.width() >= tile.height() ? size : tile.width() * size / tile.height();
  const int h = tile.height() >= tile.width() ? size : tile.height() * size / tile.width();
  const int x = (size - w) / 2, y = (size - h) / 2;
  StretchDraw(thumb, Rect{x, y, x + std::max(w, 1), y + std::max(h, 1)}, tile);
  return thumb;
}

FrameChooser::FrameChooser(const std::string& programFolder) {
  int n = 1;
  for (const std::string& path : ListFrameFiles(programFolder))
    thumbs_.push_back({path, "Frame " + std::to_string(n++)});
}

int FrameChooser::ShowPosition() const {
  const std::string wanted = UpperAscii(ChosenTilePath);
  for (std::size_t i = 0; i < thumbs_.size(); ++i)
    if (UpperAscii(thumbs_[i].path) == wanted) return static_cast<int>(i);
  return 0;
}

bool FrameChooser::ThumbnailClick(int selected, int width, int height, Bitmap& preview) {
  if (selected < 0 || selected >= static_cast<int>(thumbs_.size())) return false;
  ChosenTilePath = thumbs_[selected].path;
  TFrameManager tiler(ChosenTilePath);
  tiler.DrawFrame(width, height, width, height, preview);
  return true;
}

}  // namespace glimmer

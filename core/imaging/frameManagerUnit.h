#pragma once
// The frame tiler: one square bitmap tile, turned and mirrored into four edges
// and four corners, drawn around a centred framed area on a black canvas.
// The composer's frame chooser and the player's show draw with it, and must
// give identical images for identical inputs.
//
// Portable: it draws into a Bitmap; the Windows side shows that bitmap in its
// image control.
#include <string>

#include "core/imaging/bitmap.h"

namespace glimmer {

class TFrameManager {
 public:
  // Loads the tile only when a file exists at fileName; the content must be a
  // Windows bitmap whatever the name (PictureError otherwise). A missing file
  // leaves the tile empty.
  explicit TFrameManager(const std::string& fileName);

  const std::string& FileName() const { return FileName_; }
  const Bitmap& Tile() const { return Tile_; }

  // Makes Image CanvasWidth x CanvasHeight, black, and draws the frame around
  // the AreaWidth x AreaHeight area centred in it; segments outside the canvas
  // are clipped. Image keeps its pixel format. With an empty tile the image is
  // still sized and blackened, then "Division by zero" is thrown.
  void DrawFrame(int CanvasWidth, int CanvasHeight, int AreaWidth, int AreaHeight,
                 Bitmap& Image) const;

  // The segments, each a new bitmap of the tile's size. For a tile that is
  // not square, coordinates that fall outside it are clamped to its edge.
  Bitmap TopEdge() const;
  Bitmap LeftEdge() const;
  Bitmap RightEdge() const;
  Bitmap BottomEdge() const;
  Bitmap TopLeftCorner() const;
  Bitmap TopRightCorner() const;
  Bitmap BottomLeftCorner() const;
  Bitmap BottomRightCorner() const;

 private:
  std::string FileName_;
  Bitmap Tile_;
};

}  // namespace glimmer

#pragma once
// Where the show puts things on a W x H screen: the PictureArea centred at the
// saver's resolution (or the whole screen), shrunk to the inside of the frame
// ring when a frame is drawn. The margins are the inner edges of the ring the
// frame tiler draws.
#include "core/package/settings.h"

namespace glimmer {

struct ShowLayout {
  bool screenTooSmall = false;  // nothing is shown
  bool drawFrame = false;       // UseFrame set and a tile to draw with
  // The frame quantities (zero without a frame).
  int tileWidth = 0, tileHeight = 0, X0 = 0, Y0 = 0, hy = 0, hx = 0, oy = 0, ox = 0;
  int MarginLeft = 0, MarginRight = 0, MarginTop = 0, MarginBottom = 0;
  // The PictureArea, never negative in size.
  int areaLeft = 0, areaTop = 0, areaWidth = 0, areaHeight = 0;
};

// Lays out the show. With FitToScreen, `active` takes the screen's size as its
// resolution first. A UseFrame without a tile (tileWidth or tileHeight 0)
// shows the pictures without a frame rather than dividing by zero.
ShowLayout SetUpShowLayout(int screenWidth, int screenHeight, SaverSettings& active, int tileWidth,
                           int tileHeight);

}  // namespace glimmer

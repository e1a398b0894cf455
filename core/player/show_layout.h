#pragma once
// Where the show puts things on a W x H screen: the PictureArea centred at the
// saver's resolution (or the whole screen), shrunk to the inside of the frame
// ring when a frame is drawn. The margins are the inner edges of the ring the
// frame tiler draws.
//
// The prepared pictures have the aspect of the resolution they were built at,
// which need not be the screen's (a 4:3 saver fitted to a 16:9 screen, or a
// stored resolution of another shape). They are never distorted: the picture
// takes the largest centred rectangle of its aspect, black around it, and the
// frame is drawn around that rectangle rather than around the whole area.
#include "core/imaging/resample.h"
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
  // The area the frame tiler rings (DrawFrame's AreaWidth and AreaHeight):
  // the resolution, or the part of it the picture's aspect takes.
  int frameAreaWidth = 0, frameAreaHeight = 0;
  // Where the transitions draw, in screen pixels: the PictureArea, or the
  // largest centred part of it with the picture's aspect.
  Rect picture;
};

// Lays out the show. With FitToScreen, `active` takes the screen's size as its
// resolution first. A UseFrame without a tile (tileWidth or tileHeight 0)
// shows the pictures without a frame rather than dividing by zero.
// pictureWidth x pictureHeight is the size the pictures were prepared at; 0
// lays them over the whole PictureArea, as do pictures of the area's aspect.
ShowLayout SetUpShowLayout(int screenWidth, int screenHeight, SaverSettings& active, int tileWidth,
                           int tileHeight, int pictureWidth = 0, int pictureHeight = 0);

}  // namespace glimmer

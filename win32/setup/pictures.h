#pragma once
// The installer's pictures, drawn rather than stored.
#include <windows.h>

#include "win32/ui/gdi_handles.h"

namespace glimmer {

GdiBitmap MakeBackgroundPicture(HDC like, int width, int height);
// state 0 normal, 1 under the mouse, 2 pressed.
GdiBitmap MakeInstallButtonPicture(HDC like, int state);

}  // namespace glimmer

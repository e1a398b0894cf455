#pragma once
// Layout units. The composer, the frame chooser, the settings dialog and the
// installer are laid out in units of 1/96 inch: every position, size, font
// height and skin metric the widget layer takes is in these units, and
// becomes pixels of the layout DPI here, so a window at 150 % scaling is 1.5
// times as large with text to match. The show and the preview draw in real
// pixels and never come here.
//
// The programs are per-monitor DPI aware (their manifests say so), so the
// system does not stretch their windows; when a window moves to a monitor of
// another scale it gets WM_DPICHANGED, and FollowDpiChange lays it out again.
#include <windows.h>

namespace glimmer {

// The layout DPI: the primary screen's until a window says otherwise.
int LayoutDpi();
void SetLayoutDpi(int dpi);
// The DPI of the monitor a window is on (the system's for nullptr).
int DpiOf(HWND window);

// Units to pixels and back, rounded to the nearest pixel.
int Scale(int units);
int Unscale(int pixels);
RECT Scale(const RECT& units);
RECT Unscale(const RECT& pixels);
// The display area of a tab control of width x height units, in units.
RECT TabPageArea(HWND tabControl, int width, int height);

// Places a child window at a rectangle in units and remembers it, so a DPI
// change can place it again.
void PlaceChild(HWND child, int x, int y, int width, int height);
// Remembers a child that was created at the scaled rectangle of these units.
void RememberChild(HWND child, int x, int y, int width, int height);

// A top-level window moved to a monitor of `dpi`: the skin takes fonts and
// metrics of that DPI, every remembered child of the window is placed again
// and gets the new fonts, and the window takes the suggested rectangle.
void FollowDpiChange(HWND window, int dpi, const RECT& suggested);

}  // namespace glimmer

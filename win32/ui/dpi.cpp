#include "win32/ui/dpi.h"

#include <commctrl.h>

#include <map>

#include "win32/ui/skin.h"

namespace glimmer {

namespace {

int& CurrentDpi() {
  static int dpi = DpiOf(nullptr);
  return dpi;
}

// The rectangles children were placed at, in units.
std::map<HWND, RECT>& Placed() {
  static std::map<HWND, RECT> placed;
  return placed;
}

using DpiForWindow = UINT(WINAPI*)(HWND);

DpiForWindow GetDpiForWindowProc() {
  // Windows 10 1607 and later; older systems have one DPI for all.
  static const auto proc = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return proc;
}

}  // namespace

int DpiOf(HWND window) {
  int dpi = 0;
  if (window && GetDpiForWindowProc()) dpi = static_cast<int>(GetDpiForWindowProc()(window));
  if (dpi <= 0) {
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? dpi : 96;
}

int LayoutDpi() { return CurrentDpi(); }

void SetLayoutDpi(int dpi) {
  if (dpi < 48 || dpi > 960) dpi = 96;
  CurrentDpi() = dpi;
}

int Scale(int units) { return MulDiv(units, LayoutDpi(), 96); }
int Unscale(int pixels) { return MulDiv(pixels, 96, LayoutDpi()); }
RECT Scale(const RECT& u) { return RECT{Scale(u.left), Scale(u.top), Scale(u.right), Scale(u.bottom)}; }

RECT Unscale(const RECT& p) {
  return RECT{Unscale(p.left), Unscale(p.top), Unscale(p.right), Unscale(p.bottom)};
}

RECT TabPageArea(HWND tabControl, int width, int height) {
  // The tab row's height is the system's, in pixels of the scaled font.
  RECT area{0, 0, Scale(width), Scale(height)};
  SendMessageW(tabControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  return Unscale(area);
}

void RememberChild(HWND child, int x, int y, int width, int height) {
  if (child) Placed()[child] = RECT{x, y, x + width, y + height};
}

void PlaceChild(HWND child, int x, int y, int width, int height) {
  RememberChild(child, x, y, width, height);
  const RECT p = Scale(RECT{x, y, x + width, y + height});
  MoveWindow(child, p.left, p.top, p.right - p.left, p.bottom - p.top, TRUE);
}

void FollowDpiChange(HWND window, int dpi, const RECT& suggested) {
  Skin& skin = Skin::Current();
  const HFONT oldFont = skin.Font(), oldBold = skin.BoldFont();
  SetLayoutDpi(dpi);
  // The old fonts stay alive until no child uses them any more.
  Skin::FontSet old = skin.TakeFonts();
  struct Walk {
    static BOOL CALLBACK Child(HWND c, LPARAM lp) {
      const auto& fonts = *reinterpret_cast<const std::pair<HFONT, HFONT>*>(lp);
      auto it = Placed().find(c);
      if (it != Placed().end()) {
        const RECT p = Scale(it->second);
        SetWindowPos(c, nullptr, p.left, p.top, p.right - p.left, p.bottom - p.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      const HFONT f = reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0));
      const Skin& s = Skin::Current();
      if (f && f == fonts.first) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(s.Font()), 0);
      if (f && f == fonts.second)
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(s.BoldFont()), 0);
      return TRUE;
    }
  };
  std::pair<HFONT, HFONT> fonts{oldFont, oldBold};
  EnumChildWindows(window, &Walk::Child, reinterpret_cast<LPARAM>(&fonts));
  old.Free();
  SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace glimmer

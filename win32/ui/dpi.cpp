#include "win32/ui/dpi.h"

#include <commctrl.h>

#include <map>

#include "win32/ui/gdi_handles.h"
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
    ClientDC screen(nullptr);
    dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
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
RECT Scale(const RECT& u) {
  return RECT{Scale(u.left), Scale(u.top), Scale(u.right), Scale(u.bottom)};
}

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

namespace {
// What a DPI change tells each child.
struct Change {
  std::pair<HFONT, HFONT> fonts;  // the skin's fonts before
  int oldDpi, newDpi;
};
}  // namespace

void FollowDpiChange(HWND window, int dpi, const RECT& suggested) {
  Skin& skin = Skin::Current();
  const HFONT oldFont = skin.Font(), oldBold = skin.BoldFont();
  const int oldDpi = LayoutDpi();
  SetLayoutDpi(dpi);
  // The old fonts stay alive until no child uses them any more.
  Skin::FontSet old = skin.TakeFonts();
  struct Walk {
    static BOOL CALLBACK Child(HWND c, LPARAM lp) {
      const auto& fonts = reinterpret_cast<const Change*>(lp)->fonts;
      auto it = Placed().find(c);
      if (it != Placed().end()) {
        const RECT p = Scale(it->second);
        SetWindowPos(c, nullptr, p.left, p.top, p.right - p.left, p.bottom - p.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      wchar_t cls[32] = {};
      GetClassNameW(c, cls, 31);
      // Spin buttons sit beside their edit, wherever it went now.
      if (lstrcmpiW(cls, UPDOWN_CLASSW) == 0)
        SendMessageW(c, UDM_SETBUDDY, SendMessageW(c, UDM_GETBUDDY, 0, 0), 0);
      const auto& change = *reinterpret_cast<const Change*>(lp);
      const auto rescale = [&](int v) { return MulDiv(v, change.newDpi, change.oldDpi); };
      if (lstrcmpiW(cls, STATUSCLASSNAMEW) == 0) {
        int edges[16];
        const int n =
            static_cast<int>(SendMessageW(c, SB_GETPARTS, 16, reinterpret_cast<LPARAM>(edges)));
        for (int i = 0; i < n && i < 16; ++i)
          if (edges[i] >= 0) edges[i] = rescale(edges[i]);
        SendMessageW(c, SB_SETPARTS, n, reinterpret_cast<LPARAM>(edges));
        SendMessageW(c, WM_SIZE, 0, 0);
      }
      if (lstrcmpiW(cls, WC_TABCONTROLW) == 0)
        SendMessageW(c, TCM_SETPADDING, 0, MAKELPARAM(Scale(6), Scale(4)));
      if (lstrcmpiW(cls, WC_TREEVIEWW) == 0)
        SendMessageW(c, TVM_SETITEMHEIGHT, rescale(int(SendMessageW(c, TVM_GETITEMHEIGHT, 0, 0))),
                     0);
      const HFONT f = reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0));
      const Skin& s = Skin::Current();
      if (f && f == fonts.first) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(s.Font()), 0);
      if (f && f == fonts.second)
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(s.BoldFont()), 0);
      return TRUE;
    }
  };
  // The window first: controls that place themselves (the status bar) go by
  // its new client area.
  SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Change change{{oldFont, oldBold}, oldDpi, LayoutDpi()};
  EnumChildWindows(window, &Walk::Child, reinterpret_cast<LPARAM>(&change));
  old.Free();
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace glimmer

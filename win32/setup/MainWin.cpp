#include "win32/setup/MainWin.h"

namespace glimmer {

void TInstallerForm::Show() {
  Create(L"GlimmerdeckInstaller", "Install Screensaver", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0,
         CW_USEDEFAULT, CW_USEDEFAULT, 443, 304, nullptr);
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  UpdateWindow(hwnd());
}

void TInstallerForm::Paint(HDC dc) {
  RECT rc;
  GetClientRect(hwnd(), &rc);
  // A soft vertical gradient as the background picture.
  for (int y = 0; y < rc.bottom; ++y) {
    const int t = y * 255 / (rc.bottom ? rc.bottom : 1);
    HBRUSH b = CreateSolidBrush(RGB(24 + t / 6, 40 + t / 5, 88 + t / 3));
    RECT line{0, y, rc.right, y + 1};
    FillRect(dc, &line, b);
    DeleteObject(b);
  }
}

bool TInstallerForm::OnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      Paint(dc);
      EndPaint(hwnd(), &ps);
      result = 0;
      return true;
    }
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_DESTROY:
      PostQuitMessage(0);
      result = 0;
      return true;
  }
  return false;
}

}  // namespace glimmer

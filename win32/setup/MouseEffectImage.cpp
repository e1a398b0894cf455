/*
 * Turns window messages into one of three pictures and a click callback. Mouse, key and focus
 * messages change the flags in OnMessage and hand a picture to ShowPicture, which repoints shown_
 * and asks for a repaint; OnPaint then copies that picture and adds the focus rectangle.
 * OriginPicture must be filled before Create, which takes the window's size from it.
 */
#include "win32/setup/MouseEffectImage.h"

#include <windowsx.h>

namespace glimmer {

void TMouseEffectImage::Create(HWND parent, int x, int y) {
  const SIZE s = BitmapSize(OriginPicture.get());
  Window::Create(L"GlimmerdeckMouseEffectImage", "Install", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                 x, y, s.cx, s.cy, parent);
  shown_ = &OriginPicture;
}

void TMouseEffectImage::ShowPicture(const GdiBitmap* p) {
  // An empty picture is skipped, so without an OverPicture the one shown stays under the mouse.
  if (p && *p && p != shown_) {
    shown_ = p;
    InvalidateRect(hwnd(), nullptr, FALSE);
  }
}

bool TMouseEffectImage::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_GETDLGCODE: {
      // Enter and Space press the button, as they press a push button; Tab
      // stays the dialog's.
      const MSG* m = reinterpret_cast<const MSG*>(lp);
      result = DLGC_BUTTON;
      if (m && (m->message == WM_KEYDOWN || m->message == WM_KEYUP) &&
          (m->wParam == VK_RETURN || m->wParam == VK_SPACE))
        result |= DLGC_WANTMESSAGE;
      return true;
    }
    case WM_KEYDOWN:
      // Bit 30 of lp is set when the key was already down, so auto-repeat is ignored.
      if ((wp == VK_RETURN || wp == VK_SPACE) && !(lp & (1 << 30))) {
        keyDown_ = true;
        ShowPicture(&DownPicture);
      }
      return true;
    case WM_KEYUP:
      if ((wp == VK_RETURN || wp == VK_SPACE) && keyDown_) {
        keyDown_ = false;
        ShowPicture(&OriginPicture);
        if (onClick) onClick();
      }
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The key's release will go to another window, so the press is dropped without a click.
      if (msg == WM_KILLFOCUS && keyDown_) {
        keyDown_ = false;
        ShowPicture(&OriginPicture);
      }
      InvalidateRect(hwnd(), nullptr, FALSE);
      return true;
    case WM_MOUSEMOVE:
      if (!tracking_) {
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd(), 0};
        // TME_LEAVE reports a single leave; WM_MOUSELEAVE clears tracking_ so that the next move
        // asks again.
        tracking_ = TrackMouseEvent(&t);
        if (!down_) ShowPicture(&OverPicture);
      }
      return true;
    case WM_MOUSELEAVE:
      tracking_ = false;
      ShowPicture(&OriginPicture);
      return true;
    case WM_LBUTTONDOWN:
      down_ = true;
      SetCapture(hwnd());
      ShowPicture(&DownPicture);
      return true;
    case WM_LBUTTONUP: {
      if (!down_) return true;
      down_ = false;
      ReleaseCapture();
      if (!RevertOnLeave) ShowPicture(&OriginPicture);
      RECT rc;
      GetClientRect(hwnd(), &rc);
      // Capture brings releases from outside the window too; their signed coordinates can be
      // negative, and PtInRect then refuses the click.
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (PtInRect(&rc, pt) && onClick) onClick();
      return true;
    }
  }
  return false;
}

void TMouseEffectImage::OnPaint(HDC dc, const RECT& client) {
  if (shown_ && *shown_) {
    const SIZE s = BitmapSize(shown_->get());
    MemoryDC mem(dc, shown_->get());
    BitBlt(dc, 0, 0, s.cx, s.cy, mem.get(), 0, 0, SRCCOPY);
  }
  if (GetFocus() == hwnd() && !(SendMessageW(hwnd(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
    RECT rc = client;
    InflateRect(&rc, -3, -3);
    DrawFocusRect(dc, &rc);
  }
}

}  // namespace glimmer

#include "win32/ui/frame.h"

#include <shellapi.h>
#include <windowsx.h>

#include <random>

#include "win32/platform/text.h"
#include "win32/ui/dpi.h"
#include "win32/ui/gdi_handles.h"
#include "win32/ui/skin.h"

namespace glimmer {

namespace {
constexpr UINT kTrayMessage = WM_APP + 77;
int ButtonSize() { return Scale(18); }

RECT WindowRectOrigin(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  OffsetRect(&r, -r.left, -r.top);
  return r;
}
}  // namespace

void SkinnedFrame::Create(Window& window, const std::wstring& className, const std::string& caption,
                          int clientWidth, int clientHeight, HWND owner, unsigned buttons) {
  buttons_ = buttons;
  skinned_ = Skin::Current().Active();
  DWORD style = WS_SYSMENU | WS_CLIPCHILDREN | ((buttons & kMinimise) ? WS_MINIMIZEBOX : 0);
  style |= skinned_ ? WS_POPUP : (WS_OVERLAPPED | WS_CAPTION);
  // The client size is in layout units, like everything inside the window.
  clientWidth = Scale(clientWidth);
  clientHeight = Scale(clientHeight);
  window.Create(className, caption, style, owner ? 0 : WS_EX_APPWINDOW, CW_USEDEFAULT,
                CW_USEDEFAULT, clientWidth, clientHeight, owner);
  hwnd_ = window.hwnd();
  if (!skinned_) return;
  // The frame lies outside the client area: grow the window by it and centre.
  const Skin& s = Skin::Current();
  const int b = s.BorderWidth();
  const int w = clientWidth + 2 * b, h = clientHeight + 2 * b + s.CaptionHeight();
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - w) / 2,
               work.top + (work.bottom - work.top - h) / 2, w, h,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  fullHeight_ = h;
}

void SkinnedFrame::Show() {
  if (skinned_) Animate();
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
}

void SkinnedFrame::Animate() {
  // The engine's "[ RANDOM ]" choice: roll down, slide in from the left,
  // open from the centre, or fade in.
  std::minstd_rand rng(GetTickCount());
  const int kind = static_cast<int>(rng() % 4);
  RECT r = WindowRectOrigin(hwnd_);
  const int w = r.right, h = r.bottom, steps = 10;
  if (kind == 3) {
    SetWindowLongW(hwnd_, GWL_EXSTYLE, GetWindowLongW(hwnd_, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd_, 0, 0, LWA_ALPHA);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    for (int i = 1; i <= steps; ++i) {
      SetLayeredWindowAttributes(hwnd_, 0, static_cast<BYTE>(255 * i / steps), LWA_ALPHA);
      Sleep(15);
    }
    SetWindowLongW(hwnd_, GWL_EXSTYLE, GetWindowLongW(hwnd_, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    return;
  }
  for (int i = 1; i <= steps; ++i) {
    RECT v{0, 0, w, h};
    if (kind == 0) v.bottom = h * i / steps;
    if (kind == 1) v.right = w * i / steps;
    if (kind == 2) {
      const int dx = w * (steps - i) / (2 * steps), dy = h * (steps - i) / (2 * steps);
      v = RECT{dx, dy, w - dx, h - dy};
    }
    SetWindowRgn(hwnd_, CreateRectRgnIndirect(&v), TRUE);  // the window owns the region
    if (i == 1) ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    Sleep(15);
  }
  SetWindowRgn(hwnd_, nullptr, TRUE);
}

RECT SkinnedFrame::ButtonRect(Part part) const {
  const Skin& s = Skin::Current();
  RECT w = WindowRectOrigin(hwnd_);
  const int b = s.BorderWidth(), top = b + (s.CaptionHeight() - ButtonSize()) / 2;
  if (part == kSysMenu) return RECT{b + 4, top, b + 4 + ButtonSize(), top + ButtonSize()};
  // From the right: close, minimise, roll-up, tray.
  int slot = 0;
  for (Part p : {kCloseButton, kMinButton, kRollButton, kTrayButton}) {
    const unsigned bit = p == kCloseButton  ? kClose
                         : p == kMinButton  ? kMinimise
                         : p == kRollButton ? kRollUp
                                            : kTray;
    if (!(buttons_ & bit)) continue;
    if (p == part) {
      const int right = w.right - b - 3 - slot * (ButtonSize() + 2);
      return RECT{right - ButtonSize(), top, right, top + ButtonSize()};
    }
    ++slot;
  }
  return RECT{0, 0, 0, 0};
}

SkinnedFrame::Part SkinnedFrame::HitPart(POINT screen) const {
  RECT wr;
  GetWindowRect(hwnd_, &wr);
  POINT pt{screen.x - wr.left, screen.y - wr.top};
  for (Part p : {kSysMenu, kCloseButton, kMinButton, kRollButton, kTrayButton}) {
    RECT r = ButtonRect(p);
    if (PtInRect(&r, pt)) return p;
  }
  const Skin& s = Skin::Current();
  if (pt.y < s.BorderWidth() + s.CaptionHeight()) return kCaption;
  return kNone;
}

void SkinnedFrame::PaintFrame() {
  if (IsIconic(hwnd_)) return;
  const Skin& s = Skin::Current();
  RECT w = WindowRectOrigin(hwnd_);
  WindowDC wdc(hwnd_);
  GdiBitmap bmp(CreateCompatibleBitmap(wdc.get(), w.right, w.bottom));
  MemoryDC mem(wdc.get(), bmp.get());
  HDC dc = mem.get();
  const int b = s.BorderWidth(), ch = s.CaptionHeight();
  FillRect(dc, &w, s.Brush(SkinColor::Face));
  RECT cap{0, 0, w.right, b + ch};
  COLORREF top = s.Color(SkinColor::CaptionTop), bottom = s.Color(SkinColor::CaptionBottom);
  if (!active_) {
    top = Mix(top, s.Color(SkinColor::Face), 2, 3);
    bottom = Mix(bottom, s.Color(SkinColor::Border), 1, 2);
  }
  const COLORREF white = RGB(0xFF, 0xFF, 0xFF), black = RGB(0, 0, 0);
  s.Gradient(dc, cap, top, bottom);
  // A light line under the caption's top edge gives it some depth.
  RECT gloss{1, 1, w.right - 1, 2};
  FillRectColor(dc, gloss, Mix(top, white, 1, 2));
  // Side and bottom borders in the caption's lower colour.
  GdiBrush edge(CreateSolidBrush(bottom));
  RECT l{0, b + ch, b, w.bottom}, r{w.right - b, b + ch, w.right, w.bottom},
      bt{0, w.bottom - b, w.right, w.bottom};
  FillRect(dc, &l, edge.get());
  FillRect(dc, &r, edge.get());
  FillRect(dc, &bt, edge.get());
  GdiBrush outer(CreateSolidBrush(Mix(bottom, black, 1, 3)));
  FrameRect(dc, &w, outer.get());

  RECT sys = ButtonRect(kSysMenu);
  s.GlyphAt(dc, sys, Glyph::SystemMenu, s.Color(SkinColor::CaptionBottom));
  RECT text{sys.right + 6, b, w.right - b - 4 * (ButtonSize() + 2) - 6, b + ch};
  wchar_t title[256] = {};
  GetWindowTextW(hwnd_, title, 255);
  {
    Selected font(dc, s.CaptionFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Mix(bottom, black, 1, 2));
    RECT shadow = text;
    OffsetRect(&shadow, 1, 1);
    DrawTextW(dc, title, -1, &shadow,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(dc, s.Color(SkinColor::CaptionText));
    DrawTextW(dc, title, -1, &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }

  for (Part p : {kCloseButton, kMinButton, kRollButton, kTrayButton}) {
    RECT br = ButtonRect(p);
    if (br.right == 0) continue;
    const bool hot = hot_ == p || pressed_ == p;
    if (hot) {
      // Pressed buttons are a quarter darker; the others' hot face is a
      // translucent white over the caption.
      const int darker = pressed_ == p ? 1 : 0;
      const COLORREF face = p == kCloseButton ? Mix(RGB(0xD9, 0x4F, 0x3F), black, darker, 4)
                                              : Mix(Mix(top, white, 2, 3), black, darker, 4);
      GdiBrush hb(CreateSolidBrush(face));
      GdiRegion rgn(CreateRoundRectRgn(br.left, br.top, br.right + 1, br.bottom + 1, 5, 5));
      FillRgn(dc, rgn.get(), hb.get());
    }
    const Glyph g = p == kCloseButton  ? Glyph::Close
                    : p == kMinButton  ? Glyph::Minimise
                    : p == kRollButton ? Glyph::RollUp
                                       : Glyph::Tray;
    RECT gr = br;
    InflateRect(&gr, -1, -1);
    s.GlyphAt(dc, gr, g,
              hot && p != kCloseButton ? s.Color(SkinColor::CaptionBottom)
                                       : s.Color(SkinColor::CaptionText));
  }

  // Copy everything but the client area.
  RECT client;
  GetClientRect(hwnd_, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd_, &origin);
  RECT wr;
  GetWindowRect(hwnd_, &wr);
  OffsetRect(&client, origin.x - wr.left, origin.y - wr.top);
  ExcludeClipRect(wdc.get(), client.left, client.top, client.right, client.bottom);
  BitBlt(wdc.get(), 0, 0, w.right, w.bottom, dc, 0, 0, SRCCOPY);
}

void SkinnedFrame::Execute(Part part) {
  switch (part) {
    case kCloseButton:
      PostMessageW(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case kMinButton:
      ShowWindow(hwnd_, SW_MINIMIZE);
      break;
    case kRollButton:
      ToggleRollUp();
      break;
    case kTrayButton:
      ToTray();
      break;
    case kSysMenu: {
      RECT r = ButtonRect(kSysMenu);
      RECT wr;
      GetWindowRect(hwnd_, &wr);
      const UINT cmd =
          TrackPopupMenu(GetSystemMenu(hwnd_, FALSE), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                         wr.left + r.left, wr.top + r.bottom + 2, 0, hwnd_, nullptr);
      if (cmd) PostMessageW(hwnd_, WM_SYSCOMMAND, cmd, 0);
      break;
    }
    default:
      break;
  }
}

void SkinnedFrame::ToggleRollUp() {
  const Skin& s = Skin::Current();
  RECT wr;
  GetWindowRect(hwnd_, &wr);
  rolledUp_ = !rolledUp_;
  const int h = rolledUp_ ? s.CaptionHeight() + 2 * s.BorderWidth() : fullHeight_;
  SetWindowPos(hwnd_, nullptr, 0, 0, wr.right - wr.left, h,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SkinnedFrame::ToTray() {
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = hwnd_;
  nid.uID = 1;
  nid.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
  nid.uCallbackMessage = kTrayMessage;
  nid.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  if (!nid.hIcon) nid.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  GetWindowTextW(hwnd_, nid.szTip, 127);
  if (!Shell_NotifyIconW(NIM_ADD, &nid)) return;  // no tray: stay on screen
  inTray_ = true;
  ShowWindow(hwnd_, SW_HIDE);
}

void SkinnedFrame::FromTray() {
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = hwnd_;
  nid.uID = 1;
  Shell_NotifyIconW(NIM_DELETE, &nid);
  inTray_ = false;
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
}

bool SkinnedFrame::Handle(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_DPICHANGED) {
    // Moved to a monitor of another scale: everything at the new size.
    const RECT suggested = *reinterpret_cast<const RECT*>(lp);
    FollowDpiChange(hwnd_, HIWORD(wp), suggested);
    if (!rolledUp_) fullHeight_ = suggested.bottom - suggested.top;
    result = 0;
    return true;
  }
  if (msg == kTrayMessage) {
    if (lp == WM_LBUTTONUP || lp == WM_LBUTTONDBLCLK) FromTray();
    result = 0;
    return true;
  }
  if (msg == WM_DESTROY && inTray_) {
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = hwnd_;
    nid.uID = 1;
    Shell_NotifyIconW(NIM_DELETE, &nid);
  }
  if (!skinned_ || !hwnd_) return false;
  const Skin& s = Skin::Current();
  switch (msg) {
    case WM_NCCALCSIZE: {
      RECT* r = reinterpret_cast<RECT*>(lp);  // both forms start with the proposed rectangle
      const int b = s.BorderWidth();
      r->left += b;
      r->right -= b;
      r->top += b + s.CaptionHeight();
      r->bottom -= b;
      if (r->bottom < r->top) r->bottom = r->top;
      result = 0;
      return true;
    }
    case WM_NCPAINT:
      PaintFrame();
      result = 0;
      return true;
    case WM_NCACTIVATE:
      active_ = wp != 0;
      PaintFrame();
      result = TRUE;
      return true;
    case WM_SETTEXT:
      result = DefWindowProcW(hwnd_, msg, wp, lp);
      PaintFrame();
      return true;
    case WM_NCHITTEST: {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      RECT client;
      GetClientRect(hwnd_, &client);
      MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
      if (PtInRect(&client, pt)) {
        result = HTCLIENT;
        return true;
      }
      switch (HitPart(pt)) {
        case kSysMenu:
          result = HTSYSMENU;
          break;
        case kCloseButton:
          result = HTCLOSE;
          break;
        case kMinButton:
          result = HTMINBUTTON;
          break;
        case kRollButton:
          result = HTMAXBUTTON;
          break;
        case kTrayButton:
          result = HTHELP;
          break;
        case kCaption:
          result = HTCAPTION;
          break;
        default:
          result = HTBORDER;
          break;
      }
      return true;
    }
    case WM_NCMOUSEMOVE: {
      Part p = HitPart(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      if (p == kCaption) p = kNone;
      if (p != hot_) {
        hot_ = p;
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE | TME_NONCLIENT, hwnd_, 0};
        TrackMouseEvent(&t);
        PaintFrame();
      }
      return false;
    }
    case WM_NCMOUSELEAVE:
      if (hot_ != kNone) {
        hot_ = kNone;
        PaintFrame();
      }
      return false;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      Part p = HitPart(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      if (p == kCaption || p == kNone) {
        if (msg == WM_NCLBUTTONDBLCLK && p == kCaption && (buttons_ & kRollUp)) {
          ToggleRollUp();
          result = 0;
          return true;
        }
        return false;  // moving by the caption: the system's
      }
      SetForegroundWindow(hwnd_);
      if (p == kSysMenu) {
        Execute(p);
      } else {
        pressed_ = p;
        SetCapture(hwnd_);
        PaintFrame();
      }
      result = 0;
      return true;
    }
    case WM_MOUSEMOVE:
      if (pressed_ != kNone && GetCapture() == hwnd_) {
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(hwnd_, &pt);
        const Part now = HitPart(pt) == pressed_ ? pressed_ : kNone;
        if (now != hot_) {
          hot_ = now;
          PaintFrame();
        }
        result = 0;
        return true;
      }
      return false;
    case WM_LBUTTONUP:
      if (pressed_ != kNone && GetCapture() == hwnd_) {
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(hwnd_, &pt);
        const Part p = pressed_;
        pressed_ = kNone;
        hot_ = kNone;
        ReleaseCapture();
        PaintFrame();
        if (HitPart(pt) == p) Execute(p);
        result = 0;
        return true;
      }
      return false;
    case WM_CAPTURECHANGED:
      if (pressed_ != kNone) {
        pressed_ = kNone;
        PaintFrame();
      }
      return false;
    case WM_NCRBUTTONUP:
      if (wp == HTCAPTION) {
        const UINT cmd = TrackPopupMenu(GetSystemMenu(hwnd_, FALSE), TPM_RETURNCMD,
                                        GET_X_LPARAM(lp), GET_Y_LPARAM(lp), 0, hwnd_, nullptr);
        if (cmd) PostMessageW(hwnd_, WM_SYSCOMMAND, cmd, 0);
        result = 0;
        return true;
      }
      return false;
    case WM_ACTIVATE:
      PaintFrame();
      return false;
  }
  return false;
}

}  // namespace glimmer

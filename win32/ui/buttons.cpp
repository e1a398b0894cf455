// SkinButton: push, speed, check and radio buttons drawn by the skin.
#include <windowsx.h>

#include <algorithm>

#include "win32/platform/text.h"
#include "win32/ui/widgets.h"

namespace glimmer {

// ---- SkinButton ----------------------------------------------------------------------

void SkinButton::Create(HWND parent, int id, ButtonKind kind, const std::string& text, int x, int y,
                        int width, int height, Glyph glyph, DWORD style) {
  kind_ = kind;
  glyph_ = glyph;
  // The type bits do not make Windows run the button, as the class is our own. Click reads them
  // back to tell radio buttons from their siblings.
  DWORD type = kind == ButtonKind::Radio   ? BS_AUTORADIOBUTTON
               : kind == ButtonKind::Check ? BS_AUTOCHECKBOX
                                           : BS_PUSHBUTTON;
  // Speed and flat buttons get no tab stop of their own, and WM_LBUTTONDOWN looks at that style
  // before it takes the focus. Clicking one therefore leaves the focus where it was, unless the
  // caller passed WS_TABSTOP in style.
  const bool focusable = kind == ButtonKind::Push || kind == ButtonKind::Glyph ||
                         kind == ButtonKind::Check || kind == ButtonKind::Radio;
  Window::Create(L"GlimmerButton", text,
                 WS_CHILD | WS_VISIBLE | type | style | (focusable ? WS_TABSTOP : 0), 0, Scale(x),
                 Scale(y), Scale(width), Scale(height), parent);
  RememberChild(hwnd(), x, y, width, height);
  // The id is set after creation because Window::Create is not given it; Click needs it for
  // WM_COMMAND.
  SetWindowLongPtrW(hwnd(), GWLP_ID, id);
}

void SkinButton::SetChecked(bool checked) {
  // Only a real change repaints. No notification is sent from here, so setting the state from code
  // does not look like a click.
  if (checked_ == checked) return;
  checked_ = checked;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void SkinButton::SetGlyph(Glyph glyph) {
  glyph_ = glyph;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

// The one way to a click, for mouse, Space and BM_CLICK alike. The check state changes before
// WM_COMMAND is sent, so the parent's handler already reads the new one.
void SkinButton::Click() {
  if (kind_ == ButtonKind::Check) {
    SetChecked(!checked_);
  } else if (kind_ == ButtonKind::Radio) {
    if (checked_) return;  // a checked radio button does not click again
    HWND parent = GetParent(hwnd());
    // All radio buttons of this class under one parent form a single group; WS_GROUP is not looked
    // at. Two independent groups need two parents.
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      wchar_t cls[32] = {};
      GetClassNameW(c, cls, 31);
      if (c != hwnd() && lstrcmpW(cls, L"GlimmerButton") == 0 &&
          (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SetChecked(true);
  }
  SendMessageW(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd()), BN_CLICKED),
               reinterpret_cast<LPARAM>(hwnd()));
}

void SkinButton::OnPaint(HDC dc, const RECT& client) {
  // Painting goes to the buffer's DC rather than the window's, so the ground and the face drawn
  // over it are not seen one after the other.
  PaintBuffer buffer(dc, client);
  Paint(buffer.dc(), client);
}

bool SkinButton::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_GETDLGCODE:
      result = kind_ == ButtonKind::Radio   ? DLGC_BUTTON | DLGC_RADIOBUTTON
               : kind_ == ButtonKind::Check ? DLGC_BUTTON
                                            : DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return true;
    case BM_GETCHECK:
      result = checked_ ? BST_CHECKED : BST_UNCHECKED;
      return true;
    case BM_SETCHECK:
      SetChecked(wp == BST_CHECKED);
      result = 0;
      return true;
    case BM_CLICK:
      if (IsWindowEnabled(hwnd())) Click();
      result = 0;
      return true;
    case WM_SETTEXT:
    case WM_ENABLE:
      // The default handling stores the new text or state first; Paint reads it back from the
      // window.
      result = DefWindowProcW(hwnd(), msg, wp, lp);
      InvalidateRect(hwnd(), nullptr, FALSE);
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd(), nullptr, FALSE);
      return false;
    case WM_MOUSEMOVE: {
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      RECT r;
      GetClientRect(hwnd(), &r);
      const bool inside = PtInRect(&r, pt);
      // Leave tracking is asked for only while not hot: one request lasts until the pointer
      // leaves, and WM_MOUSELEAVE clears hot_.
      if (!hot_) {
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd(), 0};
        TrackMouseEvent(&t);
      }
      // While the button holds the capture, dragging off it lifts the face and dragging back
      // presses it again. The release clicks only if pressed_ is still set.
      const bool pressed = GetCapture() == hwnd() && inside;
      if (hot_ != inside || pressed != pressed_) {
        hot_ = inside;
        pressed_ = pressed;
        InvalidateRect(hwnd(), nullptr, FALSE);
      }
      return false;
    }
    case WM_MOUSELEAVE:
      hot_ = false;
      InvalidateRect(hwnd(), nullptr, FALSE);
      return false;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; taken as a plain press, it still
    // counts as a click.
    case WM_LBUTTONDBLCLK:
      if (GetWindowLongW(hwnd(), GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd());
      SetCapture(hwnd());
      pressed_ = true;
      InvalidateRect(hwnd(), nullptr, FALSE);
      result = 0;
      return true;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd()) {
        // Keep this copy: ReleaseCapture sends WM_CAPTURECHANGED at once, and its case clears
        // pressed_ before the next line runs.
        const bool wasPressed = pressed_;
        ReleaseCapture();
        if (wasPressed) Click();
      }
      result = 0;
      return true;
    case WM_CAPTURECHANGED:
      pressed_ = false;
      InvalidateRect(hwnd(), nullptr, FALSE);
      return false;
    case WM_KEYDOWN:
      if (wp == VK_SPACE) {
        spaceDown_ = pressed_ = true;
        InvalidateRect(hwnd(), nullptr, FALSE);
        result = 0;
        return true;
      }
      return false;
    case WM_KEYUP:
      // Space clicks on release, and only if the press came here too. A Space pressed in another
      // window and let go here does nothing.
      if (wp == VK_SPACE && spaceDown_) {
        spaceDown_ = pressed_ = false;
        InvalidateRect(hwnd(), nullptr, FALSE);
        Click();
        result = 0;
        return true;
      }
      return false;
  }
  return false;
}

void SkinButton::Paint(HDC dc, const RECT& r) {
  const Skin& s = Skin::Current();
  HWND parent = GetParent(hwnd());
  // The parent's ground first: the skinned faces have round corners.
  HBRUSH ground = reinterpret_cast<HBRUSH>(SendMessageW(
      parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd())));
  FillRect(dc, &r, ground ? ground : s.Brush(SkinColor::Face));
  unsigned st = kNormal;
  if (hot_) st |= kHot;
  if (pressed_) st |= kPressed;
  if (GetFocus() == hwnd()) st |= kFocused;
  if (!IsWindowEnabled(hwnd())) st |= kDisabled;
  if (checked_) st |= kChecked;
  const std::wstring text = Wide(WindowText(hwnd()));
  const COLORREF ink =
      (st & kDisabled) ? s.Color(SkinColor::DisabledText) : s.Color(SkinColor::Text);
  const int w = r.right - r.left, h = r.bottom - r.top;

  if (kind_ == ButtonKind::Check || kind_ == ButtonKind::Radio) {
    const int bs = Scale(13);
    // Centred by height: at 100% scale and h = 17 the box runs from 2 to 15. The text starts at
    // 18, five units after it.
    RECT box{0, (h - bs) / 2, bs, (h - bs) / 2 + bs};
    if (kind_ == ButtonKind::Check)
      s.CheckBox(dc, box, st);
    else
      s.RadioButton(dc, box, st);
    RECT t{Scale(18), 0, w, h};
    s.Text(dc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, st);
    if (st & kFocused) {
      RECT m = t;
      {
        Selected font(dc, s.Font());
        // DT_CALCRECT draws nothing and shrinks m to the size of the text. It leaves the top at 0,
        // so the rectangle below is centred by hand: for h = 20 and text 13 high it runs from 2 to
        // 17.
        DrawTextW(dc, text.c_str(), -1, &m, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
      }
      RECT f{m.left - 2, (h - (m.bottom - m.top)) / 2 - 1, m.right + 2,
             (h + (m.bottom - m.top)) / 2 + 1};
      SetTextColor(dc, s.Color(SkinColor::Text));
      DrawFocusRect(dc, &f);
    }
    return;
  }

  const bool flat =
      kind_ == ButtonKind::Speed || kind_ == ButtonKind::Flat || kind_ == ButtonKind::FlatTop;
  RECT face = r;
  s.ButtonFace(dc, face, st | (flat ? kFlat : 0));
  // A pressed button moves its glyph and words one pixel right and down.
  const int shift = (st & kPressed) ? 1 : 0;
  switch (kind_) {
    case ButtonKind::Glyph: {
      const int gs = Scale(24);
      RECT g{(w - gs) / 2 + shift, (h - gs) / 2 + shift, (w + gs) / 2 + shift,
             (h + gs) / 2 + shift};
      s.GlyphAt(dc, g, glyph_, ink);
      break;
    }
    case ButtonKind::Speed: {
      // The glyph follows the smaller side, less three units at each edge.
      const int gs = std::min(w, h) - Scale(6);
      RECT g{(w - gs) / 2 + shift, (h - gs) / 2 + shift, (w + gs) / 2 + shift,
             (h + gs) / 2 + shift};
      s.GlyphAt(dc, g, glyph_, ink);
      break;
    }
    case ButtonKind::FlatTop: {
      const int gs = Scale(24);
      RECT g{(w - gs) / 2 + shift, Scale(5) + shift, (w + gs) / 2 + shift, Scale(29) + shift};
      s.GlyphAt(dc, g, glyph_, ink);
      RECT t{0, Scale(31) + shift, w, h - Scale(2) + shift};
      s.Text(dc, text, t, DT_CENTER | DT_TOP | DT_SINGLELINE, st);
      break;
    }
    default: {
      RECT t{shift, shift, w + shift, h + shift};
      if (glyph_ != Glyph::None) {
        const int gs = Scale(16);
        RECT g{Scale(6) + shift, (h - gs) / 2 + shift, Scale(6) + gs + shift, (h + gs) / 2 + shift};
        s.GlyphAt(dc, g, glyph_, s.Active() ? s.Color(SkinColor::Accent) : ink);
        // The words are centred in what the glyph leaves free, not in the whole button.
        t.left += Scale(18);
      }
      s.Text(dc, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, st,
             kind_ == ButtonKind::Flat && s.Active() ? s.BoldFont() : nullptr);
      // With a skin active, ButtonFace gets kFocused in st and no dotted rectangle is added here.
      if ((st & kFocused) && !s.Active()) {
        RECT f{3, 3, w - 3, h - 3};
        DrawFocusRect(dc, &f);
      }
    }
  }
}

}  // namespace glimmer

/*
 * Builds the controls that fill the program's windows. Containers, buttons and picture boxes are
 * window classes of their own, painted here through a PaintBuffer; the rest are system controls
 * made by the Make functions and redrawn by handlers attached with Subclass. A container links the
 * two: it passes commands, notifications and scroll messages up to its own parent, and answers the
 * colour requests of its children, which buttons and progress bars send before drawing over the
 * returned ground. Whether a skin is active is tested while a control is being made, so the skin
 * has to be loaded first for the border, spin, status bar and tab handlers to be attached.
 */
#include "win32/ui/widgets.h"

#include <windowsx.h>

#include <algorithm>

#include "core/imaging/resample.h"
#include "win32/platform/text.h"
#include "win32/ui/bitmaps.h"
#include "win32/ui/dpi.h"
#include "win32/ui/gdi_handles.h"

namespace glimmer {

namespace {

// The one window procedure behind each Subclass call; data carries the heap-allocated handler. A
// handler that returns true has answered the message and its result goes back to the sender; on
// false the message moves on to the next subclass and finally to the control itself.
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* handler = reinterpret_cast<SubclassHandler*>(data);
  // WM_NCDESTROY is the last message a window gets, so the handler can be freed here and must not
  // be touched afterwards. The message is still passed on so that the remaining subclasses can
  // release theirs.
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &SubclassProc, 0);
    delete handler;  // the subclass owns its handler from Subclass() on
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  LRESULT result = 0;
  // Stays false unless the handler returns normally, so a call that is cut short falls back to the
  // default handling.
  bool handled = false;
  Guarded(hwnd, [&] { handled = (*handler)(hwnd, msg, wp, lp, result); });
  return handled ? result : DefSubclassProc(hwnd, msg, wp, lp);
}

// Window property holding a label's own colour: written by SetLabelColor, read when the container
// answers WM_CTLCOLORSTATIC.
const wchar_t* const kColorProp = L"GlimmerLabelColor";

HFONT UiFont() { return Skin::Current().Font(); }

void SetFont(HWND hwnd) {
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), TRUE);
}

// Edits and lists: a one-pixel outline in the skin's border colour.
void SkinBorder(HWND hwnd) {
  if (!Skin::Current().Active()) return;
  // The control draws its own non-client area first, scroll bars included, and the outline then
  // goes over the one-pixel border. Drawing in the other order would let the system border cover
  // it.
  Subclass(hwnd, [](HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg != WM_NCPAINT) return false;
    result = DefSubclassProc(h, msg, wp, lp);
    WindowDC dc(h);
    RECT r;
    GetWindowRect(h, &r);
    // A window DC has its origin at the window's top left corner, while GetWindowRect gives screen
    // coordinates. A window at (300, 200) to (400, 220) becomes (0, 0) to (100, 20).
    OffsetRect(&r, -r.left, -r.top);
    const Skin& s = Skin::Current();
    // The outline takes the accent colour while the control has the focus.
    GdiBrush b(CreateSolidBrush(GetFocus() == h ? s.Color(SkinColor::Accent)
                                                : s.Color(SkinColor::Border)));
    FrameRect(dc.get(), &r, b.get());
    return true;
  });
  // A focus change alone does not repaint the non-client area, so SWP_FRAMECHANGED forces it and
  // the outline changes colour. Returning false leaves the focus message itself to the control.
  Subclass(hwnd, [](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) {
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS)
      SetWindowPos(h, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return false;
  });
}

}  // namespace

// Takes ownership of the handler and frees it when the window is destroyed, so whatever the
// handler captures lives as long as the window. The subclass added last sees a message first. The
// counter is a plain static, so calls belong on the UI thread.
void Subclass(HWND hwnd, SubclassHandler handler) {
  static UINT_PTR next = 1;
  auto* owned = new SubclassHandler(std::move(handler));
  // Each subclass gets its own id so several can stack on one control.
  SetWindowSubclass(hwnd, &SubclassProc, next++, reinterpret_cast<DWORD_PTR>(owned));
}

std::string WindowText(HWND hwnd) {
  const int n = GetWindowTextLengthW(hwnd);
  // One extra character for the terminator that GetWindowTextW writes; the resize below drops it
  // again. An empty window text gives n = 0 and an empty string.
  std::wstring w(static_cast<std::size_t>(n) + 1, L'\0');
  GetWindowTextW(hwnd, w.data(), n + 1);
  w.resize(static_cast<std::size_t>(n));
  return Narrow(w);
}

// Equal text is not set again, which saves a repaint and spares a single-line edit the EN_CHANGE
// that would look like typing to its parent.
void SetWindowTextUtf8(HWND hwnd, const std::string& text) {
  if (WindowText(hwnd) != text) SetWindowTextW(hwnd, Wide(text).c_str());
}

// ---- Container -----------------------------------------------------------------

void Container::CreateChild(HWND parent, int x, int y, int width, int height, DWORD style) {
  // WS_EX_CONTROLPARENT lets dialog keyboard navigation step into the container and reach the
  // controls inside it. The window gets scaled values, while RememberChild is given the unscaled
  // ones.
  Create(L"GlimmerContainer", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | style,
         WS_EX_CONTROLPARENT, Scale(x), Scale(y), Scale(width), Scale(height), parent);
  RememberChild(hwnd(), x, y, width, height);
}

// Keeps the colour and its brush in step: Paint fills with the colour, and child controls receive
// the brush. It may be called before the window exists, in which case there is nothing to repaint
// yet.
void Container::SetBackground(COLORREF color) {
  background_ = color;
  brush_.reset(CreateSolidBrush(color));
  if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

// Walks the direct children only. The container itself stays enabled, so it is up to the derived
// class to draw itself muted, as Group does with enabled_.
void Container::EnableChildren(bool enabled) {
  for (HWND c = GetWindow(hwnd(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    EnableWindow(c, enabled);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

// CLR_INVALID means that no background was set, and the skin's face colour is used. Derived
// classes replace this method; OnPaint has already set up the buffer they draw into.
void Container::Paint(HDC dc, const RECT& client) {
  FillRectColor(dc, client,
                background_ == CLR_INVALID ? Skin::Current().Color(SkinColor::Face) : background_);
}

// Passes a child's command to the parent unchanged, so nested containers hand it upwards until one
// of them overrides this method, as RadioGroup does.
void Container::OnCommand(int id, int code, HWND control) {
  SendMessageW(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(id, code),
               reinterpret_cast<LPARAM>(control));
}

bool Container::OnNotify(NMHDR* header, LRESULT& result) {
  result =
      SendMessageW(GetParent(hwnd()), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
  return true;
}

// The parent receives WM_HSCROLL whichever direction the child reported, and the position word is
// always 0. A receiver has to ask the control itself for its current position.
void Container::OnScroll(HWND control, int code) {
  SendMessageW(GetParent(hwnd()), WM_HSCROLL, MAKEWPARAM(code, 0),
               reinterpret_cast<LPARAM>(control));
}

void Container::OnPaint(HDC dc, const RECT& client) {
  PaintBuffer buffer(dc, client);
  Paint(buffer.dc(), client);
}

// Returns true when the message is answered and result is valid, false to leave it to the default
// handling. The colour cases return brushes that stay owned by the skin or by this container, so
// the receiving control must not delete them.
bool Container::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  const Skin& skin = Skin::Current();
  switch (msg) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wp);
      HWND ctl = reinterpret_cast<HWND>(lp);
      // Read-only edits come here too: they keep the window colour.
      wchar_t cls[16] = {};
      GetClassNameW(ctl, cls, 15);
      if (lstrcmpiW(cls, L"Edit") == 0) {
        SetTextColor(dc, skin.Color(SkinColor::WindowText));
        SetBkColor(dc, skin.Color(SkinColor::Window));
        result = reinterpret_cast<LRESULT>(skin.Brush(SkinColor::Window));
        return true;
      }
      // The property holds the colour plus one, since a null handle means that no property is set.
      // Black, 0, is stored as 1 and read back as 0; without the offset it could not be told from
      // a label with no colour of its own.
      HANDLE own = GetPropW(ctl, kColorProp);
      COLORREF text = own ? static_cast<COLORREF>(reinterpret_cast<UINT_PTR>(own) - 1)
                          : skin.Color(SkinColor::Text);
      // The disabled colour wins over a label's own colour.
      SetTextColor(dc, IsWindowEnabled(ctl) ? text : skin.Color(SkinColor::DisabledText));
      SetBkMode(dc, TRANSPARENT);
      // The brush is made at the first request if no background was set. SetBackground also stores
      // the face colour in background_, which the next line relies on: before that it could still
      // be CLR_INVALID.
      if (!brush_) SetBackground(skin.Color(SkinColor::Face));
      SetBkColor(dc, background_);
      result = reinterpret_cast<LRESULT>(brush_.get());
      return true;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wp);
      SetTextColor(dc, skin.Color(SkinColor::WindowText));
      SetBkColor(dc, skin.Color(SkinColor::Window));
      result = reinterpret_cast<LRESULT>(skin.Brush(SkinColor::Window));
      return true;
    }
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
      result = 0;
      return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
      OnScroll(reinterpret_cast<HWND>(lp), LOWORD(wp));
      result = 0;
      return true;
    case WM_NOTIFY: {
      auto* h = reinterpret_cast<NMHDR*>(lp);
      wchar_t cls[32] = {};
      GetClassNameW(h->hwndFrom, cls, 31);
      // Track bars have no skin of their own here: they ask their parent how to draw, and this is
      // the answer. Notifications of other controls, and other codes from a track bar, go to
      // OnNotify.
      if (h->code == static_cast<UINT>(NM_CUSTOMDRAW) && lstrcmpiW(cls, TRACKBAR_CLASSW) == 0) {
        result = CDRF_DODEFAULT;
        if (!skin.Active()) return true;
        auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(lp);
        // Custom draw runs in two steps. At the start of the paint the reply asks for a
        // notification per part; without it the channel and thumb stages below would never arrive.
        if (cd->dwDrawStage == CDDS_PREPAINT) {
          result = CDRF_NOTIFYITEMDRAW;
        } else if (cd->dwDrawStage == CDDS_ITEMPREPAINT) {
          if (cd->dwItemSpec == TBCD_CHANNEL) {
            skin.TrackChannel(cd->hdc, cd->rc);
            result = CDRF_SKIPDEFAULT;
          } else if (cd->dwItemSpec == TBCD_THUMB) {
            unsigned st = kNormal;
            // The states are collected as bits, so a thumb can be hot and pressed at once;
            // TrackThumb receives the combination.
            if (cd->uItemState & CDIS_SELECTED) st |= kPressed;
            if (cd->uItemState & CDIS_HOT) st |= kHot;
            if (!IsWindowEnabled(h->hwndFrom)) st |= kDisabled;
            skin.TrackThumb(cd->hdc, cd->rc, st);
            result = CDRF_SKIPDEFAULT;
          } else if (cd->dwItemSpec == TBCD_TICS) {
            // Skips the tick marks, so none appear on a skinned track bar.
            result = CDRF_SKIPDEFAULT;
          }
        }
        return true;
      }
      return OnNotify(h, result);
    }
    // Frees the brush but returns false, so the normal destruction goes on.
    case WM_DESTROY:
      brush_.reset();
      return false;
  }
  return false;
}

// ---- Group and Panel -----------------------------------------------------------------

void Group::Create(HWND parent, const std::string& caption, int x, int y, int width, int height) {
  caption_ = Wide(caption);
  CreateChild(parent, x, y, width, height);
  // The labels inside sit on the frame's lighter ground.
  const Skin& s = Skin::Current();
  // The ground is 55 percent face and 45 percent light, worked out per channel so that no channel
  // carries into the next. A face value of 200 and a light value of 255 give (11000 + 11475) / 100
  // = 224. Labels and buttons inside get this colour through the container's colour messages; with
  // no skin the background stays unset.
  if (s.Active()) {
    const COLORREF f = s.Color(SkinColor::Face), l = s.Color(SkinColor::Light);
    SetBackground(RGB((GetRValue(f) * 55 + GetRValue(l) * 45) / 100,
                      (GetGValue(f) * 55 + GetGValue(l) * 45) / 100,
                      (GetBValue(f) * 55 + GetBValue(l) * 45) / 100));
  }
}

// enabled_ is stored first because EnableChildren ends by invalidating the group, and the repaint
// reads it for the caption and frame.
void Group::SetEnabledLook(bool enabled) {
  enabled_ = enabled;
  EnableChildren(enabled);
}

void Group::Paint(HDC dc, const RECT& client) {
  const Skin& s = Skin::Current();
  // Around the frame: the parent's face.
  FillRect(dc, &client, s.Brush(SkinColor::Face));
  s.GroupFrame(dc, client, caption_, enabled_);
}

void Panel::Create(HWND parent, const std::string& caption, int x, int y, int width, int height) {
  caption_ = Wide(caption);
  CreateChild(parent, x, y, width, height);
}

void Panel::Paint(HDC dc, const RECT& client) {
  const Skin& s = Skin::Current();
  s.Bevel(dc, client);
  RECT t = client;
  t.left += 4;
  s.Text(dc, caption_, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, kNormal,
         s.Active() ? s.BoldFont() : s.Font());
}

// ---- SkinButton ----------------------------------------------------------------------

void SkinButton::Create(HWND parent, int id, ButtonKind kind, const std::string& text, int x, int y,
                        int width, int height, Glyph glyph, DWORD style) {
  kind_ = kind;
  glyph_ = glyph;
  // The window class is our own, so these type bits bring no system behaviour. They are there to
  // be read back: Click finds the other radio buttons by them.
  DWORD type = kind == ButtonKind::Radio   ? BS_AUTORADIOBUTTON
               : kind == ButtonKind::Check ? BS_AUTOCHECKBOX
                                           : BS_PUSHBUTTON;
  // The remaining kinds, Speed, Flat and FlatTop, get no WS_TABSTOP here. The mouse handler tests
  // the same style, so clicking one of them leaves the focus where it was unless the caller passed
  // the style in.
  const bool focusable = kind == ButtonKind::Push || kind == ButtonKind::Glyph ||
                         kind == ButtonKind::Check || kind == ButtonKind::Radio;
  Window::Create(L"GlimmerButton", text,
                 WS_CHILD | WS_VISIBLE | type | style | (focusable ? WS_TABSTOP : 0), 0, Scale(x),
                 Scale(y), Scale(width), Scale(height), parent);
  RememberChild(hwnd(), x, y, width, height);
  // The id is set after creation because it is not among the arguments given to Window::Create.
  // The parent gets it back in WM_COMMAND.
  SetWindowLongPtrW(hwnd(), GWLP_ID, id);
}

// Changes the state and the picture only; no command goes to the parent. Code can therefore set a
// check mark without setting off the handler of a user's click.
void SkinButton::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void SkinButton::SetGlyph(Glyph glyph) {
  glyph_ = glyph;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

// The common end of a mouse click, the space key and BM_CLICK: updates the check state where the
// kind has one, then tells the parent. The state changes before the message is sent, so the
// parent's handler already reads the new value.
void SkinButton::Click() {
  if (kind_ == ButtonKind::Check) {
    SetChecked(!checked_);
  } else if (kind_ == ButtonKind::Radio) {
    if (checked_) return;  // a checked radio button does not click again
    HWND parent = GetParent(hwnd());
    // Unchecks the other radio buttons under the same parent. WS_GROUP is not looked at, so two
    // independent sets need two parents, which is what RadioGroup provides. BM_SETCHECK ends in
    // SetChecked and sends no command for the buttons being cleared.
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
  PaintBuffer buffer(dc, client);
  Paint(buffer.dc(), client);
}

bool SkinButton::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_GETDLGCODE:
      // Tells the dialog manager what kind of button this is: radio buttons take part in arrow-key
      // movement, and push buttons report themselves as not being the default one.
      result = kind_ == ButtonKind::Radio   ? DLGC_BUTTON | DLGC_RADIOBUTTON
               : kind_ == ButtonKind::Check ? DLGC_BUTTON
                                            : DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return true;
    case BM_GETCHECK:
      result = checked_ ? BST_CHECKED : BST_UNCHECKED;
      return true;
    case BM_SETCHECK:
      // Only BST_CHECKED counts as checked; any other value, the indeterminate state included,
      // clears the mark.
      SetChecked(wp == BST_CHECKED);
      result = 0;
      return true;
    case BM_CLICK:
      if (IsWindowEnabled(hwnd())) Click();
      result = 0;
      return true;
    case WM_SETTEXT:
    case WM_ENABLE:
      // The default procedure has to store the new text first, since the repaint reads it back
      // from the window.
      result = DefWindowProcW(hwnd(), msg, wp, lp);
      InvalidateRect(hwnd(), nullptr, FALSE);
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd(), nullptr, FALSE);
      return false;
    case WM_MOUSEMOVE: {
      // The signed macros matter: while the mouse is captured it can be left of or above the
      // button, and the coordinates are then negative.
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      RECT r;
      GetClientRect(hwnd(), &r);
      const bool inside = PtInRect(&r, pt);
      // A leave request is used up once WM_MOUSELEAVE has been delivered, so it is made again
      // whenever the mouse comes back to a button that is not hot.
      if (!hot_) {
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd(), 0};
        TrackMouseEvent(&t);
      }
      // During a captured drag the button springs up when the mouse leaves it and goes down again
      // when it returns. Letting go outside therefore does not click.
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
    // The second press of a fast pair arrives as a double click; treating it as an ordinary press
    // keeps quick repeated clicks from being lost.
    case WM_LBUTTONDBLCLK:
      if (GetWindowLongW(hwnd(), GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd());
      SetCapture(hwnd());
      pressed_ = true;
      InvalidateRect(hwnd(), nullptr, FALSE);
      result = 0;
      return true;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd()) {
        // Must be read before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so clears
        // pressed_. Reading it afterwards would lose the click.
        const bool wasPressed = pressed_;
        ReleaseCapture();
        if (wasPressed) Click();
      }
      result = 0;
      return true;
    // Also arrives when another window takes the capture in mid-press, which cancels the click.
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
      // The release counts only if the press came to this button too. A space pressed elsewhere,
      // with the focus moving here before the key goes up, does not click.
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

// Draws in layers: the parent's ground, then the box or face, then glyph and text, and last the
// focus frame. The state bits are collected once and handed to each skin call.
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
    // Centres the box vertically at the left edge. With h = 18 and bs = 13 it covers rows 2 to 15.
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
        // The font is needed in the DC only to measure the text; the block ends its selection
        // before the frame is drawn.
        Selected font(dc, s.Font());
        DrawTextW(dc, text.c_str(), -1, &m, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
      }
      // The frame fits the measured text rather than the whole button. With h = 18 and a text 13
      // high it runs from 5 / 2 - 1 = 1 to 31 / 2 + 1 = 16.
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
  // A pressed button moves its glyph and text one pixel right and down, while the face stays in
  // place.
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
      const int gs = std::min(w, h) - Scale(6);
      RECT g{(w - gs) / 2 + shift, (h - gs) / 2 + shift, (w + gs) / 2 + shift,
             (h + gs) / 2 + shift};
      s.GlyphAt(dc, g, glyph_, ink);
      break;
    }
    case ButtonKind::FlatTop: {
      const int gs = Scale(24);
      // The glyph sits above the text: it takes units 5 to 29, and the caption starts at unit 31.
      RECT g{(w - gs) / 2 + shift, Scale(5) + shift, (w + gs) / 2 + shift, Scale(29) + shift};
      s.GlyphAt(dc, g, glyph_, ink);
      RECT t{0, Scale(31) + shift, w, h - Scale(2) + shift};
      s.Text(dc, text, t, DT_CENTER | DT_TOP | DT_SINGLELINE, st);
      break;
    }
    // Push and Flat buttons. A glyph is placed at the left, and the text is then centred in the
    // space that remains rather than in the whole button.
    default: {
      RECT t{shift, shift, w + shift, h + shift};
      if (glyph_ != Glyph::None) {
        const int gs = Scale(16);
        RECT g{Scale(6) + shift, (h - gs) / 2 + shift, Scale(6) + gs + shift, (h + gs) / 2 + shift};
        s.GlyphAt(dc, g, glyph_, s.Active() ? s.Color(SkinColor::Accent) : ink);
        t.left += Scale(18);
      }
      s.Text(dc, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, st,
             kind_ == ButtonKind::Flat && s.Active() ? s.BoldFont() : nullptr);
      // Only the plain look needs this frame; the skinned face has already been given kFocused in
      // its state.
      if ((st & kFocused) && !s.Active()) {
        RECT f{3, 3, w - 3, h - 3};
        DrawFocusRect(dc, &f);
      }
    }
  }
}

// ---- RadioGroup ----------------------------------------------------------------------

void RadioGroup::Create(HWND parent, int id, const std::string& caption,
                        const std::vector<std::string>& items, int columns, int x, int y, int width,
                        int height) {
  id_ = id;
  Group::Create(parent, caption, x, y, width, height);
  SetWindowLongPtrW(hwnd(), GWLP_ID, id);
  // Rounds up, so 5 items in 2 columns need (5 + 1) / 2 = 3 rows. The number of columns must be at
  // least 1. An empty list gives 0 rows, which is why the next line divides by at least 1.
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  const int top = 18, left = 10, rowH = (height - top - 6) / std::max(1, rows);
  const int colW = (width - 2 * left) / columns;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Fills column by column: with 3 rows, item 2 is the last of the first column and item 3 goes
    // to the top of the second.
    const int col = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
    auto b = std::make_unique<SkinButton>();
    // The buttons are children of the group and numbered from 100, which OnCommand turns back into
    // an index. Positions stay unscaled because SkinButton::Create scales them. Only the first
    // button gets WS_GROUP, so the arrow keys treat the set as one group.
    b->Create(hwnd(), 100 + static_cast<int>(i), ButtonKind::Radio, items[i], left + col * colW,
              top + row * rowH + (rowH - 18) / 2, colW - 4, 18, Glyph::None, i == 0 ? WS_GROUP : 0);
    buttons_.push_back(std::move(b));
  }
}

// An index out of range becomes -1 and leaves no button checked. The parent is not told, since
// SetChecked sends no command.
void RadioGroup::SetItemIndex(int index) {
  index_ = index >= 0 && index < static_cast<int>(buttons_.size()) ? index : -1;
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->SetChecked(static_cast<int>(i) == index_);
}

// Turns a button's click into one command with the group's own id, so the parent never sees the
// inner ids. Anything other than a click that changes the selection is dropped here. The check
// marks are already right, because the button updated them before sending the command.
void RadioGroup::OnCommand(int id, int code, HWND) {
  const int i = id - 100;
  if (code != BN_CLICKED || i < 0 || i >= static_cast<int>(buttons_.size()) || i == index_) return;
  index_ = i;
  SendMessageW(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(id_, BN_CLICKED),
               reinterpret_cast<LPARAM>(hwnd()));
}

// ---- ImageBox ------------------------------------------------------------------------

void ImageBox::Create(HWND parent, int x, int y, int width, int height) {
  Window::Create(L"GlimmerImage", "", WS_CHILD | WS_VISIBLE, 0, Scale(x), Scale(y), Scale(width),
                 Scale(height), parent);
  RememberChild(hwnd(), x, y, width, height);
}

// Null or an empty picture clears the box. The converted picture is stored, not the pointer.
// UpdateWindow paints at once, so the change shows even while the caller keeps the message loop
// waiting.
void ImageBox::SetPicture(const Bitmap* picture) {
  picture_ = picture ? picture->converted(PixelFormat::Bgra32) : Bitmap();
  InvalidateRect(hwnd(), nullptr, FALSE);
  UpdateWindow(hwnd());
}

void ImageBox::OnPaint(HDC dc, const RECT& client) {
  PaintBuffer p(dc, client);
  const RECT& r = p.rect();
  const Skin& s = Skin::Current();
  FillRect(p.dc(), &r, s.Brush(SkinColor::Face));
  if (picture_.empty() && s.Active()) {
    // An empty preview still shows where the picture will be.
    FillRect(p.dc(), &r, s.Brush(SkinColor::Window));
    GdiBrush b(CreateSolidBrush(s.Color(SkinColor::Border)));
    FrameRect(p.dc(), &r, b.get());
  }
  if (!picture_.empty()) {
    // Its proportions kept, centred on the face.
    const Rect f = FitRect(picture_.width(), picture_.height(), r.right, r.bottom);
    StretchBitmap(p.dc(), picture_, RECT{f.left, f.top, f.left + f.width(), f.top + f.height()});
  }
}

// ---- Hints ---------------------------------------------------------------------------

void Hints::Create(HWND owner) {
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                         WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
  SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
  // Setting a maximum width also switches the tooltip to several lines: long texts wrap and line
  // breaks in them are kept.
  SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 600);
}

// The first call for a control registers it with the tooltip; later calls only replace the text.
// Without a tooltip window it does nothing.
void Hints::Set(HWND control, const std::string& text) {
  if (!tip_) return;
  std::wstring w = Wide(text);
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  // The tool is the control's whole window, and the tooltip watches the control's mouse messages
  // by itself, so nothing has to be relayed to it. The parent and the control together identify
  // the tool, and an update has to name the same pair.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = GetParent(control);
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  ti.lpszText = w.data();
  if (std::find(tools_.begin(), tools_.end(), control) == tools_.end()) {
    tools_.push_back(control);
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  } else {
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

// ---- Common controls -----------------------------------------------------------------

HWND MakeLabel(HWND parent, const std::string& text, int x, int y, int width, int height,
               DWORD style) {
  // Created with an empty rectangle; PlaceChild is then given the place and size. The other Make
  // functions that take a position work the same way.
  HWND h = CreateWindowExW(0, L"STATIC", Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                           0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  PlaceChild(h, x, y, width, height);
  SetFont(h);
  return h;
}

// Takes effect only if the label's parent is a Container, which reads the property when the label
// asks for its colours.
void SetLabelColor(HWND label, COLORREF color) {
  SetPropW(label, kColorProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(color) + 1));
  InvalidateRect(label, nullptr, TRUE);
}

HWND MakeEdit(HWND parent, int id, int x, int y, int width, int height, DWORD style) {
  const bool skinned = Skin::Current().Active();
  // With a skin, WS_BORDER reserves the one-pixel edge that SkinBorder paints over; without one,
  // the system's sunken edge is used.
  HWND h = CreateWindowExW(
      skinned ? 0 : WS_EX_CLIENTEDGE, L"EDIT", L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | style | (skinned ? WS_BORDER : 0), 0, 0,
      0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
      nullptr);
  PlaceChild(h, x, y, width, height);
  SetFont(h);
  SendMessageW(h, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(Scale(3), Scale(3)));
  SkinBorder(h);
  return h;
}

HWND MakeListBox(HWND parent, int id, int x, int y, int width, int height) {
  const bool skinned = Skin::Current().Active();
  // LBS_NOINTEGRALHEIGHT keeps the list at the height asked for; otherwise it would shrink to a
  // whole number of rows.
  HWND h = CreateWindowExW(skinned ? 0 : WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
                               LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | (skinned ? WS_BORDER : 0),
                           0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  PlaceChild(h, x, y, width, height);
  SetFont(h);
  SkinBorder(h);
  return h;
}

// The skinned look comes from the custom draw answer in Container::OnMessage, so the parent has to
// be a Container to get it.
HWND MakeTrackBar(HWND parent, int id, int x, int y, int width, int height, int low, int high) {
  HWND h = CreateWindowExW(0, TRACKBAR_CLASSW, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, 0, 0, 0, 0,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  PlaceChild(h, x, y, width, height);
  // Both limits are packed into 16 bits each, so they have to fit in that range.
  SendMessageW(h, TBM_SETRANGE, TRUE, MAKELPARAM(low, high));
  // A click on the channel, or a page key, moves the thumb by a single step.
  SendMessageW(h, TBM_SETPAGESIZE, 0, 1);
  return h;
}

HWND MakeUpDown(HWND parent, int id, HWND buddy, int low, int high) {
  // UDS_SETBUDDYINT makes the control write its number into the buddy window, without thousands
  // separators. It needs no place of its own: with UDS_ALIGNRIGHT, setting the buddy puts it at
  // that window's right edge.
  HWND h = CreateWindowExW(
      0, UPDOWN_CLASSW, L"",
      WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_SETBUDDYINT, 0,
      0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
      nullptr);
  SendMessageW(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  SendMessageW(h, UDM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
  if (!Skin::Current().Active()) return h;
  // The two halves drawn as small skinned buttons with arrows.
  auto pressed = std::make_shared<int>(-1);
  // The shared value says which half is down: 0 for the upper, 1 for the lower, -1 for neither.
  // The handler holds it, so it lives until the control is destroyed. The mouse cases only note
  // the state and return false, leaving the stepping and repeating to the system control.
  Subclass(h, [pressed](HWND w, UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    RECT r;
    GetClientRect(w, &r);
    // An odd height gives the lower half the extra row: 21 splits into 0 to 10 and 10 to 21.
    const int mid = r.bottom / 2;
    switch (msg) {
      case WM_LBUTTONDOWN:
        *pressed = GET_Y_LPARAM(lp) < mid ? 0 : 1;
        InvalidateRect(w, nullptr, FALSE);
        return false;
      case WM_LBUTTONUP:
      case WM_CAPTURECHANGED:
        *pressed = -1;
        InvalidateRect(w, nullptr, FALSE);
        return false;
      case WM_ERASEBKGND:
        result = 1;
        return true;
      case WM_PAINT: {
        BufferedPaint p(w);
        const Skin& s = Skin::Current();
        FillRect(p.dc(), &p.rect(), s.Brush(SkinColor::Window));
        RECT up{0, 0, r.right, mid}, down{0, mid, r.right, r.bottom};
        const unsigned off = IsWindowEnabled(w) ? 0 : kDisabled;
        s.ButtonFace(p.dc(), up, off | (*pressed == 0 ? kPressed : 0));
        s.ButtonFace(p.dc(), down, off | (*pressed == 1 ? kPressed : 0));
        const COLORREF ink = off ? s.Color(SkinColor::DisabledText) : s.Color(SkinColor::Text);
        // Each arrow gets a 10 pixel square around the middle of its half. With a height of 21
        // these are rows 0 to 10 and 10 to 20.
        RECT gu{r.right / 2 - 5, mid / 2 - 5, r.right / 2 + 5, mid / 2 + 5};
        RECT gd{r.right / 2 - 5, mid + (r.bottom - mid) / 2 - 5, r.right / 2 + 5,
                mid + (r.bottom - mid) / 2 + 5};
        s.GlyphAt(p.dc(), gu, Glyph::Up, ink);
        s.GlyphAt(p.dc(), gd, Glyph::Down, ink);
        result = 0;
        return true;
      }
    }
    return false;
  });
  return h;
}

HWND MakeProgress(HWND parent, int id, int x, int y, int width, int height, int low, int high) {
  HWND h = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 0, 0, 0, 0,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  PlaceChild(h, x, y, width, height);
  SendMessageW(h, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
  // Attached with or without a skin, unlike the handlers of the other controls. The system control
  // still keeps range and position; the handler asks for both at each paint.
  Subclass(h, [](HWND w, UINT msg, WPARAM, LPARAM, LRESULT& result) {
    if (msg == WM_ERASEBKGND) {
      result = 1;
      return true;
    }
    if (msg != WM_PAINT) return false;
    BufferedPaint p(w);
    PBRANGE range{};
    SendMessageW(w, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    const int pos = static_cast<int>(SendMessageW(w, PBM_GETPOS, 0, 0));
    const Skin& s = Skin::Current();
    // Asks the parent for its ground as a label would, so that a bar inside a group shows the
    // group's colour around it. The face is used if no brush comes back.
    HBRUSH ground = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(w), WM_CTLCOLORSTATIC,
                                                          reinterpret_cast<WPARAM>(p.dc()),
                                                          reinterpret_cast<LPARAM>(w)));
    FillRect(p.dc(), &p.rect(), ground ? ground : s.Brush(SkinColor::Face));
    s.Progress(p.dc(), p.rect(), pos, range.iLow, range.iHigh);
    result = 0;
    return true;
  });
  return h;
}

HWND MakeStatusBar(HWND parent, int id, const std::vector<int>& partWidths) {
  HWND h = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  SetFont(h);
  std::vector<int> edges;
  int x = 0;
  // The control wants right edges, not widths, so the widths are summed. At a scale of 1, widths
  // of 100, 50 and -1 give edges of 100, 150 and -1, where -1 means up to the window's right end.
  // A negative width adds nothing to the sum and so belongs in the last place.
  for (int w : partWidths) edges.push_back(w < 0 ? -1 : (x += Scale(w)));
  SendMessageW(h, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  if (!Skin::Current().Active()) return h;
  // Only the painting is replaced. Texts and part edges are still kept by the status bar and read
  // back from it here, so the usual SB_ messages go on working.
  Subclass(h, [](HWND w, UINT msg, WPARAM, LPARAM, LRESULT& result) {
    if (msg == WM_ERASEBKGND) {
      result = 1;
      return true;
    }
    if (msg != WM_PAINT) return false;
    BufferedPaint p(w);
    const Skin& s = Skin::Current();
    s.Bar(p.dc(), p.rect());
    RECT top{0, 0, p.rect().right, 1};
    FillRect(p.dc(), &top, s.Brush(SkinColor::Border));
    const int parts = static_cast<int>(SendMessageW(w, SB_GETPARTS, 0, 0));
    for (int i = 0; i < parts; ++i) {
      RECT r{};
      SendMessageW(w, SB_GETRECT, i, reinterpret_cast<LPARAM>(&r));
      // The low word is the length; the high word tells how the part is drawn. The buffer gets one
      // more character for the terminator, which is cut off afterwards.
      const int len = LOWORD(SendMessageW(w, SB_GETTEXTLENGTHW, i, 0));
      std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
      SendMessageW(w, SB_GETTEXTW, i, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(len));
      RECT t{r.left + Scale(6), r.top, r.right - Scale(4), r.bottom};
      s.Text(p.dc(), text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS,
             kNormal);
      // Separators stand between parts, so the last one gets none.
      if (i + 1 < parts) {
        RECT sep{r.right - 1, r.top + 4, r.right, r.bottom - 3};
        FillRect(p.dc(), &sep, s.Brush(SkinColor::Border));
      }
    }
    result = 0;
    return true;
  });
  return h;
}

HWND MakeTabControl(HWND parent, int id, int x, int y, int width, int height,
                    const std::vector<std::string>& captions) {
  // WS_CLIPCHILDREN keeps the painting below from covering windows placed inside the tab control.
  HWND h = CreateWindowExW(WS_EX_CONTROLPARENT, WC_TABCONTROLW, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                           0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  PlaceChild(h, x, y, width, height);
  SetFont(h);
  // Tight padding: a wizard's tabs should all fit in one row without arrows.
  SendMessageW(h, TCM_SETPADDING, 0, MAKELPARAM(Scale(6), Scale(4)));
  SendMessageW(h, TCM_SETMINTABWIDTH, 0, Scale(16));
  for (std::size_t i = 0; i < captions.size(); ++i) {
    std::wstring w = Wide(captions[i]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = w.data();
    SendMessageW(h, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  if (!Skin::Current().Active()) return h;
  Subclass(h, [](HWND w, UINT msg, WPARAM, LPARAM, LRESULT& result) {
    if (msg == WM_ERASEBKGND) {
      result = 1;
      return true;
    }
    // The focus mark is part of the selected tab, so a focus change needs a repaint. The message
    // then goes on to the control as usual.
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) InvalidateRect(w, nullptr, FALSE);
    if (msg != WM_PAINT) return false;
    BufferedPaint p(w);
    const Skin& s = Skin::Current();
    FillRect(p.dc(), &p.rect(), s.Brush(SkinColor::Face));
    const int count = static_cast<int>(SendMessageW(w, TCM_GETITEMCOUNT, 0, 0));
    const int sel = static_cast<int>(SendMessageW(w, TCM_GETCURSEL, 0, 0));
    RECT first{};
    SendMessageW(w, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    RECT body = p.rect();
    // The body starts where the first tab ends, which takes the tabs to be in a single row. With
    // no tabs the rectangle stays zero and the body fills the whole control.
    body.top = first.bottom;
    s.TabBody(p.dc(), body);
    for (int i = 0; i < count; ++i) {
      RECT r{};
      SendMessageW(w, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
      wchar_t buf[128] = {};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = buf;
      // One less than the buffer, so a terminator always remains. Longer captions are drawn cut
      // short.
      item.cchTextMax = 127;
      SendMessageW(w, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
      // The selected tab is drawn 2 pixels wider on both sides and 2 higher: one from 50 to 120
      // with its top at 2 is drawn from 48 to 122 with its top at 0. Only the drawing grows; the
      // area that takes clicks is still the control's own.
      if (i == sel) InflateRect(&r, 2, 0), r.top -= 2;
      s.Tab(p.dc(), r, buf, i == sel, i == sel && GetFocus() == w);
    }
    result = 0;
    return true;
  });
  return h;
}

}  // namespace glimmer

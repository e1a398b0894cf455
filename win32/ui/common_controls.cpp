// Subclassing, window text, and the common controls with the skin put on them.
#include <windowsx.h>

#include "win32/platform/text.h"
#include "win32/ui/widgets.h"

namespace glimmer {

namespace {

// Runs one handler from Subclass. When it returns true the message ends there with the result it
// set; when it returns false the message goes on to the next subclass and at last to the control
// itself.
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* handler = reinterpret_cast<SubclassHandler*>(data);
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, &SubclassProc, 0);
    delete handler;  // the subclass owns its handler from Subclass() on
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  LRESULT result = 0;
  // Stays false if the handler does not get to its return inside Guarded, so the message still
  // reaches the control.
  bool handled = false;
  Guarded(hwnd, [&] { handled = (*handler)(hwnd, msg, wp, lp, result); });
  return handled ? result : DefSubclassProc(hwnd, msg, wp, lp);
}

const wchar_t* const kColorProp = L"GlimmerLabelColor";

// The font belongs to the skin. WM_SETFONT only lends the handle, so the controls must not outlive
// it and nobody here deletes it.
HFONT UiFont() { return Skin::Current().Font(); }

void SetFont(HWND hwnd) {
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), TRUE);
}

// Edits and lists: a one-pixel outline in the skin's border colour.
void SkinBorder(HWND hwnd) {
  // Without a skin the control keeps the sunken edge it was created with.
  if (!Skin::Current().Active()) return;
  Subclass(hwnd, [](HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg != WM_NCPAINT) return false;
    // The control paints its frame and scroll bars first; the outline then goes over its own
    // border. In the other order it would be painted away.
    result = DefSubclassProc(h, msg, wp, lp);
    WindowDC dc(h);
    RECT r;
    GetWindowRect(h, &r);
    // GetWindowRect answers in screen coordinates, while a window DC starts at the window's
    // corner. A window at (100, 50) to (300, 71) becomes (0, 0) to (200, 21).
    OffsetRect(&r, -r.left, -r.top);
    const Skin& s = Skin::Current();
    GdiBrush b(CreateSolidBrush(GetFocus() == h ? s.Color(SkinColor::Accent)
                                                : s.Color(SkinColor::Border)));
    FrameRect(dc.get(), &r, b.get());
    return true;
  });
  // A focus change does not by itself repaint the frame. SWP_FRAMECHANGED brings a WM_NCPAINT,
  // where the handler above picks the accent or border colour. Returning false leaves the focus
  // message to the control.
  Subclass(hwnd, [](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) {
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS)
      SetWindowPos(h, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return false;
  });
}

}  // namespace

// Adds a handler in front of those already on the control: the last one added sees a message
// first. The handler is moved to the heap because it must live on after this call, as long as the
// window does.
void Subclass(HWND hwnd, SubclassHandler handler) {
  static UINT_PTR next = 1;
  auto* owned = new SubclassHandler(std::move(handler));
  // Each subclass gets its own id so several can stack on one control.
  SetWindowSubclass(hwnd, &SubclassProc, next++, reinterpret_cast<DWORD_PTR>(owned));
}

std::string WindowText(HWND hwnd) {
  const int n = GetWindowTextLengthW(hwnd);
  // The length leaves out the terminator that GetWindowTextW writes, so the buffer has one place
  // more and is cut back afterwards.
  std::wstring w(static_cast<std::size_t>(n) + 1, L'\0');
  GetWindowTextW(hwnd, w.data(), n + 1);
  w.resize(static_cast<std::size_t>(n));
  return Narrow(w);
}

void SetWindowTextUtf8(HWND hwnd, const std::string& text) {
  // Setting equal text again would still repaint, and an edit would tell its parent of a change.
  if (WindowText(hwnd) != text) SetWindowTextW(hwnd, Wide(text).c_str());
}

// ---- Common controls -----------------------------------------------------------------

HWND MakeLabel(HWND parent, const std::string& text, int x, int y, int width, int height,
               DWORD style) {
  // Created with no size; PlaceChild then gives it its place from the layout numbers. The other
  // controls placed that way follow the same two steps.
  HWND h = CreateWindowExW(0, L"STATIC", Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                           0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  PlaceChild(h, x, y, width, height);
  SetFont(h);
  return h;
}

void SetLabelColor(HWND label, COLORREF color) {
  // Stored plus one, because black is 0 and a zero property reads as none. RGB(0, 0, 0) is kept as
  // 1, and LabelColor takes the one off again.
  SetPropW(label, kColorProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(color) + 1));
  InvalidateRect(label, nullptr, TRUE);
}

COLORREF LabelColor(HWND label, COLORREF fallback) {
  HANDLE own = GetPropW(label, kColorProp);
  return own ? static_cast<COLORREF>(reinterpret_cast<UINT_PTR>(own) - 1) : fallback;
}

HWND MakeEdit(HWND parent, int id, int x, int y, int width, int height, DWORD style) {
  const bool skinned = Skin::Current().Active();
  // With a skin, WS_BORDER reserves the one pixel of frame that SkinBorder paints; otherwise the
  // system's sunken edge is used. For a child window the menu argument carries the control's id.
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

HWND MakeTrackBar(HWND parent, int id, int x, int y, int width, int height, int low, int high) {
  HWND h = CreateWindowExW(0, TRACKBAR_CLASSW, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, 0, 0, 0, 0,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  PlaceChild(h, x, y, width, height);
  // Both ends travel in one LPARAM, 16 bits each, so low and high must fit in a signed 16-bit
  // number.
  SendMessageW(h, TBM_SETRANGE, TRUE, MAKELPARAM(low, high));
  // Page Up, Page Down and a click in the channel move by a single step.
  SendMessageW(h, TBM_SETPAGESIZE, 0, 1);
  return h;
}

HWND MakeUpDown(HWND parent, int id, HWND buddy, int low, int high) {
  HWND h = CreateWindowExW(
      0, UPDOWN_CLASSW, L"",
      WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_SETBUDDYINT, 0,
      0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
      nullptr);
  // The buddy must have its final place by now: with UDS_ALIGNRIGHT this message puts the arrows
  // at its right edge and narrows it to make room. That is why PlaceChild is not called here.
  SendMessageW(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  SendMessageW(h, UDM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
  if (!Skin::Current().Active()) return h;
  // The two halves drawn as small skinned buttons with arrows.
  auto pressed = std::make_shared<int>(-1);
  // Holds which half is down: 0 the upper, 1 the lower, -1 neither. The shared pointer keeps the
  // number alive with the handler and lets the handler be copied without splitting the state.
  Subclass(h, [pressed](HWND w, UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    RECT r;
    GetClientRect(w, &r);
    // An odd height gives the spare row to the lower half: 21 rows split into 10 and 11.
    const int mid = r.bottom / 2;
    switch (msg) {
      case WM_LBUTTONDOWN:
        *pressed = GET_Y_LPARAM(lp) < mid ? 0 : 1;
        InvalidateRect(w, nullptr, FALSE);
        // False on purpose: the handler only notes the half to draw, and the control itself still
        // counts, repeats and takes the capture.
        return false;
      case WM_LBUTTONUP:
      case WM_CAPTURECHANGED:
        *pressed = -1;
        InvalidateRect(w, nullptr, FALSE);
        return false;
      case WM_ERASEBKGND:
        // Claims the erasing as done, since WM_PAINT fills the whole area; a separate erase would
        // flicker.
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
        // Ten-pixel boxes about the middle of each half. With a width of 16 and mid = 10 the upper
        // one is (3, 0) to (13, 10).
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

HWND MakeDropDownList(HWND parent, int id, int x, int y, int width, int height,
                      const std::vector<std::string>& items) {
  HWND h = CreateWindowExW(0, WC_COMBOBOXW, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0,
                           0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  // For a combo box the height takes in the list that drops down, not just the closed field.
  PlaceChild(h, x, y, width, height);
  SetFont(h);
  for (const std::string& item : items)
    SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  // The first item starts selected; with an empty list the call fails and nothing is selected.
  SendMessageW(h, CB_SETCURSEL, 0, 0);
  return h;
}

HWND MakeProgress(HWND parent, int id, int x, int y, int width, int height, int low, int high) {
  HWND h = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 0, 0, 0, 0,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  PlaceChild(h, x, y, width, height);
  SendMessageW(h, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
  // Installed with or without an active skin, unlike the other painting handlers here.
  Subclass(h, [](HWND w, UINT msg, WPARAM, LPARAM, LRESULT& result) {
    if (msg == WM_ERASEBKGND) {
      result = 1;
      return true;
    }
    if (msg != WM_PAINT) return false;
    BufferedPaint p(w);
    PBRANGE range{};
    // Range and position stay in the control and are read at each paint, so the usual PBM_
    // messages go on working.
    SendMessageW(w, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    const int pos = static_cast<int>(SendMessageW(w, PBM_GETPOS, 0, 0));
    const Skin& s = Skin::Current();
    // Asks the parent for its ground as a label would, so the bar blends with whatever surface it
    // sits on. A null answer falls back to the face colour.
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
  // The status bar wants right edges, not widths: at 100% scale 100, 80, -1 becomes 100, 180, -1.
  // An edge of -1 runs to the end of the window, so a negative width belongs last.
  for (int w : partWidths) edges.push_back(w < 0 ? -1 : (x += Scale(w)));
  SendMessageW(h, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  if (!Skin::Current().Active()) return h;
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
      // The low word is the length; the high word holds the part's drawing style and must be
      // dropped.
      const int len = LOWORD(SendMessageW(w, SB_GETTEXTLENGTHW, i, 0));
      std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
      SendMessageW(w, SB_GETTEXTW, i, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(len));
      RECT t{r.left + Scale(6), r.top, r.right - Scale(4), r.bottom};
      // DT_NOPREFIX shows an ampersand as it is, and DT_PATH_ELLIPSIS shortens a long path in its
      // middle, keeping the file name.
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
  // WS_EX_CONTROLPARENT lets Tab reach controls placed inside the pages, and WS_CLIPCHILDREN keeps
  // the painting below from covering them.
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
    // A named copy, because pszText takes a pointer to writable text that must last through the
    // call.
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
    // Only asks for a repaint, as the focus mark is drawn on the selected tab; the message itself
    // still goes on to the control.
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
    // The body starts under the first tab, which takes the tabs to stand in one row. With no tabs
    // the rectangle stays zero and the body fills the control.
    body.top = first.bottom;
    s.TabBody(p.dc(), body);
    for (int i = 0; i < count; ++i) {
      RECT r{};
      SendMessageW(w, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
      wchar_t buf[128] = {};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = buf;
      // Leaves the last place of buf as a zero, so the text is always ended; longer captions are
      // cut when painted.
      item.cchTextMax = 127;
      SendMessageW(w, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
      // The selected tab stands out by two pixels at the left, right and top: (50, 2) to (110, 22)
      // becomes (48, 0) to (112, 22).
      if (i == sel) InflateRect(&r, 2, 0), r.top -= 2;
      s.Tab(p.dc(), r, buf, i == sel, i == sel && GetFocus() == w);
    }
    result = 0;
    return true;
  });
  return h;
}

}  // namespace glimmer

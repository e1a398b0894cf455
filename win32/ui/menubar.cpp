/*
 * Draws a row of menu captions in a child window and runs their popups, which send the chosen
 * command to the owner window. Layout measures the captions and stores their rectangles, and
 * painting and mouse hits both rely on them. Open tracks one popup and returns only when it has
 * closed, while open_ and hot_ tell Paint which caption to highlight. With the skin active a popup
 * entry carries a pointer to its stored MenuItem, from which HandleOwnerMessage sizes, draws and
 * matches it; otherwise the system draws plain strings.
 */
#include "win32/ui/menubar.h"

#include <windowsx.h>

#include <cwctype>

#include "win32/platform/text.h"
#include "win32/ui/dpi.h"
#include "win32/ui/gdi_handles.h"
#include "win32/ui/skin.h"

namespace glimmer {

namespace {

// Finds the character after the first single '&', in upper case, or returns 0 when there is none.
// A doubled "&&" stands for a literal ampersand and is skipped as a pair, so "A&&B &Co" gives 'C'.
wchar_t AccessKey(const std::wstring& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == L'&') {
      if (text[i + 1] != L'&') return static_cast<wchar_t>(std::towupper(text[i + 1]));
      ++i;
    }
  return 0;
}

}  // namespace

void MenuBar::Create(HWND owner, int x, int y, int width, int height) {
  owner_ = owner;
  Window::Create(L"GlimmerMenuBar", "", WS_CHILD | WS_VISIBLE, 0, Scale(x), Scale(y), Scale(width),
                 Scale(height), owner);
  RememberChild(hwnd(), x, y, width, height);
}

// The returned index is the menu's place in order of creation, as AppendItem and Open expect it.
int MenuBar::AddMenu(const std::string& caption, const std::vector<MenuItem>& items) {
  menus_.emplace_back();
  Menu& m = menus_.back();
  m.caption = Wide(caption);
  m.popup = CreatePopupMenu();
  const int index = static_cast<int>(menus_.size()) - 1;
  for (const MenuItem& item : items) AppendItem(index, item);
  Layout();
  return index;
}

// The index must belong to an existing menu, because std::advance does not check it.
void MenuBar::AppendItem(int menu, const MenuItem& item) {
  auto it = menus_.begin();
  std::advance(it, menu);
  // Copied first, because an owner-drawn entry keeps the address of this copy; the caller's item
  // may be gone when the popup is drawn.
  it->items.push_back(item);
  MenuItem& stored = it->items.back();
  const bool separator = item.text == "-";
  // The kind of entry is fixed here, at the time of appending, by whether the skin is active.
  if (Skin::Current().Active()) {
    AppendMenuW(it->popup, MF_OWNERDRAW | (separator ? MF_DISABLED : 0), separator ? 0 : item.id,
                reinterpret_cast<LPCWSTR>(&stored));
  } else if (separator) {
    AppendMenuW(it->popup, MF_SEPARATOR, 0, nullptr);
  } else {
    std::wstring text = Wide(item.text);
    // The tab makes the system set the shortcut in its own column.
    if (!item.shortcut.empty()) text += L"\t" + Wide(item.shortcut);
    AppendMenuW(it->popup, MF_STRING, item.id, text.c_str());
  }
}

// The id is tried in every popup; one that lacks it is left unchanged.
void MenuBar::SetChecked(UINT id, bool checked) {
  for (Menu& m : menus_)
    CheckMenuItem(m.popup, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void MenuBar::SetEnabled(UINT id, bool enabled) {
  for (Menu& m : menus_)
    EnableMenuItem(m.popup, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

bool MenuBar::IsChecked(UINT id) const {
  for (const Menu& m : menus_) {
    const UINT st = GetMenuState(m.popup, id, MF_BYCOMMAND);
    // An id the popup lacks gives -1, which has all bits set and would otherwise read as checked.
    if (st != static_cast<UINT>(-1)) return st & MF_CHECKED;
  }
  return false;
}

// Places the captions from left to right. Unscaled, text widths of 30 and 40 give rectangles from
// 4 to 52 and from 54 to 112: 18 of padding each and a gap of 2.
void MenuBar::Layout() {
  if (!hwnd()) return;
  ClientDC bar(hwnd());
  HDC dc = bar.get();
  Selected font(dc, Skin::Current().Font());
  RECT client;
  GetClientRect(hwnd(), &client);
  int x = Scale(4);
  for (Menu& m : menus_) {
    RECT t{0, 0, 0, 0};
    DrawTextW(dc, m.caption.c_str(), -1, &t, DT_CALCRECT | DT_SINGLELINE);
    m.rect = RECT{x, Scale(2), x + t.right + Scale(18), client.bottom - Scale(2)};
    x = m.rect.right + Scale(2);
  }
  InvalidateRect(hwnd(), nullptr, FALSE);
}

int MenuBar::ItemAt(POINT pt) const {
  int i = 0;
  for (const Menu& m : menus_) {
    if (PtInRect(&m.rect, pt)) return i;
    ++i;
  }
  return -1;
}

bool MenuBar::OpenByAccessKey(wchar_t key) {
  key = static_cast<wchar_t>(std::towupper(key));
  int i = 0;
  for (const Menu& m : menus_) {
    if (AccessKey(m.caption) == key) {
      Open(i);
      return true;
    }
    ++i;
  }
  return false;
}

void MenuBar::Open(int index) {
  if (index < 0 || index >= static_cast<int>(menus_.size())) return;
  auto it = menus_.begin();
  std::advance(it, index);
  open_ = index;
  InvalidateRect(hwnd(), nullptr, FALSE);
  // Painted at once, since TrackPopupMenuEx runs its own message loop and the pressed caption
  // should show before it starts.
  UpdateWindow(hwnd());
  POINT pt{it->rect.left, it->rect.bottom + 1};
  ClientToScreen(hwnd(), &pt);
  TrackPopupMenuEx(it->popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, pt.x, pt.y, owner_,
                   nullptr);
  // The popup has closed by now, so both highlights are dropped.
  open_ = -1;
  hot_ = -1;
  InvalidateRect(hwnd(), nullptr, FALSE);
}

bool MenuBar::HandleOwnerMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  const Skin& s = Skin::Current();
  if (!s.Active()) return false;
  if (msg == WM_MEASUREITEM) {
    auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
    if (mi->CtlType != ODT_MENU) return false;
    const MenuItem* item = reinterpret_cast<const MenuItem*>(mi->itemData);
    if (!item) return false;
    if (item->text == "-") {
      mi->itemWidth = static_cast<UINT>(Scale(60));
      mi->itemHeight = static_cast<UINT>(Scale(7));
    } else {
      RECT t{0, 0, 0, 0}, k{0, 0, 0, 0};
      {
        ClientDC dc(owner_);
        Selected font(dc.get(), s.Font());
        DrawTextW(dc.get(), Wide(item->text).c_str(), -1, &t, DT_CALCRECT | DT_SINGLELINE);
        DrawTextW(dc.get(), Wide(item->shortcut).c_str(), -1, &k, DT_CALCRECT | DT_SINGLELINE);
      }
      // Check strip, text, optional gap with shortcut, and right margin. Unscaled, a text of 80
      // and a shortcut of 40 give 28 + 80 + 28 + 40 + 12 = 188.
      mi->itemWidth =
          static_cast<UINT>(Scale(28) + t.right + (k.right ? Scale(28) + k.right : 0) + Scale(12));
      mi->itemHeight = static_cast<UINT>(Scale(22));
    }
    result = TRUE;
    return true;
  }
  if (msg == WM_DRAWITEM) {
    auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    if (di->CtlType != ODT_MENU) return false;
    const MenuItem* item = reinterpret_cast<const MenuItem*>(di->itemData);
    if (!item) return false;
    RECT r = di->rcItem;
    HBRUSH face = s.Brush(SkinColor::MenuFace);
    FillRect(di->hDC, &r, face);
    // A pale strip behind the check marks, as the skin's popups have.
    RECT strip{r.left, r.top, r.left + Scale(24), r.bottom};
    FillRect(di->hDC, &strip, s.Brush(SkinColor::TabFace));
    if (item->text == "-") {
      RECT line{r.left + Scale(28), (r.top + r.bottom) / 2, r.right - Scale(4),
                (r.top + r.bottom) / 2 + 1};
      FillRect(di->hDC, &line, s.Brush(SkinColor::Border));
      result = TRUE;
      return true;
    }
    const bool selected = di->itemState & ODS_SELECTED;
    const bool disabled = di->itemState & (ODS_DISABLED | ODS_GRAYED);
    // A disabled item under the cursor gets no highlight, so it doesn't look choosable.
    if (selected && !disabled) {
      RECT h{r.left + 2, r.top + 1, r.right - 2, r.bottom - 1};
      s.ButtonFace(di->hDC, h, kHot);
    }
    if (di->itemState & ODS_CHECKED) {
      RECT box{r.left + Scale(6), r.top + Scale(5), r.left + Scale(19), r.top + Scale(18)};
      s.CheckBox(di->hDC, box, kChecked);
    }
    // The insets of 30 and 10 add up to the 28 and 12 reserved when measuring; changing one side
    // alone would clip the text or leave a hole.
    RECT t{r.left + Scale(30), r.top, r.right - Scale(10), r.bottom};
    const unsigned st = disabled ? kDisabled : kNormal;
    s.Text(di->hDC, Wide(item->text), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, st);
    if (!item->shortcut.empty())
      s.Text(di->hDC, Wide(item->shortcut), t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, st);
    result = TRUE;
    return true;
  }
  if (msg == WM_MENUCHAR) {
    // Owner-drawn items carry no text for the system: find the access key.
    const wchar_t key = static_cast<wchar_t>(std::towupper(LOWORD(wp)));
    HMENU popup = reinterpret_cast<HMENU>(lp);
    for (const Menu& m : menus_) {
      if (m.popup != popup) continue;
      int pos = 0;
      for (const MenuItem& item : m.items) {
        if (item.text != "-" && AccessKey(Wide(item.text)) == key) {
          result = MAKELRESULT(pos, MNC_EXECUTE);
          return true;
        }
        // Separators count too, because the reply names the item by its position in the popup.
        ++pos;
      }
    }
    result = MAKELRESULT(0, MNC_IGNORE);
    return true;
  }
  return false;
}

void MenuBar::Paint(HDC dc, const RECT& r) {
  const Skin& s = Skin::Current();
  s.Bar(dc, r);
  RECT line{r.left, r.bottom - 1, r.right, r.bottom};
  FillRect(dc, &line, s.Active() ? s.Brush(SkinColor::Border) : GetSysColorBrush(COLOR_BTNSHADOW));
  int i = 0;
  for (const Menu& m : menus_) {
    const bool open = i == open_, hot = i == hot_;
    // A copy, because DrawEdge takes a rectangle it may change and the stored one also serves hit
    // testing.
    RECT mr = m.rect;
    if (s.Active()) {
      if (open || hot) s.ButtonFace(dc, mr, open ? kPressed : kHot);
    } else if (open || hot) {
      DrawEdge(dc, &mr, open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    s.Text(dc, m.caption, mr, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kNormal);
    ++i;
  }
}

void MenuBar::OnPaint(HDC dc, const RECT& client) {
  PaintBuffer buffer(dc, client);
  Paint(buffer.dc(), client);
}

bool MenuBar::OnMessage(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_CREATE:
    case WM_SIZE:  // also after a DPI change, with the new font
      Layout();
      return false;
    case WM_MOUSEMOVE: {
      const int i = ItemAt(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      if (i != hot_) {
        hot_ = i;
        // A leave request lasts for one notification only, so it is made again whenever the hot
        // caption changes.
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd(), 0};
        TrackMouseEvent(&t);
        InvalidateRect(hwnd(), nullptr, FALSE);
      }
      return false;
    }
    case WM_MOUSELEAVE:
      hot_ = -1;
      InvalidateRect(hwnd(), nullptr, FALSE);
      return false;
    case WM_LBUTTONDOWN: {
      const int i = ItemAt(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      if (i >= 0) Open(i);
      result = 0;
      return true;
    }
  }
  return false;
}

}  // namespace glimmer

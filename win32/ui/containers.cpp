// Containers: the host of controls, group frames and panels, radio groups.
#include <algorithm>

#include "win32/platform/text.h"
#include "win32/ui/widgets.h"

namespace glimmer {

// ---- Container -----------------------------------------------------------------

void Container::CreateChild(HWND parent, int x, int y, int width, int height, DWORD style) {
  Create(L"GlimmerContainer", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | style,
         WS_EX_CONTROLPARENT, Scale(x), Scale(y), Scale(width), Scale(height), parent);
  RememberChild(hwnd(), x, y, width, height);
}

void Container::SetBackground(COLORREF color) {
  background_ = color;
  brush_.reset(CreateSolidBrush(color));
  if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

void Container::EnableChildren(bool enabled) {
  for (HWND c = GetWindow(hwnd(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    EnableWindow(c, enabled);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void Container::Paint(HDC dc, const RECT& client) {
  FillRectColor(dc, client,
                background_ == CLR_INVALID ? Skin::Current().Color(SkinColor::Face) : background_);
}

void Container::OnCommand(int id, int code, HWND control) {
  SendMessageW(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(id, code),
               reinterpret_cast<LPARAM>(control));
}

bool Container::OnNotify(NMHDR* header, LRESULT& result) {
  result =
      SendMessageW(GetParent(hwnd()), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
  return true;
}

void Container::OnScroll(HWND control, int code) {
  SendMessageW(GetParent(hwnd()), WM_HSCROLL, MAKEWPARAM(code, 0),
               reinterpret_cast<LPARAM>(control));
}

void Container::OnPaint(HDC dc, const RECT& client) {
  PaintBuffer buffer(dc, client);
  Paint(buffer.dc(), client);
}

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
      const COLORREF text = LabelColor(ctl, skin.Color(SkinColor::Text));
      SetTextColor(dc, IsWindowEnabled(ctl) ? text : skin.Color(SkinColor::DisabledText));
      SetBkMode(dc, TRANSPARENT);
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
      if (h->code == static_cast<UINT>(NM_CUSTOMDRAW) && lstrcmpiW(cls, TRACKBAR_CLASSW) == 0) {
        result = CDRF_DODEFAULT;
        if (!skin.Active()) return true;
        auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(lp);
        if (cd->dwDrawStage == CDDS_PREPAINT) {
          result = CDRF_NOTIFYITEMDRAW;
        } else if (cd->dwDrawStage == CDDS_ITEMPREPAINT) {
          if (cd->dwItemSpec == TBCD_CHANNEL) {
            skin.TrackChannel(cd->hdc, cd->rc);
            result = CDRF_SKIPDEFAULT;
          } else if (cd->dwItemSpec == TBCD_THUMB) {
            unsigned st = kNormal;
            if (cd->uItemState & CDIS_SELECTED) st |= kPressed;
            if (cd->uItemState & CDIS_HOT) st |= kHot;
            if (!IsWindowEnabled(h->hwndFrom)) st |= kDisabled;
            skin.TrackThumb(cd->hdc, cd->rc, st);
            result = CDRF_SKIPDEFAULT;
          } else if (cd->dwItemSpec == TBCD_TICS) {
            result = CDRF_SKIPDEFAULT;
          }
        }
        return true;
      }
      return OnNotify(h, result);
    }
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
  if (s.Active()) {
    const COLORREF f = s.Color(SkinColor::Face), l = s.Color(SkinColor::Light);
    SetBackground(RGB((GetRValue(f) * 55 + GetRValue(l) * 45) / 100,
                      (GetGValue(f) * 55 + GetGValue(l) * 45) / 100,
                      (GetBValue(f) * 55 + GetBValue(l) * 45) / 100));
  }
}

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

// ---- RadioGroup ----------------------------------------------------------------------

void RadioGroup::Create(HWND parent, int id, const std::string& caption,
                        const std::vector<std::string>& items, int columns, int x, int y, int width,
                        int height) {
  id_ = id;
  Group::Create(parent, caption, x, y, width, height);
  SetWindowLongPtrW(hwnd(), GWLP_ID, id);
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  const int top = 18, left = 10, rowH = (height - top - 6) / std::max(1, rows);
  const int colW = (width - 2 * left) / columns;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int col = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
    auto b = std::make_unique<SkinButton>();
    b->Create(hwnd(), 100 + static_cast<int>(i), ButtonKind::Radio, items[i], left + col * colW,
              top + row * rowH + (rowH - 18) / 2, colW - 4, 18, Glyph::None, i == 0 ? WS_GROUP : 0);
    buttons_.push_back(std::move(b));
  }
}

void RadioGroup::SetItemIndex(int index) {
  index_ = index >= 0 && index < static_cast<int>(buttons_.size()) ? index : -1;
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->SetChecked(static_cast<int>(i) == index_);
}

void RadioGroup::OnCommand(int id, int code, HWND) {
  const int i = id - 100;
  if (code != BN_CLICKED || i < 0 || i >= static_cast<int>(buttons_.size()) || i == index_) return;
  index_ = i;
  SendMessageW(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(id_, BN_CLICKED),
               reinterpret_cast<LPARAM>(hwnd()));
}

}  // namespace glimmer

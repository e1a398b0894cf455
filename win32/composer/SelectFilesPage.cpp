#include "win32/composer/SelectFilesPage.h"

#include "win32/composer/mainUnit.h"
#include "win32/platform/text.h"
#include "win32/ui/gdi_handles.h"

namespace glimmer {

namespace {
enum { kAdd = 1, kDelete, kClear, kList, kUp, kDown, kReverse, kPreview };
}

void SyncListBox(HWND lb, const FileList& list) {
  const int n = static_cast<int>(SendMessageW(lb, LB_GETCOUNT, 0, 0));
  bool same = n == list.Count();
  for (int i = 0; same && i < n; ++i) {
    const int len = static_cast<int>(SendMessageW(lb, LB_GETTEXTLEN, i, 0));
    std::wstring w(static_cast<std::size_t>(len) + 1, L'\0');
    SendMessageW(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(w.data()));
    w.resize(static_cast<std::size_t>(len));
    same = Narrow(w) == list.Item(i);
  }
  if (!same) {
    SendMessageW(lb, WM_SETREDRAW, FALSE, 0);
    SendMessageW(lb, LB_RESETCONTENT, 0, 0);
    int widest = 0;
    ClientDC listDc(lb);
    HDC dc = listDc.get();
    Selected font(dc, reinterpret_cast<HFONT>(SendMessageW(lb, WM_GETFONT, 0, 0)));
    for (const std::string& item : list.Items()) {
      std::wstring w = Wide(item);
      SendMessageW(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
      SIZE sz{};
      GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &sz);
      widest = std::max<int>(widest, sz.cx);
    }
    // Long paths scroll sideways instead of being cut off.
    SendMessageW(lb, LB_SETHORIZONTALEXTENT, widest + 8, 0);
    SendMessageW(lb, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(lb, nullptr, TRUE);
  }
  if (SendMessageW(lb, LB_GETCURSEL, 0, 0) != list.Selected())
    SendMessageW(lb, LB_SETCURSEL, static_cast<WPARAM>(list.Selected()), 0);
}

int ListItemAt(HWND lb, LPARAM point) {
  const LRESULT r = SendMessageW(lb, LB_ITEMFROMPOINT, 0, point);
  if (HIWORD(r)) return -1;  // outside every item
  const int i = LOWORD(r);
  return i < SendMessageW(lb, LB_GETCOUNT, 0, 0) ? i : -1;
}

void SelectFilesPage::CreateControls() {
  addButton_.Create(hwnd(), kAdd, ButtonKind::Glyph, "", 16, 16, 41, 41, Glyph::Add);
  deleteButton_.Create(hwnd(), kDelete, ButtonKind::Glyph, "", 56, 16, 41, 41, Glyph::Delete);
  clearButton_.Create(hwnd(), kClear, ButtonKind::Glyph, "", 96, 16, 41, 41, Glyph::Clear);
  sourceList_ = MakeListBox(hwnd(), kList, 16, 72, 177, 137);
  upButton_.Create(hwnd(), kUp, ButtonKind::Speed, "", 196, 96, 20, 20, Glyph::Up);
  downButton_.Create(hwnd(), kDown, ButtonKind::Speed, "", 196, 129, 20, 20, Glyph::Down);
  reverseButton_.Create(hwnd(), kReverse, ButtonKind::Speed, "", 196, 161, 20, 20, Glyph::Reverse);
  previewPanel_.Create(hwnd(), "  Preview", 224, 32, 169, 25);
  previewCheck_.Create(previewPanel_.hwnd(), kPreview, ButtonKind::Check, "", 148, 4, 17, 17);
  picturePreview_.Create(hwnd(), 225, 73, 167, 135);
  flashPreview_.Create(hwnd(), Scale(225), Scale(73), 0, 0);  // the control takes pixels
  AddNextButton();

  Hints& h = form_.hints();
  h.Set(addButton_.hwnd(), "Add a new item");
  h.Set(deleteButton_.hwnd(), "Delete an item");
  h.Set(clearButton_.hwnd(), "Clear all the items");
  h.Set(upButton_.hwnd(), "Move up");
  h.Set(downButton_.hwnd(), "Move down");
  h.Set(reverseButton_.hwnd(), "Reverse all");

  Subclass(sourceList_, [this](HWND lb, UINT msg, WPARAM, LPARAM lp, LRESULT&) {
    if (msg == WM_MOUSEMOVE) state().ListMouseMove(state().sourceList, ListItemAt(lb, lp));
    return false;
  });
}

void SelectFilesPage::Sync(StateAspect aspect) {
  if (aspect == StateAspect::SourceList) {
    SyncListBox(sourceList_, state().sourceList);
    form_.hints().Set(sourceList_, state().sourceList.hint);
  } else if (aspect == StateAspect::PreviewCheck) {
    previewCheck_.SetChecked(state().previewSourceChecked);
  }
}

void SelectFilesPage::OnControl(int id, int code, HWND) {
  ComposerState& s = state();
  if (id == kList) {
    if (code == LBN_SELCHANGE)
      s.SelectSource(static_cast<int>(SendMessageW(sourceList_, LB_GETCURSEL, 0, 0)));
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kAdd:
      s.AddSourceItems();
      break;
    case kDelete:
      s.DeleteSourceItem();
      break;
    case kClear:
      s.ClearSourceList();
      break;
    case kUp:
      s.MoveListItem(s.sourceList, MoveDirection::Up);
      break;
    case kDown:
      s.MoveListItem(s.sourceList, MoveDirection::Down);
      break;
    case kReverse:
      s.MoveListItem(s.sourceList, MoveDirection::Reverse);
      break;
    case kPreview:
      s.PreviewCheckClick(previewCheck_.Checked());
      break;
  }
}

}  // namespace glimmer

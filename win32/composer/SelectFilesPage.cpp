/*
 * Lets the user fill, order and preview the source list, and supplies the list box that the sounds
 * page uses too. Buttons, selection changes and dropped files become calls on the composer state.
 * The lists are redrawn from the state in Sync, not changed directly by the handlers. PathListBox
 * keeps a copy of the paths it last showed, which tells it when to refill and gives the full path
 * for the hint under the mouse.
 */
#include "win32/composer/SelectFilesPage.h"

#include <shellapi.h>

#include "core/base/text.h"
#include "win32/composer/mainUnit.h"
#include "win32/platform/text.h"
#include "win32/ui/gdi_handles.h"

namespace glimmer {

namespace {
// These ids run from 1 to 9 and must stay clear of kNextButtonId (90), which the base class takes
// before OnControl is called.
enum { kAdd = 1, kDelete, kClear, kList, kUp, kDown, kReverse, kPreview, kAddFolder };

// The arrow cursor comes back when a long add is over.
class WaitCursor {
 public:
  WaitCursor() : old_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(old_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR old_;
};

// The paths dropped on a window (WM_DROPFILES); the drop's memory is freed.
std::vector<std::string> DroppedPaths(HDROP drop) {
  std::vector<std::string> paths;
  // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
  const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < n; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    // The reported length leaves out the terminating null, so a path of 10 characters needs a
    // buffer of 11. The resize then cuts the string back to the 10 copied, or to nothing if the
    // call fails, and an empty path is skipped.
    std::wstring path(length + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
    if (!path.empty()) paths.push_back(Narrow(path));
  }
  DragFinish(drop);
  return paths;
}

}  // namespace

// Has to run before the other methods, since they use the window and the hints pointer without
// checks. The Hints object is not owned and must outlive this list box.
void PathListBox::Create(HWND parent, int id, int x, int y, int width, int height, Hints& hints) {
  hwnd_ = MakeListBox(parent, id, x, y, width, height);
  hints_ = &hints;
  hints_->Set(hwnd_, "");
}

void PathListBox::Sync(const FileList& list) {
  // Refilling is done just when the paths differ from the copy, so a Sync for a new selection or
  // hint keeps the scroll position and does not flicker.
  if (shown_ != list.Items()) {
    shown_ = list.Items();
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    int widest = 0;
    ClientDC listDc(hwnd_);
    HDC dc = listDc.get();
    // The text must be measured with the list box's own font; the device context starts with
    // another one and would give wrong widths.
    Selected font(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    for (const std::string& item : shown_) {
      // The name tells the items apart; their folders are in the hint.
      std::wstring w = Wide(ExtractFileName(item));
      SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
      SIZE sz{};
      GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &sz);
      widest = std::max<int>(widest, sz.cx);
    }
    // A long name scrolls sideways instead of being cut off.
    SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, widest + Scale(8), 0);
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
    // The list may have become shorter than the hinted position. With item 4 hinted and 3 items
    // left, the hint falls back to the list's own; otherwise it is set again, as another path may
    // now stand there.
    if (hintItem_ >= static_cast<int>(shown_.size())) hintItem_ = -1;
    SetHint(hintItem_);
  }
  // This comes after the refill because LB_RESETCONTENT also drops the selection.
  if (SendMessageW(hwnd_, LB_GETCURSEL, 0, 0) != list.Selected())
    SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(list.Selected()), 0);
  if (listHint_ != list.hint) {
    listHint_ = list.hint;
    // While an item's path is showing, the new list hint is just stored; SetHint uses it once the
    // mouse leaves the items.
    if (hintItem_ < 0) SetHint(-1);
  }
}

int PathListBox::ItemAt(LPARAM point) const {
  const LRESULT r = SendMessageW(hwnd_, LB_ITEMFROMPOINT, 0, point);
  if (HIWORD(r)) return -1;  // outside every item
  const int i = LOWORD(r);
  // In an empty list index 0 can come back for a point inside the box. The comparison with the
  // count, 0 < 0, turns it into -1.
  return i < SendMessageW(hwnd_, LB_GETCOUNT, 0, 0) ? i : -1;
}

void PathListBox::MouseMove(LPARAM point) {
  const int item = ItemAt(point);
  if (item != hintItem_) SetHint(item);
}

void PathListBox::SetHint(int item) {
  hintItem_ = item;
  hints_->Set(hwnd_, item >= 0 && item < static_cast<int>(shown_.size())
                         ? shown_[static_cast<std::size_t>(item)]
                         : listHint_);
}

void SelectFilesPage::CreateControls() {
  addButton_.Create(hwnd(), kAdd, ButtonKind::Glyph, "", 16, 16, 41, 41, Glyph::Add);
  deleteButton_.Create(hwnd(), kDelete, ButtonKind::Glyph, "", 56, 16, 41, 41, Glyph::Delete);
  clearButton_.Create(hwnd(), kClear, ButtonKind::Glyph, "", 96, 16, 41, 41, Glyph::Clear);
  addFolderButton_.Create(hwnd(), kAddFolder, ButtonKind::Glyph, "Add folder...", 136, 16, 41, 41,
                          Glyph::AddFolder);
  sourceList_.Create(hwnd(), kList, 16, 72, 177, 137, form_.hints());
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
  h.Set(addFolderButton_.hwnd(), "Add a folder with its subfolders");
  h.Set(upButton_.hwnd(), "Move up");
  h.Set(downButton_.hwnd(), "Move down");
  h.Set(reverseButton_.hwnd(), "Reverse all");

  // Files and folders dragged from Explorer land here.
  DragAcceptFiles(sourceList_.hwnd(), TRUE);
  // The list box gets these messages itself, so the page has to hook its window to see them. A
  // drop is reported as handled with result 0, while a mouse move is only observed and returns
  // false.
  Subclass(sourceList_.hwnd(), [this](HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg == WM_MOUSEMOVE) {
      sourceList_.MouseMove(lp);
      state().ListMouseMove(state().sourceList, sourceList_.ItemAt(lp));
    } else if (msg == WM_DROPFILES) {
      // The paths are copied out and the drop is released before the state starts adding, so the
      // long part works on our own strings.
      const std::vector<std::string> paths = DroppedPaths(reinterpret_cast<HDROP>(wp));
      WaitCursor wait;
      state().DropSourceItems(paths);
      result = 0;
      return true;
    }
    return false;
  });
}

void SelectFilesPage::Sync(StateAspect aspect) {
  if (aspect == StateAspect::SourceList) {
    sourceList_.Sync(state().sourceList);
  } else if (aspect == StateAspect::PreviewCheck) {
    previewCheck_.SetChecked(state().previewSourceChecked);
  }
}

void SelectFilesPage::OnControl(int id, int code, HWND) {
  ComposerState& s = state();
  if (id == kList) {
    // Windows sends LBN_SELCHANGE for the user's choice but not for LB_SETCURSEL, so the selection
    // set in Sync does not come back here as a new one.
    if (code == LBN_SELCHANGE)
      s.SelectSource(static_cast<int>(SendMessageW(sourceList_.hwnd(), LB_GETCURSEL, 0, 0)));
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
    // The braces give WaitCursor a scope of its own: the arrow returns at the break, and the later
    // case labels do not jump over its construction.
    case kAddFolder: {
      WaitCursor wait;
      s.AddSourceFolder();
      break;
    }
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

/*
 * Shows a modal window with a list of thumbnails on the left and a large picture on black beside
 * it. ShowModal creates the window, lets FormShow select and draw the starting item, then runs its
 * own message loop until End sets done_. A later selection arrives as a list notification in
 * OnMessage and goes to ThumbnailClick, where the model fills preview_ and a repaint lets OnPaint
 * draw it. List position, image index and the model's thumbnail number are the same number, so the
 * three must stay in step.
 */
#include "win32/composer/previewFrame.h"

#include <commctrl.h>

#include "win32/platform/text.h"

namespace glimmer {

TPreviewFrameForm::TPreviewFrameForm(const std::string& programFolder)
    : model_(programFolder),
      PreviewOnly(model_.PreviewOnly),
      ChosenTilePath(model_.ChosenTilePath) {
  // The list view class must be registered before OnCreate asks for a WC_LISTVIEWW window.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
}

TPreviewFrameForm::~TPreviewFrameForm() {
  if (images_) ImageList_Destroy(images_);
}

void TPreviewFrameForm::OnCreate() {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  HFONT font = Skin::Current().Font();
  list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL |
                              LVS_SHOWSELALWAYS | LVS_AUTOARRANGE,
                          0, 0, Scale(kListWidth), Scale(kClientHeight - kBottomPanel), hwnd(),
                          nullptr, inst, nullptr);
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  images_ = ImageList_Create(Scale(kThumbSize), Scale(kThumbSize), ILC_COLOR24, 8, 8);
  ListView_SetImageList(list_, images_, LVSIL_NORMAL);
  // Cells as wide as the list less its scroll bar keep the icons in one column: unscaled, with a
  // 17 pixel bar, 121 - 17 - 6 = 98 wide and 64 + 30 = 94 high, the 30 leaving room for the
  // caption.
  ListView_SetIconSpacing(list_, Scale(kListWidth) - GetSystemMetrics(SM_CXVSCROLL) - Scale(6),
                          Scale(kThumbSize + 30));
  int index = 0;
  for (const FrameThumb& t : model_.Thumbnails()) {
    Bitmap thumb = FrameThumbnail(t.path, Scale(kThumbSize));
    if (thumb.empty()) {  // not a bitmap: the error shows when it is selected
      thumb = Bitmap(Scale(kThumbSize), Scale(kThumbSize));
      thumb.fill(96, 96, 96);
    }
    GdiBitmap h(MakeGdiBitmap(thumb));
    // The image list copies the pixels, so the GDI bitmap may go at the end of each pass.
    const int image = ImageList_Add(images_, h.get(), nullptr);
    std::wstring caption = Wide(t.caption);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = index++;
    item.iImage = image;
    item.pszText = caption.data();
    SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  // 381 - 41 + 8 = 348, in design units like the other button coordinates; Layout arrives at the
  // same value for an unchanged height.
  const int y = kClientHeight - kBottomPanel + 8;
  ok_.Create(hwnd(), IDOK, ButtonKind::Push, "OK", 440, y, 75, 25);
  cancel_.Create(hwnd(), IDCANCEL, ButtonKind::Push, "Cancel", 520, y, 75, 25);
}

// Nothing sets done_ back to false, so an instance serves one run.
int TPreviewFrameForm::ShowModal(HWND owner) {
  frame_.Create(*this, L"TPreviewFrameForm", "Preview frames", kClientWidth, kClientHeight, owner,
                SkinnedFrame::kClose);
  // The frame's preview fills its panel at the layout DPI.
  previewWidth_ = Scale(kPreviewWidth);
  previewHeight_ = Scale(kPreviewHeight);
  // The show handler runs before the form appears; a bad tile ends the run
  // there.
  FormShow();
  // The owner has not been disabled yet, so this early return has nothing to restore.
  if (done_) return result_;
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(hwnd(), SW_SHOW);
  SetFocus(PreviewOnly ? ok_.hwnd() : list_);
  MSG m;
  bool quit = false;
  while (!done_) {
    // Zero means WM_QUIT and -1 an error; both leave the loop with result_ still IDCANCEL.
    if (GetMessageW(&m, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    // Gives the plain window dialog keys: Tab moves the focus, and Enter and Esc arrive as
    // WM_COMMAND with IDOK or IDCANCEL.
    if (!IsDialogMessageW(hwnd(), &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
  // The owner comes back before this window goes, so it gets the focus.
  if (owner) EnableWindow(owner, TRUE);
  ShowWindow(hwnd(), SW_HIDE);
  if (owner) SetActiveWindow(owner);
  // This loop swallowed the WM_QUIT, so it is posted again for the loop outside.
  if (quit) PostQuitMessage(static_cast<int>(m.wParam));
  return result_;
}

void TPreviewFrameForm::FormShow() {
  const int position = model_.ShowPosition();
  // Selecting an item sends LVN_ITEMCHANGED at once; the flag mutes it, so the preview is made
  // once, by the direct call below.
  showing_ = true;
  ListView_SetItemState(list_, position, LVIS_SELECTED | LVIS_FOCUSED,
                        LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(list_, position, FALSE);
  showing_ = false;
  ThumbnailClick();
  if (done_) return;
  if (PreviewOnly) {
    EnableWindow(list_, FALSE);
    RECT wr;
    GetWindowRect(hwnd(), &wr);
    // Only the width changes; Layout has to come afterwards because it reads the new client size.
    SetWindowPos(hwnd(), nullptr, 0, 0, Scale(kPreviewOnlyWidth), wr.bottom - wr.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(cancel_.hwnd(), SW_HIDE);
  }
  Layout();
}

void TPreviewFrameForm::Layout() {
  RECT c;
  GetClientRect(hwnd(), &c);
  const int listWidth = PreviewOnly ? 0 : Scale(kListWidth);
  MoveWindow(list_, 0, 0, listWidth, c.bottom - Scale(kBottomPanel), TRUE);
  const int y = Unscale(c.bottom) - kBottomPanel + 8;
  PlaceChild(ok_.hwnd(), PreviewOnly ? 400 : 440, y, 75, 25);
  PlaceChild(cancel_.hwnd(), 520, y, 75, 25);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

// At the design size the left edge is 121 + 8 = 129, leaving 608 - 129 = 479 by 381 - 41 = 340,
// which are kPreviewWidth and kPreviewHeight.
RECT TPreviewFrameForm::MainPanel() const {
  RECT c;
  GetClientRect(hwnd(), &c);
  const int left = (PreviewOnly ? 0 : Scale(kListWidth)) + Scale(kSplitter);
  return RECT{left, 0, c.right, c.bottom - Scale(kBottomPanel)};
}

// Searching from -1 includes item 0; the result is -1 when nothing is selected.
int TPreviewFrameForm::SelectedThumbnail() const {
  return static_cast<int>(
      SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void TPreviewFrameForm::ThumbnailClick() {
  try {
    if (model_.ThumbnailClick(SelectedThumbnail(), previewWidth_, previewHeight_, preview_))
      InvalidateRect(hwnd(), nullptr, FALSE);
  } catch (const std::exception& e) {
    // Caught here so that the exception does not travel through the window procedure when a
    // notification led to this call.
    ShowErrorBox(hwnd(), e.what());
    End(IDCANCEL);
  }
}

// Destroys nothing: ShowModal sees done_ after the current message and does the closing.
void TPreviewFrameForm::End(int result) {
  result_ = result;
  done_ = true;
}

bool TPreviewFrameForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (frame_.Handle(msg, wp, lp, result)) return true;
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        End(LOWORD(wp));
        return true;
      }
      break;
    case WM_CLOSE:
      End(IDCANCEL);
      return true;
    case WM_NOTIFY: {
      const NMHDR* nm = reinterpret_cast<const NMHDR*>(lp);
      if (nm->hwndFrom == list_ && nm->code == static_cast<UINT>(NM_CUSTOMDRAW)) {
        // No selection tint over the thumbnails: only the caption shows it.
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lp);
        // Each stage has to request the next: the list asks for item notices, each item for a
        // notice after it is painted.
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
          result = CDRF_NOTIFYITEMDRAW;
        } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
          result = CDRF_NOTIFYPOSTPAINT;
        } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT) {
          // The thumbnail again over the tinted one of a selected item.
          const int item = static_cast<int>(cd->nmcd.dwItemSpec);
          RECT icon{};
          // LVM_GETITEMRECT reads the wanted part from the left field before it overwrites the
          // rectangle.
          icon.left = LVIR_ICON;
          if (SendMessageW(list_, LVM_GETITEMSTATE, item, LVIS_SELECTED) &&
              SendMessageW(list_, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&icon)))
            ImageList_Draw(images_, item, cd->nmcd.hdc,
                           icon.left + (icon.right - icon.left - Scale(kThumbSize)) / 2,
                           icon.top + (icon.bottom - icon.top - Scale(kThumbSize)) / 2, ILD_NORMAL);
          result = CDRF_DODEFAULT;
        }
        return true;
      }
      if (nm->hwndFrom == list_ && nm->code == LVN_ITEMCHANGED && !showing_) {
        const NMLISTVIEW* lv = reinterpret_cast<const NMLISTVIEW*>(lp);
        // Moving from item 2 to item 5 sends one notice for 2 losing the selection and one for 5
        // gaining it; only the second passes. Pure focus changes fail the XOR test.
        if ((lv->uChanged & LVIF_STATE) && ((lv->uNewState ^ lv->uOldState) & LVIS_SELECTED) &&
            (lv->uNewState & LVIS_SELECTED))
          ThumbnailClick();
      }
      break;
    }
  }
  return false;
}

void TPreviewFrameForm::OnPaint(HDC dc, const RECT& client) {
  RECT bottom{0, client.bottom - Scale(kBottomPanel), client.right, client.bottom};
  FillRect(dc, &bottom, Skin::Current().Brush(SkinColor::Face));
  // The splitter and pnlMain are black; imgPreview sits centred in it.
  const RECT main = MainPanel();
  RECT black{main.left - Scale(kSplitter), 0, main.right, main.bottom};
  FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // A 400 pixel wide picture in a 479 pixel panel starts (479 - 400) / 2 = 39 pixels from the
  // panel's left edge.
  const int x = main.left + (main.right - main.left - preview_.width()) / 2;
  const int y = (main.bottom - preview_.height()) / 2;
  DrawBitmap(dc, preview_, x, y);
}

}  // namespace glimmer

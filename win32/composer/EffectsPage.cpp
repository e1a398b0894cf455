/*
 * Builds the wizard page on which effects are ticked and previewed. The tree view is a mirror: the
 * nodes, their texts and their check states come from the composer state's effect tree, and clicks
 * or the space bar change that tree first and repaint the rows from it afterwards. Row texts are
 * fetched lazily through a callback, so errors can arise while the tree is painting and are posted
 * as a message to be shown later. Moving the selection hands a picture and a style to the
 * transition player, whose animation thread asks the preview panel to repaint.
 */
#include "win32/composer/EffectsPage.h"

#include <cwchar>

#include "core/catalogue/effect_preview.h"
#include "core/imaging/resample.h"
#include "win32/composer/previewFrame.h"
#include "win32/platform/text.h"
#include "win32/ui/dpi.h"

namespace glimmer {

namespace {

// Control ids, counting up from 101; OnControl tells the two check boxes apart by them.
enum : int { kTreeId = 101, kPreviewCheckId, kSelectAllId };
constexpr UINT kShowLaterError = WM_APP + 61;

// State image indexes of the tree's check boxes.
int StateImage(CheckState s) {
  // The indexes start at 1 because a tree view takes state image 0 to mean no image at all.
  return s == CheckState::Checked ? 2 : s == CheckState::Mixed ? 3 : 1;
}

// Packs a node into the item's lParam, with the group above the low 16 bits and entry + 1 within
// them, so that an entry of -1 is stored as 0. Group 2, entry 3 becomes 2 * 65536 + 4 = 131076.
// The packing reverses correctly for groups from 0 up and entries from -1 to 65534.
LPARAM NodeParam(EffectNode n) { return static_cast<LPARAM>(n.group) * 65536 + (n.entry + 1); }
// Undoes NodeParam: 131076 / 65536 gives group 2, and the remainder 4 less 1 gives entry 3.
EffectNode NodeOf(LPARAM p) {
  return EffectNode{static_cast<int>(p / 65536), static_cast<int>(p % 65536) - 1};
}

// The XP look of a check box when the system draws themes; the classic one
// otherwise. uxtheme is loaded by name so the program starts without it.
void DrawCheck(HDC dc, const RECT& r, CheckState s) {
  using Open = HANDLE(WINAPI*)(HWND, LPCWSTR);
  using Draw = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
  using Close = HRESULT(WINAPI*)(HANDLE);
  // Being static, the library is loaded on the first call and stays loaded. A missing library, a
  // missing function or a null theme each leads to the classic drawing below.
  static HMODULE ux = LoadLibraryW(L"uxtheme.dll");
  if (ux) {
    auto open =
        reinterpret_cast<Open>(reinterpret_cast<void*>(GetProcAddress(ux, "OpenThemeData")));
    auto draw =
        reinterpret_cast<Draw>(reinterpret_cast<void*>(GetProcAddress(ux, "DrawThemeBackground")));
    auto close =
        reinterpret_cast<Close>(reinterpret_cast<void*>(GetProcAddress(ux, "CloseThemeData")));
    if (open && draw && close) {
      if (HANDLE theme = open(nullptr, L"BUTTON")) {
        // BP_CHECKBOX; CBS_UNCHECKEDNORMAL, CBS_CHECKEDNORMAL, CBS_MIXEDNORMAL.
        const int part = 3, state = s == CheckState::Checked ? 5 : s == CheckState::Mixed ? 9 : 1;
        draw(theme, dc, part, state, &r, nullptr);
        close(theme);
        return;
      }
    }
  }
  RECT box = r;
  UINT flags = DFCS_BUTTONCHECK | DFCS_FLAT;
  if (s == CheckState::Checked) flags |= DFCS_CHECKED;
  // The mixed look replaces the flags instead of adding to them, because the three-state button is
  // a different type from the plain check box.
  if (s == CheckState::Mixed) flags = DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_FLAT;
  DrawFrameControl(dc, &box, DFC_BUTTON, flags);
}

HIMAGELIST MakeCheckImages() {
  // The check boxes of the tree's rows, at the layout DPI.
  const int size = Scale(16);
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24, 4, 0);
  // Image 0 stays blank because state index 0 is never shown. Images 1 to 3 are unchecked, checked
  // and mixed, in the order StateImage counts on.
  for (int i = 0; i < 4; ++i) {
    Bitmap blank(size, size);
    blank.fill(255, 255, 255);
    GdiBitmap image(MakeGdiBitmap(blank));
    {
      // The inner scope ends both device contexts before ImageList_Add reads the bitmap, which
      // must not be selected into a context at that moment.
      ClientDC screen(nullptr);
      MemoryDC dc(screen.get(), image.get());
      if (i > 0) {
        RECT box{Scale(1), Scale(1), Scale(14), Scale(14)};
        DrawCheck(dc.get(), box,
                  i == 2   ? CheckState::Checked
                  : i == 3 ? CheckState::Mixed
                           : CheckState::Unchecked);
      }
    }
    // The list copies the pixels, so the bitmap may go at the end of each round.
    ImageList_Add(list, image.get(), nullptr);
  }
  return list;
}

}  // namespace

TEffectPreviewPanel::TEffectPreviewPanel() : player_(std::make_unique<TransitionPlayer>()) {}

TEffectPreviewPanel::~TEffectPreviewPanel() {
  // The animation thread must be gone before the window it repaints.
  player_->setFrameCallback(nullptr);
  player_.reset();
}

void TEffectPreviewPanel::CreatePanel(HWND parent, int x, int y, int width, int height) {
  Create(L"TEffectPreviewPanel", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, Scale(x), Scale(y),
         Scale(width), Scale(height), parent, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RememberChild(hwnd(), x, y, width, height);
  RECT c;
  // The player gets the client size, not the requested one, since WS_BORDER takes some of the
  // window's width and height.
  GetClientRect(hwnd(), &c);
  player_->setSize(c.right, c.bottom);
  // The callback captures the bare window handle, so the animation thread touches no member of
  // this object.
  HWND self = hwnd();
  // Runs on the animation thread: only asks for a repaint.
  player_->setFrameCallback([self](const Bitmap&) { InvalidateRect(self, nullptr, FALSE); });
}

// Draws inside withFrame's callback, where the player hands out its current frame. While there is
// no frame yet, drawn stays false and the panel is filled with black, since the background is not
// erased separately.
void TEffectPreviewPanel::OnPaint(HDC dc, const RECT& client) {
  bool drawn = false;
  player_->withFrame([&](const Bitmap& frame) {
    if (!frame.empty()) {
      DrawBitmap(dc, frame, 0, 0);
      drawn = true;
    }
  });
  if (!drawn) FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

EffectsPage::EffectsPage(TSaverForm& form) : WizardSheet(form, WizardPage::Effects) {
  // Registers the tree view's window class, which must exist before CreateControls makes the tree.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&icc);
}

EffectsPage::~EffectsPage() {
  // A tree view does not destroy its state image list, so the page that made it does.
  if (checkImages_) ImageList_Destroy(checkImages_);
}

// The order matters at the end: the tree, its row height and its state images are in place before
// BuildTreeItems inserts rows that refer to those images.
void EffectsPage::CreateControls() {
  treeView_ =
      CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                          TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_NONEVENHEIGHT,
                      0, 0, 0, 0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTreeId)),
                      GetModuleHandleW(nullptr), nullptr);
  PlaceChild(treeView_, 8, 16, 193, 193);
  SendMessageW(treeView_, WM_SETFONT, reinterpret_cast<WPARAM>(Skin::Current().Font()), FALSE);
  // TVS_NONEVENHEIGHT above lets an odd height such as 17 stand; without that style the tree view
  // rounds it down to 16.
  SendMessageW(treeView_, TVM_SETITEMHEIGHT, Scale(kNodeHeight), 0);
  if (Skin::Current().Active()) {
    TreeView_SetBkColor(treeView_, Skin::Current().Color(SkinColor::Window));
    TreeView_SetTextColor(treeView_, Skin::Current().Color(SkinColor::WindowText));
  }
  checkImages_ = MakeCheckImages();
  TreeView_SetImageList(treeView_, checkImages_, TVSIL_STATE);
  // The "  Preview" panel with its check box, over the preview panel.
  previewPanel_.Create(hwnd(), "  Preview", 208, 16, 185, 26);
  // The box sits at x = 185 - 22 = 163 and is 16 wide, so it ends 6 units short of the panel's
  // right edge.
  previewCheck_.Create(previewPanel_.hwnd(), kPreviewCheckId, ButtonKind::Check, "", 185 - 22, 5,
                       16, 16);
  previewCheck_.SetChecked(true);
  effectPreview_.CreatePanel(hwnd(), 208, 48, 185, 161);
  effectPreview_.Player().setStretch(true);
  selectAllCheck_.Create(hwnd(), kSelectAllId, ButtonKind::Check, "Select all", 16, 216, 120, 20);
  AddNextButton();
  BuildTreeItems();
}

EffectTree& EffectsPage::Tree() { return state().effectTree; }

void EffectsPage::Sync(StateAspect aspect) {
  // Aspects other than Effects do not concern this page. For Effects, the number of rows against
  // the number of nodes decides between a full rebuild and a lighter update of the check states,
  // which keeps selection and expansion.
  if (aspect != StateAspect::Effects) return;
  if (items_.size() != Tree().TreeOrder().size())
    BuildTreeItems();
  else
    RefreshStates();
}

// Relies on TreeOrder giving each group before its entries: the handle of the last group inserted
// becomes the parent of the entries that follow. items_ is filled in the same order, which lets
// RefreshStates match rows to nodes by index.
void EffectsPage::BuildTreeItems() {
  TreeView_DeleteAllItems(treeView_);
  items_.clear();
  HTREEITEM group = nullptr;
  for (EffectNode n : Tree().TreeOrder()) {
    TVINSERTSTRUCTW ins{};
    ins.hParent = n.IsGroup() ? TVI_ROOT : group;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    // The text is asked for through TVN_GETDISPINFO when a row needs it, so nodes are not
    // initialised during the build.
    ins.item.pszText = LPSTR_TEXTCALLBACKW;
    ins.item.lParam = NodeParam(n);
    ins.item.cChildren = n.IsGroup() && Tree().HasChildren(n.group) ? 1 : 0;
    ins.item.stateMask = TVIS_STATEIMAGEMASK;
    ins.item.state = INDEXTOSTATEIMAGEMASK(StateImage(Tree().State(n)));
    HTREEITEM item = reinterpret_cast<HTREEITEM>(
        SendMessageW(treeView_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    if (n.IsGroup()) group = item;
    items_.push_back(item);
  }
}

void EffectsPage::RefreshStates() {
  const std::vector<EffectNode> order = Tree().TreeOrder();
  // Both lengths bound the loop, so a tree that has changed size since the last build cannot index
  // past either list.
  for (std::size_t i = 0; i < order.size() && i < items_.size(); ++i)
    TreeView_SetItemState(treeView_, items_[i],
                          INDEXTOSTATEIMAGEMASK(StateImage(Tree().State(order[i]))),
                          TVIS_STATEIMAGEMASK);
}

void EffectsPage::ReportOnce(EffectNode node, const std::string& message) {
  // insert reports false in second when the pair is already there, so repeated repaints of a
  // failing node bring up one box.
  if (!reported_.insert({node.group, node.entry}).second) return;
  // Not from inside the tree's painting: the box comes once it has finished.
  auto* text = new std::string(message);
  // A posted message carries the string's ownership to OnMessage, which frees it. If posting fails
  // nobody will receive it, so it is deleted here.
  if (!PostMessageW(hwnd(), kShowLaterError, 0, reinterpret_cast<LPARAM>(text))) delete text;
}

void EffectsPage::TextRequest(NMTVDISPINFOW* info) {
  // A buffer size of zero or less would make the cchTextMax - 1 below a negative index.
  if (!(info->item.mask & TVIF_TEXT) || info->item.cchTextMax <= 0) return;
  const EffectNode node = NodeOf(info->item.lParam);
  textBuffer_.clear();
  // Exceptions are caught here so that none leaves through the window procedure. The buffer was
  // cleared first, so a node that fails shows an empty text.
  try {
    Tree().NodeValue(node);  // the node's initialisation, on first sight
    textBuffer_ = Wide(Tree().NodeText(node));
  } catch (const std::exception& e) {
    ReportOnce(node, e.what());
  }
  // wcsncpy adds no terminator when the text fills the space. With cchTextMax at 260 it copies at
  // most 259 characters, and the next line ends the text at index 259.
  wcsncpy(info->item.pszText, textBuffer_.c_str(), info->item.cchTextMax - 1);
  info->item.pszText[info->item.cchTextMax - 1] = 0;
}

void EffectsPage::ToggleItem(HTREEITEM item) {
  // The space bar passes a null handle when no row is selected.
  if (!item) return;
  TVITEMW it{};
  it.mask = TVIF_PARAM;
  it.hItem = item;
  TreeView_GetItem(treeView_, &it);
  Tree().Toggle(NodeOf(it.lParam));
  // Rereads all rows, so a change that the toggle makes to other nodes is shown too.
  RefreshStates();
}

void EffectsPage::ShowPreview(const std::string& path, uint8_t style) {
  // Without a loader, an empty bitmap stands in for the picture.
  Bitmap decoded = state().pictureLoader ? state().pictureLoader(path) : Bitmap();
  RECT c;
  GetClientRect(effectPreview_.hwnd(), &c);
  // On black, with its proportions kept.
  Bitmap picture(c.right, c.bottom);
  StretchDraw(picture, FitRect(decoded.width(), decoded.height(), c.right, c.bottom), decoded);
  TransitionPlayer& player = effectPreview_.Player();
  player.setStretch(true);
  player.loadPicture(picture);
  player.setStyle(style);
  player.execute();
}

// Collects what the preview choice depends on and leaves the decision to RunEffectPreview, which
// receives ShowPreview as the callback that plays a path with a style.
void EffectsPage::FocusChanged(EffectNode node) {
  EffectPreviewContext context;
  context.previewChecked = previewCheck_.Checked();
  context.kind = state().CurrentKind;
  context.sources = &state().sourceList.Items();
  RunEffectPreview(context, Tree(), node, state().EffectPreviewIndex,
                   [this](const std::string& path, uint8_t style) { ShowPreview(path, style); });
}

bool EffectsPage::OnNotify(NMHDR* nm, LRESULT& result) {
  if (nm->hwndFrom != treeView_) return Container::OnNotify(nm, result);
  switch (nm->code) {
    case TVN_GETDISPINFOW:
      TextRequest(reinterpret_cast<NMTVDISPINFOW*>(const_cast<NMHDR*>(nm)));
      return true;
    case NM_CLICK: {
      TVHITTESTINFO hit{};
      const DWORD pos = GetMessagePos();
      // NM_CLICK brings no position, so it is taken from the message in screen coordinates. The
      // casts to short keep the sign for monitors left of or above the primary one: 0xFFF6 is -10,
      // not 65526.
      hit.pt = POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
      ScreenToClient(treeView_, &hit.pt);
      TreeView_HitTest(treeView_, &hit);
      // Clicks on the text or the expand button fall through to the tree's own handling.
      if (hit.hItem && (hit.flags & TVHT_ONITEMSTATEICON)) {
        ToggleItem(hit.hItem);
        result = 1;
        return true;
      }
      return false;
    }
    case TVN_KEYDOWN:
      if (reinterpret_cast<const NMTVKEYDOWN*>(nm)->wVKey == VK_SPACE) {
        ToggleItem(TreeView_GetSelection(treeView_));
        // A nonzero result keeps the space out of the tree's incremental search.
        result = 1;
        return true;
      }
      return false;
    case TVN_SELCHANGEDW: {
      const NMTREEVIEWW* tv = reinterpret_cast<const NMTREEVIEWW*>(nm);
      // The new item is null when the selection is merely removed, and then there is nothing to
      // preview.
      if (tv->itemNew.hItem) FocusChanged(NodeOf(tv->itemNew.lParam));
      return true;
    }
  }
  return false;
}

void EffectsPage::OnControl(int id, int code, HWND) {
  if (id == kSelectAllId && code == BN_CLICKED) {
    // The refresh sits in a destructor so that it also runs if SelectAll throws partway, leaving
    // the rows in step with whatever the tree then holds.
    struct Refresh {
      EffectsPage* page;
      ~Refresh() { page->RefreshStates(); }
    } refresh{this};
    Tree().SelectAll(selectAllCheck_.Checked());
  } else if (id == kPreviewCheckId && code == BN_CLICKED) {
    // This box shares the Select Files page's handler, which reads only that
    // page's own box.
    state().PreviewCheckClick(state().previewSourceChecked);
  }
}

bool EffectsPage::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == kShowLaterError) {
    // Takes over the string posted by ReportOnce, so it is freed even if showing the box throws.
    std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lp));
    ShowErrorBox(GetAncestor(hwnd(), GA_ROOT), *text);
    return true;
  }
  return Container::OnMessage(msg, wp, lp, result);
}

}  // namespace glimmer

/*
 * Ties the wizard's windows to the composer state. Menu commands, keys and tab changes arrive
 * through OnMessage and the keyboard filter and go on to the state or the build actions; the state
 * answers through the ComposerView methods, which update the tabs, pages, menu marks, previews and
 * status text. The constructor makes the objects without windows, and Show then creates the
 * windows in an order where later steps use earlier ones. The view is attached after the pages are
 * built and detached in the destructor.
 */
#include "win32/composer/mainUnit.h"

#include "core/base/file.h"
#include "win32/composer/AboutBox.h"
#include "win32/composer/BuildActions.h"
#include "win32/composer/BuildPage.h"
#include "win32/composer/DecoratePage.h"
#include "win32/composer/EffectsPage.h"
#include "win32/composer/OptionsPage.h"
#include "win32/composer/SaverTypePage.h"
#include "win32/composer/SelectFilesPage.h"
#include "win32/composer/SoundsPage.h"
#include "win32/platform/text.h"
#include "win32/ui/dpi.h"

namespace glimmer {

namespace {
constexpr int kClientWidth = 449, kClientHeight = 354;
constexpr int kMenuHeight = 22, kStatusHeight = 22;
constexpr int kPageControlId = 10, kStatusBarId = 11;

// Both tables follow the order of WizardPage, as do the slots of sheets_. The tab index and the
// View menu offset are cast straight to a page, so a page moved in one place must be moved in all.
const char* const kTabCaptions[] = {"Saver Type", "Select Files", "Sounds", "Options",
                                    "Effects",    "Decorate",     "Build"};
const char* const kViewItems[] = {"Saver &Type", "Select &Files", "&Sounds", "&Options",
                                  "&Effects",    "&Decorate",     "&Build"};
}  // namespace

// The four services are declared before state_ in the class, so they are constructed before the
// state that is given them and destroyed after it.
TSaverForm::TSaverForm(const std::string& programFolder)
    : programFolder_(programFolder),
      state_(std::make_unique<ComposerState>(
          ComposerState::Services{dialogs_, music_, registry_, shell_}, programFolder)) {
  state_->primaryScreenSize = PrimaryMonitorSize;
  state_->shortDate = UserShortDate;
  state_->documentsFolder = DocumentsFolder();
  // The product's update page is a setting of its build; without one the
  // menu item stays disabled.
  state_->onlineUpdateAddress = GLIMMERDECK_UPDATE_ADDRESS;
  // The pages receive a form that is still under construction. The base class just stores the
  // reference; the page windows are made later, by Show.
  sheets_[0] = std::make_unique<SaverTypePage>(*this);
  sheets_[1] = std::make_unique<SelectFilesPage>(*this);
  sheets_[2] = std::make_unique<SoundsPage>(*this);
  sheets_[3] = std::make_unique<OptionsPage>(*this);
  sheets_[4] = std::make_unique<EffectsPage>(*this);
  sheets_[5] = std::make_unique<DecoratePage>(*this);
  sheets_[6] = std::make_unique<BuildPage>(*this);
}

TSaverForm::~TSaverForm() {
  // A filter number of 0 means none was installed. The keyboard filter captures this form, so it
  // must be gone before the form is.
  if (keyboardFilter_) RemoveMessageFilter(keyboardFilter_);
  if (flashFilter_) RemoveMessageFilter(flashFilter_);
  if (accelerators_) DestroyAcceleratorTable(accelerators_);
  // The state object still exists here; without this it could call a view whose members are being
  // destroyed.
  state_->SetView(nullptr);
}

// The cast holds because the constructor puts a BuildPage in this slot; the same goes for the next
// method.
BuildPage& TSaverForm::buildPage() { return static_cast<BuildPage&>(Sheet(WizardPage::Build)); }
SelectFilesPage& TSaverForm::selectFilesPage() {
  return static_cast<SelectFilesPage&>(Sheet(WizardPage::SelectFiles));
}

void TSaverForm::Show() {
  frame_.Create(*this, L"GlimmerdeckComposer", ApplicationTitle(), kClientWidth, kClientHeight,
                nullptr);
  // Dialogs, shell calls and music notifications need the window handle, so this follows the
  // creation of the frame.
  dialogs_.SetOwner(hwnd());
  shell_.SetOwner(hwnd());
  music_.SetNotifyWindow(hwnd());
  hints_.Create(hwnd());

  menuBar_.Create(hwnd(), 0, 0, kClientWidth, kMenuHeight);
  CreateMenu();

  std::vector<std::string> tabs(std::begin(kTabCaptions), std::end(kTabCaptions));
  pageControl_ = MakeTabControl(hwnd(), kPageControlId, 16, 40, 417, 281, tabs);
  const RECT area = TabPageArea(pageControl_, 417, 281);
  for (auto& sheet : sheets_) sheet->Build(pageControl_, area);

  statusBar_ = MakeStatusBar(hwnd(), kStatusBarId, {300, -1});
  SendMessageW(statusBar_, SB_SETMINHEIGHT, Scale(kStatusHeight), 0);
  // The bar's top is 354 - 22 = 332, which leaves 11 units below the page control, whose lower
  // edge is at 40 + 281 = 321.
  PlaceChild(statusBar_, 0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight);

  // StateChanged forwards to the pages, so they are built first. The loop then brings the fresh
  // controls in line with the state before anything is visible.
  state_->SetView(this);
  for (auto aspect : {StateAspect::Kind, StateAspect::SourceList, StateAspect::MusicList,
                      StateAspect::Options, StateAspect::Decorate, StateAspect::Build,
                      StateAspect::FlashSound, StateAspect::PreviewCheck})
    StateChanged(aspect);
  // Command uses buildActions_ without a null check, so it must be set before commands can arrive.
  buildActions_ = ConnectBuildActions(*this);
  state_->Startup();
  InstallKeyboard();
  frame_.Show();
  SetFocus(pageControl_);
}

void TSaverForm::InstallMessageFilter() {
  // The handle is taken once, by value, so the Flash control must exist before this runs. Messages
  // to its child windows count as its own.
  HWND flash = selectFilesPage().FlashPreview().hwnd();
  flashFilter_ = AddMessageFilter([flash](MSG& m) {
    return SuppressFlashMenu(m.message, m.hwnd == flash || IsChild(flash, m.hwnd));
  });
}

void TSaverForm::CreateMenu() {
  // The last text of an item is just what the menu displays. The keys themselves are in
  // InstallKeyboard, and the two must be changed together.
  projectMenu_ = menuBar_.AddMenu("&Project", {{"&Load Project", kCmdLoadProject, "Ctrl+O"},
                                               {"&Save Project", kCmdSaveProject, "Ctrl+S"},
                                               {"Save Project &As", kCmdSaveProjectAs, ""},
                                               {"-", 0, ""},
                                               {"&Build Project", kCmdBuildProject, "F5"}});
  std::vector<MenuItem> view;
  // The ids are 110 to 116 for the seven pages and must stay below kCmdOnlineUpdate (120).
  for (int i = 0; i < kWizardPageCount; ++i)
    view.push_back({kViewItems[i], kCmdViewFirst + static_cast<UINT>(i), ""});
  menuBar_.AddMenu("&View", view);
  menuBar_.AddMenu("&Help", {{"&Online update", kCmdOnlineUpdate, ""},
                             {"&About", kCmdAbout, ""},
                             {"&Help", kCmdHelp, ""}});
  menuBar_.SetEnabled(kCmdOnlineUpdate, state_->OnlineUpdateEnabled());
}

void TSaverForm::AddRecentItems() {
  // The separator comes even when the list is empty.
  menuBar_.AppendItem(projectMenu_, {"-", 0, ""});
  const auto& list = state_->RecentList;
  // At most 500 entries are added, with ids 200 to 699; the entry at position 3 gets 203. Command
  // subtracts kCmdRecentFirst to find it again.
  for (std::size_t i = 0; i < list.size() && i < 500; ++i) {
    // "&" in a path is a character of the path, not an access key.
    std::string caption;
    // For example, "R&B.gdp" becomes "R&&B.gdp", which the menu draws with a single "&".
    for (char c : list[i]) caption += c == '&' ? std::string("&&") : std::string(1, c);
    menuBar_.AppendItem(projectMenu_, {caption, kCmdRecentFirst + static_cast<UINT>(i), ""});
  }
}

void TSaverForm::InstallKeyboard() {
  ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(kCmdLoadProject)},
                  {FVIRTKEY | FCONTROL, 'S', static_cast<WORD>(kCmdSaveProject)},
                  {FVIRTKEY, VK_F5, static_cast<WORD>(kCmdBuildProject)}};
  // The count must match the keys array above.
  accelerators_ = CreateAcceleratorTableW(keys, 3);
  HWND self = hwnd();
  keyboardFilter_ = AddMessageFilter([this, self](MSG& m) {
    // The filter also meets messages for other windows of the thread, such as dialogs; false
    // leaves those alone.
    if (!IsWindow(self) || (m.hwnd != self && !IsChild(self, m.hwnd))) return false;
    // The form is disabled while a modal dialog is open, and its shortcuts must not work behind
    // that dialog.
    if (!IsWindowEnabled(self)) return false;
    if (m.message == WM_SYSCHAR && menuBar_.OpenByAccessKey(static_cast<wchar_t>(m.wParam)))
      return true;
    // Alt+F4 closes the form from whichever control has the focus (the tree
    // view of the Effects page swallowed it).
    if (m.message == WM_SYSKEYDOWN && m.wParam == VK_F4) {
      // Posted rather than sent, so the window is not destroyed while this filter is still
      // running.
      PostMessageW(self, WM_SYSCOMMAND, SC_CLOSE, 0);
      return true;
    }
    if (m.message == WM_SYSKEYDOWN && m.wParam == VK_F10) {
      menuBar_.Open(0);
      return true;
    }
    // Accelerators come before IsDialogMessageW, which could otherwise take the key for moving
    // between controls. They arrive as WM_COMMAND with lp 0, the form OnMessage expects.
    if (TranslateAcceleratorW(self, accelerators_, &m)) return true;
    return IsDialogMessageW(self, &m) != 0;
  });
}

void TSaverForm::Command(UINT id) {
  // The two id ranges are tried before the single commands. Id 112, for example, is 112 - 110 = 2,
  // the Sounds page.
  if (id >= kCmdViewFirst && id < kCmdViewFirst + kWizardPageCount) {
    state_->ShowPage(static_cast<WizardPage>(id - kCmdViewFirst));
    return;
  }
  // The bound is the list's present size, so an id beyond its end falls through to the switch and
  // does nothing.
  if (id >= kCmdRecentFirst && id < kCmdRecentFirst + state_->RecentList.size()) {
    buildActions_->LoadProject(state_->RecentList[id - kCmdRecentFirst]);
    return;
  }
  switch (id) {
    case kCmdLoadProject:
      buildActions_->LoadProjectCommand();
      break;
    case kCmdSaveProject:
      buildActions_->SaveProjectCommand();
      break;
    case kCmdSaveProjectAs:
      buildActions_->SaveProjectAs();
      break;
    case kCmdBuildProject:
      buildActions_->scButBuildClick();
      break;
    case kCmdOnlineUpdate:
      state_->OnlineUpdateClick();
      break;
    case kCmdAbout:
      ShowAboutBox(hwnd());
      break;
    case kCmdHelp:
      state_->HelpClick();
      break;
  }
}

bool TSaverForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  // The frame and the menu bar get each message first; what they handle does not reach the switch.
  // Returning false at the end leaves a message unhandled.
  if (frame_.Handle(msg, wp, lp, result)) return true;
  if (menuBar_.HandleOwnerMessage(msg, wp, lp, result)) return true;
  switch (msg) {
    case WM_COMMAND:
      // Menu items and accelerators come with lp 0, whereas a control sends its window handle
      // there and is ignored here.
      if (lp == 0) Command(LOWORD(wp));
      result = 0;
      return true;
    case WM_NOTIFY: {
      auto* h = reinterpret_cast<NMHDR*>(lp);
      if (h->hwndFrom == pageControl_) {
        // The tab row: the page follows at once; a mouse click (which comes
        // after the change) runs the page-change check, arrow keys do not.
        if (h->code == static_cast<UINT>(TCN_SELCHANGE))
          state_->SetActivePage(
              static_cast<WizardPage>(SendMessageW(pageControl_, TCM_GETCURSEL, 0, 0)));
        else if (h->code == static_cast<UINT>(NM_CLICK))
          state_->PageChangeCheck();
      }
      result = 0;
      return true;
    }
    case WM_SYSCOMMAND:
      // Alt alone or Alt + a key no menu has: no beep, no system menu loop.
      if ((wp & 0xFFF0) == SC_KEYMENU && lp != ' ') {
        result = 0;
        return true;
      }
      return false;
    case WM_CLOSE:
      state_->CloseQuery();  // never refuses
      // This sends WM_DESTROY before it returns, so the branch below runs inside this call.
      DestroyWindow(hwnd());
      result = 0;
      return true;
    case WM_DESTROY:
      state_->Close();  // ends with Closed: the message loop ends
      result = 0;
      return true;
  }
  return false;
}

// ---- ComposerView ---------------------------------------------------------------

void TSaverForm::StateChanged(StateAspect aspect) {
  // The page change is handled here, not in the pages' Sync, because it concerns the tab row, the
  // visibility of all sheets and the View menu's marks together.
  if (aspect == StateAspect::Page) {
    const int active = static_cast<int>(state_->ActivePage());
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so moving the tab from here does not call
    // SetActivePage again.
    if (SendMessageW(pageControl_, TCM_GETCURSEL, 0, 0) != active)
      SendMessageW(pageControl_, TCM_SETCURSEL, active, 0);
    for (int i = 0; i < kWizardPageCount; ++i) {
      ShowWindow(sheets_[i]->hwnd(), i == active ? SW_SHOW : SW_HIDE);
      menuBar_.SetChecked(kCmdViewFirst + static_cast<UINT>(i),
                          state_->ViewChecked(static_cast<WizardPage>(i)));
    }
    InvalidateRect(pageControl_, nullptr, FALSE);
    return;
  }
  // Each built sheet gets the aspect and picks out what concerns it; a sheet without a window has
  // no controls to update yet.
  for (auto& sheet : sheets_)
    if (sheet->hwnd()) sheet->Sync(aspect);
}

void TSaverForm::ShowStatusText(const std::string& text) {
  SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
  // Painted at once, so the text appears even if long work keeps the message loop from running.
  UpdateWindow(statusBar_);
}

void TSaverForm::ShowPicturePreview(const Bitmap* picture) {
  selectFilesPage().PicturePreview().SetPicture(picture);
}

void TSaverForm::SetFlashPreviewSize(int width, int height) {
  // The sizes come in unscaled units, while the Flash control takes pixels.
  selectFilesPage().FlashPreview().SetSize(Scale(width), Scale(height));
}

void TSaverForm::SetFlashMovie(const std::string& movie) {
  selectFilesPage().FlashPreview().SetMovie(movie);
}

void TSaverForm::SetFlashVariable(const std::string& name, const std::string& value) {
  selectFilesPage().FlashPreview().SetVariable(name, value);
}

void TSaverForm::ShowError(const std::string& message) { ShowErrorBox(hwnd(), message); }

}  // namespace glimmer

#pragma once
// The composer's main window: the skinned frame, the menu bar, the page
// control scPageWiz with the seven wizard pages, and the status bar. It owns
// the composer state and the platform services, turns user actions into
// state calls, and shows the state (ComposerView).
#include <array>
#include <memory>
#include <string>

#include "core/composer/state.h"
#include "win32/composer/WizardSheet.h"
#include "win32/platform/win_platform.h"
#include "win32/ui/FlashControl.h"
#include "win32/ui/frame.h"
#include "win32/ui/menubar.h"
#include "win32/ui/widgets.h"
#include "win32/ui/window.h"

namespace glimmer {

class SelectFilesPage;
class BuildPage;
class BuildActions;

// Menu commands.
enum MenuCommand : UINT {
  kCmdLoadProject = 101,
  kCmdSaveProject,
  kCmdSaveProjectAs,
  kCmdBuildProject,
  kCmdViewFirst = 110,  // + WizardPage
  kCmdOnlineUpdate = 120,
  kCmdAbout,
  kCmdHelp,
  kCmdRecentFirst = 200,  // + position in RecentList
};

class TSaverForm : public Window, public ComposerView {
 public:
  explicit TSaverForm(const std::string& programFolder);
  ~TSaverForm() override;

  // Creates the window and its pages, runs the start-up steps, shows it.
  void Show();

  ComposerState& state() { return *state_; }
  Hints& hints() { return hints_; }
  MenuBar& menu() { return menuBar_; }
  HWND StatusBar() const { return statusBar_; }
  HWND PageControl() const { return pageControl_; }
  WizardSheet& Sheet(WizardPage page) { return *sheets_[static_cast<int>(page)]; }
  BuildPage& buildPage();
  SelectFilesPage& selectFilesPage();
  WinMediaPlayer& mpPreMusic() { return music_; }
  // The Build page's and the project menu's commands; made by Show().
  BuildActions& actions() { return *buildActions_; }

  // ComposerView
  void StateChanged(StateAspect aspect) override;
  void ShowStatusText(const std::string& text) override;
  void ShowPicturePreview(const Bitmap* picture) override;
  void SetFlashPreviewSize(int width, int height) override;
  void SetFlashMovie(const std::string& movie) override;
  void SetFlashVariable(const std::string& name, const std::string& value) override;
  void ShowError(const std::string& message) override;
  void RecentListLoaded() override { AddRecentItems(); }
  void InstallMessageFilter() override;
  void Closed() override { PostQuitMessage(0); }

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void CreateMenu();
  void AddRecentItems();
  void InstallKeyboard();
  void Command(UINT id);
  void HelpClick();

  std::string programFolder_;
  WinDialogs dialogs_;
  WinMediaPlayer music_;
  WinRegistry registry_;
  WinShell shell_;
  std::unique_ptr<ComposerState> state_;

  SkinnedFrame frame_;
  MenuBar menuBar_;             // TeMenuBar1
  HWND pageControl_ = nullptr;  // scPageWiz
  HWND statusBar_ = nullptr;    // sttsBar1
  Hints hints_;
  std::array<std::unique_ptr<WizardSheet>, kWizardPageCount> sheets_;
  HACCEL accelerators_ = nullptr;
  int keyboardFilter_ = 0, flashFilter_ = 0;
  int projectMenu_ = 0;
  // The Build page's and the project menu's commands (BuildActions.h).
  std::unique_ptr<BuildActions> buildActions_;
};

}  // namespace glimmer

#pragma once
// TSaverConfigForm: the settings dialog Windows opens with /c. It lets the
// user change, for this one saver file, the quit mode, the interval, the
// frame and the screen resolution; "Save" stores them in the current user's
// registry and the package stays untouched.
#include <windows.h>

#include <functional>
#include <string>

#include "core/player/saver_config.h"
#include "win32/ui/frame.h"
#include "win32/ui/widgets.h"

namespace glimmer {

// One tab's page: its controls' notifications go to the form.
class ConfigPage : public Container {
 public:
  std::function<void(int id, int code)> onCommand;
  std::function<void(HWND control)> onScroll;

 protected:
  void OnCommand(int id, int code, HWND) override {
    if (onCommand) onCommand(id, code);
  }
  void OnScroll(HWND control, int) override {
    if (onScroll) onScroll(control);
  }
};

// A fixed picture drawn in place: a small landscape in a frame.
class FramePicture : public Container {
 public:
  explicit FramePicture(bool masked) : masked_(masked) {}

 protected:
  void Paint(HDC dc, const RECT& r) override;

 private:
  bool masked_;
};

class TSaverConfigForm : public Window {
 public:
  // False when the program should end without showing the dialog.
  bool FormCreate();
  // Shows the dialog modally; true when it closed with "Save".
  bool ShowModal();

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  bool OnEraseBackground(HDC dc) override;

 private:
  void CreateControls();
  void ShowControls();
  void ResolutionChanged();  // trkbScreenSize's change
  void SaveClicked();        // TeButton1's click
  void SelectPage(int page);

  SaverConfig config_;
  std::string programPath_;
  SkinnedFrame frame_;
  HWND pageTabs_ = nullptr;  // scPageWiz
  ConfigPage options_, decorate_;
  RadioGroup quitModeGroup_;  // RdoGpQuitMode
  // grpInterval, grpbScreenSolution, TeGroupBox2
  Group intervalGroup_, resolutionGroup_, framesGroup_;
  HWND delayEdit_ = nullptr, spinButtons_ = nullptr;  // SpnDelayTime and its buttons
  // trkbScreenSize, lblScreenSizeDisplay
  HWND resolutionTrackBar_ = nullptr, resolutionLabel_ = nullptr;
  // chkUseFrame, chkEveryMonitor, chkPanZoom, chkShuffle, TeButton1 ("Save"),
  // TeButton2 ("Cancel")
  SkinButton useFrameCheck_, everyMonitorCheck_, panZoomCheck_, shuffleCheck_, saveButton_,
      cancelButton_;
  FramePicture framePicture_{false}, maskPicture_{true};  // imgFrame, imgMask
  bool done_ = false, saved_ = false;
};

}  // namespace glimmer

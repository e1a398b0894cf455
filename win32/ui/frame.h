#pragma once
// The skinned window frame of a top-level window: border, caption band with
// the system-menu mark and the close, minimise, roll-up and tray buttons,
// and the opening animation. With the skin off the window keeps the
// system's own frame and opens without animation.
//
// The window passes its messages to Handle() first; Create() makes the
// window with the right style and a client area of the asked size.
#include <windows.h>

#include <string>

#include "win32/ui/window.h"

namespace glimmer {

class SkinnedFrame {
 public:
  enum Buttons : unsigned {
    kClose = 1,
    kMinimise = 2,
    kRollUp = 4,
    kTray = 8,
    kAll = kClose | kMinimise | kRollUp | kTray,
  };

  // Creates `window` as a top-level window, centred, with the given client size.
  void Create(Window& window, const std::wstring& className, const std::string& caption,
              int clientWidth, int clientHeight, HWND owner, unsigned buttons = kAll);
  // Shows the window, with an opening animation drawn at random when skinned.
  void Show();
  bool Handle(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  bool RolledUp() const { return rolledUp_; }
  bool InTray() const { return inTray_; }

 private:
  enum Part { kNone, kSysMenu, kCloseButton, kMinButton, kRollButton, kTrayButton, kCaption };
  RECT ButtonRect(Part part) const;  // window coordinates
  Part HitPart(POINT screen) const;
  void PaintFrame();
  void Execute(Part part);
  void ToggleRollUp();
  void ToTray();
  void FromTray();
  void Animate();

  HWND hwnd_ = nullptr;
  unsigned buttons_ = kAll;
  bool skinned_ = false, active_ = true, rolledUp_ = false, inTray_ = false;
  int fullHeight_ = 0;
  Part hot_ = kNone, pressed_ = kNone;
};

}  // namespace glimmer

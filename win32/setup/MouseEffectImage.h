#pragma once
// A picture that reacts to the mouse: one picture normally, one under the
// mouse and one while the left button is down. A click raises onClick, and so
// do Enter and Space while it has the focus (it is a tab stop and shows the
// focus as a push button does).
#include <functional>

#include "win32/ui/gdi_handles.h"
#include "win32/ui/window.h"

namespace glimmer {

class TMouseEffectImage : public Window {
 public:
  // Sized to OriginPicture.
  void Create(HWND parent, int x, int y);

  GdiBitmap OriginPicture, OverPicture, DownPicture;
  bool RevertOnLeave = false;
  std::function<void()> onClick;

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void OnPaint(HDC dc, const RECT& client) override;
  bool OnEraseBackground(HDC) override { return true; }  // OnPaint covers it all

 private:
  void ShowPicture(const GdiBitmap* p);
  const GdiBitmap* shown_ = nullptr;
  bool tracking_ = false;
  bool down_ = false;
  bool keyDown_ = false;
};

}  // namespace glimmer

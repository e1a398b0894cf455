#pragma once
// TPicShow: the transition component of the show. A child window that holds
// the picture it shows and plays a numbered transition style to the next one,
// Step percent of the way every Delay milliseconds. Stretch and Center lay the
// picture out in the window the way the engine's layout does.
#include <windows.h>

#include "core/imaging/bitmap.h"
#include "core/player/slide_show.h"
#include "win32/ui/window.h"

namespace glimmer {

class TPicShow : public Window, public TransitionView {
 public:
  // A hidden, black child of `parent`.
  void CreateIn(HWND parent);
  void SetBounds(int left, int top, int width, int height);
  void SetVisible(bool visible);

  bool Busy() override { return running_; }
  void Stop() override;
  void SetStyle(int style) override { style_ = style; }
  void LoadPicture(const std::string& path) override;
  void Execute() override;

  bool Stretch = true;
  bool Center = true;
  int Step = 4;    // percent of the way per frame
  int Delay = 40;  // milliseconds between frames

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void Advance();
  void Paint(HDC dc);

  int width_ = 0, height_ = 0;
  int style_ = 0;
  int progress_ = 0;  // percent
  bool running_ = false;
  Bitmap picture_;  // as loaded
  Bitmap shown_;    // what the window shows when no transition runs
  Bitmap from_, to_, frame_;
};

}  // namespace glimmer

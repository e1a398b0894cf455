#pragma once
// TPicShow: the show's transition component as a child window. The engine's
// transition player animates on a thread of its own; each frame it publishes
// invalidates the window, and painting blits that frame as it is. With the
// show options it also pans and zooms each picture between transitions, at
// the refresh rate of its monitor, and draws the picture's caption.
#include <windows.h>

#include "core/package/settings.h"
#include "core/player/slide_show.h"
#include "core/transitions/transition_player.h"
#include "win32/ui/window.h"

namespace glimmer {

// What the show draws besides the pictures themselves.
struct ShowDressing {
  bool panZoom = false;
  int interval = 8;  // seconds a picture stays: the pan-and-zoom's duration
  // Captions: the options that hold them (none when null) and the height of
  // the screen they are sized for.
  const ShowOptions* captions = nullptr;
  int screenHeight = 0;
};

class TPicShow : public Window, public TransitionView {
 public:
  TPicShow();
  // A hidden, black child of `parent`, with Stretch and Center on.
  void CreateIn(HWND parent);
  void SetBounds(int left, int top, int width, int height);
  void SetVisible(bool visible);
  // From the next picture on; the frame rate is that of the window's monitor.
  void SetDressing(const ShowDressing& dressing);

  bool Busy() override { return player_.busy(); }
  void Stop() override { player_.stop(); }
  void SetStyle(int style) override { player_.setStyle(style); }
  // Decodes the file; the loader's error names it.
  void LoadPicture(const std::string& path, int item) override;
  void Execute() override { player_.execute(); }

 protected:
  void OnDestroy() override;
  void OnPaint(HDC dc, const RECT& client) override;
  bool OnEraseBackground(HDC) override { return true; }  // OnPaint covers it all

 private:
  TransitionPlayer player_;
  ShowDressing dressing_;
};

}  // namespace glimmer

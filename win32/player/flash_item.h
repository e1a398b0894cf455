#pragma once
// The Flash item of the show and the preview windows.
#include <windows.h>

#include "core/player/slide_show.h"
#include "win32/ui/FlashControl.h"

namespace glimmer {

// The Flash control as the slide show drives it.
class FlashMovieView : public MovieView {
 public:
  explicit FlashMovieView(FlashControl& control) : control_(control) {}
  void SetMovie(const std::string& path) override { control_.SetMovie(path); }
  void SetBackgroundColor(int color) override { control_.SetBackgroundColor(color); }
  void SetVariable(const std::string& name, const std::string& value) override {
    control_.SetVariable(name, value);
  }
  void Play() override { control_.Play(); }
  int TotalFrames() override { return control_.TotalFrames(); }
  int CurrentFrame() override { return control_.CurrentFrame(); }

 private:
  FlashControl& control_;
};

// The one place a window keeps its Flash item: the control that plays a
// Flash saver's animations (hidden and empty in a picture saver) and the
// view the slide show plays them through, which is null until the control
// is made.
class FlashItem {
 public:
  // A silent item (the preview) never opens the sound device.
  void Create(HWND parent, bool silent) {
    control_.SetSilent(silent);
    control_.Create(parent, 0, 0, 0, 0);
    player_ = &view_;
  }
  FlashControl& control() { return control_; }
  MovieView* player() { return player_; }

 private:
  FlashControl control_;
  FlashMovieView view_{control_};
  MovieView* player_ = nullptr;
};

}  // namespace glimmer

/*
 * Lets code that knows only the MovieView interface drive a FlashControl. Each call is passed
 * straight on, and the view holds no playback state of its own.
 */
#pragma once
// The show's and the preview's view of the Flash control.
#include "core/player/slide_show.h"
#include "win32/ui/FlashControl.h"

namespace glimmer {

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
  // Not owned: the control must outlive this view.
  FlashControl& control_;
};

}  // namespace glimmer

#pragma once
// The Flash control: plays SWF movies with our own engine (core/swf) at
// their frame rate, drawing each frame at the control's own size into a DIB
// that one blit paints, and their sound through the wave output.
// Its operations are those the composer's preview and the player use: the
// movie to load, the background colour, total and current frame, play, and
// setting a variable of the loaded movie. No Flash installation is used.
#include <memory>
#include <string>

#include "core/imaging/bitmap.h"
#include "win32/ui/window.h"

namespace glimmer {

namespace swf {
class MoviePlayback;
namespace sound {
class SoundMixer;
}
}  // namespace swf
class WinWaveOutput;

class FlashControl : public Window {
 public:
  FlashControl();
  ~FlashControl() override;

  void Create(HWND parent, int x, int y, int width, int height);
  // A silent control (the screen-saver preview) never opens the sound
  // device; set before the first movie.
  void SetSilent(bool silent) { silent_ = silent; }
  // Loads a movie and starts playing it; a name that does not exist or a
  // file that is not a movie leaves the stage empty. The variables of the
  // previous movie are gone.
  void SetMovie(const std::string& movie);
  const std::string& Movie() const { return movie_; }
  // 0xRRGGBB behind the movie (the movie's own colour until set); -1 gives
  // the movie's own colour back.
  void SetBackgroundColor(int color);
  void SetVariable(const std::string& name, const std::string& value);
  std::string GetVariable(const std::string& name) const;
  void Play();
  void Stop();
  bool Playing() const;
  int TotalFrames() const;   // 0 with no movie
  int CurrentFrame() const;  // counted from 0
  // 0 x 0 hides the control.
  void SetSize(int width, int height);
  // A key the window with the focus got, for the movie's Key object and
  // key events (the control itself takes no focus). Mouse input reaches
  // the movie through the control's own messages.
  void KeyInput(bool down, int virtualKey);

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void OnPaint(HDC dc, const RECT& client) override;
  bool OnEraseBackground(HDC) override { return true; }  // OnPaint covers it all
  void OnDestroy() override;

 private:
  void Tick();
  void Redraw();
  // The control's size, its monitor and DPI to the movie.
  void TellView();
  void Unload();

  std::string movie_;
  // The mixer outlives the output that pulls it, and the movie that feeds it.
  std::unique_ptr<swf::sound::SoundMixer> mixer_;
  std::unique_ptr<WinWaveOutput> output_;
  std::unique_ptr<swf::MoviePlayback> player_;
  Bitmap frame_;
  int background_ = -1;
  bool timer_ = false;
  bool silent_ = false;
};

}  // namespace glimmer

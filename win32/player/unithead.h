#pragma once
// TMainForm: the full-screen show window. Its creation does the whole
// start-up (unpacking, stored settings, layout, frame); a one-second timer
// runs the slide show; every message of the program passes its input filter
// before it is dispatched, and the QuitMode input closes it.
#include <windows.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/imaging/bitmap.h"
#include "core/player/input_filter.h"
#include "core/player/load_package.h"
#include "core/player/music_playlist.h"
#include "core/player/show_layout.h"
#include "core/player/slide_show.h"
#include "win32/platform/win_platform.h"
#include "win32/player/flash_item.h"
#include "win32/player/pic_show.h"
#include "win32/player/taskbar.h"
#include "win32/ui/window.h"

namespace glimmer {

class TMonitorForm;
class TFrameManager;

class TMainForm : public Window, private PackageEvents {
 public:
  // tempDir: the folder of this process's own into which it unpacks.
  TMainForm(TaskbarGuard& taskbar, const std::string& tempDir);
  ~TMainForm() override;

  // Creates the window, still hidden, and runs the start-up. False when the
  // program ends at once: no package, no effect, a screen too small, or any
  // error of the start-up, after its message.
  bool FormCreate();
  // Shows the window over the screen and runs the program's message loop
  // (every message passes FilterInput first) until the window has closed.
  int Run();

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void OnPaint(HDC dc, const RECT&) override { FormPaint(dc); }
  bool OnEraseBackground(HDC) override { return true; }  // FormPaint covers it all

 private:
  enum class StartUp { Continue, End };
  StartUp StartShow();
  StartUp SetUpShow();
  void SlidingTimerTimer();
  // True when the message must not be dispatched.
  bool FilterInput(const MSG& m);
  void FormKeyPress();
  void EndShow();
  void FormClose();
  void FormPaint(HDC dc);
  void Message(const char* text);
  void CoverOtherMonitors();
  void FormResize();
  void ClickFlashControl();  // btnFlashFull's click
  // What a monitor's transition component draws besides the pictures.
  ShowDressing Dressing(int screenHeight) const;

  void FirstMusicUnpacked(const std::string& path) override;
  void FirstMovieUnpacked(const std::string& path) override;

  TaskbarGuard& taskbar_;
  int screenWidth_ = 0, screenHeight_ = 0;
  std::string tempDir_;  // TempDir
  std::string programPath_;
  std::string firstMovie_;  // the animation with Index 0, started after the walk
  LoadedPackage package_;   // ActiveSettings, counts, effects, unpacked files
  ShowLayout layout_;
  InputFilter input_;
  ShowEnding ending_;
  int filterId_ = 0;  // FilterInput, once start-up has finished
  bool inTick_ = false;
  std::mt19937 random_;
  std::unique_ptr<SlideShow> show_;
  Bitmap background_;  // imgBackGround: the frame and black around the pictures
  TPicShow pictures_;  // PicShow1
  // The Flash control: hidden and empty in a picture saver, the
  // PictureArea in a Flash saver.
  FlashItem flash_;
  // btnFlashFull, hidden; a Space key sent to it is its click, which clicks
  // the Flash control (on every resize).
  HWND flashClickButton_ = nullptr;
  std::unique_ptr<WinMediaPlayer> musicPlayer_;
  std::unique_ptr<MusicPlaylist> music_;  // mpBack
  // The size the pictures were prepared at (the package's resolution).
  int pictureWidth_ = 0, pictureHeight_ = 0;
  bool everyMonitor_ = true;  // the stored "Show on every monitor"
  bool finerTimer_ = false;   // timeBeginPeriod(1) is in force
  std::unique_ptr<TFrameManager> frames_;
  std::vector<std::unique_ptr<TMonitorForm>> monitors_;
  // All monitors' transition components, when more than one shows pictures.
  std::unique_ptr<MonitorTransitions> transitions_;
};

}  // namespace glimmer

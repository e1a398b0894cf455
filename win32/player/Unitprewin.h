#pragma once
// TSaverPreviewForm: the saver in the small monitor picture of the Display
// Properties dialog. A borderless black child of the monitor's window that
// plays the package as built: pictures with random transitions, or the
// animations one after another. No sound, no frame, no input.
#include <windows.h>

#include <memory>
#include <random>
#include <string>

#include "core/player/preview_package.h"
#include "core/player/slide_show.h"
#include "win32/player/flash_movie_view.h"
#include "win32/player/pic_show.h"
#include "win32/ui/FlashControl.h"
#include "win32/ui/window.h"

namespace glimmer {

class TSaverPreviewForm : public Window {
 public:
  // Creates the window as a child of `parent`, covering it, and reads the
  // package. False when the program ends at once (no package, no effect);
  // after an error the window stays, black, with its parent.
  // tempDir: the folder of this process's own into which it unpacks.
  bool FormCreate(HWND parent, const std::string& tempDir);
  // Shows the window and runs its modal loop until the window is gone.
  void ShowModal();

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  bool StartPreview();
  void SetUpPreview();
  void PlayMovie(const std::string& path);
  void Timer1Timer();
  void FormClose() {}  // the monitor's owner ends the preview

  std::string TempDir;
  PreviewPackage package_;  // ActiveSettings, counts, effects, unpacked files
  std::unique_ptr<SlideShow> show_;
  std::mt19937 random_;
  TPicShow PicShow1;
  // The Flash control, silent: the preview has no sound.
  FlashControl flash_;
  FlashMovieView flashView_{flash_};
  MovieView* FlashPlayer = &flashView_;
  bool inTick_ = false;
  bool done_ = false;
};

}  // namespace glimmer

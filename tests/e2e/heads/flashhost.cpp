// A window holding one FlashControl, as the composer's preview and the show
// hold theirs. It writes a generated animation into the temporary folder
// and plays it: a red square crossing a dark blue stage above a still green
// bar, 24 frames at 12 fps. With "wrapper" it plays the animation through
// the sound wrapper movie, set up with variables as the callers do. The
// caption tells the control's current and total frames.
//   flashhost [wrapper]
#include <windows.h>

#include <cstdio>
#include <string>

#include "core/base/file.h"
#include "core/swf/sound_wrapper.h"
#include "tools/swfwriter/swf_writer.h"
#include "win32/platform/text.h"
#include "win32/ui/FlashControl.h"
#include "win32/ui/window.h"

namespace glimmer {
namespace {

constexpr int kWidth = 320, kHeight = 240;

std::vector<uint8_t> Animation() {
  swfw::Bytes tags;
  swfw::SetBackgroundColor(tags, 0, 0, 128);
  swfw::DefineRectShape(tags, 1, {0, 800, 0, 800}, 255, 0, 0);   // 40 x 40 px
  swfw::DefineRectShape(tags, 2, {0, 6400, 0, 400}, 0, 200, 0);  // the still bar
  swfw::PlaceObject1(tags, 2, 1, swf::Matrix::Translate(0, 4400));
  for (int f = 0; f < 24; ++f) {
    swfw::Place p;
    p.depth = 2;
    if (f == 0)
      p.id = 1;
    else
      p.move = true;
    p.hasMatrix = true;
    p.matrix = swf::Matrix::Translate(f * 240.0, 1600);  // 12 px a frame
    swfw::PlaceObject(tags, p);
    swfw::ShowFrame(tags);
  }
  return swfw::Movie(8, {0, kWidth * 20, 0, kHeight * 20}, 12, 24, tags.b);
}

class HostWindow : public Window {
 public:
  void Open(bool wrapper) {
    Create(L"GlimmerFlashHost", "Flash host", WS_POPUP | WS_VISIBLE, 0, 100, 100, kWidth, kHeight,
           nullptr);
    flash_.Create(hwnd(), 0, 0, kWidth, kHeight);
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    std::string folder = Narrow(tmp);
    std::string anim = folder + "flashhost-anim.swf";
    WriteWholeFile(anim, Animation());
    if (wrapper) {
      SwfStage stage;
      stage.widthPx = kWidth;
      stage.heightPx = kHeight;
      std::string nofile = folder + "nofile.swf";
      WriteWholeFile(nofile, MakeSoundWrapperMovie(stage));
      flash_.SetMovie(nofile);
      flash_.SetBackgroundColor(0);
      flash_.SetVariable("swfname", anim);
      flash_.SetVariable("start", "1");
      flash_.SetVariable("soundVolumn", "0");
    } else {
      flash_.SetMovie(anim);
      flash_.Play();
    }
    SetTimer(hwnd(), 1, 100, nullptr);
  }

 protected:
  bool OnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) override {
    if (msg == WM_TIMER) {
      std::string caption = "Flash host frame " + std::to_string(flash_.CurrentFrame()) + " of " +
                            std::to_string(flash_.TotalFrames()) +
                            " level1=" + flash_.GetVariable("_level1/:_totalframes");
      SetWindowTextW(hwnd(), Wide(caption).c_str());
      result = 0;
      return true;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return false;
  }

 private:
  FlashControl flash_;
};

}  // namespace
}  // namespace glimmer

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR cmd, int) {
  glimmer::HostWindow host;
  try {
    host.Open(cmd && std::wstring(cmd).find(L"wrapper") != std::wstring::npos);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "flashhost: %s\n", e.what());
    return 1;
  }
  return glimmer::RunMessageLoop();
}

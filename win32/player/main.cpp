// player.exe: the head of every built saver. Windows starts it with the
// screen-saver arguments; the first one picks the mode.
#include <windows.h>

#include "win32/platform/win_platform.h"
#include "win32/player/player_modes.h"
#include "win32/ui/window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace glimmer;
  SetApplicationTitle("Glimmerdeck");
  int rc = 0;
  Guarded(nullptr, [&] {
    const PlayerCommand cmd = ChoosePlayerMode(CommandLineArguments());
    switch (cmd.mode) {
      case PlayerMode::Preview:
        rc = RunPreview(cmd);
        break;
      case PlayerMode::Settings:
        rc = RunSettings();
        break;
      case PlayerMode::Show:
        rc = RunShow();
        break;
    }
  });
  return rc;
}

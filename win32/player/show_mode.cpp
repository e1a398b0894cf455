#include <windows.h>

#include "core/player/unpacked_files.h"
#include "win32/platform/win_platform.h"
#include "win32/player/player_modes.h"
#include "win32/player/taskbar.h"
#include "win32/player/unithead.h"

namespace glimmer {

int RunShow() {
  // Declared first so it outlives the window: whatever ends the program, the
  // taskbar comes back.
  TaskbarGuard taskbar;
  // The unpacked files go when the show ends, after the window (and the
  // media layer, which holds the music open) is gone.
  UnpackFolder folder(WinSystemFolders().TempFolder(), GetCurrentProcessId());
  TMainForm form(taskbar, folder.path());
  if (!form.FormCreate()) return 0;
  return form.Run();
}

}  // namespace glimmer

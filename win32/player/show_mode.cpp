#include <windows.h>

#include "win32/player/player_modes.h"
#include "win32/player/taskbar.h"
#include "win32/player/unithead.h"

namespace glimmer {

int RunShow() {
  // Declared first so it outlives the window: whatever ends the program, the
  // taskbar comes back.
  TaskbarGuard taskbar;
  TMainForm form(taskbar);
  if (!form.FormCreate()) return 0;
  return form.Run();
}

}  // namespace glimmer

#include <windows.h>

#include "core/package/reader.h"
#include "win32/platform/text.h"
#include "win32/platform/win_platform.h"
#include "win32/player/player_modes.h"
#include "win32/ui/window.h"

namespace glimmer {

namespace {
const char* const kNoPackage = "Initialize screen saver error. Try to create it over again please.";
}

int RunShow() {
  WinSystemFolders folders;
  ChunkWalker walker(folders.ModuleFileName());
  if (!walker.Open()) {
    MessageBoxW(nullptr, Wide(kNoPackage).c_str(), Wide(ApplicationTitle()).c_str(),
                MB_OK | MB_TASKMODAL);
    return 0;
  }
  // The show itself comes with the show window.
  return 0;
}

int RunSettings() { return 0; }

int RunPreview(const PlayerCommand&) { return 0; }

}  // namespace glimmer

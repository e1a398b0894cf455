#include "win32/player/player_modes.h"

namespace glimmer {

// The settings dialog comes with its own change.
int RunSettings() { return 0; }

}  // namespace glimmer

#include "win32/player/player_modes.h"

namespace glimmer {

// The preview window comes with its own change.
int RunPreview(const PlayerCommand&) { return 0; }

}  // namespace glimmer

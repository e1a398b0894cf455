#pragma once
// The three things a saver can be started to do.
#include "core/player/command_line.h"

namespace glimmer {

int RunShow();
int RunSettings();
int RunPreview(const PlayerCommand& cmd);

}  // namespace glimmer

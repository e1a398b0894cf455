#pragma once
// Which of the three screen-saver modes the player runs, from its arguments.
// Only the first argument decides: exactly "/p" is the preview, a second
// character of c or C the settings dialog, anything else the show.
#include <cstdint>
#include <string>
#include <vector>

namespace glimmer {

enum class PlayerMode { Show, Settings, Preview };

struct PlayerCommand {
  PlayerMode mode = PlayerMode::Show;
  // Preview only: the parent window's handle as the second argument gave it.
  uint64_t parentWindow = 0;
  bool parentValid = false;  // false when the second argument is no number
};

// `args` excludes the program name.
PlayerCommand ChoosePlayerMode(const std::vector<std::string>& args);

}  // namespace glimmer

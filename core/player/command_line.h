#pragma once
// Which of the three screen-saver modes the player runs, from its arguments.
// Only the first argument decides: exactly "/p" is the preview, a second
// character of c or C the settings dialog, and so is no argument at all (the
// shell's "Configure"); anything else is the show.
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

// The preview's second argument: a decimal integer, with an optional sign
// (two's complement for a negative one). False for anything else; whether a
// window has that handle is the system's to say.
bool ParseWindowHandle(const std::string& text, uint64_t& handle);

// `args` excludes the program name.
PlayerCommand ChoosePlayerMode(const std::vector<std::string>& args);

}  // namespace glimmer

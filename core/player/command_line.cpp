#include "core/player/command_line.h"

namespace glimmer {

PlayerCommand ChoosePlayerMode(const std::vector<std::string>& args) {
  PlayerCommand cmd;
  if (args.empty()) return cmd;
  const std::string& first = args[0];
  if (first == "/p") {
    cmd.mode = PlayerMode::Preview;
    if (args.size() > 1 && !args[1].empty() && args[1].size() <= 20) {
      uint64_t v = 0;
      bool ok = true;
      for (char c : args[1]) {
        if (c < '0' || c > '9') {
          ok = false;
          break;
        }
        v = v * 10 + uint64_t(c - '0');
      }
      cmd.parentValid = ok;
      cmd.parentWindow = ok ? v : 0;
    }
    return cmd;
  }
  if (first.size() >= 2 && (first[1] == 'c' || first[1] == 'C')) cmd.mode = PlayerMode::Settings;
  return cmd;
}

}  // namespace glimmer

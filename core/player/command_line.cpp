#include "core/player/command_line.h"

namespace glimmer {

PlayerCommand ChoosePlayerMode(const std::vector<std::string>& args) {
  PlayerCommand cmd;
  // Windows's "Configure" command starts a saver without arguments.
  if (args.empty()) {
    cmd.mode = PlayerMode::Settings;
    return cmd;
  }
  const std::string& first = args[0];
  if (first == "/p") {
    cmd.mode = PlayerMode::Preview;
    if (args.size() > 1) cmd.parentValid = ParseWindowHandle(args[1], cmd.parentWindow);
    return cmd;
  }
  if (first.size() >= 2 && (first[1] == 'c' || first[1] == 'C')) cmd.mode = PlayerMode::Settings;
  return cmd;
}

bool ParseWindowHandle(const std::string& text, uint64_t& handle) {
  // A decimal integer, signed as the run time reads one: a handle is the
  // low 32 bits of it, as the system hands handles to 32-bit programs.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size() || text.size() - i > 19) return false;
  uint64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + uint64_t(text[i] - '0');
  }
  handle = negative ? uint64_t(0) - v : v;
  return true;
}

}  // namespace glimmer

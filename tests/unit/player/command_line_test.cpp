/*
 * Checks how the player's arguments select a mode, and how the argument after /p is read as the
 * number of the preview's parent window.
 */
#include "core/player/command_line.h"

#include <gtest/gtest.h>

namespace glimmer {
namespace {

// The settings letter counts as the second character, in either case, whatever stands before or
// after it, so "xc" matches and "c" does not. The preview switch must be the whole argument, and
// arguments after the first do not change the mode.
TEST(PlayerMode, FirstArgumentDecides) {
  struct Case {
    std::vector<std::string> args;
    PlayerMode mode;
  } cases[] = {
      {{}, PlayerMode::Settings},  // the shell's "Configure"
      {{""}, PlayerMode::Show},
      {{"/s"}, PlayerMode::Show},
      {{"/a", "123"}, PlayerMode::Show},
      {{"/P", "123"}, PlayerMode::Show},  // only lower-case /p previews
      {{"/p1234"}, PlayerMode::Show},
      {{"/p", "1234"}, PlayerMode::Preview},
      {{"/c"}, PlayerMode::Settings},
      {{"/C"}, PlayerMode::Settings},
      {{"-c"}, PlayerMode::Settings},
      {{"/c:1234"}, PlayerMode::Settings},
      {{"xc"}, PlayerMode::Settings},
      {{"c"}, PlayerMode::Show},
      {{"/s", "/c"}, PlayerMode::Show},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    EXPECT_EQ(ChoosePlayerMode(c.args).mode, c.mode) << joined;
  }
}

// Signed text wraps into 64 bits, so "-5" becomes 2^64 - 5. Twenty nines exceed that range and are
// invalid, as is text with anything left after the digits. A bad handle still leaves the mode at
// Preview.
TEST(PlayerMode, PreviewParentHandle) {
  const struct {
    const char* text;
    bool valid;
    uint64_t handle;
  } cases[] = {
      {"66052", true, 66052u},
      {"0", true, 0u},
      {"+12", true, 12u},
      {"-1", true, ~uint64_t(0)},  // a number; no window has that handle
      {"-5", true, uint64_t(0) - 5},
      {"12x", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"0x10", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    const PlayerCommand cmd = ChoosePlayerMode({"/p", c.text});
    EXPECT_EQ(cmd.mode, PlayerMode::Preview);
    EXPECT_EQ(cmd.parentValid, c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(cmd.parentWindow, c.handle) << c.text;
    }
  }
  EXPECT_FALSE(ChoosePlayerMode({"/p"}).parentValid);
}

}  // namespace
}  // namespace glimmer

#include "core/player/command_line.h"

#include <gtest/gtest.h>

namespace glimmer {
namespace {

TEST(PlayerMode, FirstArgumentDecides) {
  struct Case {
    std::vector<std::string> args;
    PlayerMode mode;
  } cases[] = {
      {{}, PlayerMode::Show},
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

TEST(PlayerMode, PreviewParentHandle) {
  auto ok = ChoosePlayerMode({"/p", "66052"});
  EXPECT_TRUE(ok.parentValid);
  EXPECT_EQ(ok.parentWindow, 66052u);
  for (auto bad : {std::vector<std::string>{"/p"}, {"/p", "12x"}, {"/p", ""}, {"/p", "-5"}})
    EXPECT_FALSE(ChoosePlayerMode(bad).parentValid);
}

}  // namespace
}  // namespace glimmer

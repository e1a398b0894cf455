/*
 * Pins the exact bytes of a generated SWF movie and of the action program its first frame runs, so
 * a change to either builder shows up here.
 */
#include "core/swf/sound_wrapper.h"

#include <gtest/gtest.h>

#include <string>

namespace glimmer {
namespace {

// Stops at the end of v, so a vector that is too short gives a shorter string and a failed
// comparison, not a read past the end.
std::string Hex(const std::vector<uint8_t>& v, size_t from, size_t n) {
  std::string s;
  char buf[4];
  for (size_t i = from; i < from + n && i < v.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02X ", v[i]);
    s += buf;
  }
  if (!s.empty()) s.pop_back();
  return s;
}

TEST(SoundWrapper, Frame1ActionsAreTheKnownProgram) {
  auto a = SoundWrapperFrame1Actions();
  ASSERT_EQ(a.size(), 170u);
  // The three branches skip exactly their blocks: 63, 46 and 55 bytes.
  EXPECT_EQ(Hex(a, 19, 5), "9D 02 00 3F 00");
  // Offsets count from the end of the five-byte branch: 19 + 5 + 63 and 36 + 5 + 46 both land on
  // 87, just past the load at 83. The third, 109 + 5 + 55, lands on 169, the closing zero.
  EXPECT_EQ(Hex(a, 36, 5), "9D 02 00 2E 00");
  EXPECT_EQ(Hex(a, 109, 5), "9D 02 00 37 00");
  EXPECT_EQ(Hex(a, 83, 4), "9A 01 00 00");  // loadMovieNum into _level1
  EXPECT_EQ(a.back(), 0);
}

TEST(SoundWrapper, MovieLayout) {
  auto m = MakeSoundWrapperMovie({});
  EXPECT_EQ(std::string(m.begin(), m.begin() + 3), "FWS");
  EXPECT_EQ(m[3], 6);
  EXPECT_EQ(m[4] | m[5] << 8 | m[6] << 16 | m[7] << 24, static_cast<int>(m.size()));
  EXPECT_EQ(Hex(m, 8, 9), "78 00 07 D0 00 00 17 70 00");  // 800 x 600 in twips
  EXPECT_EQ(Hex(m, 17, 4), "00 1E 02 00");                // 30 fps, 2 frames
  EXPECT_EQ(Hex(m, 21, 5), "43 02 00 00 00");             // black background
  // AA is 170, the length of the program tested above.
  EXPECT_EQ(Hex(m, 26, 6), "3F 03 AA 00 00 00");          // DoAction, long header
  // The second frame's actions go to frame 0 and play, so the movie loops.
  EXPECT_EQ(Hex(m, m.size() - 15, 15), "40 00 07 03 81 02 00 00 00 06 00 40 00 00 00");
  auto big = MakeSoundWrapperMovie({1600, 1200, 24 << 8, 10, 20, 30});
  EXPECT_EQ(big[8] >> 3, 16);  // 32000 twips need 16 signed bits
}

}  // namespace
}  // namespace glimmer

#pragma once
// The sound wrapper movie ("nofile.swf"): a two-frame SWF 6 movie that loads
// the real animation into _level1 when the host sets start="1", and applies
// soundVolumn as the global volume. The player plays an animation through it
// to silence or level the animation's own sound.
#include <cstdint>
#include <vector>

namespace glimmer {

struct SwfStage {
  int widthPx = 800;
  int heightPx = 600;
  uint16_t frameRate88 = 30 << 8;  // 8.8 fixed point
  uint8_t red = 0, green = 0, blue = 0;
};

// _level0 fixes stage size, rate and background for every level, so the
// wrapper is made with those of the animation it will carry.
std::vector<uint8_t> MakeSoundWrapperMovie(const SwfStage& stage);

// The frame-1 actions on their own (for tests and the movie above).
std::vector<uint8_t> SoundWrapperFrame1Actions();

}  // namespace glimmer

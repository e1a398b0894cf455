// Reads whatever bytes it is given as a movie (any of the three header
// forms), plays a few frames and draws them, as the control does.
#include <cstdint>
#include <vector>

#include "core/swf/player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glimmer;
  using namespace glimmer::swf;
  try {
    auto def = std::make_shared<const MovieDef>(std::vector<uint8_t>(data, data + size));
    PlayerLimits limits;
    limits.actionsPerFrame = 20000;
    Player player(def, limits);
    player.onTrace = [](const std::string&) {};
    Bitmap target(64, 48, PixelFormat::Bgra32);
    for (int i = 0; i < 6; ++i) {
      player.advance();
      if (i % 2 == 1) player.render(target);
    }
  } catch (const SwfError&) {
  }
  return 0;
}

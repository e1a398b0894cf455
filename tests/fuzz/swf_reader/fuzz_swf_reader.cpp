// Reads whatever bytes it is given as a movie (any of the three header
// forms) and plays a few frames: timelines, sprites and their scripts. The
// drawing has a fuzz target of its own.
#include <cstdint>
#include <vector>

#include "core/swf/player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glimmer;
  using namespace glimmer::swf;
  try {
    auto def = std::make_shared<const MovieDef>(std::vector<uint8_t>(data, data + size));
    PlayerLimits limits;
    limits.actionsPerFrame = 5000;
    Player player(def, limits);
    player.onTrace = [](const std::string&) {};
    for (int i = 0; i < 6; ++i) player.advance();
  } catch (const SwfError&) {
  }
  return 0;
}

// Runs whatever bytes it is given as the actions of a movie's first two
// frames, with a named sprite to reach by paths, a second level to load
// and the host setting variables between frames.
#include <cstdint>
#include <vector>

#include "core/swf/player.h"
#include "tools/swfwriter/swf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glimmer;
  using namespace glimmer::swf;
  std::vector<uint8_t> code(data, data + size);
  swfw::Bytes tags;
  swfw::DefineRectShape(tags, 1, {0, 200, 0, 200}, 255, 0, 0);
  swfw::Bytes inner;
  swfw::PlaceObject1(inner, 1, 1);
  swfw::Tag(inner, 12, code);
  swfw::ShowFrame(inner);
  swfw::ShowFrame(inner);
  swfw::DefineSprite(tags, 2, 2, inner.b);
  swfw::Place p;
  p.depth = 1;
  p.id = 2;
  p.name = "clip";
  swfw::PlaceObject(tags, p);
  swfw::Tag(tags, 12, code);
  swfw::ShowFrame(tags);
  swfw::Tag(tags, 12, code);
  swfw::ShowFrame(tags);
  std::vector<uint8_t> movie = swfw::Movie(size % 2 ? 6 : 8, {0, 2000, 0, 2000}, 12, 2, tags.b);
  try {
    PlayerLimits limits;
    limits.actionsPerFrame = 5000;
    Player player(std::make_shared<const MovieDef>(movie), limits);
    player.onTrace = [](const std::string&) {};
    player.loader = [&](const std::string&, const std::string&) {
      return LoadedMovie{movie, "loaded.swf"};
    };
    for (int i = 0; i < 3; ++i) {
      player.advance();
      player.setVariable("start", "1");
      player.getVariable("/clip:x");
    }
  } catch (const SwfError&) {
  }
  return 0;
}

// Runs whatever bytes it is given as the actions of a movie's first two
// frames, as the sprite's init actions and as the clip event handlers of a
// named sprite (load, enterFrame, unload, the pointer's and the keys') and
// after the sprite's last ShowFrame, beside a placed text field and video,
// with the sprite exported for attachMovie, a second level to load and the
// host setting variables, moving and clicking the pointer, pressing a key
// and drawing the stage between frames; the third frame removes the
// sprite. The objects scripts no longer reach are collected every frame.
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
  swfw::Tag(inner, 12, code);  // after the last ShowFrame: runs once, on stopping
  swfw::DefineSprite(tags, 2, 2, inner.b);
  // A text field and a video, placed for scripts to reach by name and depth.
  swfw::Bytes text;
  text.u16(3);
  swfw::Bits bounds;
  swfw::PutRect(bounds, {0, 400, 0, 200});
  text.add(bounds.b);
  text.u16(0);
  text.str("");
  swfw::Tag(tags, 37, text.b);
  swfw::Bytes video;
  for (uint32_t v : {4u, 2u, 16u, 16u}) video.u16(v);
  video.u16(0);
  swfw::Tag(tags, 60, video.b);
  swfw::Place p;
  p.depth = 1;
  p.id = 2;
  p.name = "clip";
  p.clipActions = {
      {0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x400 | 0x800 | 0x2000 | 0x4000, code}};
  swfw::PlaceObject(tags, p);
  for (uint16_t id : {3, 4}) {
    swfw::Place other;
    other.depth = id - 1;
    other.id = id;
    other.name = id == 3 ? "field" : "video";
    swfw::PlaceObject(tags, other);
  }
  swfw::Bytes exports;
  exports.u16(1);
  exports.u16(2);
  exports.str("clip");
  swfw::Tag(tags, 56, exports.b);
  swfw::Bytes init;
  init.u16(2);
  init.add(code);
  swfw::Tag(tags, 59, init.b);
  swfw::Tag(tags, 12, code);
  swfw::ShowFrame(tags);
  swfw::Tag(tags, 12, code);
  swfw::ShowFrame(tags);
  swfw::RemoveObject2(tags, 1);
  swfw::ShowFrame(tags);
  std::vector<uint8_t> movie =
      swfw::Movie(5 + static_cast<int>(size % 4), {0, 2000, 0, 2000}, 12, 3, tags.b);
  try {
    PlayerLimits limits;
    limits.actionsPerFrame = 5000;
    Player player(std::make_shared<const MovieDef>(movie), limits);
    player.onTrace = [](const std::string&) {};
    player.loader = [&](const std::string&, const std::string&) {
      return LoadedMovie{movie, "loaded.swf"};
    };
    Bitmap stage(64, 64, PixelFormat::Bgra32);
    for (int i = 0; i < 4; ++i) {
      player.advance();
      player.setVariable("start", "1");
      player.getVariable("/clip:x");
      player.render(stage);
      player.mouseMove(5 + i, 5);
      player.mouseButton(true);
      player.mouseButton(false);
      player.key(true, 65 + i, 'a' + i);
      player.key(false, 65 + i, 'a' + i);
      player.collectGarbage();
    }
  } catch (const SwfError&) {
  }
  return 0;
}

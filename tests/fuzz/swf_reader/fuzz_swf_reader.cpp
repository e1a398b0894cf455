// Reads whatever bytes it is given as a movie (any of the three header
// forms) and plays a few frames: timelines, sprites and their scripts, with
// their sound tags fed to a mixer and mixed as a frame's share each frame.
// The drawing has a fuzz target of its own.
#include <cstdint>
#include <vector>

#include "core/swf/playback/timeline_sound.h"
#include "core/swf/player.h"
#include "core/swf/sound/mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glimmer;
  using namespace glimmer::swf;
  try {
    auto def = std::make_shared<const MovieDef>(std::vector<uint8_t>(data, data + size));
    PlayerLimits limits;
    limits.actionsPerFrame = 5000;
    sound::SoundMixer mixer;
    TimelineSound sound(mixer);
    Player player(def, limits);
    player.hooks = &sound;
    player.onTrace = [](const std::string&) {};
    std::vector<int16_t> out(2 * 4410);
    for (int i = 0; i < 6; ++i) {
      player.advance();
      sound.prune();
      mixer.setVolume(player.volume());
      mixer.mix(out.data(), 4410);
    }
  } catch (const SwfError&) {
  }
  return 0;
}

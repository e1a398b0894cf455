#pragma once
// The sound side of one movie (a level): its dictionary of sounds and the
// tags its timelines hand over as they run, in tag bodies. A damaged sound
// tag is skipped; the movie plays on without that sound.
//
//   DefineSound 14      -> defineSound(body, size)
//   ExportAssets 56 /
//   SymbolClass 76      -> nameSound(name, id), for StartSound2
//   StartSound 15       -> startSound(body, size)
//   StartSound2 89      -> startSound2(body, size)
//   SoundStreamHead 18,
//   SoundStreamHead2 45 -> openStream(body, size, frameRate), per timeline
//   SoundStreamBlock 19 -> mixer().streamBlock(id, frameIndex, body, size)
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/swf/sound/mixer.h"

namespace glimmer::swf::sound {

class MovieSound {
 public:
  explicit MovieSound(SoundMixer& mixer) : mixer_(mixer) {}

  void defineSound(const uint8_t* body, std::size_t size);
  void nameSound(const std::string& name, uint16_t id);
  void startSound(const uint8_t* body, std::size_t size);
  void startSound2(const uint8_t* body, std::size_t size);
  // 0 for a head too short to read.
  SoundMixer::StreamId openStream(const uint8_t* body, std::size_t size, double frameRate);

  SoundMixer::Sound sound(uint16_t id) const;
  // The SkippedSoundName of every sound we do not play, in definition order.
  const std::vector<std::string>& skipped() const { return skipped_; }
  SoundMixer& mixer() { return mixer_; }

 private:
  SoundMixer& mixer_;
  std::map<uint16_t, SoundMixer::Sound> sounds_;
  std::map<std::string, uint16_t> names_;
  std::vector<std::string> skipped_;
};

}  // namespace glimmer::swf::sound

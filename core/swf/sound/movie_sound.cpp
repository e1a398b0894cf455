#include "core/swf/sound/movie_sound.h"

#include "core/swf/records.h"

namespace glimmer::swf::sound {

void MovieSound::defineSound(const uint8_t* body, std::size_t size) {
  DefineSoundTag tag;
  try {
    tag = ParseDefineSound(body, size);
  } catch (const SwfError&) {
    return;
  }
  auto decoded = std::make_shared<DecodedSound>(DecodeDefineSound(tag));
  if (!decoded->skipped.empty()) skipped_.push_back(decoded->skipped);
  // The first definition of an id stands, as for every character.
  sounds_.emplace(tag.id, std::move(decoded));
}

void MovieSound::nameSound(const std::string& name, uint16_t id) { names_[name] = id; }

SoundMixer::Sound MovieSound::sound(uint16_t id) const {
  auto it = sounds_.find(id);
  return it == sounds_.end() ? nullptr : it->second;
}

void MovieSound::startSound(const uint8_t* body, std::size_t size) {
  try {
    StartSoundTag t = ParseStartSound(body, size);
    if (auto s = sound(t.soundId)) mixer_.startSound(s, t.info);
  } catch (const SwfError&) {
  }
}

void MovieSound::startSound2(const uint8_t* body, std::size_t size) {
  try {
    StartSound2Tag t = ParseStartSound2(body, size);
    auto it = names_.find(t.className);
    if (it == names_.end()) return;
    if (auto s = sound(it->second)) mixer_.startSound(s, t.info);
  } catch (const SwfError&) {
  }
}

SoundMixer::StreamId MovieSound::openStream(const uint8_t* body, std::size_t size,
                                            double frameRate) {
  try {
    SoundStreamHeadTag head = ParseSoundStreamHead(body, size);
    const std::string skip = SkippedSoundName(head.stream.format);
    if (!skip.empty()) skipped_.push_back(skip);
    return mixer_.openStream(head, frameRate);
  } catch (const SwfError&) {
    return 0;
  }
}

}  // namespace glimmer::swf::sound

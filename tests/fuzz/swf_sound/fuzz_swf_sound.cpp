// The sound tags and decoders on arbitrary bytes, through the mixer. The
// first byte picks the path:
//   0: a DefineSound body, started plainly;
//   1: a length byte, a StartSound body of that length, a DefineSound body;
//   2: a SoundStreamHead body (4 bytes, 6 for MP3), then stream blocks, each
//      a UI16 length and its body.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/swf/records.h"
#include "core/swf/sound/decoders.h"
#include "core/swf/sound/mixer.h"
#include "core/swf/sound/sound_tags.h"

using namespace glimmer::swf;
using namespace glimmer::swf::sound;

namespace {

void Play(SoundMixer& m, std::size_t frames) {
  std::vector<int16_t> out(frames * SoundMixer::kChannels);
  m.mix(out.data(), frames);
}

void Event(const uint8_t* body, std::size_t size, const SoundInfo& info) {
  DefineSoundTag tag = ParseDefineSound(body, size);
  auto sound = std::make_shared<DecodedSound>(DecodeDefineSound(tag));
  SoundMixer m;
  m.startSound(sound, info);
  m.startSound(sound, info);
  Play(m, 8192);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const uint8_t* p = data + 1;
  std::size_t n = size - 1;
  try {
    switch (data[0] % 3) {
      case 0:
        Event(p, n, SoundInfo{});
        break;
      case 1: {
        if (n < 1) break;
        const std::size_t len = std::min<std::size_t>(p[0], n - 1);
        StartSoundTag start = ParseStartSound(p + 1, len);
        Event(p + 1 + len, n - 1 - len, start.info);
        break;
      }
      case 2: {
        const std::size_t headLen = std::min<std::size_t>(n, 6);
        SoundStreamHeadTag head = ParseSoundStreamHead(p, headLen);
        SoundMixer m;
        m.setStreamLead(1024);
        auto id = m.openStream(head, 12);
        std::size_t at = headLen;
        for (int64_t frame = 0; at + 2 <= n; ++frame) {
          std::size_t len = p[at] | p[at + 1] << 8;
          at += 2;
          len = std::min(len, n - at);
          m.streamBlock(id, frame, p + at, len);
          at += len;
          Play(m, 3675);
          m.streamFramesDue(id, frame);
        }
        break;
      }
    }
  } catch (const SwfError&) {
  }
  return 0;
}

#pragma once
// The movie's sound: event sounds started by StartSound and the stream
// sounds of the timelines, mixed at one fixed rate (44100 Hz, stereo,
// 16-bit) for the wave output or a WAV file, with the movie's volume.
//
// How a timeline drives it:
//   DefineSound        -> DecodeDefineSound, kept in the movie's dictionary
//   StartSound(2)      -> startSound(sound, info)
//   SoundStreamHead(2) -> openStream(head, frameRate); the clip keeps the id
//   SoundStreamBlock   -> streamBlock(id, frameIndex, body, size), frameIndex
//                         counting the clip's frames advanced since the head
//   each tick          -> streamFramesDue(id, frameIndex): advance that many
//                         frames (running the skipped ones' tags, drawing the
//                         last one only); 0 means wait for the sound
//   Sound.setVolume    -> setVolume(0..100)
// The stream clock is the mixed output itself, so a timeline paced by it
// stays with its sound however slowly it draws. frameIndex keeps counting
// through a loop back to frame 1 (the head met again keeps its stream); a
// goto or a stopped clip closes the stream, and the next head opens a new
// one. Where no output pulls (it failed to open, or a silent preview), the
// clock stands still: pace the timeline by its own timer then.
//
// Every call is safe from two threads: the output pulls through FillWave on
// its own thread while the timeline calls the rest.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/platform/wave_output.h"
#include "core/swf/sound/decoders.h"
#include "core/swf/sound/sound_tags.h"

namespace glimmer::swf::sound {

class SoundMixer : public WaveSource {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  // A stream's queue never holds more than this many seconds: a timeline
  // that pushes blocks without pacing cannot grow it without end.
  static constexpr int kMaxStreamSeconds = 30;

  using Sound = std::shared_ptr<const DecodedSound>;
  using StreamId = int;

  SoundMixer() = default;

  // StartSound: the sync rules first (stop: every instance of the sound
  // ends and none starts; no-multiple: nothing starts while one plays),
  // then a new instance with the info's in/out points, loops and envelope.
  void startSound(const Sound& sound, const SoundInfo& info);
  void stopSound(const Sound& sound);
  // stopAllSounds: the event sounds end and the streams drop what they hold.
  void stopAllSounds();
  bool isPlaying(const Sound& sound) const;
  // Seconds into the sound of its newest instance still playing, or -1.
  double position(const Sound& sound) const;
  std::size_t playingCount() const;

  StreamId openStream(const SoundStreamHeadTag& head, double frameRate);
  // A SoundStreamBlock body. frameIndex places a block that follows a gap
  // in the stream at its own frame, so the sound stays with the timeline.
  void streamBlock(StreamId id, int64_t frameIndex, const uint8_t* body, std::size_t size);
  void closeStream(StreamId id);
  // The stream frame the mixed sound has reached (plus the lead), counted
  // as frameIndex is.
  int64_t streamFrameReached(StreamId id) const;
  // How many frames the timeline at frameIndex should advance now.
  int64_t streamFramesDue(StreamId id, int64_t frameIndex) const;
  // Frames of output a stream's clock runs ahead of the mixing, so that a
  // timeline paced by it hands over each block before the output pulls it.
  // Over a real output: its BlockFrames() plus one frame period
  // (kRate / frame rate), since the timeline only looks at its ticks; 0
  // where the caller mixes frame by frame after each frame's tags (a WAV
  // file with a virtual clock). A block that comes later than its time is
  // cut by what it missed: the sound never falls behind its frames.
  void setStreamLead(std::size_t outputFrames);

  // 0 (silent) .. 100 (as recorded); values outside are clamped.
  void setVolume(int volume);
  int volume() const;

  // Mixes `frames` frames of kChannels interleaved samples.
  void mix(int16_t* out, std::size_t frames);
  void FillWave(int16_t* out, std::size_t frames) override { mix(out, frames); }

 private:
  struct Instance {
    Sound sound;
    double pos = 0, start = 0, end = 0;  // source frames
    double step = 1;
    int loopsLeft = 1;
    std::vector<EnvelopePoint> envelope;
    uint64_t played = 0;  // output frames since it started
    bool done = false;
  };
  struct Stream {
    std::unique_ptr<StreamDecoder> decoder;
    SoundStreamHeadTag tag;
    double frameRate = 12;
    std::vector<int16_t> queue;  // interleaved, decoder's channels
    std::size_t head = 0;        // first live frame in queue
    uint64_t queueStart = 0;     // absolute source frame of queue[head]
    double playhead = 0;         // absolute source frame
    uint64_t elapsed = 0;        // output frames mixed since it opened
  };

  void mixInstance(Instance& in, int32_t* acc, std::size_t frames);
  void mixStream(Stream& s, int32_t* acc, std::size_t frames);
  static void trim(Stream& s);

  mutable std::mutex mutex_;
  std::vector<Instance> instances_;
  std::map<StreamId, Stream> streams_;
  StreamId nextStream_ = 1;
  std::size_t lead_ = 0;
  int volume_ = 100;
  std::vector<int32_t> acc_;
};

}  // namespace glimmer::swf::sound

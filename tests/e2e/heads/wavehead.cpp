// wavehead.exe MUSIC.wav [TONE.mp3]: plays a tone through the wave output
// while the MCI music plays MUSIC.wav, and reports on standard output
// whether both played at once, whether the tone played on after the music
// stopped, and whether the music could start again beside the tone. The
// tone is TONE.mp3 decoded by libmpg123 (its frames and rate reported), or
// a generated 440 Hz sine. Exit 0 when every step was seen, 1 otherwise.
//
// wavehead.exe --tone TONE.mp3 MS: the tone alone for MS milliseconds, for
// a test that captures what reaches the sound card.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "core/base/file.h"
#include "core/swf/sound/decoders.h"
#include "core/swf/sound/mixer.h"
#include "win32/platform/text.h"
#include "win32/platform/win_platform.h"
#include "win32/platform/win_wave_output.h"

using namespace glimmer;
using glimmer::swf::sound::DecodedSound;
using glimmer::swf::sound::SoundInfo;
using glimmer::swf::sound::SoundMixer;

namespace {

void Say(const char* fmt, unsigned long long a = 0) {
  std::printf(fmt, a);
  std::printf("\n");
  std::fflush(stdout);
}

// Waits up to `seconds` for both to be playing while the wave output's
// frames grow; true when seen.
bool BothPlay(WinMediaPlayer& music, WinWaveOutput& wave, int seconds) {
  const DWORD end = GetTickCount() + seconds * 1000;
  uint64_t last = wave.FramesWritten();
  while (GetTickCount() < end) {
    Sleep(20);
    const uint64_t now = wave.FramesWritten();
    if (music.Mode() == MediaPlayer::ModeValue::Playing && now > last) return true;
    last = now;
  }
  return false;
}

bool WaveGrows(WinWaveOutput& wave, int seconds) {
  const uint64_t from = wave.FramesWritten();
  const DWORD end = GetTickCount() + seconds * 1000;
  while (GetTickCount() < end) {
    Sleep(20);
    if (wave.FramesWritten() >= from + 3 * wave.BlockFrames()) return true;
  }
  return false;
}

// The MP3 decoded, or the sine where path is empty.
std::shared_ptr<DecodedSound> MakeTone(const std::string& path) {
  auto tone = std::make_shared<DecodedSound>();
  tone->rate = 22050;
  tone->channels = 1;
  if (path.empty()) {
    for (int i = 0; i < 22050; ++i)
      tone->samples.push_back(
          static_cast<int16_t>(8000 * std::sin(2 * 3.14159265358979 * 440 * i / 22050.0)));
    return tone;
  }
  const std::vector<uint8_t> mp3 = ReadWholeFile(path);
  glimmer::swf::sound::Mp3Decoder decoder;
  decoder.decode(mp3.data(), mp3.size(), glimmer::swf::sound::kMaxSoundFrames, tone->samples);
  tone->rate = static_cast<double>(decoder.rate());
  tone->channels = decoder.channels() > 0 ? decoder.channels() : 1;
  std::printf("mp3 frames=%u rate=%ld channels=%d\n", static_cast<unsigned>(tone->frames()),
              decoder.rate(), decoder.channels());
  return tone;
}

int ToneOnly(const std::string& mp3, DWORD ms) {
  auto tone = MakeTone(mp3);
  if (tone->samples.empty()) return 1;
  SoundInfo loops;
  loops.hasLoops = true;
  loops.loopCount = 2000;
  SoundMixer mixer;
  mixer.startSound(tone, loops);
  WinWaveOutput wave;
  if (!wave.Open(SoundMixer::kRate, SoundMixer::kChannels, mixer)) {
    Say("wave open=0");
    return 1;
  }
  Sleep(ms);
  Say("wave frames=%llu", wave.FramesWritten());
  wave.Close();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  try {
    if (std::wstring(argv[1]) == L"--tone") {
      if (argc < 4) return 2;
      return ToneOnly(Narrow(argv[2]), static_cast<DWORD>(_wtoi(argv[3])));
    }
    const std::string musicPath = Narrow(argv[1]);
    auto tone = MakeTone(argc >= 3 ? Narrow(argv[2]) : std::string());
    if (tone->samples.empty()) return 1;
    SoundInfo loops;
    loops.hasLoops = true;
    loops.loopCount = 2000;
    SoundMixer mixer;
    mixer.startSound(tone, loops);

    WinMediaPlayer music;
    music.Open(musicPath);
    music.Play();
    WinWaveOutput wave;
    const DWORD started = GetTickCount();
    if (!wave.Open(SoundMixer::kRate, SoundMixer::kChannels, mixer)) {
      Say("wave open=0");
      return 1;
    }
    Say("wave open=1 block=%llu", wave.BlockFrames());
    int ok = 0;
    if (BothPlay(music, wave, 30)) {
      Say("both playing=1");
      ++ok;
    }
    music.Stop();
    if (WaveGrows(wave, 30)) {
      Say("wave after music stop=1");
      ++ok;
    }
    // The music starts again while the tone plays.
    music.Open(musicPath);
    music.Play();
    if (BothPlay(music, wave, 30)) {
      Say("music again with wave=1");
      ++ok;
    }
    music.Close();
    // For the record: how fast the device drains (a null sound card may not
    // keep real time).
    std::printf("wave frames=%llu in %lu ms\n",
                static_cast<unsigned long long>(wave.FramesWritten()),
                static_cast<unsigned long>(GetTickCount() - started));
    wave.Close();
    Say("wave closed=%llu", wave.IsOpen() ? 0 : 1);
    return ok == 3 ? 0 : 1;
  } catch (const std::exception& e) {
    std::printf("error: %s\n", e.what());
    return 1;
  }
}

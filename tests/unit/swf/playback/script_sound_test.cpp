// The Sound object through the movie's sound side: a sound attached by its
// linkage name plays at the object's volume and pan, and onSoundComplete
// comes once it has ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/file.h"
#include "core/swf/playback/movie_playback.h"
#include "core/swf/player.h"
#include "tools/swfwriter/swf_writer.h"

namespace glimmer::swf {
namespace {

using swfw::Actions;
using swfw::Bytes;

enum : uint8_t { kNew = 0x40, kCallMethod = 0x52, kSetMember = 0x4F, kPop = 0x17 };

// s.method(number args...); as a statement.
void Call(Actions& a, const char* method, std::vector<double> args) {
  for (auto it = args.rbegin(); it != args.rend(); ++it) a.push(*it);
  a.push(static_cast<int>(args.size())).push("s").getVariable().push(method).op(kCallMethod);
  a.op(kPop);
}

std::vector<uint8_t> BeepMovie() {
  Bytes tags;
  Bytes def;
  def.u16(1);
  def.u8(3 << 4 | 3 << 2 | 2);  // raw PCM, 44 kHz, 16-bit, mono
  def.u32(4410);
  for (int i = 0; i < 4410; ++i) {
    def.u8(12000 & 0xFF);
    def.u8(12000 >> 8);
  }
  swfw::Tag(tags, 14, def.b, true);
  Bytes exports;
  exports.u16(1);
  exports.u16(1);
  exports.str("beep");
  swfw::Tag(tags, 56, exports.b);
  Actions a;
  a.push("s").push(0).push("Sound").op(kNew).setVariable();
  a.push("beep").push(1).push("s").getVariable().push("attachSound").op(kCallMethod).op(kPop);
  Call(a, "setVolume", {50});
  Call(a, "setPan", {-100});  // all to the left
  Actions done;
  done.push("complete").trace();
  a.push("s").getVariable().push("onSoundComplete").defineFunction("", {}, done).op(kSetMember);
  a.push(0).push("s").getVariable().push("getDuration").op(kCallMethod).trace();
  Call(a, "start", {});
  swfw::DoAction(tags, a);
  for (int f = 0; f < 10; ++f) swfw::ShowFrame(tags);
  return swfw::Movie(6, {0, 6400, 0, 4800}, 10, 10, tags.b);
}

TEST(ScriptSound, PlaysAtItsVolumeAndPanThenTellsItsEnd) {
  const std::string path = testing::TempDir() + "script_sound.swf";
  WriteWholeFile(path, BeepMovie());
  sound::SoundMixer mixer;
  MoviePlayback p(&mixer, 1024);
  ASSERT_TRUE(p.load(path));
  std::vector<std::string> traces;
  p.player()->onTrace = [&](const std::string& s) { traces.push_back(s); };
  p.step(0);
  EXPECT_EQ(traces, std::vector<std::string>{"100"});  // ms
  std::vector<int16_t> out(1024 * 2);
  mixer.mix(out.data(), 1024);
  int left = 0, right = 0;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    left = std::max(left, std::abs(static_cast<int>(out[i])));
    right = std::max(right, std::abs(static_cast<int>(out[i + 1])));
  }
  EXPECT_NEAR(left, 6000, 200);
  EXPECT_EQ(right, 0);
  // Still playing: no word yet. Once mixed to its end, the next frame says so.
  p.step(100);
  EXPECT_EQ(traces.size(), 1u);
  mixer.mix(std::vector<int16_t>(4096 * 2).data(), 4096);
  for (int t = 2; t <= 4; ++t) p.step(t * 100.0);
  EXPECT_EQ(traces, (std::vector<std::string>{"100", "complete"}));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace glimmer::swf

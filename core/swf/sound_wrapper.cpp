#include "core/swf/sound_wrapper.h"

#include <stdexcept>
#include <string>

namespace glimmer {

namespace {

class Bytes {
 public:
  void u8(uint8_t v) { b_.push_back(v); }
  void u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
  }
  void u32(uint32_t v) {
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v >> 16));
  }
  void str(const std::string& s) {
    for (char c : s) u8(static_cast<uint8_t>(c));
    u8(0);
  }
  void add(const std::vector<uint8_t>& v) { b_.insert(b_.end(), v.begin(), v.end()); }
  std::vector<uint8_t>& bytes() { return b_; }

 private:
  std::vector<uint8_t> b_;
};

// ActionPush of one string.
void PushString(Bytes& a, const std::string& s) {
  a.u8(0x96);
  a.u16(static_cast<uint16_t>(s.size() + 2));
  a.u8(0);
  a.str(s);
}

void If(Bytes& a, int16_t offset) {
  a.u8(0x9D);
  a.u16(2);
  a.u16(static_cast<uint16_t>(offset));
}

// The bytes of a block, to measure the branch offsets instead of counting.
template <class F>
std::vector<uint8_t> Block(F f) {
  Bytes b;
  f(b);
  return b.bytes();
}

void Tag(Bytes& out, uint16_t code, const std::vector<uint8_t>& body, bool forceLong = false) {
  if (body.size() < 0x3F && !forceLong) {
    out.u16(static_cast<uint16_t>(code << 6 | body.size()));
  } else {
    out.u16(static_cast<uint16_t>(code << 6 | 0x3F));
    out.u32(static_cast<uint32_t>(body.size()));
  }
  out.add(body);
}

int BitsFor(int32_t v) {  // signed bits needed
  int n = 1;
  while (n < 31 && (v < -(1 << (n - 1)) || v >= (1 << (n - 1)))) ++n;
  return n;
}

std::vector<uint8_t> Rect(int32_t xmax, int32_t ymax) {
  const int n = std::max(BitsFor(xmax), BitsFor(ymax));
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int used = 0;
  auto put = [&](uint32_t v, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      acc = acc << 1 | ((v >> i) & 1);
      if (++used == 8) {
        out.push_back(static_cast<uint8_t>(acc));
        acc = 0;
        used = 0;
      }
    }
  };
  put(static_cast<uint32_t>(n), 5);
  put(0, n);
  put(static_cast<uint32_t>(xmax), n);
  put(0, n);
  put(static_cast<uint32_t>(ymax), n);
  if (used) out.push_back(static_cast<uint8_t>(acc << (8 - used)));
  return out;
}

}  // namespace

std::vector<uint8_t> SoundWrapperFrame1Actions() {
  // if (!loaded) { loaded = 1; loadMovieNum(swfname, 1); }
  const auto load = Block([](Bytes& a) {
    PushString(a, "loaded");
    a.u8(0x96);  // push "loaded", 1
    a.u16(13);
    a.u8(0);
    a.str("loaded");
    a.u8(7);
    a.u32(1);
    a.u8(0x1D);  // SetVariable
    PushString(a, "swfname");
    a.u8(0x1C);
    PushString(a, "_level1");
    a.u8(0x9A);  // GetURL2, plain load into a level
    a.u16(1);
    a.u8(0);
  });
  const std::vector<uint8_t> setLoaded(load.begin() + 11, load.end());
  const auto ifNotLoaded = Block([&](Bytes& a) {
    PushString(a, "loaded");
    a.u8(0x1C);  // GetVariable
    If(a, static_cast<int16_t>(setLoaded.size()));
    a.add(setLoaded);
  });
  // if (soundVolumn != undefined) new Sound().setVolume(Number(soundVolumn));
  const auto volume = Block([](Bytes& a) {
    PushString(a, "soundVolumn");
    a.u8(0x1C);
    a.u8(0x4A);  // ToNumber
    a.u8(0x96);  // push 1 (argc), 0 (argc of the constructor), "Sound"
    a.u16(17);
    a.u8(7);
    a.u32(1);
    a.u8(7);
    a.u32(0);
    a.u8(0);
    a.str("Sound");
    a.u8(0x40);  // NewObject
    PushString(a, "setVolume");
    a.u8(0x52);  // CallMethod
    a.u8(0x17);  // Pop
  });
  return Block([&](Bytes& a) {
    PushString(a, "start");
    a.u8(0x1C);
    PushString(a, "1");
    a.u8(0x49);  // Equals2
    a.u8(0x12);  // Not
    If(a, static_cast<int16_t>(ifNotLoaded.size()));
    a.add(ifNotLoaded);
    PushString(a, "soundVolumn");
    a.u8(0x1C);
    a.u8(0x96);  // push undefined
    a.u16(1);
    a.u8(3);
    a.u8(0x49);
    If(a, static_cast<int16_t>(volume.size()));
    a.add(volume);
    a.u8(0);
  });
}

std::vector<uint8_t> MakeSoundWrapperMovie(const SwfStage& stage) {
  if (stage.widthPx <= 0 || stage.heightPx <= 0 || stage.widthPx > 8191 || stage.heightPx > 8191)
    throw std::invalid_argument("stage size out of range");
  Bytes body;
  body.add(Rect(stage.widthPx * 20, stage.heightPx * 20));
  body.u16(stage.frameRate88);
  body.u16(2);                                                // frames
  Tag(body, 9, {stage.red, stage.green, stage.blue});         // SetBackgroundColor
  Tag(body, 12, SoundWrapperFrame1Actions(), true);           // DoAction
  Tag(body, 1, {});                                           // ShowFrame
  Tag(body, 12, {0x81, 0x02, 0x00, 0x00, 0x00, 0x06, 0x00});  // gotoAndPlay(1)
  Tag(body, 1, {});
  Tag(body, 0, {});  // End
  Bytes file;
  file.u8('F');
  file.u8('W');
  file.u8('S');
  file.u8(6);
  file.u32(static_cast<uint32_t>(8 + body.bytes().size()));
  file.add(body.bytes());
  return file.bytes();
}

}  // namespace glimmer

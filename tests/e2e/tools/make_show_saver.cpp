// Builds a picture saver with real JPEG pictures for the show's e2e tests:
// the head's bytes, then a package written by the package writer.
//   make_show_saver HEAD OUT [key=value ...]
// Keys (defaults in brackets): pictures [3], width [1024], height [768],
// picwidth/picheight (size of the pictures) [width x height], fit [0],
// quit [1], interval [2], effects (comma list, "none" for an empty
// selection) [0], frame (tile side, 0 for none) [0], music (number of short
// silent WAV files) [0], magic [GLM1]; and to contradict the chunks:
// count (the PictureCount written) [pictures], kind [0], badmusic (comma
// list of music files that are no sound at all) [none], start=effects (the
// trailer's length makes the package start at the Effects chunk). The show
// options (an Options chunk only when one is on): panzoom [0], shuffle [0],
// caption (0 none, 1 file name, 2 date, 3 both) [0], position (0 bottom
// left, 1 bottom right) [0]; picture i's file name is "Picture i.jpg" and
// its date "30/12/2026 10:0i". stripes [0]: the pictures get a band of
// stripes across them (0 none, else the stripe width), so a slow move shows.
// shade: every picture that grey (0 to 255) instead of its colour.
// Picture i is one colour of a fixed table, with a white square in its
// centre so a transition can be seen; the frame tile is gold with a dark
// outer row.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "core/imaging/jpeg_codec.h"
#include "core/imaging/picture.h"
#include "core/package/writer.h"

namespace {

struct Colour {
  uint8_t r, g, b;
};
const Colour kColours[] = {{200, 30, 30},  {30, 170, 60},  {40, 60, 210},
                           {220, 200, 40}, {180, 40, 180}, {30, 190, 190}};

// A second-long silent WAV (8 kHz, 8-bit mono) per `seconds`.
std::vector<uint8_t> SilentWav(int seconds) {
  const uint32_t data = uint32_t(8000 * seconds);
  std::vector<uint8_t> w(44 + data, 0x80);
  auto put32 = [&](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) w[at + std::size_t(i)] = uint8_t(v >> (8 * i));
  };
  auto put16 = [&](std::size_t at, uint16_t v) {
    w[at] = uint8_t(v);
    w[at + 1] = uint8_t(v >> 8);
  };
  std::memcpy(&w[0], "RIFF", 4);
  put32(4, 36 + data);
  std::memcpy(&w[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, 8000);
  put32(28, 8000);
  put16(32, 1);
  put16(34, 8);
  std::memcpy(&w[36], "data", 4);
  put32(40, data);
  return w;
}

int Int(const std::map<std::string, std::string>& o, const char* key, int fallback) {
  auto it = o.find(key);
  return it == o.end() ? fallback : std::atoi(it->second.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace glimmer;
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_show_saver HEAD OUT [key=value ...]\n");
    return 2;
  }
  try {
    std::map<std::string, std::string> o;
    for (int i = 3; i < argc; ++i) {
      std::string a = argv[i];
      const auto eq = a.find('=');
      if (eq == std::string::npos) throw std::runtime_error("not key=value: " + a);
      o[a.substr(0, eq)] = a.substr(eq + 1);
    }
    SaverSettings s;
    const int pictures = Int(o, "pictures", 3);
    s.PictureCount = Int(o, "count", pictures);
    s.Kind = uint8_t(Int(o, "kind", 0));
    s.ScreenWidth = Int(o, "width", 1024);
    s.ScreenHeight = Int(o, "height", 768);
    s.FitToScreen = uint8_t(Int(o, "fit", 0));
    s.QuitMode = Int(o, "quit", 1);
    s.Interval = Int(o, "interval", 2);
    const int tile = Int(o, "frame", 0);
    s.MusicCount = Int(o, "music", 0);
    s.UseFrame = tile > 0;
    const int pw = Int(o, "picwidth", s.ScreenWidth), ph = Int(o, "picheight", s.ScreenHeight);

    const std::string out = argv[2];
    File f(out, File::Mode::Write);
    f.write(ReadWholeFile(argv[1]));
    PackageWriter w(f);
    w.WriteSettings(s);
    for (int i = 0; i < pictures; ++i) {
      Colour c = kColours[i % 6];
      if (o.count("shade")) c.r = c.g = c.b = uint8_t(Int(o, "shade", 0));
      Bitmap b(pw, ph);
      b.fill(c.r, c.g, c.b);
      const int stripes = Int(o, "stripes", 0);
      for (int x = 0; stripes > 0 && x < pw; x += 2 * stripes)
        b.fillRect(x, ph / 8, x + stripes, ph * 3 / 8, c.r / 3, c.g / 3, c.b / 3);
      b.fillRect(pw / 2 - ph / 8, ph * 3 / 8, pw / 2 + ph / 8, ph * 5 / 8, 255, 255, 255);
      w.WriteImage(i, EncodeJpeg(b));
    }
    const std::string bad = "," + (o.count("badmusic") ? o["badmusic"] : "") + ",";
    for (int i = 0; i < s.MusicCount; ++i) {
      const std::string wav = out + ".music.wav";
      if (bad.find("," + std::to_string(i) + ",") != std::string::npos)
        WriteWholeFile(wav, std::vector<uint8_t>(3000, 0x5A));
      else
        WriteWholeFile(wav, SilentWav(1 + i));
      w.WriteMusic(i, wav);
      RemoveFile(wav);
    }
    EffectSelection e;
    const std::string effects = o.count("effects") ? o["effects"] : "0";
    if (effects != "none") {
      std::stringstream list(effects);
      for (std::string n; std::getline(list, n, ',');) e.bytes.at(std::size_t(std::stoi(n))) = 1;
    }
    const uint32_t beforeEffects = w.total();
    w.WriteEffects(e);
    ShowOptions options;
    options.PanZoom = Int(o, "panzoom", 0) != 0;
    options.Shuffle = Int(o, "shuffle", 0) != 0;
    options.Caption = CaptionMode(Int(o, "caption", 0));
    options.Position = CaptionPosition(Int(o, "position", 0));
    if (options.Caption != CaptionMode::None)
      for (int i = 0; i < pictures; ++i)
        options.Captions.push_back(
            {"Picture " + std::to_string(i) + ".jpg", "30/12/2026 10:0" + std::to_string(i % 10)});
    if (options.AnyOn()) w.WriteOptions(options);
    if (tile > 0) {
      Bitmap t(tile, tile);
      t.fill(210, 160, 40);
      t.fillRect(0, 0, tile, 2, 90, 50, 10);
      const std::string tilePath = out + ".tile.bmp";
      WriteBitmapFile(tilePath, t);
      w.WriteFrame(tilePath);
      RemoveFile(tilePath);
    }
    const uint32_t length = w.Finish();
    f.close();
    if (o.count("start") && o["start"] == "effects") {
      File p(out, File::Mode::ReadWrite);
      p.seek(p.size() - 4);
      uint8_t n[4];
      PutI32(n, int32_t(length - beforeEffects));
      p.write(n, 4);
      p.close();
    }
    if (o.count("magic")) {
      const std::string magic = o["magic"];
      if (magic.size() != 4) throw std::runtime_error("magic must have 4 characters");
      File p(out, File::Mode::ReadWrite);
      p.seek(p.size() - 8);
      p.write(magic.data(), 4);
      p.close();
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_show_saver: %s\n", e.what());
    return 1;
  }
}

// glimmer-swf info MOVIE.swf
// glimmer-swf render MOVIE.swf --frames N --out FILE.png [--size WxH] [--wav FILE.wav]
// glimmer-swf trace MOVIE.swf --frames N [--wav FILE.wav]
// --input FILE.json plays pointer and key events into the movie between
// frames (see input_events.h).
// --viewport WxH@S is the host's window in device pixels and its DPI scale
// (a monitor of that size for System.capabilities); pointer positions are
// in its pixels.
// --wav writes the sound the run mixed (44.1 kHz stereo), one frame's share
// after each frame, as a sound card would have played it.
// Exit 0 on success, 1 for a movie that cannot be read, 2 for a wrong
// command line.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/file.h"
#include "core/swf/graphics/graphics.h"
#include "core/swf/local_loader.h"
#include "core/swf/movie.h"
#include "core/swf/playback/timeline_sound.h"
#include "core/swf/player.h"
#include "core/swf/sound/mixer.h"
#include "core/swf/sound/sound_tags.h"
#include "core/swf/sound/wav_writer.h"
#include "tools/glimmer-swf/input_events.h"

namespace {

using namespace glimmer;
using namespace glimmer::swf;

int Usage(const char* why) {
  std::fprintf(stderr,
               "glimmer-swf: %s\n"
               "usage: glimmer-swf info MOVIE.swf\n"
               "       glimmer-swf render MOVIE.swf --frames N --out FILE.png [--size WxH]"
               " [--wav FILE.wav]\n"
               "       glimmer-swf trace MOVIE.swf --frames N [--wav FILE.wav]\n"
               "  render and trace take --date MS: Date() starts at that moment (ms since\n"
               "  1970 UTC) and moves on with the movie's frames, in the TZ time zone,\n"
               "  and --input FILE.json: pointer and key events played in after frame 1,\n"
               "  each {\"type\": \"Wait\"} showing the next frame, and --viewport WxH@S:\n"
               "  the window in device pixels at S device pixels per logical one (the\n"
               "  screen of that size; render draws at that size unless --size says)\n",
               why);
  return 2;
}

std::string Twips(int32_t v) {
  char buf[32];
  if (v % 20 == 0)
    std::snprintf(buf, sizeof buf, "%d", v / 20);
  else
    std::snprintf(buf, sizeof buf, "%.2f", v / 20.0);
  return buf;
}

// The sounds of a tag range (and of the sprites in it) that we do not play.
void SkippedSounds(const uint8_t* d, std::size_t begin, std::size_t end, int nesting,
                   std::vector<std::string>& out) {
  TagWalker walker(d, begin, end);
  TagHeader tag;
  while (walker.next(tag)) {
    if (tag.code == kDefineSprite && tag.length >= 4 && nesting < kMaxSpriteNesting) {
      SkippedSounds(d, tag.bodyOffset + 4, tag.bodyOffset + tag.length, nesting + 1, out);
      continue;
    }
    const std::string note = sound::SkippedSoundNote(tag.code, d + tag.bodyOffset, tag.length);
    if (!note.empty()) out.push_back(note);
  }
}

bool SoundTag(uint16_t code) {
  return code == 14 || code == 15 || code == 18 || code == 19 || code == 45 || code == 89;
}

int Info(const std::string& path, const MovieDef& m) {
  const MovieFile& f = m.file();
  std::printf("file: %s\n", path.c_str());
  std::printf("version: %d\n", f.version);
  std::printf("compression: %s\n", CompressionName(f.compression));
  std::printf("length: %u bytes uncompressed\n", f.declaredLength);
  std::printf("stage: %s x %s px (twips %d,%d to %d,%d)\n", Twips(f.stage.width()).c_str(),
              Twips(f.stage.height()).c_str(), f.stage.xMin, f.stage.yMin, f.stage.xMax,
              f.stage.yMax);
  std::printf("rate: %g fps\n", f.frameRate);
  std::printf("frames: %d\n", m.root().totalFrames());
  Rgba bg = m.background();
  std::printf("background: #%02x%02x%02x\n", bg.r, bg.g, bg.b);
  std::printf("actionscript: %s\n",
              m.actionScript3() ? "3 (its code is skipped; the timeline plays)" : "1/2");
  std::string used, skipped, unknown;
  for (const auto& t : m.tagCounts()) {
    std::string item = std::string(TagName(t.first)) + " (" + std::to_string(t.first) + ") x" +
                       std::to_string(t.second);
    bool ours = t.first == kEnd || t.first == kShowFrame || t.first == kPlaceObject ||
                t.first == kPlaceObject2 || t.first == kPlaceObject3 || t.first == 94 ||
                t.first == kRemoveObject || t.first == kRemoveObject2 ||
                t.first == kSetBackgroundColor || t.first == kDoAction ||
                t.first == kDefineSprite || t.first == kFrameLabel || t.first == kExportAssets ||
                t.first == kDoInitAction || t.first == kFileAttributes || t.first == 57 ||
                t.first == 71 || t.first == kDefineSceneAndFrameLabelData || SoundTag(t.first);
    if (ours || GraphicsLibrary::Handles(t.first))
      used += "  " + item + "\n";
    else if (MovieDef::SkippedOnPurpose(t.first))
      skipped += "  " + item + "\n";
    else
      unknown += "  " + item + "\n";
  }
  std::printf("tags used:\n%s", used.c_str());
  std::printf("tags skipped:\n%s", skipped.empty() ? "  none\n" : skipped.c_str());
  if (!unknown.empty()) std::printf("tags unknown (skipped):\n%s", unknown.c_str());
  if (!m.root().frameStarts.empty()) {
    std::vector<std::string> sounds;
    SkippedSounds(m.data(), m.root().frameStarts[0], m.root().end, 0, sounds);
    for (const auto& s : sounds) std::printf("skipped: %s\n", s.c_str());
  }
  if (!m.errors().empty()) {
    std::printf("problems:\n");
    for (const auto& e : m.errors()) std::printf("  %s\n", e.c_str());
  }
  return 0;
}

void WritePng(const std::string& path, const Bitmap& bmp) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) throw FileError("Cannot write " + path + ".");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) throw FileError("Out of memory writing " + path + ".");
  std::vector<uint8_t> rgb(static_cast<std::size_t>(bmp.width()) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw FileError("Cannot write " + path + ".");
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(bmp.width()),
               static_cast<png_uint_32>(bmp.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < bmp.height(); ++y) {
    const uint8_t* s = bmp.row(y);
    for (int x = 0; x < bmp.width(); ++x) {  // Bgra32, opaque
      rgb[x * 3] = s[x * 4 + 2];
      rgb[x * 3 + 1] = s[x * 4 + 1];
      rgb[x * 3 + 2] = s[x * 4];
    }
    png_write_row(png, rgb.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(f.get()) != 0) throw FileError("Cannot write " + path + ".");
}

bool ParseInt(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  return *end == 0 && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage("a command and a movie are needed");
  std::string cmd = argv[1], path = argv[2];
  if (cmd != "info" && cmd != "render" && cmd != "trace") return Usage("unknown command");
  long frames = -1, width = 0, height = 0;
  std::string out, wavPath, inputPath;
  double dateStart = 0, viewScale = 0;
  long viewWidth = 0, viewHeight = 0;
  bool fixedDate = false;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
    std::string v = argv[++i];
    if (a == "--frames") {
      if (!ParseInt(v, frames) || frames < 1 || frames > 1000000)
        return Usage("--frames takes a number from 1");
    } else if (a == "--out") {
      out = v;
    } else if (a == "--wav") {
      wavPath = v;
    } else if (a == "--input") {
      inputPath = v;
    } else if (a == "--date") {
      char* end = nullptr;
      dateStart = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != 0 || !(std::fabs(dateStart) <= 8.64e15))
        return Usage("--date takes milliseconds since 1970");
      fixedDate = true;
    } else if (a == "--size") {
      auto x = v.find('x');
      if (x == std::string::npos || !ParseInt(v.substr(0, x), width) ||
          !ParseInt(v.substr(x + 1), height) || width < 1 || height < 1 || width > 16384 ||
          height > 16384)
        return Usage("--size takes WxH, each from 1 to 16384");
    } else if (a == "--viewport") {
      auto x = v.find('x'), at = v.find('@');
      if (at == std::string::npos || at < x) at = x = std::string::npos;
      const std::string scale = at == std::string::npos ? "" : v.substr(at + 1);
      char* end = nullptr;
      viewScale = std::strtod(scale.c_str(), &end);
      if (x == std::string::npos || !ParseInt(v.substr(0, x), viewWidth) ||
          !ParseInt(v.substr(x + 1, at - x - 1), viewHeight) || viewWidth < 1 || viewHeight < 1 ||
          viewWidth > 16384 || viewHeight > 16384 || scale.empty() || *end != 0 ||
          !(viewScale >= 0.25 && viewScale <= 16))
        return Usage("--viewport takes WxH@S, each side from 1 to 16384, S from 0.25 to 16");
    } else {
      return Usage(("unknown option " + a).c_str());
    }
  }
  if (cmd == "info" && (frames >= 0 || !out.empty() || width || !wavPath.empty() || fixedDate ||
                        !inputPath.empty() || viewWidth))
    return Usage("info takes no options");
  if (cmd != "info" && frames < 0) return Usage("--frames N is needed");
  if (cmd == "render" && out.empty()) return Usage("--out FILE.png is needed");
  if (cmd == "trace" && (!out.empty() || width))
    return Usage("trace takes only --frames, --wav, --date, --input and --viewport");
  try {
    auto def = std::make_shared<const MovieDef>(ReadWholeFile(path), path);
    if (cmd == "info") return Info(path, *def);
    std::vector<InputEvent> input;
    if (!inputPath.empty()) {
      const std::vector<uint8_t> text = ReadWholeFile(inputPath);
      try {
        input = ParseInputEvents(
            std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
      } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "glimmer-swf: %s: %s\n", inputPath.c_str(), e.what());
        return 1;
      }
    }
    Player player(def);
    player.loader = LoadLocalMovie;
    if (viewWidth) {
      player.setViewSize(static_cast<int>(viewWidth), static_cast<int>(viewHeight), viewScale);
      player.setScreenSize(static_cast<int>(viewWidth), static_cast<int>(viewHeight));
    }
    if (fixedDate) player.dateClock = [&player, dateStart] { return dateStart + player.timeMs(); };
    double period = def->file().frameRate > 0 ? 1000.0 / def->file().frameRate : 1000.0 / 12;
    if (cmd == "trace")
      player.onTrace = [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
      };
    // The sounds play (and end) with the frames as a sound card would take
    // them, so that scripts see their durations, positions and ends; the
    // samples go to the file when one is asked for.
    sound::SoundMixer mixer;
    TimelineSound sound(mixer);
    player.hooks = &sound;
    std::unique_ptr<sound::WavWriter> wav;
    if (!wavPath.empty())
      wav = std::make_unique<sound::WavWriter>(wavPath, sound::SoundMixer::kRate,
                                               sound::SoundMixer::kChannels);
    // After each frame, the events up to the next Wait.
    std::size_t nextInput = 0;
    auto playInput = [&] {
      while (nextInput < input.size()) {
        const InputEvent& e = input[nextInput++];
        if (e.kind == InputEvent::Kind::Wait) return;
        ApplyInputEvent(player, e);
      }
    };
    const double fps = def->file().frameRate > 0 ? def->file().frameRate : 12;
    for (long i = 0; i < frames; ++i) {
      player.setTimeMs(i * period);
      player.advance();
      sound.prune();
      mixer.setVolume(player.volume());
      if (wav)
        sound::MixFrameToWav(mixer, *wav, fps, i);
      else
        sound::MixFrame(mixer, fps, i);
      playInput();
    }
    if (wav) wav->finish();
    for (const auto& w : player.warnings()) std::fprintf(stderr, "glimmer-swf: %s\n", w.c_str());
    if (cmd == "render") {
      const Rect& st = def->file().stage;
      if (!width && viewWidth) {
        width = viewWidth;
        height = viewHeight;
      } else if (!width) {
        width = std::max<long>(1, std::min<long>(16384, (st.width() + 10) / 20));
        height = std::max<long>(1, std::min<long>(16384, (st.height() + 10) / 20));
      }
      Bitmap bmp(static_cast<int>(width), static_cast<int>(height), PixelFormat::Bgra32);
      player.render(bmp);
      WritePng(out, bmp);
    }
    std::fflush(stdout);
    return 0;
  } catch (const SwfError& e) {
    std::fprintf(stderr, "glimmer-swf: %s: %s\n", path.c_str(), e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "glimmer-swf: %s: %s\n", path.c_str(), e.what());
    return 1;
  }
}

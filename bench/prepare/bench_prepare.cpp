// Prepares photos as the build does (decode, fit into 1024 x 768 on black,
// quality-80 JPEG) with our imaging code, with ImageMagick's convert, with
// libvips through its C API, and with the floor of libjpeg-turbo's own tools
// (djpeg at the same DCT reduction, plus cjpeg of the fitted picture).
//
// Usage: bench_prepare [benchmark flags] PHOTO_DIR
// PHOTO_DIR holds NAME.jpg and, for the floor, NAME.fit.ppm (the fitted
// picture). bench/prepare/run makes both and reads the JSON output.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/imaging/jpeg_codec.h"
#include "core/imaging/picture.h"
#include "core/imaging/prepare.h"
#include "core/platform/file.h"

#ifdef GLIMMER_HAVE_VIPS
#include <vips/vips.h>
#endif

extern char** environ;

namespace {

constexpr int kTW = 1024, kTH = 768;

void Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
}

std::string OutPath(const std::string& tag) {
  return (std::filesystem::temp_directory_path() / ("bench-prepare-" + tag + ".jpg")).string();
}

void Ours(benchmark::State& state, std::string path) {
  for (auto _ : state) {
    glimmer::Bitmap p = glimmer::LoadScaledPicture(path, kTW, kTH);
    std::vector<uint8_t> jpeg = glimmer::EncodeJpeg(p, 80);
    benchmark::DoNotOptimize(jpeg.data());
  }
}

// Ours, forcing a DCT scale, to keep the choice of scales honest.
void OursAtScale(benchmark::State& state, std::string path, int scale) {
  for (auto _ : state) {
    glimmer::Rect r;
    const std::vector<uint8_t> file = glimmer::ReadWholeFile(path);
    glimmer::Bitmap drawn = glimmer::DecodeJpeg(
        file.data(), file.size(),
        [&](int w, int h) {
          r = glimmer::DrawnRect(w, h, kTW, kTH);
          return std::make_pair(r.width(), r.height());
        },
        {}, scale);
    glimmer::Bitmap out(kTW, kTH);
    out.draw(drawn, r.left, r.top);
    std::vector<uint8_t> jpeg = glimmer::EncodeJpeg(out, 80);
    benchmark::DoNotOptimize(jpeg.data());
  }
}

void ImageMagick(benchmark::State& state, std::string path) {
  const std::string out = OutPath("im");
  for (auto _ : state)
    Run({"convert", path, "-resize", "1024x768>", "-background", "black", "-gravity", "center",
         "-extent", "1024x768", "-quality", "80", out});
}

#ifdef GLIMMER_HAVE_VIPS
void Vips(benchmark::State& state, std::string path) {
  for (auto _ : state) {
    VipsImage* thumb = nullptr;
    VipsImage* framed = nullptr;
    void* buf = nullptr;
    size_t len = 0;
    if (vips_thumbnail(path.c_str(), &thumb, kTW, "height", kTH, "size", VIPS_SIZE_DOWN, nullptr) ||
        vips_gravity(thumb, &framed, VIPS_COMPASS_DIRECTION_CENTRE, kTW, kTH, "extend",
                     VIPS_EXTEND_BLACK, nullptr) ||
        vips_jpegsave_buffer(framed, &buf, &len, "Q", 80, nullptr))
      state.SkipWithError(vips_error_buffer());
    g_free(buf);
    if (framed) g_object_unref(framed);
    if (thumb) g_object_unref(thumb);
  }
}
#endif

void Floor(benchmark::State& state, std::string path, std::string fitted, int scale) {
  const std::string ratio = std::to_string(scale) + "/8";
  for (auto _ : state) {
    Run({"djpeg", "-scale", ratio, "-outfile", "/dev/null", path});
    Run({"cjpeg", "-quality", "80", "-outfile", OutPath("floor"), fitted});
  }
}

// What starting a small program costs here, for reading the floor.
void ProcessStart(benchmark::State& state) {
  for (auto _ : state) Run({"true"});
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_prepare [benchmark flags] PHOTO_DIR\n");
    return 2;
  }
#ifdef GLIMMER_HAVE_VIPS
  if (VIPS_INIT(argv[0])) return 1;
  vips_concurrency_set(1);
  vips_cache_set_max(0);
#endif
  std::vector<std::filesystem::path> photos;
  for (const auto& e : std::filesystem::directory_iterator(argv[1]))
    if (e.path().extension() == ".jpg") photos.push_back(e.path());
  std::sort(photos.begin(), photos.end());
  for (const auto& p : photos) {
    const std::string path = p.string(), name = p.stem().string();
    std::string fitted = p;
    fitted.replace(fitted.size() - 4, 4, ".fit.ppm");
    const std::vector<uint8_t> bytes = glimmer::ReadWholeFile(path);
    const glimmer::JpegInfo info = glimmer::ReadJpegHeader(bytes.data(), bytes.size());
    const glimmer::Rect r = glimmer::DrawnRect(info.uprightWidth(), info.uprightHeight(), kTW, kTH);
    const int scale = glimmer::ChooseDctScale(info.width, info.height, r.width(), r.height());
    auto reg = [](const std::string& n, auto fn) {
      benchmark::RegisterBenchmark(n.c_str(), fn)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(1);
    };
    reg("ours/" + name, [=](benchmark::State& s) { Ours(s, path); });
    reg("floor/" + name, [=](benchmark::State& s) { Floor(s, path, fitted, scale); });
    reg("imagemagick/" + name, [=](benchmark::State& s) { ImageMagick(s, path); });
#ifdef GLIMMER_HAVE_VIPS
    reg("vips/" + name, [=](benchmark::State& s) { Vips(s, path); });
#endif
    if (scale == 3)
      reg("ours_at_4of8/" + name, [=](benchmark::State& s) { OursAtScale(s, path, 4); });
  }
  benchmark::RegisterBenchmark("process_start", ProcessStart)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(5);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

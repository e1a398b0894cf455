// Start-up of a saver with 100 pictures at 1920 x 1080: the show's unpacking
// of its package into the temporary folder, against plain copies of the same
// bytes (the package copied whole into one file, and the pictures copied
// into 100 files of their own).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "core/imaging/jpeg_codec.h"
#include "core/package/reader.h"
#include "core/package/writer.h"
#include "core/player/load_package.h"

namespace glimmer {
namespace {

constexpr int kPictures = 100;

// A photograph-like picture: smooth shading with fine noise, so the JPEG has
// the size of a real one at quality 80.
std::vector<uint8_t> Photo(int seed) {
  Bitmap b(1920, 1080);
  std::mt19937 rng{static_cast<uint32_t>(seed)};
  std::uniform_int_distribution<int> noise(-24, 24);
  for (int y = 0; y < b.height(); ++y) {
    uint8_t* p = b.row(y);
    for (int x = 0; x < b.width(); ++x, p += 3) {
      const int base = (x * 255 / 1920 + y * 255 / 1080 + seed * 40) / 2;
      p[0] = uint8_t(std::clamp(base + noise(rng), 0, 255));
      p[1] = uint8_t(std::clamp(255 - base + noise(rng), 0, 255));
      p[2] = uint8_t(std::clamp((x ^ y) % 256 + noise(rng) / 2, 0, 255));
    }
  }
  return EncodeJpeg(b, 80);
}

struct Fixture {
  std::string dir, saver, temp, copyDir;
  int64_t pictureBytes = 0;
  std::vector<std::pair<int64_t, int64_t>> pictures;  // offset, size in the saver

  Fixture() {
    const char* t = std::getenv("TMPDIR");
    dir = std::string(t && *t ? t : "/tmp") + "/glimmer-bench-unpack-" +
          std::to_string(static_cast<long>(getpid())) + "/";
    temp = dir + "Temp/";
    copyDir = dir + "Copy/";
    std::filesystem::create_directories(temp);
    std::filesystem::create_directories(copyDir);
    saver = dir + "Hundred.scr";
    std::vector<std::vector<uint8_t>> photos;
    for (int i = 0; i < 4; ++i) photos.push_back(Photo(i));
    SaverSettings s;
    s.PictureCount = kPictures;
    s.ScreenWidth = 1920;
    s.ScreenHeight = 1080;
    File f(saver, File::Mode::Write);
    f.write(std::vector<uint8_t>(2 << 20, 0x4D));  // a head of player size
    PackageWriter w(f);
    w.WriteSettings(s);
    for (int i = 0; i < kPictures; ++i) w.WriteImage(i, photos[std::size_t(i % 4)]);
    EffectSelection e;
    e.bytes[5] = 1;
    w.WriteEffects(e);
    w.Finish();
    f.close();
    ChunkWalker walker(saver);
    walker.Open();
    Chunk c;
    while (walker.Next(c))
      if (c.kind() == ChunkKind::Image) {
        pictures.push_back({c.bodyOffset + 11, c.length - 11});
        pictureBytes += c.length - 11;
      }
  }
  ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_Unpack(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    LoadedPackage show;
    if (LoadPackage(f.saver, f.temp, kShowUnpack, show) != LoadResult::Loaded)
      state.SkipWithError("no package");
    benchmark::DoNotOptimize(show.ExtractedFiles.data());
  }
  state.SetBytesProcessed(state.iterations() * f.pictureBytes);
}

// The package bytes copied whole into one file.
void BM_CopyPackage(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    ChunkWalker walker(f.saver);
    walker.Open();
    File& in = walker.file();
    in.seek(walker.packageStart());
    File out(f.copyDir + "package.bin", File::Mode::Write);
    CopyBytes(in, out, walker.packageEnd() - walker.packageStart());
    out.close();
  }
  state.SetBytesProcessed(state.iterations() * f.pictureBytes);
}

// The pictures copied into one file each, as the unpacking leaves them.
void BM_CopyPictures(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    File in(f.saver, File::Mode::Read);
    for (std::size_t i = 0; i < f.pictures.size(); ++i) {
      in.seek(f.pictures[i].first);
      File out(f.copyDir + "p" + std::to_string(i) + ".jpg", File::Mode::Write);
      CopyBytes(in, out, f.pictures[i].second);
      out.close();
    }
  }
  state.SetBytesProcessed(state.iterations() * f.pictureBytes);
}

BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyPackage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmer

BENCHMARK_MAIN();

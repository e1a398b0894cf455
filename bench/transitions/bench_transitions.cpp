// Frames per second of every transition style at 1920 x 1080 and 3840 x 2160,
// one thread, 32-bit pixels; "copy" is the floor: one plain frame copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/transitions/transition.h"

using namespace glimmer;

namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1920, 1080}, {3840, 2160}};

// Two busy pictures, so that no style profits from flat colour.
Bitmap Picture(int w, int h, int seed) {
  Bitmap b(w, h, PixelFormat::Bgra32);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = b.row(y);
    for (int x = 0; x < w; ++x, p += 4) {
      p[0] = static_cast<uint8_t>(x * 3 + seed * 50);
      p[1] = static_cast<uint8_t>(y * 2 + (x ^ y) + seed);
      p[2] = static_cast<uint8_t>((x + y) * (seed + 1));
      p[3] = 255;
    }
  }
  return b;
}

struct Pair {
  Bitmap from, to, out;
  explicit Pair(Size s)
      : from(Picture(s.w, s.h, 1)), to(Picture(s.w, s.h, 2)), out(s.w, s.h, PixelFormat::Bgra32) {}
};

Pair& Pictures(int sizeIndex) {
  static Pair small(kSizes[0]);
  static Pair large(kSizes[1]);
  return sizeIndex == 0 ? small : large;
}

void Copy(benchmark::State& state, int sizeIndex) {
  Pair& p = Pictures(sizeIndex);
  for (auto _ : state) {
    std::memcpy(p.out.data(), p.from.data(), p.from.sizeBytes());
    benchmark::DoNotOptimize(p.out.data());
    benchmark::ClobberMemory();
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// One iteration is a whole transition as the player shows it with Step 4:
// the 24 frames between the two pictures. Costs differ along the way, so
// every frame counts once.
constexpr int kFrames = 24;

void Style(benchmark::State& state, int style, int sizeIndex) {
  Pair& p = Pictures(sizeIndex);
  for (auto _ : state) {
    for (int k = 1; k <= kFrames; ++k) {
      RenderTransition(style, k / 25.0, p.from, p.to, p.out);
      benchmark::DoNotOptimize(p.out.data());
      benchmark::ClobberMemory();
    }
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  for (int si = 0; si < 2; ++si) {
    const std::string size = std::to_string(kSizes[si].w) + "x" + std::to_string(kSizes[si].h);
    benchmark::RegisterBenchmark(("copy/" + size).c_str(), Copy, si)->Unit(benchmark::kMicrosecond);
    for (int s = 1; s <= kLastOwnStyle; ++s) {
      char name[48];
      std::snprintf(name, sizeof name, "style/%03d/%s", s, size.c_str());
      benchmark::RegisterBenchmark(name, Style, s, si)->Unit(benchmark::kMicrosecond);
    }
  }
  // Touch both picture pairs and let the clock settle before the first figure.
  for (int si = 0; si < 2; ++si)
    for (int k = 0; k < 20; ++k)
      RenderTransition(72, 0.5, Pictures(si).from, Pictures(si).to, Pictures(si).out);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

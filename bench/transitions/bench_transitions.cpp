// Frames per second of every transition style at 1920 x 1080 and 3840 x 2160,
// one thread, 32-bit pixels; "copy" is the floor: one plain frame copy,
// measured again right before each style.
// "panzoom" draws the frames of a picture's pan-and-zoom from a picture
// prepared at 1.25 times the frame, as the show does between transitions;
// "pixman" draws the same views with pixman's bilinear scaling (its SSE2
// path, 7-bit weights as ours), the library under cairo and the X server.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/transitions/pan_zoom.h"
#include "core/transitions/transition.h"

#if defined(GLIMMER_HAVE_PIXMAN)
#include <pixman.h>
#endif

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

// The pan-and-zoom's picture: 1.25 times the frame, as prepared for it.
struct Panned {
  Bitmap picture, out;
  PanZoomPath path;
  explicit Panned(Size s)
      : picture(Picture(s.w * 5 / 4, s.h * 5 / 4, 3)),
        out(s.w, s.h, PixelFormat::Bgra32),
        path(s.w * 5 / 4, s.h * 5 / 4, s.w, s.h, 1) {}
};

Panned& PanPictures(int sizeIndex) {
  static Panned small(kSizes[0]);
  static Panned large(kSizes[1]);
  return sizeIndex == 0 ? small : large;
}

// One iteration is 24 frames along the path, start to end.
void PanZoom(benchmark::State& state, int sizeIndex) {
  Panned& p = PanPictures(sizeIndex);
  for (auto _ : state) {
    for (int k = 0; k < kFrames; ++k) {
      RenderPanZoom(p.picture, p.path.At(k / double(kFrames - 1)), p.out);
      benchmark::DoNotOptimize(p.out.data());
      benchmark::ClobberMemory();
    }
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}

#if defined(GLIMMER_HAVE_PIXMAN)
void Pixman(benchmark::State& state, int sizeIndex) {
  Panned& p = PanPictures(sizeIndex);
  pixman_image_t* src = pixman_image_create_bits(
      PIXMAN_a8r8g8b8, p.picture.width(), p.picture.height(),
      reinterpret_cast<uint32_t*>(p.picture.data()), int(p.picture.stride()));
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, p.out.width(), p.out.height(),
                               reinterpret_cast<uint32_t*>(p.out.data()), int(p.out.stride()));
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
  for (auto _ : state) {
    for (int k = 0; k < kFrames; ++k) {
      const ViewRect v = p.path.At(k / double(kFrames - 1));
      pixman_transform_t t;
      const double sx = v.width / p.out.width(), sy = v.height / p.out.height();
      pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
      t.matrix[0][2] = pixman_double_to_fixed(v.left);
      t.matrix[1][2] = pixman_double_to_fixed(v.top);
      pixman_image_set_transform(src, &t);
      pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, p.out.width(),
                               p.out.height());
      benchmark::DoNotOptimize(p.out.data());
      benchmark::ClobberMemory();
    }
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  for (int si = 0; si < 2; ++si) {
    const std::string size = std::to_string(kSizes[si].w) + "x" + std::to_string(kSizes[si].h);
    // A copy right before every style: on a shared machine the load changes
    // within a run, and each style is compared with the copy next to it.
    for (int s = 1; s <= kLastOwnStyle; ++s) {
      char name[48];
      std::snprintf(name, sizeof name, "copy/%03d/%s", s, size.c_str());
      benchmark::RegisterBenchmark(name, Copy, si)->Unit(benchmark::kMicrosecond);
      std::snprintf(name, sizeof name, "style/%03d/%s", s, size.c_str());
      benchmark::RegisterBenchmark(name, Style, s, si)->Unit(benchmark::kMicrosecond);
    }
    // Ours and the rival one after the other, twice, so a change in the
    // machine's load reaches both.
    for (int round = 0; round < 2; ++round) {
      benchmark::RegisterBenchmark(("panzoom/" + size).c_str(), PanZoom, si)
          ->Unit(benchmark::kMicrosecond);
#if defined(GLIMMER_HAVE_PIXMAN)
      benchmark::RegisterBenchmark(("pixman/" + size).c_str(), Pixman, si)
          ->Unit(benchmark::kMicrosecond);
#endif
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

// Frames of generated movies of 100 and 1,000 moving shapes at 1920 x 1080,
// one thread: our player (advance, then render through the canvas), and
// side by side the same frames drawn by cairo with its paths and patterns
// made once, as the rival 2-D renderer at its best.
#include <benchmark/benchmark.h>

#ifdef GLIMMER_BENCH_CAIRO
#include <cairo.h>
#endif

#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "bench/swf/scene.h"
#include "core/swf/player.h"
#include "tools/swfwriter/script_movies.h"
#include "tools/swfwriter/swf_shapes.h"

namespace glimmer::bench {
namespace {

constexpr int kFrames = 48;

int32_t Tw(double px) { return static_cast<int32_t>(std::lround(px * 20)); }

swf::Matrix Placement(const SceneShape& s, int frame) {
  double x, y, a;
  s.at(frame, x, y, a);
  double c = std::cos(a), n = std::sin(a);
  return {c, n, -n, c, static_cast<double>(Tw(x)), static_cast<double>(Tw(y))};
}

std::vector<uint8_t> ShapeBody(const SceneShape& s, uint16_t id) {
  swfw::ShapeBuilder b;
  double r = std::max(s.w, s.h) / 2;
  if (s.fill == SceneShape::Solid) {
    b.fills.push_back(swfw::FillStyle::Solid(s.c0));
  } else {
    double k = (s.fill == SceneShape::Linear ? s.w * 20 / 32768.0 : r * 20 / 16384.0);
    b.fills.push_back(
        swfw::FillStyle::Gradient(s.fill == SceneShape::Linear ? swfw::kLinear : swfw::kRadial,
                                  swf::Matrix{k, 0, 0, k, 0, 0}, {{0, s.c0}, {255, s.c1}}));
  }
  if (s.stroked) {
    swfw::LineStyle l;
    l.width = static_cast<uint16_t>(Tw(s.lineWidth));
    l.color = s.line;
    b.lines.push_back(l);
    b.line(1);
  }
  auto p = s.points();
  b.fill1(1).moveTo(Tw(p[0].first), Tw(p[0].second));
  if (s.outline == SceneShape::Ellipse) {
    for (std::size_t i = 0; i < p.size(); i += 2) {
      auto& c = p[i + 1];
      auto& e = p[(i + 2) % p.size()];
      b.curveTo(Tw(c.first), Tw(c.second), Tw(e.first), Tw(e.second));
    }
  } else {
    for (std::size_t i = 1; i <= p.size(); ++i)
      b.lineTo(Tw(p[i % p.size()].first), Tw(p[i % p.size()].second));
  }
  int32_t m = Tw(r * 1.5 + s.lineWidth);
  return b.defineShape(id, {-m, m, -m, m}, 3);
}

// The scene as a movie: every shape defined and placed in frame 1 (with
// these filters), then moved by PlaceObject2 in every frame.
std::vector<uint8_t> SceneMovie(const std::vector<SceneShape>& scene,
                                const std::vector<swf::Filter>& filters = {}) {
  swfw::Bytes tags;
  swfw::SetBackgroundColor(tags, 255, 255, 255);
  for (std::size_t i = 0; i < scene.size(); ++i)
    swfw::Tag(tags, 32, ShapeBody(scene[i], static_cast<uint16_t>(i + 1)));
  for (int f = 0; f < kFrames; ++f) {
    for (std::size_t i = 0; i < scene.size(); ++i) {
      swfw::Place p;
      p.depth = static_cast<uint16_t>(i + 1);
      if (f == 0)
        p.id = static_cast<int>(i + 1);
      else
        p.move = true;
      p.hasMatrix = true;
      p.matrix = Placement(scene[i], f);
      p.hasFilters = f == 0 && !filters.empty();
      p.filters = filters;
      swfw::PlaceObject(tags, p, p.hasFilters ? 3 : 2);
    }
    swfw::ShowFrame(tags);
  }
  return swfw::Movie(8, {0, kStageW * 20, 0, kStageH * 20}, 30, kFrames, tags.b);
}

void BM_Player(benchmark::State& state) {
  auto scene = MakeScene(static_cast<int>(state.range(0)));
  auto player = swf::Player::FromBytes(SceneMovie(scene));
  Bitmap target(kStageW, kStageH, PixelFormat::Bgra32);
  for (auto _ : state) {
    player->advance();
    player->render(target);
    benchmark::DoNotOptimize(target.data());
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Player)->Name("player")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// 500 clips, each moved by its onEnterFrame with Math.random and given a
// new _alpha, every frame: whole frames (scripts, then drawing), and the
// scripts alone. A run whose scripts were stopped by a limit is an error,
// not a fast figure.
void BM_Script(benchmark::State& state) {
  const bool draw = state.range(1) != 0;
  auto player = swf::Player::FromBytes(
      swfw::MovingClipsMovie(static_cast<int>(state.range(0)), kStageW, kStageH));
  Bitmap target(kStageW, kStageH, PixelFormat::Bgra32);
  double ms = 0;
  player->advance();  // frame 1 attaches the clips
  for (auto _ : state) {
    player->setTimeMs(ms += 1000.0 / 60);
    player->advance();
    if (draw) player->render(target);
    benchmark::DoNotOptimize(target.data());
  }
  if (!player->warnings().empty()) state.SkipWithError(player->warnings().front().c_str());
  if (player->level(0)->children.size() != static_cast<std::size_t>(state.range(0)))
    state.SkipWithError("the movie did not attach its clips");
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Script)->Name("script")->Args({500, 1})->Args({500, 0})->Unit(benchmark::kMillisecond);
// 50 of the scene's shapes, each with a blur (8 px, medium quality: two
// passes) and then a glow (10 px, strength 2, two passes), as the authoring
// tool's filter panel makes them; and the same 50 without filters, for the
// cost of the filters alone.
std::vector<swf::Filter> BlurAndGlow() {
  swf::Filter blur;
  blur.kind = swf::Filter::Kind::Blur;
  blur.blurX = blur.blurY = 8;
  blur.passes = 2;
  swf::Filter glow;
  glow.kind = swf::Filter::Kind::Glow;
  glow.color = {255, 200, 0, 255};
  glow.blurX = glow.blurY = 10;
  glow.strength = 2;
  glow.passes = 2;
  return {blur, glow};
}

void BM_Filtered(benchmark::State& state) {
  auto scene = MakeScene(50);
  auto player = swf::Player::FromBytes(
      SceneMovie(scene, state.range(0) ? BlurAndGlow() : std::vector<swf::Filter>{}));
  Bitmap target(kStageW, kStageH, PixelFormat::Bgra32);
  for (auto _ : state) {
    player->advance();
    player->render(target);
    benchmark::DoNotOptimize(target.data());
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Filtered)->Name("filters")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

#ifdef GLIMMER_BENCH_CAIRO
void BM_Cairo(benchmark::State& state) {
  auto scene = MakeScene(static_cast<int>(state.range(0)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kStageW, kStageH);
  cairo_t* cr = cairo_create(surface);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  struct Made {
    cairo_path_t* path;
    cairo_pattern_t* pattern;
  };
  std::vector<Made> made;
  auto rgba = [](cairo_pattern_t* p, double at, swf::Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
  };
  for (const SceneShape& s : scene) {
    auto p = s.points();
    cairo_new_path(cr);
    cairo_move_to(cr, p[0].first, p[0].second);
    if (s.outline == SceneShape::Ellipse) {
      double x0 = p[0].first, y0 = p[0].second;
      for (std::size_t i = 0; i < p.size(); i += 2) {
        auto& c = p[i + 1];
        auto& e = p[(i + 2) % p.size()];
        // The quadratic as the cubic cairo takes.
        cairo_curve_to(cr, x0 + 2.0 / 3 * (c.first - x0), y0 + 2.0 / 3 * (c.second - y0),
                       e.first + 2.0 / 3 * (c.first - e.first),
                       e.second + 2.0 / 3 * (c.second - e.second), e.first, e.second);
        x0 = e.first;
        y0 = e.second;
      }
    } else {
      for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].first, p[i].second);
    }
    cairo_close_path(cr);
    Made m{cairo_copy_path(cr), nullptr};
    double r = std::max(s.w, s.h) / 2;
    if (s.fill == SceneShape::Solid) {
      m.pattern =
          cairo_pattern_create_rgba(s.c0.r / 255.0, s.c0.g / 255.0, s.c0.b / 255.0, s.c0.a / 255.0);
    } else {
      m.pattern = s.fill == SceneShape::Linear
                      ? cairo_pattern_create_linear(-s.w / 2, 0, s.w / 2, 0)
                      : cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
      rgba(m.pattern, 0, s.c0);
      rgba(m.pattern, 1, s.c1);
    }
    made.push_back(m);
  }
  int frame = 0;
  for (auto _ : state) {
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (std::size_t i = 0; i < scene.size(); ++i) {
      const SceneShape& s = scene[i];
      double x, y, a;
      s.at(frame, x, y, a);
      cairo_identity_matrix(cr);
      cairo_translate(cr, std::lround(x * 20) / 20.0, std::lround(y * 20) / 20.0);
      cairo_rotate(cr, a);
      cairo_new_path(cr);
      cairo_append_path(cr, made[i].path);
      cairo_set_source(cr, made[i].pattern);
      if (s.stroked) {
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, s.line.r / 255.0, s.line.g / 255.0, s.line.b / 255.0, 1);
        cairo_set_line_width(cr, s.lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
      } else {
        cairo_fill(cr);
      }
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    frame = (frame + 1) % kFrames;
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  for (Made& m : made) {
    cairo_path_destroy(m.path);
    cairo_pattern_destroy(m.pattern);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_Cairo)->Name("cairo")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The script movie's frames drawn by cairo, the movement done in C++: the
// same dots (24 px, radial gradient), random steps and alpha, no script.
void BM_CairoDots(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kStageW, kStageH);
  cairo_t* cr = cairo_create(surface);
  // The dot drawn once into a sprite of its own, then painted with alpha:
  // cairo's fastest way to draw the same small picture many times.
  cairo_surface_t* sprite = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 50, 50);
  {
    cairo_t* s = cairo_create(sprite);
    cairo_pattern_t* g = cairo_pattern_create_radial(25, 25, 0, 25, 25, 24);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 240 / 255.0, 200 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 200 / 255.0, 60 / 255.0, 20 / 255.0);
    cairo_set_source(s, g);
    cairo_arc(s, 25, 25, 24, 0, 2 * M_PI);
    cairo_fill(s);
    cairo_pattern_destroy(g);
    cairo_destroy(s);
  }
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> x(n), y(n), alpha(n);
  for (int i = 0; i < n; ++i) {
    x[i] = unit(random) * kStageW;
    y[i] = unit(random) * kStageH;
  }
  for (auto _ : state) {
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (int i = 0; i < n; ++i) {
      x[i] = std::fmod(x[i] + unit(random) * 8 - 4 + kStageW, kStageW);
      y[i] = std::fmod(y[i] + unit(random) * 8 - 4 + kStageH, kStageH);
      alpha[i] = unit(random);
      cairo_set_source_surface(cr, sprite, std::lround(x[i] * 20) / 20.0 - 25,
                               std::lround(y[i] * 20) / 20.0 - 25);
      cairo_paint_with_alpha(cr, alpha[i]);
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  cairo_surface_destroy(sprite);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoDots)->Name("cairo_dots")->Arg(500)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace glimmer::bench

BENCHMARK_MAIN();

#pragma once
// Small movies for the engine tests, made with our SWF writer.
#include <memory>
#include <string>
#include <vector>

#include "core/swf/player.h"
#include "tools/swfwriter/swf_writer.h"

namespace glimmer::swf::fixtures {

inline const Rect kStage{0, 4000, 0, 3000};  // 200 x 150 px

inline std::vector<uint8_t> MakeMovie(const swfw::Bytes& tags, int frames, int version = 8,
                                      double fps = 12) {
  return swfw::Movie(version, kStage, fps, frames, tags.b);
}

// A player whose trace lines are collected.
struct MovieRun {
  explicit MovieRun(const std::vector<uint8_t>& movie, const std::string& url = "test.swf")
      : player(std::make_shared<const MovieDef>(movie, url)) {
    player.onTrace = [this](const std::string& s) { traces.push_back(s); };
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) player.advance();
  }
  Player player;
  std::vector<std::string> traces;
};

// The trace lines of a one-frame movie running these actions.
inline std::vector<std::string> TraceOf(const swfw::Actions& a, int version = 8) {
  swfw::Bytes tags;
  swfw::DoAction(tags, a);
  swfw::ShowFrame(tags);
  MovieRun run(MakeMovie(tags, 1, version));
  run.frames(1);
  return run.traces;
}

}  // namespace glimmer::swf::fixtures

#include "core/swf/playback/movie_playback.h"

#include <algorithm>

#include "core/base/file.h"
#include "core/swf/local_loader.h"

namespace glimmer::swf {

MoviePlayback::MoviePlayback(sound::SoundMixer* mixer, std::size_t outputBlockFrames)
    : mixer_(mixer), outputBlockFrames_(mixer ? outputBlockFrames : 0) {}

MoviePlayback::~MoviePlayback() {
  // The player goes first: its clips are what the sound side keys on.
  player_.reset();
  sound_.reset();
}

bool MoviePlayback::load(const std::string& path) {
  player_.reset();
  sound_.reset();
  carrier_ = false;
  started_ = false;
  try {
    if (!FileExists(path)) return false;
    auto def = std::make_shared<const MovieDef>(ReadWholeFile(path), path);
    player_ = std::make_unique<Player>(def);
    player_->loader = LoadLocalMovie;
    if (mixer_) {
      sound_ = std::make_unique<TimelineSound>(*mixer_);
      sound_->volume = [p = player_.get()] { return p->volume(); };
      player_->hooks = sound_.get();
      mixer_->setVolume(100);
    }
  } catch (const std::exception&) {
    player_.reset();
    sound_.reset();
    return false;
  }
  return true;
}

void MoviePlayback::setVariable(const std::string& name, const std::string& value) {
  if (!player_) return;
  if (name == "swfname") {
    carrier_ = true;
    player_->stageLevel = 1;
  }
  player_->setVariable(name, value);
}

std::string MoviePlayback::getVariable(const std::string& name) const {
  return player_ ? player_->getVariable(name) : std::string();
}

void MoviePlayback::play() {
  if (player_) player_->play();
}

void MoviePlayback::stop() {
  if (player_) player_->stop();
}

bool MoviePlayback::playing() const { return player_ && player_->playing(); }

MovieClip* MoviePlayback::shownRoot() const {
  if (!player_) return nullptr;
  if (carrier_)
    if (MovieClip* carried = player_->level(1)) return carried;
  return player_->level(0);
}

int MoviePlayback::totalFrames() const {
  MovieClip* root = shownRoot();
  return root ? root->totalFrames() : 0;
}

int MoviePlayback::currentFrame() const {
  MovieClip* root = shownRoot();
  return root ? std::max(0, root->currentFrame - 1) : 0;
}

double MoviePlayback::frameRate() const {
  if (!player_) return 12;
  // Rates outside what a display can show are brought into range.
  return std::clamp(player_->stageMovie().file().frameRate, 1.0, 120.0);
}

void MoviePlayback::advanceOne(double nowMs) {
  player_->setTimeMs(nowMs - originMs_);
  player_->advance();
  if (sound_) {
    sound_->prune();
    mixer_->setVolume(player_->volume());
  }
}

int MoviePlayback::step(double nowMs) {
  if (!player_) return 0;
  const double period = 1000.0 / frameRate();
  if (!started_) {
    started_ = true;
    originMs_ = nowMs;
    nextDueMs_ = nowMs + period;
    if (mixer_ && outputBlockFrames_)
      mixer_->setStreamLead(outputBlockFrames_ +
                            static_cast<std::size_t>(sound::SoundMixer::kRate / frameRate()));
    advanceOne(nowMs);
    return 1;
  }
  MovieClip* root = shownRoot();
  const auto stream = sound_ && outputBlockFrames_ && root ? sound_->streamOf(*root) : 0;
  if (stream) {
    if (!root->playing) {
      sound_->closeStream(*root);  // a stopped timeline lets its stream go
    } else {
      const int64_t due = mixer_->streamFramesDue(stream, sound_->streamFrameIndex(*root));
      if (due > 0) {
        const int n = static_cast<int>(std::min<int64_t>(due, kMaxCatchUp));
        for (int i = 0; i < n && player_; ++i) advanceOne(nowMs);
        nextDueMs_ = nowMs + period;
        return n;
      }
      // Waiting for the sound, unless the output stalled for a second: the
      // picture must not freeze with it.
      if (nowMs - nextDueMs_ < 1000) return 0;
    }
  }
  if (nowMs < nextDueMs_) return 0;
  // A late timer catches up a few frames; a long stall does not replay them all.
  int due = static_cast<int>((nowMs - nextDueMs_) / period) + 1;
  if (due > 4) {
    nextDueMs_ = nowMs;
    due = 1;
  }
  for (int i = 0; i < due; ++i) {
    advanceOne(nowMs);
    nextDueMs_ += period;
  }
  return due;
}

void MoviePlayback::render(Bitmap& target) const {
  if (!player_) {
    const int c = background_ >= 0 ? background_ : 0;
    target.fill(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                static_cast<uint8_t>(c));
    return;
  }
  if (background_ >= 0)
    player_->setBackground({static_cast<uint8_t>(background_ >> 16),
                            static_cast<uint8_t>(background_ >> 8),
                            static_cast<uint8_t>(background_), 255});
  player_->render(target);
}

}  // namespace glimmer::swf

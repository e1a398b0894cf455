/*
 * Advances a running show one tick at a time through abstract picture and movie views. Tick
 * decides whether the current item is finished and, if so, has the view load and start the next
 * one; NextItem carries the position from tick to tick and wraps to 0 at ItemCount.
 * MonitorTransitions implements the same interface as a single picture view and passes the calls
 * on to several, so Tick needs no knowledge of monitors.
 */
#include "core/player/slide_show.h"

#include <utility>

#include "core/base/file.h"
#include "core/package/settings.h"
#include "core/player/unpacked_files.h"

namespace glimmer {

SlideShow::SlideShow(int kind, int itemCount, int interval, std::vector<int> effects,
                     std::string tempDir, RandomIndex random)
    : ItemCount(itemCount),
      Interval(interval),
      kind_(kind),
      effects_(std::move(effects)),
      tempDir_(std::move(tempDir)),
      random_(std::move(random)) {}

void SlideShow::Tick(TransitionView* pictures, MovieView* movies) {
  if (ItemCount <= 0) return;
  if (kind_ == int(SaverKind::Pictures) && pictures) {
    if (!pictures->Busy()) {
      ++IdleTicks;
      if (IdleTicks < Interval) return;
      // Cleared before the load: if LoadPicture throws, NextItem has not moved and the wait starts
      // over, so the same place comes up again instead of failing on each tick.
      IdleTicks = 0;
      pictures->Stop();
      const int n = static_cast<int>(effects_.size());
      pictures->SetStyle(n > 0 ? effects_[static_cast<std::size_t>(random_(n))] : 0);
      const int item = Shuffle ? ShuffledItem() : NextItem;
      pictures->LoadPicture(PictureFileName(tempDir_, item), item);
      pictures->Execute();
      // Must be noted before the wrap below, since a NextItem of 0 alone does not tell a finished
      // round from one whose first picture failed to load.
      if (++NextItem >= ItemCount) roundWalked_ = true;
    }
  } else if (kind_ == int(SaverKind::Flash) && movies) {
    // Frames count from 0, so a movie of 100 frames is replaced from frame 95 on, ahead of its
    // last frame, 99.
    if (movies->TotalFrames() - 5 <= movies->CurrentFrame()) {
      StartFirstMovie(*movies, RemoveFlashSound, tempDir_, MovieFileName(tempDir_, NextItem));
      ++NextItem;
    }
  }
  if (NextItem >= ItemCount) NextItem = 0;
}

int SlideShow::ShuffledItem() {
  const std::size_t n = static_cast<std::size_t>(ItemCount);
  // The size test also deals a new round when ItemCount, which is public, has changed.
  if (roundWalked_ || round_.size() != n) {
    // -1 equals no picture number, so the very first round may begin with any picture.
    const int last = round_.empty() ? -1 : round_.back();
    round_.resize(n);
    for (std::size_t i = 0; i < n; ++i) round_[i] = static_cast<int>(i);
    // Fisher-Yates shuffle: the draw from i + 1 places may leave an entry where it is, which an
    // even distribution needs. Tick has already returned for an ItemCount of 0, so n - 1 cannot
    // wrap around.
    for (std::size_t i = n - 1; i > 0; --i)
      std::swap(round_[i], round_[static_cast<std::size_t>(random_(static_cast<int>(i + 1)))]);
    // Swapping the repeat with one of the others, drawn evenly, keeps every
    // allowed order equally likely.
    if (n >= 2 && round_[0] == last)
      std::swap(round_[0], round_[1 + static_cast<std::size_t>(random_(static_cast<int>(n - 1)))]);
    roundWalked_ = false;
  }
  return round_[static_cast<std::size_t>(NextItem)];
}

MonitorTransitions::MonitorTransitions(std::vector<TransitionView*> views, std::vector<int> effects,
                                       RandomIndex random)
    : views_(std::move(views)), effects_(std::move(effects)), random_(std::move(random)) {}

bool MonitorTransitions::Busy() {
  for (TransitionView* v : views_)
    if (v->Busy()) return true;
  return false;
}

void MonitorTransitions::Stop() {
  for (TransitionView* v : views_) v->Stop();
}

void MonitorTransitions::SetStyle(int style) {
  const int n = static_cast<int>(effects_.size());
  for (std::size_t i = 0; i < views_.size(); ++i)
    views_[i]->SetStyle(i == 0 || n == 0 ? style : effects_[static_cast<std::size_t>(random_(n))]);
}

void MonitorTransitions::LoadPicture(const std::string& path, int item) {
  for (TransitionView* v : views_) v->LoadPicture(path, item);
}

void MonitorTransitions::Execute() {
  for (TransitionView* v : views_) v->Execute();
}

void StartFirstMovie(MovieView& movie, bool removeFlashSound, const std::string& tempDir,
                     const std::string& fileName) {
  const std::string wrapper = SoundWrapperFileName(tempDir);
  if (removeFlashSound && FileExists(wrapper)) {
    movie.SetMovie(wrapper);
    movie.SetBackgroundColor(0);
    movie.SetVariable("swfname", fileName);
    movie.SetVariable("start", "1");
    movie.SetVariable("soundVolumn", "0");
    return;  // the wrapper starts on its own
  }
  movie.SetMovie(fileName);
  movie.Play();
}

}  // namespace glimmer

#include "core/player/slide_show.h"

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
      IdleTicks = 0;
      pictures->Stop();
      const int n = static_cast<int>(effects_.size());
      pictures->SetStyle(n > 0 ? effects_[static_cast<std::size_t>(random_(n))] : 0);
      pictures->LoadPicture(PictureFileName(tempDir_, NextItem));
      pictures->Execute();
      ++NextItem;
    }
  } else if (kind_ == int(SaverKind::Flash) && movies) {
    if (movies->TotalFrames() - 5 <= movies->CurrentFrame()) {
      StartFirstMovie(*movies, RemoveFlashSound, tempDir_, MovieFileName(tempDir_, NextItem));
      ++NextItem;
    }
  }
  if (NextItem >= ItemCount) NextItem = 0;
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

void MonitorTransitions::LoadPicture(const std::string& path) {
  for (TransitionView* v : views_) v->LoadPicture(path);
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

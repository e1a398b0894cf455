/*
 * Animates the change from the frame on show to a loaded picture, and can follow it with a slow
 * pan and zoom. A run works on its own copies of pictures and settings; the clock decides which
 * frame is due, the frame is drawn into back_ and then swapped with front_. A worker thread drives
 * this, or the owner does by calling tick(). control_ serialises the public calls, state_ guards
 * the run's flags and wake-ups, and frameMutex_ guards front_ and the callback. The worker never
 * takes control_, so a caller holding it can wait for the thread to end.
 */
#include "core/transitions/transition_player.h"

#include <algorithm>
#include <cmath>

#include "core/transitions/layout.h"
#include "core/transitions/transition.h"

namespace glimmer {

namespace {
using Lock = std::lock_guard<std::mutex>;
}

TransitionPlayer::TransitionPlayer(std::shared_ptr<AnimationClock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>()) {}

// The worker must be joined first: it uses the members, and destroying a joinable std::thread
// terminates the program.
TransitionPlayer::~TransitionPlayer() {
  Lock c(control_);
  cancelRun();
}

// An out-of-range value is ignored and the old one stays. A run in progress keeps the style it
// copied in execute().
void TransitionPlayer::setStyle(int style) {
  Lock c(control_);
  if (style >= 0 && style <= kLastStyle) style_ = style;
}
int TransitionPlayer::style() const {
  Lock c(control_);
  return style_;
}
void TransitionPlayer::setStep(int step) {
  Lock c(control_);
  if (step >= 1 && step <= 100) step_ = step;
}
int TransitionPlayer::step() const {
  Lock c(control_);
  return step_;
}
void TransitionPlayer::setDelay(int ms) {
  Lock c(control_);
  if (ms >= 0) delay_ = ms;
}
int TransitionPlayer::delay() const {
  Lock c(control_);
  return delay_;
}
void TransitionPlayer::setThreaded(bool on) {
  Lock c(control_);
  threaded_ = on;
}
bool TransitionPlayer::threaded() const {
  Lock c(control_);
  return threaded_;
}
void TransitionPlayer::setStretch(bool on) {
  Lock c(control_);
  stretch_ = on;
  relayout();
}
bool TransitionPlayer::stretch() const {
  Lock c(control_);
  return stretch_;
}
void TransitionPlayer::setCenter(bool on) {
  Lock c(control_);
  center_ = on;
  relayout();
}
bool TransitionPlayer::center() const {
  Lock c(control_);
  return center_;
}
int TransitionPlayer::width() const {
  Lock c(control_);
  return width_;
}
int TransitionPlayer::height() const {
  Lock c(control_);
  return height_;
}

// Rebuilds picture_ from original_; the caller holds control_. panSource_ is dropped first,
// because execute() takes a non-null one to mean that this picture can pan.
void TransitionPlayer::relayout() {
  panSource_.reset();
  if (original_.empty()) {
    picture_ = Bitmap();
    return;
  }
  // Without a usable size the plain layout is used, which also keeps the divisions below away from
  // zero.
  if (!extras_.panZoom || width_ <= 0 || height_ <= 0) {
    picture_ = LayoutPicture(original_, width_, height_, stretch_, center_);
  } else {
    // The picture keeps its proportions; one much larger than the component
    // is brought down once, so bilinear sampling never skips its pixels.
    Bitmap source = original_.converted(PixelFormat::Bgra32);
    // Picture pixels per component pixel with the whole picture in view.
    const double scale =
        std::max(double(source.width()) / width_, double(source.height()) / height_);
    // If scale is twice the limit, k is 0.5 and both sides are halved. The path is built
    // afterwards because it needs the reduced size.
    if (scale > kPanZoomMaxScale) {
      const double k = kPanZoomMaxScale / scale;
      source = ResampleBgra(source, std::max(1, static_cast<int>(std::lround(source.width() * k))),
                            std::max(1, static_cast<int>(std::lround(source.height() * k))));
    }
    path_ = PanZoomPath(source.width(), source.height(), width_, height_, extras_.item);
    picture_ = Bitmap(width_, height_, PixelFormat::Bgra32);
    // The transition's target is the first view of the path, so the pan can carry on from it
    // without a jump.
    RenderPanZoom(source, path_.Start(), picture_);
    panSource_ = std::make_shared<const Bitmap>(std::move(source));
  }
  if (!extras_.caption.empty())
    DrawOverlay(picture_, extras_.caption, extras_.captionX, extras_.captionY);
}

// Ends what is running before the size changes, since the worker draws into buffers of the old
// size. cancelRun() is called even when busy_ is false, because a pan runs with busy_ already
// cleared.
void TransitionPlayer::setSize(int width, int height) {
  Lock c(control_);
  if (width < 0 || height < 0) return;
  const bool wasBusy = busy_;
  cancelRun();  // a transition, or the pan-and-zoom of the old size
  if (wasBusy) finish();
  width_ = width;
  height_ = height;
  relayout();
  bool showingPicture;
  {
    Lock s(state_);
    showingPicture = showingPicture_;
  }
  Bitmap shown =
      showingPicture && !picture_.empty() ? picture_ : Bitmap(width, height, PixelFormat::Bgra32);
  Lock f(frameMutex_);
  front_ = std::move(shown);
  if (callback_) callback_(front_);
}

void TransitionPlayer::loadPicture(const Bitmap& picture) { loadPicture(picture, {}); }

// Only prepares the picture. The frame on show changes with the next execute() or setSize().
void TransitionPlayer::loadPicture(const Bitmap& picture, PictureExtras extras) {
  Lock c(control_);
  original_ = picture;
  extras_ = std::move(extras);
  relayout();
}

void TransitionPlayer::setFrameRate(int hz) {
  Lock c(control_);
  if (hz >= 1 && hz <= 1000) frameRate_ = hz;
}

// Takes frameMutex_, so it waits for a callback in progress, and the old one is not called after
// it returns. Callbacks run with that mutex held and must not call this.
void TransitionPlayer::setFrameCallback(FrameCallback callback) {
  Lock f(frameMutex_);
  callback_ = std::move(callback);
}

// The flag is set under state_ so that a worker about to wait cannot miss it. The join happens
// outside that lock, because the worker needs it to leave. Does no harm when no thread exists.
void TransitionPlayer::cancelRun() {
  {
    Lock s(state_);
    cancel_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  Lock s(state_);
  cancel_ = false;
}

void TransitionPlayer::finish() {
  {
    Lock f(frameMutex_);
    if (!to_.empty()) front_ = to_;
    if (callback_) callback_(front_);
  }
  Lock s(state_);
  showingPicture_ = true;
  busy_ = false;
}

// An interrupted run is not finished first, so the new transition starts from the half-changed
// frame on show.
void TransitionPlayer::execute() {
  Lock c(control_);
  // Must come first: the code below rewrites from_, to_, back_ and the run copies, which the
  // worker reads without a lock.
  cancelRun();
  if (picture_.empty() || width_ == 0 || height_ == 0) {
    Lock s(state_);
    busy_ = false;
    return;
  }
  {
    Lock f(frameMutex_);
    if (front_.width() != width_ || front_.height() != height_)
      front_ = Bitmap(width_, height_, PixelFormat::Bgra32);
    from_ = front_;
  }
  to_ = picture_;
  if (back_.width() != width_ || back_.height() != height_)
    back_ = Bitmap(width_, height_, PixelFormat::Bgra32);
  // Own references for the pan, so a later loadPicture() cannot change what the worker is drawing.
  runSource_ = panSource_;
  runPath_ = path_;
  runCaption_ = extras_.caption.empty() ? nullptr : std::make_shared<const Bitmap>(extras_.caption);
  runCaptionX_ = extras_.captionX;
  runCaptionY_ = extras_.captionY;
  const bool panZoom = threaded_ && runSource_ != nullptr;
  // At least 1 ms, because pan() divides by it.
  const AnimationClock::Ms duration = std::max(AnimationClock::Ms(1), extras_.duration);

  const StyleInfo* info = FindStyle(style_);
  if (!info || info->plays == kCustomStyle) {
    {
      Lock s(state_);
      run_ = Run();
      run_.panZoom = panZoom;
      run_.duration = duration;
      run_.frameRate = frameRate_;
    }
    finish();
    startPan();
    return;
  }
  {
    Lock s(state_);
    run_ = Run();
    run_.style = style_;
    run_.step = step_;
    // Rounds up: a step of 30 gives 4 frames, at 30, 60, 90 and 100 percent.
    run_.frames = (100 + step_ - 1) / step_;
    run_.delay = AnimationClock::Ms(delay_);
    run_.start = clock_->now();
    run_.threaded = threaded_;
    run_.panZoom = panZoom;
    run_.duration = duration;
    run_.frameRate = frameRate_;
    busy_ = true;
    showingPicture_ = false;
  }
  if (threaded_) {
    thread_ = std::thread(&TransitionPlayer::animate, this);
  } else {
    showFrame(1);
  }
}

// Jumps to the end of a transition. A pan that is already running is left alone, as busy_ is false
// by then.
void TransitionPlayer::stop() {
  Lock c(control_);
  if (!busy_) return;
  cancelRun();
  finish();
  startPan();
}

// thread_ must be joined before this, since assigning to a joinable std::thread terminates the
// program.
void TransitionPlayer::startPan() {
  if (!run_.panZoom) return;
  thread_ = std::thread(&TransitionPlayer::pan, this, clock_->now());
}

void TransitionPlayer::pan(AnimationClock::Ms start) {
  try {
    std::unique_lock<std::mutex> lk(state_);
    auto cancelled = [this] { return cancel_; };
    const int64_t hz = run_.frameRate;
    const double duration = double(run_.duration.count());
    // k counts time slots, not drawn frames. At 60 Hz they fall at 16, 33, 50 and 66 ms; a frame
    // drawn at 70 ms moves k on to the slot at 83.
    for (int64_t k = 1; !cancel_; ++k) {
      // Frame times from the start, so rounding never adds up to a drift.
      const AnimationClock::Ms due = start + AnimationClock::Ms(k * 1000 / hz);
      clock_->waitUntil(lk, wake_, due, cancelled);
      if (cancel_) return;
      // A late frame shows where the view is now, not where it was due.
      const auto now = std::max(due, clock_->now());
      const double t = std::min(1.0, double((now - start).count()) / duration);
      // Drawing happens without state_, so cancelRun() can raise the flag meanwhile.
      lk.unlock();
      RenderPanZoom(*runSource_, runPath_.At(t), back_);
      if (runCaption_) DrawOverlay(back_, *runCaption_, runCaptionX_, runCaptionY_);
      {
        Lock f(frameMutex_);
        std::swap(front_, back_);
        if (callback_) callback_(front_);
      }
      lk.lock();
      if (t >= 1) return;  // at rest until the next transition
      while (start + AnimationClock::Ms((k + 1) * 1000 / hz) <= now) ++k;
    }
  } catch (...) {
    // Out of memory: the view stays where it is.
  }
}

// Frame k is due at start + (k - 1) * delay. With a delay of 50 and 120 ms gone, 120 / 50 + 1
// gives frame 3. Without a delay there is no schedule, and the next frame is always due.
int TransitionPlayer::dueFrame(AnimationClock::Ms now) const {
  if (run_.delay.count() == 0) return run_.shown + 1;
  const auto elapsed = std::max<int64_t>(0, (now - run_.start).count());
  return static_cast<int>(std::min<int64_t>(run_.frames, elapsed / run_.delay.count() + 1));
}

void TransitionPlayer::showFrame(int k) {
  // Rendering needs no lock: from_, to_ and back_ belong to the run.
  RenderTransition(run_.style, std::min(1.0, k * run_.step / 100.0), from_, to_, back_);
  {
    Lock f(frameMutex_);
    // Swapping hands the new frame over without copying and leaves the previous one as the next
    // drawing buffer.
    std::swap(front_, back_);
    if (callback_) callback_(front_);
  }
  Lock s(state_);
  run_.shown = k;
}

void TransitionPlayer::tick() {
  Lock c(control_);
  if (!busy_ || run_.threaded) return;
  const auto now = clock_->now();
  if (run_.shown >= run_.frames) {
    // The last frame keeps its full delay before the run counts as over: 4 frames of 50 ms draw
    // the last at 150 and end at 200.
    if (now >= run_.start + run_.delay * run_.frames) {
      Lock s(state_);
      busy_ = false;
    }
    return;
  }
  // A late call skips to the frame due now, but a frame is never shown twice.
  const int k = std::max(run_.shown + 1, dueFrame(now));
  if (now < run_.start + run_.delay * (k - 1)) return;
  showFrame(k);
  if (k >= run_.frames && now >= run_.start + run_.delay * run_.frames) {
    Lock s(state_);
    busy_ = false;
  }
}

void TransitionPlayer::animate() {
  try {
    std::unique_lock<std::mutex> lk(state_);
    auto cancelled = [this] { return cancel_; };
    while (!cancel_) {
      const int k = std::max(run_.shown + 1, dueFrame(clock_->now()));
      lk.unlock();
      showFrame(k);
      lk.lock();
      const bool last = k >= run_.frames;
      // Waits until the next frame is due, or, after the last one, until its own delay has passed.
      clock_->waitUntil(lk, wake_, run_.start + run_.delay * (last ? run_.frames : k), cancelled);
      // When cancelled, the flags are left to the caller of cancelRun().
      if (last && !cancel_) {
        showingPicture_ = true;
        busy_ = false;
        if (run_.panZoom) {
          // The pan counts from the scheduled end, so a late wake-up does not delay it. state_ is
          // released because pan() locks it itself.
          const AnimationClock::Ms start = run_.start + run_.delay * run_.frames;
          lk.unlock();
          pan(start);
        }
        return;
      }
    }
  } catch (...) {
    // Out of memory mid-run: the run ends with whatever frame is on show.
    Lock s(state_);
    busy_ = false;
  }
}

}  // namespace glimmer

#pragma once
// The transition component: it shows a picture and plays a numbered style from
// what it shows to the next picture, frame by frame, on a thread of its own
// (Threaded, the default) or from its owner's timer. The Windows control over
// it blits each frame.
//
// Frames: a transition shows ceil(100 / Step) frames, frame k at progress
// k * Step / 100 and at Delay * (k - 1) ms after the start; it is busy until
// Delay ms after the last frame, which is the new picture and stays. Late
// frames are skipped, the last never.
//
// Threads: every method may be called from the GUI thread while the animation
// runs. The frame callback runs on the animation thread (or on the caller's,
// for frames made inside a call), with the frame locked: it may read the frame
// and post or invalidate, but must not wait for the GUI thread or call the
// player. A GUI may instead read the latest frame with withFrame().
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/imaging/bitmap.h"
#include "core/transitions/animation_clock.h"

namespace glimmer {

class TransitionPlayer {
 public:
  using FrameCallback = std::function<void(const Bitmap& frame)>;

  explicit TransitionPlayer(std::shared_ptr<AnimationClock> clock = nullptr);
  ~TransitionPlayer();
  TransitionPlayer(const TransitionPlayer&) = delete;
  TransitionPlayer& operator=(const TransitionPlayer&) = delete;

  // Settings; they apply from the next start. Out-of-range values are ignored.
  void setStyle(int style);  // 0..150
  int style() const;
  void setStep(int step);  // 1..100, default 4
  int step() const;
  void setDelay(int ms);  // 0.., default 40
  int delay() const;
  void setThreaded(bool on);  // default on
  bool threaded() const;
  // Layout of loaded pictures (see LayoutPicture); default both off.
  void setStretch(bool on);
  bool stretch() const;
  void setCenter(bool on);
  bool center() const;

  // The component's size. Stops a running transition; the picture shown is
  // laid out again (black when none has been shown).
  void setSize(int width, int height);
  int width() const;
  int height() const;

  // The picture the next start changes to, laid out at once.
  void loadPicture(const Bitmap& picture);

  // Starts the transition from what is shown now (a transition that is still
  // running is cut where it is) to the loaded picture. Style 0 and a missing
  // picture end at once.
  void execute();
  // Ends a running transition: the new picture shows at once.
  void stop();
  bool busy() const { return busy_.load(); }

  // Without a thread of its own the owner's timer calls this; it shows the
  // frame that is due.
  void tick();

  void setFrameCallback(FrameCallback callback);
  // Calls f(frame) with the latest frame, locked.
  template <class F>
  void withFrame(F&& f) const {
    std::lock_guard<std::mutex> g(frameMutex_);
    f(static_cast<const Bitmap&>(front_));
  }

 private:
  struct Run {
    int style = 0;
    int frames = 0;
    int step = 4;
    AnimationClock::Ms start{0};
    AnimationClock::Ms delay{40};
    int shown = 0;  // frames shown so far
    bool threaded = true;
  };

  void relayout();
  void cancelRun();  // stops the thread without finishing; control_ held
  void finish();     // shows the new picture, not busy
  int dueFrame(AnimationClock::Ms now) const;
  void showFrame(int k);  // renders frame k of the run and publishes it
  void animate();         // the animation thread

  std::shared_ptr<AnimationClock> clock_;
  mutable std::mutex control_;  // serialises the public calls

  // Settings and pictures: touched only under control_ (the thread reads the
  // run's copies).
  int style_ = 0, step_ = 4, delay_ = 40;
  bool threaded_ = true, stretch_ = false, center_ = false;
  int width_ = 0, height_ = 0;
  Bitmap original_;  // as loaded
  Bitmap picture_;   // laid out

  // Shared with the animation thread.
  mutable std::mutex state_;
  std::condition_variable wake_;
  bool cancel_ = false;
  std::atomic<bool> busy_{false};
  bool showingPicture_ = false;  // the frame on show is the laid-out picture
  Run run_;
  std::thread thread_;

  // The run's pictures: written before the run starts, read by it only.
  Bitmap from_, to_, back_;

  mutable std::mutex frameMutex_;
  Bitmap front_;  // the frame on show
  FrameCallback callback_;
};

}  // namespace glimmer

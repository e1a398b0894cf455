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
// Pan-and-zoom: a picture loaded with it moves while it is shown. From the
// end of its transition its view follows its path (pan_zoom.h) for the
// given duration, a frame each refresh of the screen; the next transition
// starts from the view on show. It runs on the animation thread (Threaded
// only). A caption given with the picture is drawn over every frame of it,
// so it comes and goes with its picture in the transitions.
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
#include "core/transitions/caption_overlay.h"
#include "core/transitions/pan_zoom.h"

namespace glimmer {

// What the show adds to a loaded picture.
struct PictureExtras {
  bool panZoom = false;
  int item = 0;  // the picture's place in the package: picks its path
  AnimationClock::Ms duration{8000};
  Bitmap caption;  // premultiplied, drawn at (captionX, captionY); empty for none
  int captionX = 0, captionY = 0;
};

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
  void loadPicture(const Bitmap& picture, PictureExtras extras);
  // Frames a second of the pan-and-zoom: the screen's refresh rate (1..1000,
  // default 60).
  void setFrameRate(int hz);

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
    bool panZoom = false;
    AnimationClock::Ms duration{0};
    int frameRate = 60;
  };

  void relayout();
  void cancelRun();  // stops the thread without finishing; control_ held
  void finish();     // shows the new picture, not busy
  int dueFrame(AnimationClock::Ms now) const;
  void showFrame(int k);  // renders frame k of the run and publishes it
  void animate();         // the animation thread
  // The pan-and-zoom of the picture on show from `start`, until its path's
  // end or a cancel; on the animation thread.
  void pan(AnimationClock::Ms start);
  void startPan();  // a thread of its own for pan(), now

  std::shared_ptr<AnimationClock> clock_;
  mutable std::mutex control_;  // serialises the public calls

  // Settings and pictures: touched only under control_ (the thread reads the
  // run's copies).
  int style_ = 0, step_ = 4, delay_ = 40;
  bool threaded_ = true, stretch_ = false, center_ = false;
  int width_ = 0, height_ = 0, frameRate_ = 60;
  Bitmap original_;  // as loaded
  PictureExtras extras_;
  Bitmap picture_;  // laid out: the first view, with its caption
  // The pan-and-zoom's picture (32-bit, shrunk where it was much larger than
  // the component) and path.
  std::shared_ptr<const Bitmap> panSource_;
  PanZoomPath path_;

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
  std::shared_ptr<const Bitmap> runSource_;
  PanZoomPath runPath_;
  std::shared_ptr<const Bitmap> runCaption_;
  int runCaptionX_ = 0, runCaptionY_ = 0;

  mutable std::mutex frameMutex_;
  Bitmap front_;  // the frame on show
  FrameCallback callback_;
};

}  // namespace glimmer

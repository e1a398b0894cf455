#pragma once
// The show's one-second tick: a picture saver starts the next picture with a
// random chosen effect once Interval idle ticks have passed (ticks during a
// transition are not counted); a Flash saver moves on to the next animation
// when the one playing nears its end. The show and the preview both run it.
#include <functional>
#include <string>
#include <vector>

namespace glimmer {

// Draws r uniformly from 0 .. n - 1.
using RandomIndex = std::function<int(int n)>;

// The transition component as the show drives it.
class TransitionView {
 public:
  virtual ~TransitionView() = default;
  virtual bool Busy() = 0;  // a transition is running
  virtual void Stop() = 0;
  virtual void SetStyle(int style) = 0;
  // Loads the picture the next transition brings in; `item` is its place in
  // the package (what the show draws over it and how it moves follow from
  // it). Throws with the user's message when the file cannot be loaded.
  virtual void LoadPicture(const std::string& path, int item) = 0;
  // Starts the transition from what is shown to the loaded picture.
  virtual void Execute() = 0;
};

// The transition components of several monitors driven as one: the same
// picture comes to all at the same tick, each with an effect of its own (the
// first takes the one the show drew, the others draw theirs), and the next
// picture waits until every one of them is idle.
class MonitorTransitions : public TransitionView {
 public:
  MonitorTransitions(std::vector<TransitionView*> views, std::vector<int> effects,
                     RandomIndex random);
  bool Busy() override;
  void Stop() override;
  void SetStyle(int style) override;
  void LoadPicture(const std::string& path, int item) override;
  void Execute() override;

 private:
  std::vector<TransitionView*> views_;
  std::vector<int> effects_;
  RandomIndex random_;
};

// The Flash control as the show drives it.
class MovieView {
 public:
  virtual ~MovieView() = default;
  virtual void SetMovie(const std::string& path) = 0;
  virtual void SetBackgroundColor(int color) = 0;
  virtual void SetVariable(const std::string& name, const std::string& value) = 0;
  virtual void Play() = 0;
  virtual int TotalFrames() = 0;
  virtual int CurrentFrame() = 0;  // counted from 0
};

class SlideShow {
 public:
  // kind is the saver's Kind byte; effects the chosen effect numbers (an
  // empty list plays effect 0).
  SlideShow(int kind, int itemCount, int interval, std::vector<int> effects, std::string tempDir,
            RandomIndex random);

  // One tick. Either view may be null when the saver's kind does not use it.
  // A picture that cannot be loaded throws; it is tried again Interval ticks
  // later.
  void Tick(TransitionView* pictures, MovieView* movies);

  // Every animation goes through the sound wrapper, as the first one does,
  // so that "Remove flash sound" silences the whole show. The preview
  // leaves it off: it plays nothing aloud.
  bool RemoveFlashSound = false;
  // "Random order": each round of a picture show walks a fresh random
  // permutation, and a round never begins with the picture that ended the
  // one before. NextItem is then the place in the round.
  bool Shuffle = false;
  int NextItem = 0;
  int IdleTicks = 100;  // the first picture comes at the first tick
  int ItemCount;
  int Interval;

 private:
  // The picture at place NextItem of the round, dealing a new round first
  // when the last one has been walked.
  int ShuffledItem();

  int kind_;
  std::vector<int> effects_;
  std::string tempDir_;
  RandomIndex random_;
  std::vector<int> round_;  // the shuffled order of this round
  bool roundWalked_ = true;
};

// Starts the animation with Index 0 while the package is still read: through
// the sound wrapper, silenced, when RemoveFlashSound is set and the wrapper is
// already in the temporary folder; otherwise directly.
void StartFirstMovie(MovieView& movie, bool removeFlashSound, const std::string& tempDir,
                     const std::string& fileName);

}  // namespace glimmer

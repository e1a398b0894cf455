#pragma once
// The time source of the transition player. The steady clock runs the real
// thing; the manual clock lets tests step time by hand, so nothing sleeps.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace glimmer {

class AnimationClock {
 public:
  using Ms = std::chrono::milliseconds;
  virtual ~AnimationClock() = default;
  virtual Ms now() const = 0;
  // Called with `lock` held (the mutex of `cv`); returns with it held once
  // now() >= deadline, or earlier when `wake()` holds after cv was notified.
  virtual void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                         Ms deadline, const std::function<bool()>& wake) = 0;
};

class SteadyClock : public AnimationClock {
 public:
  Ms now() const override;
  void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Ms deadline,
                 const std::function<bool()>& wake) override;
};

// Time moves only by advance(). A waiter is woken as soon as its deadline is
// reached. advance() must not overlap the destruction of a player using it.
class ManualClock : public AnimationClock {
 public:
  Ms now() const override { return Ms(now_.load()); }
  void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Ms deadline,
                 const std::function<bool()>& wake) override;
  void advance(Ms by);
  // Waits (on a condition, up to `patience` of real time as a guard against a
  // hung test) until `count` waits have begun since the clock was made.
  bool awaitWaits(int count, std::chrono::seconds patience = std::chrono::seconds(20));
  int waits() const;

 private:
  std::atomic<int64_t> now_{0};
  mutable std::mutex m_;
  std::condition_variable waitBegun_;
  int waits_ = 0;
  std::vector<std::pair<std::mutex*, std::condition_variable*>> sleepers_;
};

}  // namespace glimmer

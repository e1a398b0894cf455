#include "core/transitions/animation_clock.h"

#include <algorithm>

namespace glimmer {

AnimationClock::Ms SteadyClock::now() const {
  return std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                            Ms deadline, const std::function<bool()>& wake) {
  const std::chrono::steady_clock::time_point at(deadline);
  cv.wait_until(lock, at, wake);
}

void ManualClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                            Ms deadline, const std::function<bool()>& wake) {
  {
    std::lock_guard<std::mutex> g(m_);
    sleepers_.emplace_back(lock.mutex(), &cv);
    ++waits_;
  }
  waitBegun_.notify_all();
  cv.wait(lock, [&] { return wake() || now() >= deadline; });
  std::lock_guard<std::mutex> g(m_);
  auto it = std::find(sleepers_.begin(), sleepers_.end(), std::make_pair(lock.mutex(), &cv));
  if (it != sleepers_.end()) sleepers_.erase(it);
}

void ManualClock::advance(Ms by) {
  std::vector<std::pair<std::mutex*, std::condition_variable*>> sleepers;
  {
    std::lock_guard<std::mutex> g(m_);
    now_ += by.count();
    sleepers = sleepers_;
  }
  // Taking each sleeper's mutex first means it is either still before its
  // check (and will see the new time) or already waiting (and gets the notify).
  for (auto& s : sleepers) {
    std::lock_guard<std::mutex> g(*s.first);
    s.second->notify_all();
  }
}

bool ManualClock::awaitWaits(int count, std::chrono::seconds patience) {
  std::unique_lock<std::mutex> lk(m_);
  return waitBegun_.wait_for(lk, patience, [&] { return waits_ >= count; });
}

int ManualClock::waits() const {
  std::lock_guard<std::mutex> g(m_);
  return waits_;
}

}  // namespace glimmer

#pragma once
// The taskbar is hidden while the show runs. Whatever way the program ends
// (a normal close, an error during start-up, an exception, a crash, Windows
// ending the session) it must come back, so the guard restores it in its
// destructor and from the last-chance exception filter.
#include <windows.h>

namespace glimmer {

class TaskbarGuard {
 public:
  TaskbarGuard();
  ~TaskbarGuard();
  TaskbarGuard(const TaskbarGuard&) = delete;
  TaskbarGuard& operator=(const TaskbarGuard&) = delete;

  void Hide();
  // Shows the taskbar again; safe to call more than once.
  void Show();

 private:
  bool hidden_ = false;
  LPTOP_LEVEL_EXCEPTION_FILTER previous_ = nullptr;
};

}  // namespace glimmer

#pragma once
// The taskbar is hidden while the show runs. Whatever way the program ends
// (a normal close, an error during start-up, an exception, a crash, Windows
// ending the session) it must come back, so the guard restores it in its
// destructor and from the last-chance exception filter.
#include <windows.h>

#include <vector>

namespace glimmer {

class TaskbarGuard {
 public:
  TaskbarGuard();
  ~TaskbarGuard();
  TaskbarGuard(const TaskbarGuard&) = delete;
  TaskbarGuard& operator=(const TaskbarGuard&) = delete;

  // Hides every visible taskbar: the main one and, with several monitors,
  // the secondary ones.
  void Hide();
  // Shows again what Hide hid; safe to call more than once.
  void Show();
};

}  // namespace glimmer

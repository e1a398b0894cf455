#pragma once
// The taskbar is hidden while the show runs. Whatever way the program ends
// (a normal close, an error during start-up, an exception, a crash, Windows
// ending the session) it must come back, so the guard restores it in its
// destructor and from the last-chance exception filter.
//
// Several shows of ours may run at once (two savers, or a saver started
// twice): the taskbar comes back only when the last of them ends. Each show
// holds a handle to one named mutex for as long as it runs; the system
// closes the handle of a process that dies, so a crashed show never keeps
// the taskbar hidden.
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
  // This show ends: unless another show of ours still runs, every taskbar
  // comes back (also one that another show hid). Safe to call more than once.
  void Show();
};

}  // namespace glimmer

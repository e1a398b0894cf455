#pragma once
// Which monitors the show covers. Every monitor gets a window of its own: the
// primary one carries the show's main window, the others show the slide show
// too (or stay black when the user asked for the primary monitor only). A
// monitor that mirrors another (the system reports it at the same place, or
// overlapping it) shows that monitor's picture already and is not covered a
// second time.
#include <vector>

#include "core/imaging/resample.h"

namespace glimmer {

struct MonitorInfo {
  Rect rect;  // in virtual-screen pixels; left and top may be negative
  bool primary = false;
};

struct ShowMonitor {
  Rect rect;
  bool primary = false;
  bool slideShow = false;  // shows the pictures; otherwise black
};

// The monitors to cover, the primary one first (the first monitor when none
// says it is primary), the others in the system's order; monitors without an
// area are left out. everyMonitor: the others show the slide show as well.
std::vector<ShowMonitor> LayOutMonitors(const std::vector<MonitorInfo>& monitors,
                                        bool everyMonitor);

}  // namespace glimmer

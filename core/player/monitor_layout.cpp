/*
 * Drops monitors without an area, brings the primary to the front, then accepts each monitor that
 * overlaps none accepted before it.
 */
#include "core/player/monitor_layout.h"

#include <algorithm>

namespace glimmer {

namespace {
bool Overlap(const Rect& a, const Rect& b) {
  // The comparisons are strict, so monitors that only share an edge, such as 0 to 1920 and 1920 to
  // 3840, do not overlap.
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}
}  // namespace

std::vector<ShowMonitor> LayOutMonitors(const std::vector<MonitorInfo>& monitors,
                                        bool everyMonitor) {
  std::vector<const MonitorInfo*> order;
  for (const MonitorInfo& m : monitors)
    if (m.rect.width() > 0 && m.rect.height() > 0) order.push_back(&m);
  auto primary =
      std::find_if(order.begin(), order.end(), [](const MonitorInfo* m) { return m->primary; });
  // A rotation keeps the others in order where a swap would not: A, B, P becomes P, A, B.
  if (primary != order.end()) std::rotate(order.begin(), primary, primary + 1);

  std::vector<ShowMonitor> shown;
  for (const MonitorInfo* m : order) {
    const bool mirror = std::any_of(shown.begin(), shown.end(),
                                    [&](const ShowMonitor& s) { return Overlap(s.rect, m->rect); });
    if (mirror) continue;
    ShowMonitor s;
    s.rect = m->rect;
    s.primary = shown.empty();
    s.slideShow = s.primary || everyMonitor;
    shown.push_back(s);
  }
  return shown;
}

}  // namespace glimmer

#include "core/player/input_filter.h"

#include <cstdlib>

namespace glimmer {

FilterResult InputFilter::FilterInput(const InputMessage& m) {
  FilterResult r;
  const bool clicks = QuitMode == 2 || QuitMode == 4;
  switch (m.kind) {
    case InputKind::RightButtonDown:
      // Never let a right press through: no context menu over the show.
      r.handled = true;
      r.endShow = clicks;
      break;
    case InputKind::LeftButtonDown:
      r.endShow = clicks;
      break;
    case InputKind::MouseMove:
      if (QuitMode == 1 || QuitMode == 4) ++MoveCount;
      CursorX = m.cursorX;
      CursorY = m.cursorY;
      // The system sends moves of its own when a window appears; only a real
      // move away from the parked cursor ends the show.
      if (MoveCount > 10 && (std::abs(CursorX - OriginX) > 20 || std::abs(CursorY - OriginY) > 20))
        r.endShow = true;
      break;
    case InputKind::KeyDown:
      if (m.key == kSpaceKey && SyntheticKey) break;
      r.endShow = QuitMode == 3 || QuitMode == 4;
      break;
    case InputKind::Other:
      break;
  }
  return r;
}

}  // namespace glimmer

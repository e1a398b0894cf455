#pragma once
// Which input ends the show, per QuitMode. The show runs every message of
// every one of its windows through FilterInput before it is dispatched.
#include <cstdint>

namespace glimmer {

enum class InputKind { LeftButtonDown, RightButtonDown, MouseMove, KeyDown, Other };

struct InputMessage {
  InputKind kind = InputKind::Other;
  int key = 0;  // virtual key of a key-down
  // The cursor's screen position at the time, for mouse moves.
  int cursorX = 0, cursorY = 0;
};

struct FilterResult {
  bool handled = false;  // the message is stopped
  bool endShow = false;
};

constexpr int kSpaceKey = 0x20;

class InputFilter {
 public:
  explicit InputFilter(int quitMode = 0) : QuitMode(quitMode) {}

  FilterResult FilterInput(const InputMessage& m);
  // The form's key-press handler (characters typed while the show runs).
  bool FormKeyPress() const { return QuitMode == 3 || QuitMode == 4; }

  int QuitMode;
  int MoveCount = 0;  // never reset
  int CursorX = 0, CursorY = 0;
  // Where start-up parked the cursor: the screen's top-left corner. Moves
  // count from there (in both directions, for monitors left of or above it).
  int OriginX = 0, OriginY = 0;
  bool SyntheticKey = false;  // set while the show sends itself a Space key
};

// True for the system's request to start a screen saver, which the show
// refuses (result 0) so no other saver starts over it.
inline bool RefuseSystemCommand(uint32_t command) { return (command & 0xFFF0u) == 0xF140u; }

// Ending the show happens once: later requests, while the window is already
// closing, are ignored.
class ShowEnding {
 public:
  // True only for the first request.
  bool Request() {
    if (ended_) return false;
    ended_ = true;
    return true;
  }
  bool ended() const { return ended_; }

 private:
  bool ended_ = false;
};

}  // namespace glimmer

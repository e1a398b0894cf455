#pragma once
// The pointer and key events a run of glimmer-swf plays into the movie,
// read from a JSON list such as
//   [{"type": "MouseMove", "pos": [160, 160]}, {"type": "Wait"},
//    {"type": "MouseDown", "pos": [160, 160], "btn": "Left"},
//    {"type": "KeyDown", "key": {"Char": "a"}}, {"type": "KeyUp", "key": "Enter"}]
// The run shows the first frame, then plays the events in order; each
// "Wait" shows the next frame. Positions are in stage pixels.
#include <string_view>
#include <vector>

namespace glimmer::swf {

class Player;

struct InputEvent {
  // Other: text editing, focus and clipboard events, which the movie's
  // pointer and keys do not see.
  enum class Kind { Wait, MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Other };
  Kind kind = Kind::Other;
  double x = 0, y = 0;
  int button = 1;           // 1 left, 2 right, 4 middle, as Key.isDown numbers them
  int code = 0, ascii = 0;  // Windows virtual-key code, the character typed
};

// The file is outside input: anything but the documented shape (strict
// JSON, known event types and fields, finite positions, known keys) is
// refused with std::runtime_error saying which event is wrong and why.
std::vector<InputEvent> ParseInputEvents(std::string_view json);

// Plays one event other than Wait into the player, as a window would.
void ApplyInputEvent(Player& player, const InputEvent& event);

}  // namespace glimmer::swf

#pragma once
// A caption's text as the system draws it: the message font of the user's
// desktop (its face; the height the show asks for), anti-aliased, as
// coverage for the core to shade and place.
#include <cstdint>
#include <string>
#include <vector>

namespace glimmer {

struct CaptionText {
  std::vector<uint8_t> coverage;  // width x height bytes, 0 to 255
  int width = 0, height = 0;
};

// One line, at most maxWidth pixels wide: a longer text ends in an ellipsis.
// Empty for an empty text or no room.
CaptionText DrawCaptionText(const std::string& text, int textHeight, int maxWidth);

// The refresh rate of the monitor that holds most of the window, in frames
// a second (60 when the system does not say).
int RefreshRateOf(void* hwnd);

}  // namespace glimmer

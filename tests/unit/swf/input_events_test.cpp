// The event lists glimmer-swf plays into a movie: what they say, and what
// is refused.
#include "tools/glimmer-swf/input_events.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace glimmer::swf {
namespace {

using K = InputEvent::Kind;

TEST(InputEvents, ReadsEveryKindOfEvent) {
  auto events = ParseInputEvents(R"([
    {"type": "MouseMove", "pos": [160.5, -2]}, {"type": "Wait"},
    {"type": "MouseDown", "pos": [1, 2], "btn": "Left"},
    {"type": "MouseUp", "pos": [1e1, 2E-1], "btn": "Right"},
    {"type": "KeyDown", "key": {"Char": "a"}}, {"type": "TextInput", "codepoint": "a"},
    {"type": "KeyUp", "key": {"Char": "\""}}, {"type": "KeyDown", "key": "ArrowLeft"},
    {"type": "KeyDown", "key": "Enter"}, {"type": "TextControl", "code": "Enter"},
    {"type": "KeyDown", "key": {"Char": "\u00e9"}},
    {"type": "ImePreedit", "text": "x", "cursor": null}, {"type": "FocusLost"}
  ])");
  struct Want {
    K kind;
    double x, y;
    int button;
    int code, ascii;
  };
  const Want want[] = {
      {K::MouseMove, 160.5, -2, 1, 0, 0}, {K::Wait, 0, 0, 1, 0, 0},
      {K::MouseDown, 1, 2, 1, 0, 0},      {K::MouseUp, 10, 0.2, 2, 0, 0},
      {K::KeyDown, 0, 0, 1, 65, 'a'},     {K::Other, 0, 0, 1, 0, 0},
      {K::KeyUp, 0, 0, 1, 222, '"'},      {K::KeyDown, 0, 0, 1, 37, 0},
      {K::KeyDown, 0, 0, 1, 13, 13},      {K::Other, 0, 0, 1, 0, 0},
      {K::KeyDown, 0, 0, 1, 0, 0xE9},     {K::Other, 0, 0, 1, 0, 0},
      {K::Other, 0, 0, 1, 0, 0},
  };
  ASSERT_EQ(events.size(), std::size(want));
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].kind, want[i].kind);
    EXPECT_DOUBLE_EQ(events[i].x, want[i].x);
    EXPECT_DOUBLE_EQ(events[i].y, want[i].y);
    EXPECT_EQ(events[i].button, want[i].button);
    EXPECT_EQ(events[i].code, want[i].code);
    EXPECT_EQ(events[i].ascii, want[i].ascii);
  }
  EXPECT_TRUE(ParseInputEvents(" [ ] ").empty());
}

TEST(InputEvents, RefusesWhatIsNotAnEventList) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "value expected"},
      {"{}", "not a list of events"},
      {"[{\"type\": \"Wait\"}] x", "text after the list"},
      {"[{\"type\": \"Wait\"},]", "value expected"},
      {"[{\"type\": \"Wait\"}", "']' expected"},
      {"[{\"type\": \"Wait\", \"type\": \"Wait\"}]", "given twice"},
      {"[{'type': \"Wait\"}]", "string expected"},
      {"[{\"type\": \"Wa\nit\"}]", "control character"},
      {"[{\"type\": \"\\ud800\"}]", "lone surrogate"},
      {"[{\"type\": \"\\x41\"}]", "bad escape"},
      {"[[[[[[[[[[[]]]]]]]]]]]", "nesting too deep"},
      {"[01]", "']' expected"},
      {"[-]", "number expected"},
      {"[nul]", "unknown value"},
      {"[3]", "event 1: not an object"},
      {"[{}]", "event 1: no \"type\""},
      {"[{\"type\": \"Wait\"}, {\"type\": \"MouseWheel\"}]", "event 2: unknown type"},
      {"[{\"type\": \"Wait\", \"pos\": [1, 2]}]", "unknown field \"pos\""},
      {"[{\"type\": \"MouseDown\", \"pos\": [1, 2]}]", "no \"btn\""},
      {"[{\"type\": \"MouseMove\", \"pos\": [1]}]", "\"pos\" is not [x, y]"},
      {"[{\"type\": \"MouseMove\", \"pos\": [1, \"2\"]}]", "\"pos\" is not [x, y]"},
      {"[{\"type\": \"MouseMove\", \"pos\": [1e999, 2]}]", "out of range"},
      {"[{\"type\": \"MouseUp\", \"pos\": [1, 2], \"btn\": \"Back\"}]", "\"btn\""},
      {"[{\"type\": \"KeyDown\", \"key\": \"Hyper\"}]", "unknown \"key\""},
      {"[{\"type\": \"KeyDown\", \"key\": {\"Char\": \"ab\"}}]", "unknown \"key\""},
      {"[{\"type\": \"KeyDown\", \"key\": {\"Char\": \"\\u0001\"}}]", "unknown \"key\""},
      {"[{\"type\": \"KeyDown\", \"key\": {\"Char\": \"\xC3\"}}]", "unknown \"key\""},
      {"[{\"type\": \"KeyDown\", \"key\": {\"Char\": \"a\", \"x\": 1}}]", "unknown \"key\""},
      {"[{\"type\": \"TextInput\", \"codepoint\": 65}]", "not a string"},
      {"[{\"type\": \"ImePreedit\", \"text\": \"\", \"cursor\": [1]}]", "\"cursor\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    try {
      ParseInputEvents(c.first);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.second), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace glimmer::swf

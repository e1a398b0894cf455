#pragma once
// DefineEditText's initial text set in its embedded font: plain or simple
// HTML, split into lines at breaks (and wrapped when the field wraps), each
// line aligned within the field's margins.
#include <cstdint>
#include <string>
#include <vector>

#include "core/swf/graphics/characters.h"

namespace glimmer::swf::gfx {

// The text with HTML tags dropped, breaks made newlines, and the five named
// entities and numeric ones decoded.
std::string PlainTextOfHtml(const std::string& html);

// Code points of UTF-8 text (SWF 6+) or of Latin-1 bytes (older movies).
std::vector<uint32_t> CodePoints(const std::string& text, bool utf8);

}  // namespace glimmer::swf::gfx

namespace glimmer::swf {
void LayOutEditText(const GraphicsLibrary::Impl& lib, gfx::EditText& e);
}

#pragma once
// Script text. Strings are kept as UTF-8, where a lone surrogate (scripts
// can make one from a char code) keeps its own three bytes. Scripts count,
// index and compare text in UTF-16 units, as the reference player does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace glimmer::swf {

// The UTF-16 units of the text; a byte that is not UTF-8 reads as U+FFFD.
std::u16string ToUnits(std::string_view s);
std::string FromUnits(std::u16string_view u);
std::size_t UnitCount(std::string_view s);
// a + b, joining a high surrogate that ends `a` with a low one starting `b`.
void AppendText(std::string& a, std::string_view b);
// Text as it leaves the player: a lone surrogate becomes U+FFFD.
std::string Printable(std::string_view s);
// A string read from the movie: movies up to version 5 hold Windows-1252
// bytes, later ones UTF-8 (bytes that are not become U+FFFD).
std::string MovieText(std::string raw, int version);
// The reference player's case tables (its Unicode subset, with its own
// choices for Georgian and final sigma).
char16_t LowerUnit(char16_t c);
char16_t UpperUnit(char16_t c);
std::string LowerText(std::string_view s);
std::string UpperText(std::string_view s);
// UTF-16 order, which differs from the bytes' order above U+FFFF.
int CompareUnits(std::string_view a, std::string_view b);

}  // namespace glimmer::swf

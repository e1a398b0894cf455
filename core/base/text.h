#pragma once
// Text helpers the programs share: UTF-8 and UTF-16, path pieces taken apart
// as text, ASCII case.
#include <cstdint>
#include <string>

namespace glimmer {

// UTF-8 <-> UTF-16 without the platform: invalid input never throws, bad
// sequences become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& s);
std::string Utf16ToUtf8(const std::u16string& s);
bool IsValidUtf8(const std::string& s);
// Appends one code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, uint32_t cp);

// Path pieces on text, as the programs build paths by concatenation.
std::string ExtractFileName(const std::string& path);  // after the last \ or /
std::string ExtractFilePath(const std::string& path);  // up to and with the last \ or /
std::string ExtractFileExt(const std::string& path);   // from the last dot of the name
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string LowerAscii(std::string s);

}  // namespace glimmer

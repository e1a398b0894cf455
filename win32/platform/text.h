#pragma once
// UTF-8 in the core, UTF-16 at the Win32 boundary.
#include <string>

#include "core/base/text.h"

namespace glimmer {

inline std::wstring Wide(const std::string& s) {
  std::u16string w = Utf8ToUtf16(s);
  return std::wstring(w.begin(), w.end());
}

inline std::string Narrow(const std::wstring& w) {
  return Utf16ToUtf8(std::u16string(w.begin(), w.end()));
}

inline std::string Narrow(const wchar_t* w) { return w ? Narrow(std::wstring(w)) : std::string(); }

}  // namespace glimmer

#pragma once
// INI text files as the system's profile functions treat them, without the
// system: sections and keys match without regard to ASCII case, values are
// trimmed and lose one pair of surrounding quotes, ';' starts a comment line.
// Writing a key replaces its value in place or appends it to its section (a
// new section goes at the end), so every other line, stale keys included,
// stays as it was. Files are written as UTF-8 with CRLF line ends; reading
// accepts UTF-8 and, for older files, code page 1252 (text_codec.h).
#include <string>
#include <vector>

namespace glimmer {

class IniFile {
 public:
  IniFile() = default;
  // A missing file gives an empty one; other read errors throw FileError.
  static IniFile Load(const std::string& path);
  static IniFile Parse(const std::string& text);  // UTF-8 text

  std::string Text() const;
  // Writes a temporary file beside `path` and moves it into place, so a
  // failed write leaves the earlier file whole.
  void Save(const std::string& path) const;

  bool HasKey(const std::string& section, const std::string& key) const;
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
  // Decimal, or hexadecimal with "$" or "0x"; anything else (and a missing
  // key) gives the fallback.
  int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
  // A whole number other than 0 is true.
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  // Removes the section with all its lines, and the blank line that a write
  // put before it, so a file that gained a section and lost it again reads
  // as it did before.
  void EraseSection(const std::string& section);

 private:
  // Line index of the section header, or -1.
  int FindSection(const std::string& section) const;
  // Line index of the key inside the section starting at `header`, or -1.
  int FindKey(int header, const std::string& key) const;
  // One past the last non-blank line of the section starting at `header`.
  int SectionEnd(int header) const;

  std::vector<std::string> lines_;
};

// Parses a whole number as the profile readers do; false when it is not one.
bool ParseIniInteger(const std::string& text, int& value);

}  // namespace glimmer

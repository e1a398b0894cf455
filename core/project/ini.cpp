/*
 * Holds an INI file as a list of text lines and edits that list in place, so comments, blank lines
 * and unknown keys survive loading and saving. Nothing is indexed: a lookup scans for the section
 * header, then for the key up to the next header, and the first match wins. Load and Parse fill
 * the list, the Write methods and EraseSection change it, and Save writes it out through a
 * temporary file.
 */
#include "core/project/ini.h"

#include <cstdint>

#include "core/base/file.h"
#include "core/project/text_codec.h"

namespace glimmer {

namespace {

std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n";
  auto b = s.find_first_not_of(ws);
  if (b == std::string::npos) return std::string();
  auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// Folds only ASCII A to Z; other bytes, such as those of accented letters, must match exactly.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// The name of a section header line, or false when the line is none.
bool HeaderName(const std::string& line, std::string& name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return false;
  // The first closing bracket ends the name and the rest of the line is ignored: "[ Main ] x" is
  // the header of Main.
  auto close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

bool IsComment(const std::string& t) { return !t.empty() && t[0] == ';'; }

}  // namespace

// Takes an optional sign, then decimal digits, or hexadecimal ones after "$" or "0x". `value` is
// written only on success.
bool ParseIniInteger(const std::string& text, int& value) {
  std::string t = Trim(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  int base = 10;
  if (i < t.size() && t[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Rejects empty text, a lone sign and a prefix without digits.
  if (i == t.size()) return false;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    // Checking the limit after each digit keeps v far inside 64 bits however long the text is. The
    // decimal limit is one above INT32_MAX so that -2147483648 gets through; without the minus
    // sign the final range test refuses it.
    v = v * base + d;
    // Hexadecimal spells the bit pattern, as 32-bit profile readers take it.
    if (v > (base == 16 ? int64_t(0xFFFFFFFF) : int64_t(0x80000000))) return false;
  }
  // $FFFFFFFF becomes -1. The sign is applied afterwards, so -$FFFFFFFF gives 1.
  if (base == 16 && v > 0x7FFFFFFF) v -= int64_t(1) << 32;
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

IniFile IniFile::Parse(const std::string& text) {
  IniFile ini;
  std::size_t start = 0;
  // A final line break adds no empty line: "a\r\n" gives one line, "a\r\n\r\n" two. Text() ends
  // each line with CRLF, so files with bare LF come out converted.
  while (start < text.size()) {
    auto nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ini.lines_.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return ini;
}

IniFile IniFile::Load(const std::string& path) {
  // A missing file is not an error: it reads as an empty one, and the fallbacks apply.
  if (!FileExists(path)) return IniFile();
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  return Parse(DecodeTextFile(std::string(bytes.begin(), bytes.end())));
}

std::string IniFile::Text() const {
  std::string out;
  for (const std::string& line : lines_) out += line + "\r\n";
  return out;
}

// The target is replaced only after the whole text has been written beside it, so a failed write
// leaves the old file as it was. The temporary file is then removed and the exception passed on.
void IniFile::Save(const std::string& path) const {
  const std::string text = Text();
  const std::string temp = path + ".tmp";
  try {
    WriteWholeFile(temp, text.data(), text.size());
    RenameFile(temp, path);
  } catch (...) {
    RemoveFile(temp);
    throw;
  }
}

// Returns the first header of that name; keys under a later duplicate are not found by the
// lookups.
int IniFile::FindSection(const std::string& section) const {
  std::string name;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (HeaderName(lines_[i], name) && SameName(name, section)) return static_cast<int>(i);
  return -1;
}

int IniFile::FindKey(int header, const std::string& key) const {
  std::string name;
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines_.size(); ++i) {
    // Tested before the key search, so a header containing "=", such as "[a=b]", ends the section
    // instead of passing for a key.
    if (HeaderName(lines_[i], name)) break;
    std::string t = Trim(lines_[i]);
    if (IsComment(t)) continue;
    // The first "=" splits the line, so a value may contain further ones.
    auto eq = t.find('=');
    if (eq != std::string::npos && SameName(Trim(t.substr(0, eq)), key)) return static_cast<int>(i);
  }
  return -1;
}

// Returns the index just after the section's last line that is not blank. With the header at 0, a
// key at 1, a blank line at 2 and the next header at 3 it returns 2, so a new key goes in before
// the separating blank line. A section without lines gives header + 1.
int IniFile::SectionEnd(int header) const {
  int end = header + 1;
  std::string name;
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines_.size(); ++i) {
    if (HeaderName(lines_[i], name)) break;
    if (!Trim(lines_[i]).empty()) end = static_cast<int>(i) + 1;
  }
  return end;
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
  int h = FindSection(section);
  return h >= 0 && FindKey(h, key) >= 0;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
  int h = FindSection(section);
  int k = h < 0 ? -1 : FindKey(h, key);
  if (k < 0) return fallback;
  const std::string& line = lines_[static_cast<std::size_t>(k)];
  std::string v = Trim(line.substr(line.find('=') + 1));
  // Strips one matching pair of quotes, after trimming, so blanks inside the quotes are kept. The
  // size test stops a single quote character from counting as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
  int v;
  // A missing key reads as empty text, which does not parse, so it ends in the fallback just as a
  // malformed number does.
  return ParseIniInteger(ReadString(section, key, std::string()), v) ? v : fallback;
}

// Any nonzero number is true; a word such as "yes" is no number and gives the fallback.
bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
  // A value cannot span lines: a line break would start a new key.
  std::string v;
  for (char c : value) v.push_back(c == '\r' || c == '\n' ? ' ' : c);
  const std::string line = key + "=" + v;
  int h = FindSection(section);
  if (h < 0) {
    // Puts a blank line before the new section unless the file is empty or already ends with one.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.push_back(std::string());
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
    return;
  }
  int k = FindKey(h, key);
  if (k >= 0) {
    // The whole line is replaced, so the key takes the caller's spelling and any old spacing or
    // quotes go.
    lines_[static_cast<std::size_t>(k)] = line;
    return;
  }
  lines_.insert(lines_.begin() + SectionEnd(h), line);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(const std::string& section) {
  // Removes every section of that name, searching afresh each time because erasing shifts the line
  // numbers.
  for (int h = FindSection(section); h >= 0; h = FindSection(section)) {
    std::size_t first = static_cast<std::size_t>(h), last = first + 1;
    std::string name;
    while (last < lines_.size() && !HeaderName(lines_[last], name)) ++last;
    // Before a following section its blank lines stay as the separator that
    // the blank line before this one was.
    if (last < lines_.size())
      while (last > first + 1 && Trim(lines_[last - 1]).empty()) --last;
    if (first > 0 && Trim(lines_[first - 1]).empty()) --first;
    lines_.erase(lines_.begin() + std::ptrdiff_t(first), lines_.begin() + std::ptrdiff_t(last));
  }
}

}  // namespace glimmer

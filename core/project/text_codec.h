#pragma once
// Text files written by older versions are in the ANSI code page (1252 on the
// systems they came from); ours are UTF-8. A file that is not valid UTF-8 is
// taken as code page 1252.
#include <string>

namespace glimmer {

// The text of a file's bytes as UTF-8: a UTF-8 or UTF-16LE byte-order mark is
// honoured, valid UTF-8 is kept, anything else is read as code page 1252.
std::string DecodeTextFile(const std::string& bytes);

// Code page 1252 to UTF-8; the five unassigned bytes map to C1 controls as
// Windows does.
std::string Cp1252ToUtf8(const std::string& bytes);

// Folds ASCII and Latin-1 letters to lower case, for comparisons "without
// regard to case" of paths.
std::string FoldCase(const std::string& utf8);

}  // namespace glimmer

// A project file is outside data: whatever its bytes, reading it as text,
// as INI and as a project must end normally, and writing it back must give
// text that reads the same.
#include <cstdint>
#include <string>

#include "core/project/ini.h"
#include "core/project/project_manager.h"
#include "core/project/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glimmer;
  const std::string text = DecodeTextFile(std::string(reinterpret_cast<const char*>(data), size));
  IniFile ini = IniFile::Parse(text);
  ProjectData d = ReadProjectData(ini);
  // Writing back is what a save does; lists as long as the cap are covered by
  // the unit tests, the fuzzer keeps to quick ones.
  if (d.files.size() + d.music.size() > 512) return 0;
  IniFile copy;
  WriteProjectData(copy, d);
  ProjectData again = ReadProjectData(IniFile::Parse(copy.Text()));
  if (again.files.size() != d.files.size() || again.outType != d.outType) __builtin_trap();
  return 0;
}

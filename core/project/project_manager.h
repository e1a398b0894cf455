#pragma once
// Project files ("gdp"): the wizard's choices as INI sections and keys, and
// TProjectManager, which owns the current project's path. The project's
// values travel as a plain ProjectData; turning them into wizard state (and
// back) is the composer's business (core/composer/project_adapter.h).
#include <string>
#include <vector>

#include "core/package/settings.h"
#include "core/project/ini.h"

namespace glimmer {

// The values of one project file, as written or as read (with the defaults
// of a missing key applied, nothing else checked).
struct ProjectData {
  std::string type = "fla";  // "pic" or "fla"; other values are kept as read
  int fileCount = 0;         // "filenum" as read (it may disagree with files)
  std::vector<std::string> files;
  int musicCount = 0;
  std::vector<std::string> music;
  int quitMode = 0;  // radio group item, one less than the QuitMode
  int delayTime = 3;
  bool fitScreen = true;
  // "Resolution": a ResolutionTable position, or kResolutionCount for the
  // screen of the computer that builds. Written as width "x" height (or
  // "Screen"); missing or unknown reads as the table's default.
  int screenSizePosition = kDefaultResolution;
  std::string outPath;  // empty reads as composer's folder
  std::string outFileName;
  int outType = 0;
  bool useMask = false;
  std::string maskFile;  // file name only, looked for in "Masks"
  EffectSelection effects;
  bool useFrame = false;
  std::string frameFile;  // file name only, looked for in "Frames"
  // "showOptions": pan-and-zoom, random order, caption and its position,
  // kept only while one of them is on (a project without them is written as
  // before). Values out of range read as off and no caption.
  ShowOptions showOptions;
};

// The "Resolution" value of a position and back.
std::string ResolutionValue(int screenSizePosition);
int ParseResolutionValue(const std::string& value);

// Writes every key in the file's order into `ini`, keeping what else it holds
// (keys of a longer list written earlier stay and are ignored on reading).
void WriteProjectData(IniFile& ini, const ProjectData& data);
ProjectData ReadProjectData(const IniFile& ini);

// More entries than this are not read from a list, however large "filenum"
// or "musicnum" claims to be: a damaged file must not stall the program
// (writing a list back costs time with the square of its length). It is far
// above the 256 items a saver can carry.
constexpr int kMaxProjectListEntries = 4096;

class TProjectManager {
 public:
  static constexpr const char* kUntitledName = "Untitled.gdp";

  // `programFolder` ends with a separator.
  explicit TProjectManager(std::string programFolder);

  const std::string& ProjectPath() const { return projectPath_; }
  void SetProjectPath(const std::string& path) { projectPath_ = path; }
  void ResetProject() { projectPath_ = UntitledPath(); }
  std::string UntitledPath() const { return programFolder_ + kUntitledName; }
  // A project whose file name is exactly "Untitled.gdp" has never been saved.
  bool NeverSaved() const;

  // The project file at ProjectPath, updated in place; nothing when the path
  // is empty. Throws FileError when it cannot be written.
  void Write(const ProjectData& data) const;
  // A missing file reads as all defaults.
  static ProjectData Read(const std::string& path);

 private:
  std::string programFolder_;
  std::string projectPath_;
};

// The unsaved-changes comparison: true when the project file agrees with the
// form. The kind counts only one way round (the picture kind against a file
// that says "fla"); names of listed files, mask and frame are not compared.
bool FormAgreesWithFile(const ProjectData& form, const ProjectData& file,
                        const std::string& programFolder);

}  // namespace glimmer

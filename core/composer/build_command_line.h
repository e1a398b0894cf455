#pragma once
// The build without the wizard, for people who make savers in batches: the
// project file is loaded into a wizard state exactly as "&Load Project"
// would, and built as the Build command would. composer.exe runs it for
// "composer /build PROJECT.gdp"; glimmer-build is the same on Linux.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "core/composer/build.h"

namespace glimmer {

struct CommandLineBuild {
  std::string projectPath;
  // composer's folder, ending with a separator: effects.xml, nofile.swf,
  // Frames and Masks, and the default output folder.
  std::string programFolder;
  int threads = 0;
  // The user's Documents folder (with its separator), for the default output
  // folder when composer's own cannot be written; empty: composer's folder.
  std::string documentsFolder;
  // For "Screen of this computer"; empty where there is no screen.
  std::function<std::optional<Resolution>()> primaryScreenSize;
  // The captions' dates; empty: IsoDate.
  ShortDateFormat shortDate{};
};

// Builds the project. The messages the wizard would show go to `err` (the
// success message to `out`); the result is the program's exit status: 0 for
// a saver (and installer) written, 1 otherwise.
int BuildProjectFromCommandLine(const CommandLineBuild& build, ResourceSource& resources,
                                std::ostream& out, std::ostream& err);

// "head" and "installer" of type "EXEFILE" read from player.exe and
// setup.exe in a folder, for builds outside composer.exe.
class FolderResources : public ResourceSource {
 public:
  explicit FolderResources(std::string folder) : folder_(std::move(folder)) {}
  std::optional<std::vector<uint8_t>> Load(const std::string& type,
                                           const std::string& name) override;

 private:
  std::string folder_;
};

}  // namespace glimmer

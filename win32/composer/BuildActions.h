#pragma once
// The Build page's commands in the window: Build (button and F5), Preview,
// Install and Mail, and the project menu's commands, each a thin call into
// the core (build_adapter.h, output_actions.h, project_adapter.h). Also the
// command-line build "composer /build PROJECT.gdp".
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/composer/build_adapter.h"
#include "core/composer/project_adapter.h"
#include "win32/composer/MapiControl.h"

namespace glimmer {

// composer's own resources "head" and "installer" of type "EXEFILE".
class ModuleResources : public ResourceSource {
 public:
  std::optional<std::vector<uint8_t>> Load(const std::string& type,
                                           const std::string& name) override;
};

// What the window gives the commands.
struct BuildActionControls {
  HWND mainWindow = nullptr;
  std::function<void(int)> setProgress;  // prgsBarBuilding, repainted at once
  std::function<void()> buildSucceeded;  // the Preview and Install glyphs change
  std::function<void()> refresh;         // re-read the whole state (after a load)
};

class BuildActions : public BuildWindow {
 public:
  BuildActions(ComposerState& state, BuildActionControls controls);

  ProjectCommands& project() { return project_; }

  // The project menu. A load changes every page: the window reads the whole
  // state again, also when the load stopped with an error part-way.
  void LoadProject(const std::string& path);                    // a recent-project item
  void LoadProjectCommand();                                    // "&Load Project"
  void SaveProjectCommand() { project_.SaveProjectCommand(); }  // "&Save Project"
  void SaveProjectAs() { project_.SaveProjectAs(); }            // "Save Project &As"

  // The Build page's buttons; scButBuildClick is also "&Build Project".
  TMapiControl& mapi() { return MapiControl1; }

  void scButBuildClick();
  void btnPreviewClick();
  void btnSetupClick();
  void actMailFileToExecute();

  // BuildWindow
  void SetBusyPointer(bool busy) override;
  void SetProgress(int position) override;

 private:
  OutputServices Services();

  ComposerState& state_;
  BuildActionControls controls_;
  ModuleResources resources_;
  ProjectCommands project_;
  WinMapiTransport mapiTransport_;
  TMapiControl MapiControl1;
};

class TSaverForm;
// The commands for the main window: the progress bar of its Build page, its
// caption, and its pages re-read after a project load. Call before the
// state's Startup, which runs the project's start-up steps.
std::unique_ptr<BuildActions> ConnectBuildActions(TSaverForm& form);

// The user's Documents folder with its backslash; empty when the system
// names none. The default output folder lies there when composer's own
// folder cannot be written.
std::string DocumentsFolder();

// "composer /build PROJECT.gdp": false when the command line asks for no
// build; otherwise the build has run, its messages went to the standard
// error stream (the parent's console when there is one), and exitCode is
// the program's status.
bool RunCommandLineBuild(int& exitCode);

}  // namespace glimmer

#pragma once
// The project commands on the wizard's state: load, save, save as, the
// unsaved-changes question and the recent list. TProjectManager reads and
// writes the file; this class turns the file's values into wizard state
// through the same handlers a user's clicks run, and back.
#include <functional>
#include <string>

#include "core/composer/decorations.h"
#include "core/composer/state.h"
#include "core/project/project_manager.h"

namespace glimmer {

namespace project_text {
constexpr const char* kMissingProject = "The project file isn't exist.";
constexpr const char* kWarning = "Warning";
constexpr const char* kAskToSave = "You haven't save this project,save it now?";
constexpr const char* kAskCaption = "Save?";
constexpr const char* kCaption = "Glimmerdeck ";  // the product name and one blank
constexpr const char* kOpenFilter = "Raze Dadaz Project Files (gdp)";
}  // namespace project_text

class ProjectCommands : public ComposerProject {
 public:
  // Takes the state's start-up and close-query project steps until destroyed.
  explicit ProjectCommands(ComposerState& state);
  ~ProjectCommands() override;
  ProjectCommands(const ProjectCommands&) = delete;
  ProjectCommands& operator=(const ProjectCommands&) = delete;

  TProjectManager ProjectManager;
  // The window caption; empty: not shown.
  std::function<void(const std::string&)> setCaption;
  // Loads a picture for the frame and mask thumbnails; empty: none shown.
  ThumbnailLoader thumbnailLoader;

  // False: the recent list file is neither read nor written (a batch build
  // leaves the user's recent projects alone).
  bool usesRecentListFile = true;

  void ResetProject() override;
  // The form's values as a project file keeps them.
  ProjectData FormData() const;
  void LoadProject(const std::string& path);
  void SaveProject();
  void SaveProjectAs();
  void AskToSaveChanges() override;
  // "&Load Project": the open dialog, then LoadProject.
  void LoadProjectCommand();
  // "&Save Project": SaveProject once saved before, else SaveProjectAs.
  void SaveProjectCommand();

  std::string RecentListPath() const;
  void LoadRecentListFile() override;   // start-up
  void WriteRecentListFile() override;  // the close query

 private:
  void Caption();
  // The mask and the frame of a load: the path from the file name, then the
  // box from the file when that file exists, else cleared.
  void LoadDecoration(DecorationOption& option, std::string& path, const std::string& folder,
                      const std::string& fileName, bool use);

  ComposerState& state_;
};

}  // namespace glimmer

#include "core/composer/project_adapter.h"

#include "core/base/file.h"
#include "core/base/text.h"
#include "core/project/recent_list.h"

namespace glimmer {

ProjectCommands::ProjectCommands(ComposerState& state)
    : ProjectManager(state.ProgramFolder()), state_(state) {
  state_.SetProject(this);
}

ProjectCommands::~ProjectCommands() { state_.SetProject(nullptr); }

void ProjectCommands::Caption() {
  if (setCaption) setCaption(project_text::kCaption);
}

void ProjectCommands::ResetProject() {
  ProjectManager.ResetProject();
  Caption();
}

ProjectData ProjectCommands::FormData() const {
  ProjectData d;
  d.type = state_.CurrentKind == SaverKind::Pictures ? "pic" : "fla";
  d.files = state_.sourceList.Items();
  d.fileCount = static_cast<int>(d.files.size());
  d.music = state_.musicList.Items();
  d.musicCount = static_cast<int>(d.music.size());
  d.quitMode = state_.quitModeIndex;
  d.delayTime = state_.DelayTimeValue();
  d.fitScreen = state_.fitScreenChecked;
  d.screenSizePosition = state_.screenSizePosition;
  d.outPath = state_.outPathText;
  d.outFileName = state_.outputName;
  d.outType = state_.outputTypeIndex;
  d.useMask = state_.useMaskChecked;
  d.maskFile = ExtractFileName(state_.MaskPath);
  d.effects = state_.effectTree.FillEffectSelection();
  d.useFrame = state_.useFrameChecked;
  d.frameFile = ExtractFileName(state_.FramePath);
  d.showOptions = state_.ChosenShowOptions();
  return d;
}

void ProjectCommands::LoadDecoration(DecorationOption& option, std::string& path,
                                     const std::string& folder, const std::string& fileName,
                                     bool use) {
  if (!fileName.empty()) path = folder + fileName;
  const std::string tested = path;
  if (!tested.empty() && FileExists(tested)) {
    option.SetChecked(use);
    if (thumbnailLoader) option.SetThumbnail(thumbnailLoader(tested));
  } else {
    option.SetChecked(false);
  }
}

void ProjectCommands::LoadProject(const std::string& path) {
  if (!FileExists(path)) {
    state_.dialogs().Message(project_text::kMissingProject, project_text::kWarning, MsgIcon::Error,
                             MsgButtons::Ok);
    return;
  }
  AskToSaveChanges();
  AddRecentProject(state_.RecentList, path);
  ProjectManager.SetProjectPath(path);
  Caption();

  const ProjectData d = TProjectManager::Read(path);
  const std::string& folder = state_.ProgramFolder();
  if (d.type == "pic") state_.CheckKindButton(SaverKind::Pictures);
  if (d.type == "fla") state_.CheckKindButton(SaverKind::Flash);

  state_.ClearSourceList();
  for (const std::string& f : d.files) state_.sourceList.Add(f);
  if (!state_.sourceList.Empty()) state_.SelectSource(0);
  state_.ClearMusicList();
  for (const std::string& m : d.music) state_.musicList.Add(m);
  if (!state_.musicList.Empty()) state_.SelectMusic(0);

  state_.SetQuitModeIndex(d.quitMode);
  state_.SetDelayTime(d.delayTime);
  state_.SetFitScreen(d.fitScreen);
  state_.SetScreenSizePosition(d.screenSizePosition);
  state_.SetShowOptions(d.showOptions);

  state_.SetOutPathText(d.outPath.empty() ? state_.DefaultOutputFolder() : d.outPath);
  state_.SetOutputName(d.outFileName);
  state_.SetOutputTypeIndex(d.outType);

  LoadDecoration(state_.maskOption, state_.MaskPath, MasksFolder(folder), d.maskFile, d.useMask);
  state_.ApplyEffectSelection(d.effects);
  if (!state_.sourceList.Empty() && state_.outputName.empty())
    state_.SetOutputName(OutputNameFromSource(state_.sourceList.Item(0)));
  LoadDecoration(state_.frameOption, state_.FramePath, FramesFolder(folder), d.frameFile,
                 d.useFrame);
}

void ProjectCommands::SaveProject() {
  if (ProjectManager.ProjectPath().empty()) return;
  AddRecentProject(state_.RecentList, ProjectManager.ProjectPath());
  ProjectManager.Write(FormData());
}

void ProjectCommands::SaveProjectAs() {
  SaveFileRequest request;
  request.filters = {{"*.gdp", "*.gdp"}};
  request.defaultExt = "gdp";
  // The dialog opens in composer's folder: a bare name is proposed there.
  std::string proposal = ProjectManager.UntitledPath();
  if (!ProjectManager.NeverSaved())
    proposal = ProjectManager.ProjectPath();
  else if (!state_.outputName.empty())
    proposal = state_.ProgramFolder() + state_.outputName;
  request.fileName = proposal;
  std::optional<std::string> chosen = state_.dialogs().SaveFile(request);
  if (!chosen || chosen->empty()) return;
  // The name as the user typed it: "Holiday 2024.gdp" stays so.
  ProjectManager.SetProjectPath(*chosen);
  SaveProject();
  Caption();
}

void ProjectCommands::AskToSaveChanges() {
  const ProjectData file = TProjectManager::Read(ProjectManager.ProjectPath());
  if (FormAgreesWithFile(FormData(), file, state_.DefaultOutputFolder())) return;
  const MsgAnswer answer = state_.dialogs().Message(
      project_text::kAskToSave, project_text::kAskCaption, MsgIcon::Question, MsgButtons::YesNo);
  if (answer != MsgAnswer::Yes) return;
  SaveProjectCommand();
}

void ProjectCommands::LoadProjectCommand() {
  OpenFileRequest request;
  request.filters = {{project_text::kOpenFilter, "*.gdp"}};
  request.initialFolder = state_.ProgramFolder();
  std::vector<std::string> chosen = state_.dialogs().OpenFiles(request);
  if (chosen.empty() || chosen.front().empty()) return;
  LoadProject(chosen.front());
}

void ProjectCommands::SaveProjectCommand() {
  if (ProjectManager.NeverSaved())
    SaveProjectAs();
  else
    SaveProject();
}

std::string ProjectCommands::RecentListPath() const {
  return state_.ProgramFolder() + kRecentListFileName;
}

void ProjectCommands::LoadRecentListFile() {
  if (usesRecentListFile) state_.RecentList = LoadRecentList(RecentListPath());
}

void ProjectCommands::WriteRecentListFile() {
  if (usesRecentListFile) SaveRecentList(RecentListPath(), state_.RecentList);
}

}  // namespace glimmer

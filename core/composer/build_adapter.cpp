/*
 * Carries one build from the wizard's state to RunBuild and its results back again. BuildFromState
 * copies the state's fields into a request, wraps state and window in a host that splits the
 * build's callbacks between them, and runs the build on a working copy of four result fields. That
 * copy returns to the state when the call ends, by return or by exception. CurrentOutputType turns
 * the selected list index into an output type, for the request as well as for the output target.
 */
#include "core/composer/build_adapter.h"

#include <algorithm>

#include "core/base/file.h"

namespace glimmer {

namespace {

class StateBuildHost : public BuildHost {
 public:
  StateBuildHost(ComposerState& state, BuildWindow& window) : state_(state), window_(window) {}
  void SetBusyPointer(bool busy) override { window_.SetBusyPointer(busy); }
  // Made active by the program: no page-change check.
  void ShowBuildPage() override { state_.SetActivePage(WizardPage::Build); }
  void StopSoundPreview() override { state_.StopMusic(); }
  void SetProgress(int position) override { window_.SetProgress(position); }
  void ShowStatusText(const std::string& text) override { state_.ShowStatusText(text); }

 private:
  // References only: both objects must outlive the host, which holds in BuildFromState because the
  // host is a local there.
  ComposerState& state_;
  BuildWindow& window_;
};

}  // namespace

OutputType CurrentOutputType(const ComposerState& state) {
  switch (state.outputTypeIndex) {
    case 1:
      return OutputType::ExeFile;
    case 2:
      return OutputType::Installer;
    default:
      return OutputType::ScrFile;  // item 0, or none selected
  }
}

BuildRequest MakeBuildRequest(ComposerState& state) {
  BuildRequest r;
  r.kind = state.CurrentKind;
  r.sources = state.sourceList.Items();
  r.music = state.musicList.Items();
  r.quitMode = static_cast<int32_t>(state.CurrentQuitMode);
  r.interval = state.DelayTimeValue();
  r.fitToScreen = state.fitScreenChecked;
  const Resolution resolution = state.ChosenResolution();
  r.screenWidth = resolution.width;
  r.screenHeight = resolution.height;
  r.useFrame = state.useFrameChecked;
  r.framePath = state.FramePath;
  r.useMask = state.useMaskChecked;
  r.maskPath = state.MaskPath;
  r.removeFlashSound = state.removeFlashSoundChecked;
  r.checkedEffects = state.effectTree.CountCheckedEffects();
  r.effects = state.effectTree.FillEffectSelection();
  // The folder may be typed: without its separator it is still the folder,
  // and an empty field means the default one.
  r.outputFolder = state.OutputFolder.empty() ? state.DefaultOutputFolder() : state.OutputFolder;
  // back() needs a character to read, so this counts on the default folder not being empty. A
  // typed D:\Out becomes D:\Out\, while D:/Out/ stays as it is.
  const char last = r.outputFolder.back();
  if (last != '\\' && last != '/') r.outputFolder.push_back('\\');
  r.outputName = state.outputName;
  r.outputType = CurrentOutputType(state);
  r.placeholderPath = state.ProgramFolder() + "nofile.swf";
  r.options = state.ChosenShowOptions();
  return r;
}

BuildStatus BuildFromState(ComposerState& state, ResourceSource& resources, BuildWindow& window,
                           int threads) {
  BuildRequest request = MakeBuildRequest(state);
  request.threads = threads;
  StateBuildHost host(state, window);
  BuildServices services{state.dialogs(), resources, host, state.Title(), state.shortDate};
  // RunBuild is given these copies, not the state's own fields, so the state keeps its old values
  // until copyBack runs.
  BuildState build{state.SaverPath, state.InstallerPath, state.CurrentSettings, state.SaverReady};
  // The destructor does the writing back, so it also happens when MakeFolder or RunBuild throws.
  // copyBack is declared after build and is therefore destroyed first, while build still holds its
  // values.
  struct CopyBack {
    ComposerState& state;
    BuildState& build;
    ~CopyBack() {
      state.SaverPath = build.SaverPath;
      state.InstallerPath = build.InstallerPath;
      state.CurrentSettings = build.CurrentSettings;
      state.SaverReady = build.SaverReady;
    }
  } copyBack{state, build};
  // The default folder in Documents is made when a build first needs it.
  if (request.outputFolder == state.DefaultOutputFolder() && !DirectoryExists(request.outputFolder))
    MakeFolder(request.outputFolder);
  return RunBuild(request, services, build);
}

OutputTarget CurrentOutputTarget(const ComposerState& state) {
  return OutputTarget{state.SaverPath, state.InstallerPath, CurrentOutputType(state),
                      state.SaverReady};
}

}  // namespace glimmer

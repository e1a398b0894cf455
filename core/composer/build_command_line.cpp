/*
 * Runs one project build with no window and reports through two streams and an exit status.
 * BuildProjectFromCommandLine gives a ComposerState substitutes for dialogs, music, registry,
 * shell and view that do nothing or print a line, then starts it up, loads the project and passes
 * the state to BuildFromState. The order matters, since the build reads its request from what
 * LoadProject left in the state. FolderResources supplies the player and setup programs from files
 * in a folder.
 */
#include "core/composer/build_command_line.h"

#include <ostream>

#include "core/base/file.h"
#include "core/composer/build_adapter.h"
#include "core/composer/project_adapter.h"
#include "core/platform/errors.h"

namespace glimmer {

namespace {

// Message boxes become lines: questions are answered No (a batch build saves
// no project), the success message goes to `out`, everything else to `err`.
class ConsoleDialogs : public Dialogs {
 public:
  ConsoleDialogs(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  MsgAnswer Message(const std::string& text, const std::string&, MsgIcon,
                    MsgButtons buttons) override {
    // Returns before the print below, so a question leaves no line on either stream.
    if (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) return MsgAnswer::No;
    (text == build_text::kSucceeded ? out_ : err_) << text << std::endl;
    return MsgAnswer::Ok;
  }
  std::vector<std::string> OpenFiles(const OpenFileRequest&) override { return {}; }
  std::optional<std::string> SaveFile(const SaveFileRequest&) override { return std::nullopt; }
  std::optional<std::string> BrowseFolder(const std::string&, const std::string&) override {
    return std::nullopt;
  }

 private:
  std::ostream& out_;
  std::ostream& err_;
};

// The build plays nothing, writes no registry value and starts nothing.
class SilentPlayer : public MediaPlayer {
 public:
  void Open(const std::string&) override {}
  void Play() override {}
  void Stop() override {}
  void Close() override {}
  ModeValue Mode() override { return ModeValue::NotReady; }
  int64_t Position() override { return 0; }
  int64_t Length() override { return 0; }
  void SetNotify(bool) override {}
};

class NoRegistry : public Registry {
 public:
  // Creating a key fails and reading gives a default value, so nothing from the user's registry
  // reaches the state.
  bool CreateKey(const std::string&) override { return false; }
  RegistryValue Read(const std::string&, const std::string&) override { return {}; }
  void WriteString(const std::string&, const std::string&, const std::string&) override {}
  void WriteBinary(const std::string&, const std::string&, const std::vector<uint8_t>&) override {}
};

class NoShell : public Shell {
 public:
  bool OpenDefault(const std::string&, Show) override { return false; }
  bool OpenVerb(const std::string&, const std::string&) override { return false; }
  bool Run(const std::string&) override { return false; }
  void BroadcastSettingChange() override {}
};

// Without a window: the error box becomes a line, nothing else is shown. As
// in the wizard, a missing catalogue leaves the effect tree empty, and a
// picture saver then has no effect to choose.
class ConsoleView : public ComposerView {
 public:
  explicit ConsoleView(std::ostream& err) : err_(err) {}
  void StateChanged(StateAspect) override {}
  void ShowStatusText(const std::string&) override {}
  void ShowPicturePreview(const Bitmap*) override {}
  void SetFlashPreviewSize(int, int) override {}
  void SetFlashMovie(const std::string&) override {}
  void SetFlashVariable(const std::string&, const std::string&) override {}
  void ShowError(const std::string& message) override {
    err_ << ErrorBoxText(message) << std::endl;
  }
  void RecentListLoaded() override {}
  void InstallMessageFilter() override {}
  void Closed() override {}

 private:
  std::ostream& err_;
};

}  // namespace

std::optional<std::vector<uint8_t>> FolderResources::Load(const std::string& type,
                                                          const std::string& name) {
  if (type != "EXEFILE") return std::nullopt;
  // Only these two names are known: another name leaves file null and gives no resource, as does a
  // file that does not exist. The name is joined straight to folder_, so folder_ must end with a
  // separator: /opt/g/ with head gives /opt/g/player.exe.
  const char* file = name == "head" ? "player.exe" : name == "installer" ? "setup.exe" : nullptr;
  if (!file || !FileExists(folder_ + file)) return std::nullopt;
  return ReadWholeFile(folder_ + file);
}

int BuildProjectFromCommandLine(const CommandLineBuild& build, ResourceSource& resources,
                                std::ostream& out, std::ostream& err) {
  // These four are made outside the try block and so outlive the state built on them.
  ConsoleDialogs dialogs(out, err);
  SilentPlayer music;
  NoRegistry registry;
  NoShell shell;
  try {
    const std::string& folder = build.programFolder;
    // Declared before state and so destroyed after it, because state is given a pointer to it in
    // SetView.
    ConsoleView view(err);
    ComposerState state({dialogs, music, registry, shell}, folder);
    state.documentsFolder = build.documentsFolder;
    state.previewSourceChecked = false;  // no previews without a window
    state.primaryScreenSize = build.primaryScreenSize;
    state.shortDate = build.shortDate;
    state.SetView(&view);
    ProjectCommands project(state);
    project.usesRecentListFile = false;  // the user's recent projects stay as they are
    state.Startup();

    // Tested here so that a missing project gets its own message and exit status 1 without
    // LoadProject being called.
    if (!FileExists(build.projectPath)) {
      err << project_text::kMissingProject << std::endl;
      return 1;
    }
    project.LoadProject(build.projectPath);

    // The base class is enough here: its pointer and progress methods are empty.
    BuildWindow window;
    const BuildStatus status = BuildFromState(state, resources, window, build.threads);
    // The one status that gets a line here; the others only decide the exit status.
    if (status == BuildStatus::HeadNotWritten)
      err << "The screen saver \"" << state.SaverPath << "\" cannot be written." << std::endl;
    return status == BuildStatus::Succeeded ? 0 : 1;
  } catch (const SilentAbort&) {
    // Ends with 1 and no line. This handler stands before the general one, so a SilentAbort does
    // not get an error line even if it derives from std::exception.
    return 1;
  } catch (const std::exception& e) {
    err << ErrorBoxText(e.what()) << std::endl;
    return 1;
  }
}

}  // namespace glimmer

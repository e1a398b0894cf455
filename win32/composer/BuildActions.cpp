#include "win32/composer/BuildActions.h"

#include <commctrl.h>
#include <shlobj.h>

#include <ostream>
#include <sstream>
#include <streambuf>

#include "core/base/text.h"
#include "core/composer/build_command_line.h"
#include "core/imaging/picture.h"
#include "win32/composer/BuildPage.h"
#include "win32/composer/mainUnit.h"
#include "win32/platform/text.h"
#include "win32/platform/win_platform.h"

namespace glimmer {

std::optional<std::vector<uint8_t>> ModuleResources::Load(const std::string& type,
                                                          const std::string& name) {
  HRSRC found = FindResourceW(nullptr, Wide(name).c_str(), Wide(type).c_str());
  if (!found) return std::nullopt;
  HGLOBAL loaded = LoadResource(nullptr, found);
  const DWORD size = SizeofResource(nullptr, found);
  const auto* bytes = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
  if (!bytes) return std::nullopt;
  return std::vector<uint8_t>(bytes, bytes + size);
}

BuildActions::BuildActions(ComposerState& state, BuildActionControls controls)
    : state_(state),
      controls_(std::move(controls)),
      project_(state),
      // The mail program's dialog belongs to the application, not the form.
      mapiTransport_(nullptr),
      MapiControl1(mapiTransport_) {
  HWND main = controls_.mainWindow;
  project_.setCaption = [main](const std::string& caption) {
    if (main) SetWindowTextW(main, Wide(caption).c_str());
  };
  project_.thumbnailLoader = [](const std::string& path) { return LoadPicture(path); };
}

namespace {

// Runs a load, then has the window read the whole state again.
template <typename Load>
void Reloading(const BuildActionControls& controls, Load load) {
  struct Refresh {
    const BuildActionControls& c;
    ~Refresh() {
      if (c.refresh) c.refresh();
    }
  } refresh{controls};
  load();
}

}  // namespace

void BuildActions::LoadProject(const std::string& path) {
  Reloading(controls_, [&] { project_.LoadProject(path); });
}

void BuildActions::LoadProjectCommand() {
  Reloading(controls_, [&] { project_.LoadProjectCommand(); });
}

OutputServices BuildActions::Services() {
  return OutputServices{state_.dialogs(), state_.shell(), state_.registry(), state_.Title()};
}

void BuildActions::scButBuildClick() {
  if (BuildFromState(state_, resources_, *this) == BuildStatus::Succeeded &&
      controls_.buildSucceeded)
    controls_.buildSucceeded();
}

void BuildActions::btnPreviewClick() {
  OutputServices services = Services();
  glimmer::btnPreviewClick(CurrentOutputTarget(state_), services);
}

void BuildActions::btnSetupClick() {
  OutputServices services = Services();
  glimmer::btnSetupClick(CurrentOutputTarget(state_), services);
}

void BuildActions::actMailFileToExecute() {
  OutputServices services = Services();
  glimmer::actMailFileToExecute(CurrentOutputTarget(state_), services, MapiControl1);
}

void BuildActions::SetBusyPointer(bool busy) {
  // The build holds the thread until it ends, so the pointer stays as set.
  SetCursor(LoadCursorW(nullptr, busy ? IDC_APPSTARTING : IDC_ARROW));
}

void BuildActions::SetProgress(int position) {
  if (controls_.setProgress) controls_.setProgress(position);
}

std::unique_ptr<BuildActions> ConnectBuildActions(TSaverForm& form) {
  BuildActionControls c;
  c.mainWindow = form.hwnd();
  c.setProgress = [&form](int position) {
    HWND bar = form.buildPage().ProgressBar();
    SendMessageW(bar, PBM_SETRANGE32, 0, kBuildProgressMax);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    UpdateWindow(bar);
  };
  c.refresh = [&form] {
    for (auto aspect : {StateAspect::Kind, StateAspect::SourceList, StateAspect::MusicList,
                        StateAspect::Options, StateAspect::Decorate, StateAspect::Build,
                        StateAspect::Page, StateAspect::FlashSound, StateAspect::PreviewCheck})
      form.StateChanged(aspect);
  };
  c.buildSucceeded = [&form] {
    form.buildPage().PreviewButton().SetGlyph(Glyph::Preview);
    form.buildPage().InstallButton().SetGlyph(Glyph::Install);
  };
  return std::make_unique<BuildActions>(form.state(), std::move(c));
}

namespace {

// Lines for a standard stream of a GUI program: the inherited handle when
// the output is redirected, else the parent's console, else nowhere.
class HandleBuf : public std::stringbuf {
 public:
  explicit HandleBuf(DWORD which) : which_(which) {}
  ~HandleBuf() override { Flush(); }

 protected:
  int sync() override {
    Flush();
    return 0;
  }

 private:
  HANDLE Target() {
    HANDLE h = GetStdHandle(which_);
    if (h && h != INVALID_HANDLE_VALUE) return h;
    static bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (!attached) return nullptr;
    if (!console_)
      console_ =
          CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    return console_ == INVALID_HANDLE_VALUE ? nullptr : console_;
  }
  void Flush() {
    const std::string text = str();
    if (text.empty()) return;
    str(std::string());
    HANDLE h = Target();
    if (!h) return;
    DWORD mode, written;
    if (GetConsoleMode(h, &mode)) {
      const std::wstring w = Wide(text);
      WriteConsoleW(h, w.data(), static_cast<DWORD>(w.size()), &written, nullptr);
    } else {
      WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
  }

  DWORD which_;
  HANDLE console_ = nullptr;
};

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return ExtractFilePath(Narrow(path));
}

}  // namespace

std::string DocumentsFolder() {
  wchar_t path[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
    return std::string();
  std::string folder = Narrow(path);
  if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
  return folder;
}

bool RunCommandLineBuild(int& exitCode) {
  const std::vector<std::string> args = CommandLineArguments();
  if (args.empty() || LowerAscii(args[0]) != "/build") return false;
  HandleBuf outBuf(STD_OUTPUT_HANDLE), errBuf(STD_ERROR_HANDLE);
  std::ostream out(&outBuf), err(&errBuf);
  if (args.size() != 2) {
    err << "usage: composer /build PROJECT.gdp" << std::endl;
    exitCode = 2;
    return true;
  }
  ModuleResources resources;
  CommandLineBuild build{args[1],           ProgramFolder(),    0,
                         DocumentsFolder(), PrimaryMonitorSize, UserShortDate};
  exitCode = BuildProjectFromCommandLine(build, resources, out, err);
  out.flush();
  err.flush();
  return true;
}

}  // namespace glimmer

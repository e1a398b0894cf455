#include "core/composer/build.h"

#include "core/composer/build_package.h"
#include "core/package/writer.h"
#include "core/platform/file.h"

namespace glimmer {

namespace {

// The busy pointer, restored on every way out of the command.
class BusyPointer {
 public:
  explicit BusyPointer(BuildHost& host) : host_(host) { host_.SetBusyPointer(true); }
  ~BusyPointer() { host_.SetBusyPointer(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  BuildHost& host_;
};

// An output under construction: written beside its final name and moved
// there by Commit; removed if the build leaves without committing.
class PartFile {
 public:
  explicit PartFile(const std::string& finalPath)
      : finalPath_(finalPath), path_(finalPath + ".part") {}
  ~PartFile() {
    if (!committed_) RemoveFile(path_);
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  const std::string& path() const { return path_; }
  void Commit() {
    RenameFile(path_, finalPath_);
    committed_ = true;
  }

 private:
  std::string finalPath_, path_;
  bool committed_ = false;
};

// Whether an existing file of this name could be replaced: a saver that is
// running, or a read-only one, cannot.
bool CanReplace(const std::string& path) {
  if (DirectoryExists(path)) return false;
  if (!FileExists(path)) return true;
  try {
    File probe(path, File::Mode::ReadWrite);
    return true;
  } catch (const FileError&) {
    return false;
  }
}

// The setup image with the whole saver and its length behind it.
bool WrapInstallerFile(ResourceSource& resources, const std::string& saverPath,
                       const std::string& installerPath) {
  PartFile part(installerPath);
  if (!CanReplace(installerPath) ||
      !ExtractResource(resources, "EXEFILE", "installer", part.path()))
    return false;
  {
    File in(saverPath, File::Mode::Read);
    const int64_t n = in.size();
    if (n > 0x7FFFFFFF) throw FileError("The screen saver is larger than 2 GB.");
    File out(part.path(), File::Mode::ReadWrite);
    out.seek(out.size());
    CopyBytes(in, out, n);
    uint8_t length[4];
    PutI32(length, static_cast<int32_t>(n));
    out.write(length, 4);
    out.close();
  }
  part.Commit();
  return true;
}

}  // namespace

bool CheckSourceKinds(SaverKind kind, const std::vector<std::string>& sources) {
  for (const std::string& source : sources) {
    const bool swf = ExtractFileExt(source) == ".swf";
    if (swf != (kind == SaverKind::Flash)) return false;
  }
  return true;
}

OutputNames MakeOutputNames(const std::string& folder, const std::string& name,
                            const std::string& firstSource, OutputType type) {
  OutputNames names;
  if (!name.empty()) {
    names.saverPath = folder + name + ".scr";
    names.installerPath = folder + "Install-" + name + ".exe";
  } else {
    const std::string s = ExtractFileName(firstSource);
    names.saverPath = folder + s;
    names.installerPath = folder + "Install-" + s + ".exe";
  }
  names.saverPath = ChangeFileExt(names.saverPath, type == OutputType::ExeFile ? ".exe" : ".scr");
  return names;
}

std::string TooManyItemsMessage(const BuildRequest& r) {
  const std::size_t sources = r.sources.size();
  if (r.kind == SaverKind::Flash && sources > std::size_t(kMaxAnimations))
    return "A screen saver can show at most " + std::to_string(kMaxAnimations) +
           " Flash animations. Please remove " + std::to_string(sources - kMaxAnimations) +
           " from the list.";
  if (r.music.size() > std::size_t(kMaxMusic))
    return "A screen saver can play at most " + std::to_string(kMaxMusic) +
           " music files. Please remove " + std::to_string(r.music.size() - kMaxMusic) +
           " from the list.";
  return std::string();
}

SaverSettings FillSettings(const BuildRequest& r) {
  SaverSettings s;
  s.First = 1;
  s.UseFrame = r.useFrame ? 1 : 0;
  s.RemoveFlashSound = r.removeFlashSound ? 1 : 0;
  s.FitToScreen = r.fitToScreen ? 1 : 0;
  s.Kind = static_cast<uint8_t>(r.kind);
  s.MusicCount = static_cast<int32_t>(r.music.size());
  const int32_t sources = static_cast<int32_t>(r.sources.size());
  s.PictureCount = r.kind == SaverKind::Pictures ? sources : 0;
  s.FlashCount = r.kind == SaverKind::Flash ? sources : 0;
  s.QuitMode = r.quitMode;
  s.Interval = r.interval;
  s.ScreenWidth = r.screenWidth;
  s.ScreenHeight = r.screenHeight;
  return s;
}

bool ExtractResource(ResourceSource& resources, const std::string& type, const std::string& name,
                     const std::string& path) {
  try {
    std::optional<std::vector<uint8_t>> bytes = resources.Load(type, name);
    if (!bytes) return false;
    WriteWholeFile(path, *bytes);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

BuildStatus RunBuild(const BuildRequest& request, BuildServices& services, BuildState& state) {
  Dialogs& dialogs = services.dialogs;
  auto plain = [&](const std::string& text) {
    dialogs.Message(text, services.title, MsgIcon::None, MsgButtons::Ok);
  };
  auto information = [&](const std::string& text) {
    dialogs.Message(text, build_text::kInformation, MsgIcon::Information, MsgButtons::Ok);
  };

  if (!CheckSourceKinds(request.kind, request.sources)) {
    plain(build_text::kKindMismatch);
    return BuildStatus::KindMismatch;
  }

  BuildProgress progress(services.host);
  progress.Reset();
  BusyPointer busy(services.host);
  services.host.ShowBuildPage();
  services.host.StopSoundPreview();

  if (request.sources.empty()) {
    plain(build_text::kNoSources);
    return BuildStatus::NoSources;
  }
  if (request.kind == SaverKind::Pictures && request.checkedEffects <= 0) {
    plain(build_text::kNoEffects);
    return BuildStatus::NoEffects;
  }
  // Refused before anything is written: the package would repeat positions
  // (and a 256th animation would pose as the placeholder), so the show
  // would lose items.
  const std::string tooMany = TooManyItemsMessage(request);
  if (!tooMany.empty()) {
    plain(tooMany);
    return BuildStatus::TooManyItems;
  }

  const OutputNames names = MakeOutputNames(request.outputFolder, request.outputName,
                                            request.sources.front(), request.outputType);
  state.SaverPath = names.saverPath;
  state.InstallerPath = names.installerPath;

  {
    PartFile saver(names.saverPath);
    if (!CanReplace(names.saverPath) ||
        !ExtractResource(services.resources, "EXEFILE", "head", saver.path()))
      return BuildStatus::HeadNotWritten;
    if (!WritePackage(request, saver.path(), progress, dialogs, services.title,
                      state.CurrentSettings)) {
      information(build_text::kProcessFailed);
      return BuildStatus::PackageFailed;
    }
    saver.Commit();
  }

  if (request.outputType == OutputType::Installer &&
      !WrapInstallerFile(services.resources, names.saverPath, names.installerPath)) {
    information(build_text::kInstallerFailed);
    return BuildStatus::InstallerFailed;
  }

  information(build_text::kSucceeded);
  return BuildStatus::Succeeded;
}

}  // namespace glimmer

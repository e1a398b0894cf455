#include "core/composer/build.h"

#include <cstdio>
#include <random>

#include "core/base/file.h"
#include "core/base/text.h"
#include "core/composer/build_package.h"
#include "core/composer/file_rules.h"
#include "core/package/writer.h"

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

// A short name in the output's folder that no file has yet: the final name
// may be as long as a name can be, so the temporary one does not grow it.
std::string TemporaryNameBeside(const std::string& finalPath) {
  static std::random_device seed;
  static std::mt19937 random(seed());
  const std::string folder = ExtractFilePath(finalPath);
  for (;;) {
    char name[16];
    std::snprintf(name, sizeof name, "~gd%06x.tmp", static_cast<unsigned>(random() & 0xFFFFFF));
    const std::string path = folder + name;
    if (!FileExists(path) && !DirectoryExists(path)) return path;
  }
}

// An output under construction: written beside its final name and moved
// there by Commit; removed if the build leaves without committing.
class PartFile {
 public:
  explicit PartFile(const std::string& finalPath)
      : finalPath_(finalPath), path_(TemporaryNameBeside(finalPath)) {}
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

OutputNames MakeOutputNames(const std::string& folder, const std::string& givenName,
                            const std::string& firstSource, OutputType type) {
  OutputNames names;
  // A name, not a path: "..\..\x" from a project still lands in the folder.
  const std::string name = ExtractFileName(givenName);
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

std::string RefusedInputText(const BuildRequest& r) {
  auto refusal = [](const std::string& path, std::string reason) -> std::string {
    if (DirectoryExists(path)) reason = file_rule_text::kFolder;
    return reason.empty() ? reason : CannotBuildText({path, reason});
  };
  for (const std::string& source : r.sources) {
    std::string text = refusal(source, SourceFileRefusal(r.kind, source));
    if (!text.empty()) return text;
  }
  for (const std::string& music : r.music) {
    std::string text = refusal(music, MusicFileRefusal(music));
    if (!text.empty()) return text;
  }
  if (r.useFrame && DirectoryExists(r.framePath)) return refusal(r.framePath, "");
  if (r.useMask && !r.maskPath.empty() && DirectoryExists(r.maskPath))
    return refusal(r.maskPath, "");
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
  // Every way out but success leaves the bar empty, so a failure never
  // looks like a build that stopped part-way.
  struct ResetOnFailure {
    BuildProgress& progress;
    bool succeeded = false;
    ~ResetOnFailure() {
      if (!succeeded) progress.Reset();
    }
  } resetOnFailure{progress};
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
  // A file the player would refuse, or the build could not take, is named
  // now, before anything is written.
  const std::string refused = RefusedInputText(request);
  if (!refused.empty()) {
    plain(refused);
    return BuildStatus::FileRefused;
  }
  // The folder can be typed, so a mistyped one gets a word instead of a
  // build that silently writes nothing.
  if (!request.outputFolder.empty() && !DirectoryExists(request.outputFolder)) {
    plain(build_text::NoOutputFolder(request.outputFolder));
    return BuildStatus::NoOutputFolder;
  }

  const OutputNames names = MakeOutputNames(request.outputFolder, request.outputName,
                                            request.sources.front(), request.outputType);
  state.SaverPath = names.saverPath;
  state.InstallerPath = names.installerPath;
  // From here on only a success makes the saver ready for the output actions.
  state.SaverReady = false;

  {
    PartFile saver(names.saverPath);
    if (!CanReplace(names.saverPath) ||
        !ExtractResource(services.resources, "EXEFILE", "head", saver.path()))
      return BuildStatus::HeadNotWritten;
    if (!WritePackage(request, saver.path(), progress, dialogs, services.title,
                      state.CurrentSettings, services.shortDate)) {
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

  state.SaverReady = true;
  resetOnFailure.succeeded = true;
  information(build_text::kSucceeded);
  return BuildStatus::Succeeded;
}

}  // namespace glimmer

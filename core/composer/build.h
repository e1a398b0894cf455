#pragma once
// The Build command (scButBuildClick) without its window: the checks, the
// output names, the player image from the resources, the package, the
// installer, and every message of the way. The wizard fills a BuildRequest
// from its state (build_adapter.h); the command-line build fills it from a
// project file. Both run the same RunBuild.
//
// Outputs are written to temporary files (short names) in the output folder
// and moved into place only when complete: a build that fails part-way leaves no
// broken saver for Preview or Install to run, and an earlier good file of
// the same name stays as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/package/settings.h"
#include "core/platform/platform.h"

namespace glimmer {

enum class OutputType : int { ScrFile = 0, ExeFile = 1, Installer = 2 };

// What the build reads of the wizard, as it stands when Build is pressed.
struct BuildRequest {
  SaverKind kind = SaverKind::Pictures;
  std::vector<std::string> sources;  // full paths, in list order
  std::vector<std::string> music;
  int32_t quitMode = 1;  // CurrentQuitMode
  int32_t interval = 8;  // SpnDelayTime as read
  bool fitToScreen = true;
  int32_t screenWidth = 1024;
  int32_t screenHeight = 768;
  bool useFrame = false;
  std::string framePath;
  bool useMask = false;
  std::string maskPath;  // the mask applies when useMask and this is not empty
  bool removeFlashSound = false;
  int checkedEffects = 0;    // CountCheckedEffects
  EffectSelection effects;   // FillEffectSelection
  std::string outputFolder;  // ends with a separator
  std::string outputName;
  OutputType outputType = OutputType::Installer;
  std::string placeholderPath;  // "nofile.swf" in composer's folder
  // Pan-and-zoom, random order and captions (picture savers only); the
  // captions' strings are the build's to make, so any given here are
  // ignored. All off: no Options chunk, the saver of the first versions.
  ShowOptions options;
  // Worker threads for the pictures; 0 takes one per processor (at most
  // kMaxBuildThreads), 1 prepares them on the calling thread.
  int threads = 0;
};

constexpr int kMaxBuildThreads = sizeof(void*) == 4 ? 8 : 16;

// What a build changes of the composer state, on every path: the output
// paths once the checks have passed, the settings once written.
struct BuildState {
  std::string SaverPath;
  std::string InstallerPath;
  SaverSettings CurrentSettings = SaverSettings::Zero();
  // True once a build succeeded, false again when a later one fails after
  // its checks: Preview, Install and Mail act only on a saver that is ready.
  bool SaverReady = false;
};

// The window's part: the pointer, the page, the music preview, progress.
class BuildHost {
 public:
  virtual ~BuildHost() = default;
  virtual void SetBusyPointer(bool /*busy*/) {}
  virtual void ShowBuildPage() {}
  virtual void StopSoundPreview() {}
  // prgsBarBuilding: 0 .. kBuildProgressMax.
  virtual void SetProgress(int /*position*/) {}
  virtual void ShowStatusText(const std::string& /*text*/) {}
};

constexpr int kBuildProgressMax = 7;

// composer's resources: "head" and "installer" of type "EXEFILE".
class ResourceSource {
 public:
  virtual ~ResourceSource() = default;
  // The resource's bytes; nothing when it is missing or cannot be read.
  virtual std::optional<std::vector<uint8_t>> Load(const std::string& type,
                                                   const std::string& name) = 0;
};

enum class BuildStatus {
  KindMismatch,     // a source does not fit the kind
  NoSources,        // empty source list
  NoEffects,        // pictures without an effect
  TooManyItems,     // a list longer than a package can tell apart
  FileRefused,      // a file the saver cannot carry, named in the message
  NoOutputFolder,   // the output folder does not exist
  HeadNotWritten,   // the saver file cannot be written; no message
  PackageFailed,    // "file not support", "Process failed!"
  InstallerFailed,  // "Create screensaver installer failed!"
  Succeeded,        // "Process succeed!"
};

struct BuildServices {
  Dialogs& dialogs;
  ResourceSource& resources;
  BuildHost& host;
  std::string title = "Glimmerdeck";  // the caption of the plain messages
  ShortDateFormat shortDate{};        // the captions' dates; empty: IsoDate
};

// scButBuildClick. Errors other than the expected ones (a file that cannot
// be opened or decoded, a full disk) propagate with the platform's message
// after the temporary files are gone and the pointer is restored.
BuildStatus RunBuild(const BuildRequest& request, BuildServices& services, BuildState& state);

// ---- The pieces, for the tests and the adapters -------------------------

// For Flash every source must end in exactly ".swf"; for pictures none may.
bool CheckSourceKinds(SaverKind kind, const std::vector<std::string>& sources);

struct OutputNames {
  std::string saverPath, installerPath;
};
// F + N + ".scr" and F + "Install-" + N + ".exe", N taken without any
// folder part; with N empty the first source's file name stands for it. The saver's extension then
// becomes
// ".exe" for ExeFile and ".scr" otherwise.
OutputNames MakeOutputNames(const std::string& folder, const std::string& name,
                            const std::string& firstSource, OutputType type);

// How many items the animation and music lists of a package can hold: the
// media header keeps only 8 bits of the position, and 255 marks the Flash
// placeholder. Pictures are unpacked by their order, so their list has no
// such limit.
constexpr int kMaxAnimations = 255;
constexpr int kMaxMusic = 256;
// The message for a list that is too long, or empty when every list fits.
std::string TooManyItemsMessage(const BuildRequest& request);

// The message for the first source, music, frame or mask file the saver
// cannot carry (an unknown picture format, an extension the player refuses,
// a folder), or empty when every file can go in.
std::string RefusedInputText(const BuildRequest& request);

// The settings record the request gives.
SaverSettings FillSettings(const BuildRequest& request);

// ExtractResource: the resource written to `path`; false on any error.
bool ExtractResource(ResourceSource& resources, const std::string& type, const std::string& name,
                     const std::string& path);

// The texts the user sees.
namespace build_text {
constexpr const char* kKindMismatch =
    "The specified data file is not compatible with with the screensaver type.";
constexpr const char* kNoSources = "Please Select Pictures or Flash Files first!";
constexpr const char* kNoEffects = "Please select at least one effect for the screensaver!";
constexpr const char* kProcessFailed = "Process failed!";
constexpr const char* kInstallerFailed = "Create screensaver installer failed!";
constexpr const char* kSucceeded = "Process succeed!";
constexpr const char* kInformation = "Information";
constexpr const char* kInitializing = "Initializing ...";
constexpr const char* kImages = "Building image datas ...";
constexpr const char* kFlash = "Building flash datas ...";
constexpr const char* kMusic = "Building music datas ...";
constexpr const char* kEffects = "Building effects datas ...";
constexpr const char* kFrame = "Building frame datas ...";
constexpr const char* kFinished = "Building finished.";
inline std::string NoOutputFolder(const std::string& folder) {
  return "The output folder \"" + folder + "\" does not exist.";
}
}  // namespace build_text

}  // namespace glimmer

#pragma once
// The Build page's actions on what the last build left: Preview starts the
// saver, Install makes it the current screen saver (or runs the installer),
// Mail hands the built file to the mail program.
#include <string>

#include "core/composer/build.h"
#include "core/composer/output_actions_mapi.h"
#include "core/platform/platform.h"

namespace glimmer {

// The files of the last build attempt and the output type chosen now.
struct OutputTarget {
  std::string saverPath;
  std::string installerPath;
  OutputType type = OutputType::Installer;
  // False when the last build that passed its checks failed: the files of
  // an earlier build may still be there, but they are not what was asked.
  bool ready = true;
};

struct OutputServices {
  Dialogs& dialogs;
  Shell& shell;
  Registry& registry;
  std::string title = "Glimmerdeck";
};

namespace output_text {
constexpr const char* kBuildFirst = "You must build the screensaver first!";
constexpr const char* kDisplaySettings = "RunDLL32.exe Shell32.dll,Control_RunDLL desk.cpl,,1";
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kSaverValue = "SCRNSAVE.EXE";
constexpr const char* kMailSubject = "Share a Screen Saver with you!";
// An incomplete address for the user to replace in the mail program.
constexpr const char* kMailPlaceholder = "your.friend@";
}  // namespace output_text

// btnPreviewClick: the saver file as a program, no arguments, normal window.
void btnPreviewClick(const OutputTarget& target, OutputServices& services);
// btnSetupClick.
void btnSetupClick(const OutputTarget& target, OutputServices& services);
// actMailFileToExecute.
void actMailFileToExecute(const OutputTarget& target, OutputServices& services, TMapiControl& mapi);

// Makes the saver the user's screen saver and tells the system; nothing when
// the file does not exist.
void InstallAsScreenSaver(const std::string& saverPath, Registry& registry, Shell& shell);

}  // namespace glimmer

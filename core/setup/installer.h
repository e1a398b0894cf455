#pragma once
// What the installer does when its button is clicked: copy the saver it
// carries into the system folder, make it the current screen saver, put the
// settings dialog's skin beside it, and offer to start it.
#include <functional>
#include <string>

#include "core/platform/platform.h"

namespace glimmer {

// The system folder with exactly one trailing backslash.
std::string DestinationFolder(const std::string& systemFolder);

// Destination folder + the installer's own file name without a leading
// "Install-" (case counts), with its extension changed to ".scr".
std::string DestinationPath(const std::string& ownPath, const std::string& destFolder);

struct InstallerSystem {
  Registry& registry;
  Dialogs& dialogs;
  Shell& shell;
  // The short (8.3) form of a path that exists; the path itself otherwise.
  std::function<std::string(const std::string&)> shortPath;
  // Writes the skin resource to a file; false when it cannot.
  std::function<bool(const std::string&)> writeSkin;
};

// Runs the install. Errors (the saver cannot be written, the installer is
// damaged) throw with the message to show; nothing after them happens.
void InstallAction(const std::string& ownPath, const std::string& destFolder, InstallerSystem& sys);

}  // namespace glimmer

#pragma once
// What the installer does when its button is clicked: copy the saver it
// carries into the system folder, make it the current screen saver, put the
// settings dialog's skin beside it, and offer to start it.
#include <cstdint>
#include <functional>
#include <string>

#include "core/package/writer.h"
#include "core/platform/platform.h"

namespace glimmer {

// The system folder with exactly one trailing backslash.
std::string DestinationFolder(const std::string& systemFolder);

// Destination folder + the installer's own file name without a leading
// "Install-" (case counts), with its extension changed to ".scr".
std::string DestinationPath(const std::string& ownPath, const std::string& destFolder);

// The name of the saver an installer installs, as its window shows it: the
// destination file's name without ".scr" ("Sunset" for Install-Sunset.exe).
std::string InstalledSaverName(const std::string& ownPath);

// The message for an installer whose saver is not whole.
extern const char* const kDamagedInstallerText;

// Where a Windows executable's own bytes end (the end of its last section)
// when the `limit` bytes from `offset` of the file start with one; -1 when
// they do not (no "MZ", no "PE" header, or sections beyond the limit).
int64_t ExecutableImageEnd(File& file, int64_t offset, int64_t limit);

// The saver the installer carries, checked to be whole before anything is
// written: it starts after the installer's own program, it is a Windows
// executable, and it ends with its own trailer, whose package begins after
// that executable with the settings. A length in the last four bytes that
// lies, even within the file, fails one of these. Throws with
// kDamagedInstallerText.
InstallerPayload FindSaverPayload(const std::string& installerPath);

// The path through which a 32-bit program writes to `path` on 64-bit
// Windows: the system folder as such a program names it is redirected to
// the 32-bit one, so a file meant for the real one goes through
// windowsFolder + "Sysnative\". Other paths, and every path when not running
// under WoW64, stay as they are.
std::string NativeSystemPath(const std::string& path, const std::string& systemFolder,
                             const std::string& windowsFolder, bool wow64);

struct InstallerSystem {
  Registry& registry;
  Dialogs& dialogs;
  Shell& shell;
  // The short (8.3) form of a path that exists; the path itself otherwise.
  std::function<std::string(const std::string&)> shortPath;
  // Writes the skin resource to a file; false when it cannot.
  std::function<bool(const std::string&)> writeSkin;
  // The path to write a file through that the registry names by `path`
  // (NativeSystemPath on Windows); none: the path itself.
  std::function<std::string(const std::string&)> writePath = {};
};

// Runs the install. Errors (the saver cannot be written, the installer is
// damaged) throw with the message to show; nothing after them happens. The
// registry names the saver as 64-bit Windows sees it; the file, the skin
// and the start go through the path that reaches that file.
void InstallAction(const std::string& ownPath, const std::string& destFolder, InstallerSystem& sys);

}  // namespace glimmer

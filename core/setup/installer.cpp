#include "core/setup/installer.h"

#include "core/package/writer.h"
#include "core/platform/file.h"

namespace glimmer {

std::string DestinationFolder(const std::string& systemFolder) {
  if (!systemFolder.empty() && systemFolder.back() == '\\') return systemFolder;
  return systemFolder + "\\";
}

std::string DestinationPath(const std::string& ownPath, const std::string& destFolder) {
  std::string name = ExtractFileName(ownPath);
  if (name.compare(0, 8, "Install-") == 0) name.erase(0, 8);
  return ChangeFileExt(destFolder + name, ".scr");
}

void InstallAction(const std::string& ownPath, const std::string& destFolder,
                   InstallerSystem& sys) {
  std::string dest = DestinationPath(ownPath, destFolder);
  dest = sys.shortPath(dest);
  // Checked before the destination is touched, so a damaged installer never
  // truncates a saver that is already installed.
  FindInstallerPayload(ownPath);
  ExtractInstallerPayload(ownPath, dest);
  if (sys.registry.CreateKey("Control Panel\\Desktop")) {
    try {
      sys.registry.WriteString("Control Panel\\Desktop", "SCRNSAVE.EXE", dest);
    } catch (const std::exception&) {
      // As with a key that cannot be opened: the saver stays installed.
    }
  }
  sys.writeSkin(destFolder + "swing.mskn");
  if (sys.dialogs.Message("Screensaver installation completed, run it now?", "Confirm",
                          MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes)
    sys.shell.OpenDefault(dest, Shell::Show::Normal);
}

}  // namespace glimmer

#include "core/setup/installer.h"

#include "core/base/file.h"
#include "core/base/text.h"
#include "core/package/reader.h"

namespace glimmer {

const char* const kDamagedInstallerText = "The installer is damaged: it carries no screen saver.";

std::string DestinationFolder(const std::string& systemFolder) {
  if (!systemFolder.empty() && systemFolder.back() == '\\') return systemFolder;
  return systemFolder + "\\";
}

std::string DestinationPath(const std::string& ownPath, const std::string& destFolder) {
  std::string name = ExtractFileName(ownPath);
  if (name.compare(0, 8, "Install-") == 0) name.erase(0, 8);
  return ChangeFileExt(destFolder + name, ".scr");
}

std::string InstalledSaverName(const std::string& ownPath) {
  const std::string name = ExtractFileName(DestinationPath(ownPath, ""));
  return name.substr(0, name.size() - 4);
}

namespace {

// Reads n bytes at `at` of the window [offset, offset + limit); false when
// they lie outside it.
bool ReadAt(File& f, int64_t offset, int64_t limit, int64_t at, void* dst, std::size_t n) {
  if (at < 0 || at + int64_t(n) > limit) return false;
  f.seek(offset + at);
  f.read(dst, n);
  return true;
}

}  // namespace

int64_t ExecutableImageEnd(File& f, int64_t offset, int64_t limit) {
  uint8_t dos[64];
  if (!ReadAt(f, offset, limit, 0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return -1;
  const int64_t pe = GetU32(dos + 0x3C);
  uint8_t coff[24];
  if (!ReadAt(f, offset, limit, pe, coff, sizeof coff) || coff[0] != 'P' || coff[1] != 'E' ||
      coff[2] != 0 || coff[3] != 0)
    return -1;
  const int sections = GetU16(coff + 6);
  const int64_t table = pe + 24 + GetU16(coff + 20);
  int64_t end = table + 40 * int64_t(sections);
  if (sections == 0 || end > limit) return -1;
  for (int i = 0; i < sections; ++i) {
    uint8_t s[40];
    ReadAt(f, offset, limit, table + 40 * i, s, sizeof s);
    const int64_t size = GetU32(s + 16), at = GetU32(s + 20);
    if (size == 0) continue;
    if (at + size > limit) return -1;
    if (at + size > end) end = at + size;
  }
  return end;
}

InstallerPayload FindSaverPayload(const std::string& installerPath) {
  InstallerPayload p;
  try {
    p = FindInstallerPayload(installerPath);
  } catch (const std::exception&) {
    throw std::runtime_error(kDamagedInstallerText);
  }
  File f(installerPath, File::Mode::Read);
  const int64_t own = ExecutableImageEnd(f, 0, p.offset);
  const int64_t len = p.length;
  const int64_t head = ExecutableImageEnd(f, p.offset, len);
  bool whole = own > 0 && head > 0 && len >= head + 8 + 5 + int64_t(SaverSettings::kSize);
  if (whole) {
    uint8_t t[8];
    ReadAt(f, p.offset, len, len - 8, t, sizeof t);
    const int64_t start = len - 8 - int64_t(GetU32(t + 4));
    uint8_t first[5] = {};
    // The player's own test of the magic (three bytes), then a package that
    // begins after the player's image, with the settings.
    whole = t[0] == 'G' && t[1] == 'L' && t[2] == 'M' && start >= head &&
            ReadAt(f, p.offset, len, start, first, sizeof first) &&
            first[0] == uint8_t(ChunkKind::Settings) &&
            GetI32(first + 1) == int32_t(SaverSettings::kSize);
  }
  if (!whole) throw std::runtime_error(kDamagedInstallerText);
  return p;
}

std::string NativeSystemPath(const std::string& path, const std::string& systemFolder,
                             const std::string& windowsFolder, bool wow64) {
  const std::string sys = DestinationFolder(systemFolder);
  if (!wow64 || path.size() < sys.size() ||
      LowerAscii(path.substr(0, sys.size())) != LowerAscii(sys))
    return path;
  return DestinationFolder(windowsFolder) + "Sysnative\\" + path.substr(sys.size());
}

void InstallAction(const std::string& ownPath, const std::string& destFolder,
                   InstallerSystem& sys) {
  auto through = [&](const std::string& p) { return sys.writePath ? sys.writePath(p) : p; };
  std::string dest = DestinationPath(ownPath, destFolder);
  std::string written = through(dest);
  const std::string shortWritten = sys.shortPath(written);
  if (written == dest) {
    dest = written = shortWritten;
  } else {
    // The short name of the file as it was written, in the folder the
    // registry names.
    dest = ExtractFilePath(dest) + ExtractFileName(shortWritten);
    written = ExtractFilePath(written) + ExtractFileName(shortWritten);
  }
  // Checked before the destination is touched, so a damaged installer never
  // truncates a saver that is already installed.
  ExtractInstallerPayload(ownPath, FindSaverPayload(ownPath), written);
  if (sys.registry.CreateKey("Control Panel\\Desktop")) {
    try {
      sys.registry.WriteString("Control Panel\\Desktop", "SCRNSAVE.EXE", dest);
      // As the composer's Install: the Display Properties page shows it.
      sys.shell.BroadcastSettingChange();
    } catch (const std::exception&) {
      // As with a key that cannot be opened: the saver stays installed.
    }
  }
  sys.writeSkin(through(destFolder + "swing.mskn"));
  if (sys.dialogs.Message("Screensaver installation completed, run it now?", "Confirm",
                          MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes)
    sys.shell.OpenDefault(written, Shell::Show::Normal);
}

}  // namespace glimmer

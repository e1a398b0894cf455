/*
 * Covers an installer that carries a screen saver at its own end: finding the saver, checking it,
 * writing it to the destination folder, entering it in the registry and offering to run it. Small
 * executables and saver packages are built byte by byte, wrapped into an installer on disk and run
 * through InstallAction. Registry, dialogs and shell are fakes, and path translation is passed in
 * as functions, so the tests can see what would reach the system. The damage tests require that a
 * refused installer changes nothing.
 */
#include "core/setup/installer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/package/writer.h"
#include "tests/support/fakes.h"

namespace glimmer {
namespace {

TEST(InstallerNames, AsTheInstallerFileIsNamed) {
  const std::string sys = DestinationFolder("C:\\WINDOWS\\system32");
  EXPECT_EQ(sys, "C:\\WINDOWS\\system32\\");
  EXPECT_EQ(DestinationFolder(sys), sys);  // no second backslash
  // The prefix "Install-" is dropped only in this exact case, so install-Sunset keeps it. The
  // extension starts at the last dot of the file name: My.Saver keeps its own dot, and the dot in
  // the folder dl.d is not mistaken for one.
  struct Case {
    const char* installer;
    const char* installed;
  } cases[] = {
      {"D:\\dl\\Install-Sunset.exe", "C:\\WINDOWS\\system32\\Sunset.scr"},
      {"D:\\dl\\Sunset.exe", "C:\\WINDOWS\\system32\\Sunset.scr"},
      {"D:\\dl\\install-Sunset.exe", "C:\\WINDOWS\\system32\\install-Sunset.scr"},
      {"D:\\dl\\Install-My.Saver.exe", "C:\\WINDOWS\\system32\\My.Saver.scr"},
      {"D:\\dl\\Install-NoExt", "C:\\WINDOWS\\system32\\NoExt.scr"},
      {"D:\\dl.d\\Install-Закат.exe", "C:\\WINDOWS\\system32\\Закат.scr"},
  };
  for (const auto& c : cases) EXPECT_EQ(DestinationPath(c.installer, sys), c.installed);
  // The window names the saver it installs.
  EXPECT_EQ(InstalledSaverName("D:\\dl\\Install-Sunset.exe"), "Sunset");
  EXPECT_EQ(InstalledSaverName("D:\\dl\\Install-My.Saver.exe"), "My.Saver");
  EXPECT_EQ(InstalledSaverName("D:\\dl\\Install-NoExt"), "NoExt");
}

// A Windows executable as small as the installer's checks allow: the DOS
// header, the PE header, one section of `body` bytes.
std::vector<uint8_t> Exe(std::size_t body, uint8_t fill) {
  std::vector<uint8_t> e(128 + body, fill);
  std::fill(e.begin(), e.begin() + 128, 0);
  e[0] = 'M';
  e[1] = 'Z';
  // Offset 0x3C of the DOS header holds the position of the PE header, here 64, straight after the
  // 64-byte DOS header.
  PutI32(&e[0x3C], 64);
  e[64] = 'P';
  e[65] = 'E';
  // The section count is at 64 + 6. The signature and file header take 24 bytes and the optional
  // header has size 0, so the section table starts at 88.
  e[70] = 1;                           // one section, no optional header
  PutI32(&e[88 + 16], int32_t(body));  // SizeOfRawData
  // The program ends at 128 + body, the end of its only section. Whatever follows is appended
  // data, and this is how a package's start can be checked against the program before it.
  PutI32(&e[88 + 20], 128);            // PointerToRawData
  return e;
}

// A saver: an executable head, its settings, End and the trailer.
std::vector<uint8_t> SaverBytes(std::size_t head = 3000) {
  std::vector<uint8_t> s = Exe(head, 0x90);
  SaverSettings settings;
  settings.PictureCount = 1;
  const auto b = settings.Encode();
  // A chunk is one kind byte, a four-byte length and the data. Settings is kind 0 with 33 bytes,
  // 38 in all.
  s.push_back(0);
  uint8_t n[4];
  PutI32(n, 33);
  s.insert(s.end(), n, n + 4);
  s.insert(s.end(), b.begin(), b.end());
  const uint8_t end[5] = {6, 0, 0, 0, 0};
  s.insert(s.end(), end, end + 5);
  // The trailer's number is the size of the package before it: 38 bytes of settings and 5 of End
  // make 43. With the default head the saver has 3128 + 43 + 8 = 3179 bytes.
  const uint8_t trailer[8] = {'G', 'L', 'M', '1', 43, 0, 0, 0};
  s.insert(s.end(), trailer, trailer + 8);
  return s;
}

// Holds the fakes and the functions an installation works with, so a test changes only the piece
// it is about. By default the short path is the path itself, and skin files are recorded, not
// written.
class InstallTest : public ::testing::Test {
 protected:
  // Each test in a folder of its own: CTest runs them side by side.
  std::string dir = MakeDir(::testing::TempDir() + "glimmer_install_" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/");
  static std::string MakeDir(const std::string& d) {
    std::filesystem::create_directories(d);
    return d;
  }
  FakeRegistry reg;
  FakeDialogs dialogs;
  FakeShell shell;
  std::vector<std::string> skins;
  InstallerSystem sys{reg, dialogs, shell, [](const std::string& p) { return p; },
                      [this](const std::string& p) {
                        skins.push_back(p);
                        return true;
                      }};
  std::string MakeInstaller(const std::vector<uint8_t>& saver) {
    WriteWholeFile(dir + "saver.scr", saver);
    // The installer is a 628-byte program, then the saver, then the saver's length in four bytes.
    // Its name makes the installed file Sun.scr.
    WrapInstaller(Exe(500, 'S'), dir + "saver.scr", dir + "Install-Sun.exe");
    return dir + "Install-Sun.exe";
  }
};

TEST_F(InstallTest, CopiesRegistersSkinsAndOffersToRun) {
  std::vector<uint8_t> saver = SaverBytes();
  // Varying bytes would reveal a copy that is shifted or cut. The loop leaves the headers in the
  // first 128 bytes alone and stops before the package at 3128.
  for (size_t i = 200; i < 3000; ++i) saver[i] = static_cast<uint8_t>(i * 7);
  const std::string inst = MakeInstaller(saver);
  dialogs.answers = {MsgAnswer::Yes};
  InstallAction(inst, dir, sys);
  EXPECT_EQ(ReadWholeFile(dir + "Sun.scr"), saver);
  EXPECT_EQ(reg.Read("Control Panel\\Desktop", "SCRNSAVE.EXE").text, dir + "Sun.scr");
  EXPECT_EQ(skins, std::vector<std::string>{dir + "swing.mskn"});
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Screensaver installation completed, run it now?");
  EXPECT_EQ(dialogs.shown[0].caption, "Confirm");
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].target, dir + "Sun.scr");
  // As the composer's Install: the change is broadcast.
  EXPECT_EQ(shell.broadcasts, 1);

  // No: still installed and current, nothing started.
  dialogs.answers = {MsgAnswer::No};
  shell.calls.clear();
  // The second run also shows that an already installed saver can be replaced.
  InstallAction(inst, dir, sys);
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_EQ(ReadWholeFile(dir + "Sun.scr"), saver);
}

TEST_F(InstallTest, ShortPathIsUsedForFileRegistryAndLaunch) {
  const std::string inst = MakeInstaller(SaverBytes());
  // Gives the short name for whatever path is asked, so the file itself is created under it and
  // not merely registered under it.
  sys.shortPath = [this](const std::string&) { return dir + "SUN~1.SCR"; };
  InstallAction(inst, dir, sys);
  EXPECT_TRUE(FileExists(dir + "SUN~1.SCR"));
  EXPECT_EQ(reg.Read("Control Panel\\Desktop", "SCRNSAVE.EXE").text, dir + "SUN~1.SCR");
  EXPECT_EQ(shell.calls.at(0).target, dir + "SUN~1.SCR");
}

TEST_F(InstallTest, DamagedInstallerLeavesTheInstalledSaverAlone) {
  WriteWholeFile(dir + "Sun.scr", std::vector<uint8_t>{9, 9, 9});
  std::vector<uint8_t> bad(100, 0);
  // As the highest byte of the little-endian length this makes 0x7F000000, over two billion, in a
  // file of 100 bytes.
  bad[99] = 0x7F;  // a length far beyond the file
  WriteWholeFile(dir + "Install-Sun.exe", bad);
  EXPECT_THROW(InstallAction(dir + "Install-Sun.exe", dir, sys), std::runtime_error);
  EXPECT_EQ(ReadWholeFile(dir + "Sun.scr"), (std::vector<uint8_t>{9, 9, 9}));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(InstallTest, ALengthThatLiesWithinTheFileWritesNothing) {
  const std::vector<uint8_t> good = SaverBytes();
  const std::string inst = MakeInstaller(good);
  const std::vector<uint8_t> installer = ReadWholeFile(inst);
  const int64_t L = int64_t(good.size());
  // Replaces just the final four bytes, so the saver inside stays intact and only its claimed
  // start moves.
  auto withLength = [&](int64_t length) {
    std::vector<uint8_t> f = installer;
    PutI32(&f[f.size() - 4], int32_t(length));
    return f;
  };
  // Here the length is right and the saver itself is at fault, so the checks on its content have
  // to catch it.
  auto wrapped = [&](std::vector<uint8_t> saver) {
    std::vector<uint8_t> f = Exe(500, 'S');
    f.insert(f.end(), saver.begin(), saver.end());
    uint8_t n[4];
    PutI32(n, int32_t(saver.size()));
    f.insert(f.end(), n, n + 4);
    return f;
  };
  std::vector<uint8_t> notExe = good, noMagic = good, intoHead = good, notSettings = good;
  notExe[0] = 'X';
  noMagic[good.size() - 8] = 'X';
  PutI32(&intoHead[good.size() - 4], 43 + 100);  // the package would start inside the head
  notSettings[good.size() - 8 - 43] = 4;         // the first chunk is no Settings
  const struct {
    const char* what;
    // The saver has 3179 bytes and the installer 3811. Length 3807 is the hardest case: that span
    // starts with the installer's own MZ and ends in a proper trailer, yet its program ends at 628
    // while the package would start at 3756.
    std::vector<uint8_t> file;
  } cases[] = {
      {"length cut", std::vector<uint8_t>(installer.begin(), installer.end() - 2)},
      {"length 100 too small", withLength(L - 100)},
      {"length 100 too large", withLength(L + 100)},
      {"length of the whole file", withLength(int64_t(installer.size()) - 4)},
      {"length 0", withLength(0)},
      {"length past the file", withLength(int64_t(installer.size()))},
      {"saver that is no program", wrapped(notExe)},
      {"saver without its trailer", wrapped(noMagic)},
      {"package inside the saver's program", wrapped(intoHead)},
      {"package without settings first", wrapped(notSettings)},
  };
  for (const auto& c : cases) {
    // Put back for every case, so one that fails does not spoil the next.
    WriteWholeFile(dir + "Sun.scr", std::vector<uint8_t>{9, 9, 9});
    WriteWholeFile(inst, c.file);
    // Caught by hand because the message is compared too, and every kind of damage has to give the
    // same one.
    try {
      InstallAction(inst, dir, sys);
      ADD_FAILURE() << c.what << ": installed";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "The installer is damaged: it carries no screen saver.") << c.what;
    }
    EXPECT_EQ(ReadWholeFile(dir + "Sun.scr"), (std::vector<uint8_t>{9, 9, 9})) << c.what;
    EXPECT_FALSE(reg.HasKey("Control Panel\\Desktop")) << c.what;
    EXPECT_TRUE(dialogs.shown.empty()) << c.what;
    EXPECT_TRUE(skins.empty()) << c.what;
  }
  // The same installer with its true length installs.
  WriteWholeFile(inst, installer);
  InstallAction(inst, dir, sys);
  EXPECT_EQ(ReadWholeFile(dir + "Sun.scr"), good);
}

TEST(InstallerPaths, ThroughSysnativeUnderWow64) {
  // Under WOW64 Windows redirects a 32-bit program's system32 to another folder, and Sysnative is
  // the way to the real one. The folder matches in any case but only as a whole name, so system32x
  // is left alone.
  const struct {
    const char* path;
    bool wow64;
    const char* written;
  } cases[] = {
      {"C:\\WINDOWS\\system32\\Sun.scr", true, "C:\\WINDOWS\\Sysnative\\Sun.scr"},
      {"C:\\windows\\SYSTEM32\\swing.mskn", true, "C:\\WINDOWS\\Sysnative\\swing.mskn"},
      {"C:\\WINDOWS\\system32\\Sun.scr", false, "C:\\WINDOWS\\system32\\Sun.scr"},
      {"D:\\savers\\Sun.scr", true, "D:\\savers\\Sun.scr"},
      {"C:\\WINDOWS\\system32x\\Sun.scr", true, "C:\\WINDOWS\\system32x\\Sun.scr"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NativeSystemPath(c.path, "C:\\WINDOWS\\system32", "C:\\WINDOWS", c.wow64), c.written)
        << c.path << " " << c.wow64;
}

TEST_F(InstallTest, UnderWow64TheRegistryNamesTheFolderTheFileWasWrittenThrough) {
  const std::vector<uint8_t> saver = SaverBytes();
  const std::string inst = MakeInstaller(saver);
  const std::string sys32 = dir + "system32\\", native = dir + "native/";
  std::filesystem::create_directories(native);
  // Stands in for the Sysnative mapping: paths below sys32 are written below native. The locals
  // are captured by reference, so the function is usable only within this test.
  sys.writePath = [&](const std::string& p) {
    return p.compare(0, sys32.size(), sys32) == 0 ? native + p.substr(sys32.size()) : p;
  };
  dialogs.answers = {MsgAnswer::Yes};
  InstallAction(inst, sys32, sys);
  EXPECT_EQ(ReadWholeFile(native + "Sun.scr"), saver);
  // The registry has to name system32, since Sysnative exists only for 32-bit programs. The file
  // and skin are written, and the saver started, through the native folder.
  EXPECT_EQ(reg.Read("Control Panel\\Desktop", "SCRNSAVE.EXE").text, sys32 + "Sun.scr");
  EXPECT_EQ(skins, std::vector<std::string>{native + "swing.mskn"});
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].target, native + "Sun.scr");
  // A second install: the short name of the file written, in the named folder.
  sys.shortPath = [&](const std::string& p) {
    return p == native + "Sun.scr" ? native + "SUN~1.SCR" : p;
  };
  dialogs.answers = {MsgAnswer::No};
  InstallAction(inst, sys32, sys);
  // The short name is asked for the file in native, then joined to the system32 folder for the
  // registry.
  EXPECT_EQ(reg.Read("Control Panel\\Desktop", "SCRNSAVE.EXE").text, sys32 + "SUN~1.SCR");
}

TEST_F(InstallTest, RegistryUnavailableIsSkippedSilently) {
  const std::string inst = MakeInstaller(SaverBytes());
  // Without the registry entry the file is still written and the question still asked.
  reg.failOpen = true;
  InstallAction(inst, dir, sys);
  EXPECT_TRUE(FileExists(dir + "Sun.scr"));
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(shell.broadcasts, 0);  // nothing changed
}

}  // namespace
}  // namespace glimmer

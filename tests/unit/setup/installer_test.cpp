#include "core/setup/installer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/package/writer.h"
#include "core/platform/fakes.h"

namespace glimmer {
namespace {

TEST(InstallerNames, AsTheInstallerFileIsNamed) {
  const std::string sys = DestinationFolder("C:\\WINDOWS\\system32");
  EXPECT_EQ(sys, "C:\\WINDOWS\\system32\\");
  EXPECT_EQ(DestinationFolder(sys), sys);  // no second backslash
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
}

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
    WrapInstaller(std::vector<uint8_t>(500, 'S'), dir + "saver.scr", dir + "Install-Sun.exe");
    return dir + "Install-Sun.exe";
  }
};

TEST_F(InstallTest, CopiesRegistersSkinsAndOffersToRun) {
  std::vector<uint8_t> saver(3000);
  for (size_t i = 0; i < saver.size(); ++i) saver[i] = static_cast<uint8_t>(i * 7);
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

  // No: still installed and current, nothing started.
  dialogs.answers = {MsgAnswer::No};
  shell.calls.clear();
  InstallAction(inst, dir, sys);
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_EQ(ReadWholeFile(dir + "Sun.scr"), saver);
}

TEST_F(InstallTest, ShortPathIsUsedForFileRegistryAndLaunch) {
  const std::string inst = MakeInstaller({1, 2, 3});
  sys.shortPath = [this](const std::string&) { return dir + "SUN~1.SCR"; };
  InstallAction(inst, dir, sys);
  EXPECT_TRUE(FileExists(dir + "SUN~1.SCR"));
  EXPECT_EQ(reg.Read("Control Panel\\Desktop", "SCRNSAVE.EXE").text, dir + "SUN~1.SCR");
  EXPECT_EQ(shell.calls.at(0).target, dir + "SUN~1.SCR");
}

TEST_F(InstallTest, DamagedInstallerLeavesTheInstalledSaverAlone) {
  WriteWholeFile(dir + "Sun.scr", std::vector<uint8_t>{9, 9, 9});
  std::vector<uint8_t> bad(100, 0);
  bad[99] = 0x7F;  // a length far beyond the file
  WriteWholeFile(dir + "Install-Sun.exe", bad);
  EXPECT_THROW(InstallAction(dir + "Install-Sun.exe", dir, sys), std::runtime_error);
  EXPECT_EQ(ReadWholeFile(dir + "Sun.scr"), (std::vector<uint8_t>{9, 9, 9}));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(InstallTest, RegistryUnavailableIsSkippedSilently) {
  const std::string inst = MakeInstaller({5});
  reg.failOpen = true;
  InstallAction(inst, dir, sys);
  EXPECT_TRUE(FileExists(dir + "Sun.scr"));
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

}  // namespace
}  // namespace glimmer

/*
 * Runs the preview, install and mail actions against fakes for the dialogs, the shell and the
 * registry, and against a mail transport that records messages. The fixture prepares a folder and
 * an OutputTarget per test; Built then decides which of the two output files exist, the action
 * runs, and the test reads what the fakes recorded. Files have to be written before an action is
 * called, because the actions look at the disk. Mail goes through one TMapiControl, whose
 * properties a test may fill beforehand and whose outcome the transport's result decides.
 */
#include "core/composer/output_actions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/file.h"
#include "tests/support/fakes.h"

namespace glimmer {
namespace {

// Stores the message and the dialog flag at the same index and then returns whatever result holds,
// so a test plays a MAPI outcome by setting result before the send. A failing send is recorded
// too.
class RecordingTransport : public MapiTransport {
 public:
  int SendMail(const MapiMessageSpec& message, bool showDialog) override {
    sent.push_back(message);
    dialogs.push_back(showDialog);
    return result;
  }
  std::vector<MapiMessageSpec> sent;
  std::vector<bool> dialogs;
  int result = kMapiSuccess;
};

class OutputActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps tests apart when several run at the same time.
    dir = ::testing::TempDir() + "actions_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    // A saver left over from an earlier run would pass for a built one, so the folder is emptied
    // first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    target.saverPath = dir + "beach.scr";
    target.installerPath = dir + "Install-beach.jpg.exe";
  }
  // One byte is enough: the files have to exist, and with a fake shell nothing executes them.
  void Built(bool saver, bool installer) {
    if (saver) WriteWholeFile(target.saverPath, std::vector<uint8_t>{1});
    if (installer) WriteWholeFile(target.installerPath, std::vector<uint8_t>{2});
  }
  std::string dir;
  OutputTarget target;
  FakeDialogs dialogs;
  FakeShell shell;
  FakeRegistry registry;
  // Members are initialised in the order they are declared, so the three fakes must stay above
  // services, and transport above mapi.
  OutputServices services{dialogs, shell, registry};
  RecordingTransport transport;
  TMapiControl mapi{transport};
};

TEST_F(OutputActionsTest, EveryActionNeedsABuiltSaver) {
  // An installer alone does not count: the actions look at the saver file.
  Built(false, true);
  for (OutputType type : {OutputType::ScrFile, OutputType::Installer}) {
    target.type = type;
    btnPreviewClick(target, services);
    btnSetupClick(target, services);
    actMailFileToExecute(target, services, mapi);
  }
  // Two output types times three actions make six refusals.
  ASSERT_EQ(dialogs.shown.size(), 6u);
  for (const ShownMessage& m : dialogs.shown) {
    EXPECT_EQ(m.text, "You must build the screensaver first!");
    EXPECT_EQ(m.caption, "Glimmerdeck");
    EXPECT_EQ(m.icon, MsgIcon::Information);
  }
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_TRUE(transport.sent.empty());
  EXPECT_FALSE(registry.HasKey("Control Panel\\Desktop"));

  // An empty path counts as not built, just like a path without a file, and raises the seventh
  // message.
  target.saverPath.clear();  // never built
  btnPreviewClick(target, services);
  EXPECT_EQ(dialogs.shown.size(), 7u);
}

TEST_F(OutputActionsTest, AfterAnInstallerBuild) {
  Built(true, true);
  target.type = OutputType::Installer;
  btnPreviewClick(target, services);
  btnSetupClick(target, services);
  actMailFileToExecute(target, services, mapi);
  // Two calls for three actions, since mailing goes through the transport and not the shell.
  ASSERT_EQ(shell.calls.size(), 2u);
  // Preview starts the saver the installer carries, Install runs the installer.
  EXPECT_EQ(shell.calls[0].what, "run");
  // The quotes keep a path with spaces in one piece; /s is the argument that makes a screen saver
  // run full screen.
  EXPECT_EQ(shell.calls[0].target, "\"" + target.saverPath + "\" /s");
  EXPECT_EQ(shell.calls[1].what, "open");
  EXPECT_EQ(shell.calls[1].target, target.installerPath);
  EXPECT_FALSE(registry.HasKey("Control Panel\\Desktop"));
  ASSERT_EQ(transport.sent.size(), 1u);
  ASSERT_EQ(transport.sent[0].attachments.size(), 1u);
  EXPECT_EQ(transport.sent[0].attachments[0].path, target.installerPath);
  EXPECT_EQ(transport.sent[0].attachments[0].displayName, "Install-beach.jpg.exe");
  EXPECT_TRUE(dialogs.shown.empty());

  // A missing installer is the shell's to fail on; nothing else happens.
  RemoveFile(target.installerPath);
  // The saver is still there, so the built check passes and the missing installer's path gets as
  // far as the shell.
  btnSetupClick(target, services);
  ASSERT_EQ(shell.calls.size(), 3u);
  EXPECT_EQ(shell.calls[2].what, "open");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OutputActionsTest, InstallSetsTheScreenSaverAndOpensTheSettingsPage) {
  Built(true, false);
  for (OutputType type : {OutputType::ScrFile, OutputType::ExeFile}) {
    // Cleared so that each round counts its own call. The broadcast counter is left running, which
    // is why it stands at 2 after both rounds.
    shell.calls.clear();
    target.type = type;
    btnSetupClick(target, services);
    EXPECT_EQ(registry.Read("Control Panel\\Desktop", "SCRNSAVE.EXE").text, target.saverPath);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].what, "run");
    EXPECT_EQ(shell.calls[0].target, "RunDLL32.exe Shell32.dll,Control_RunDLL desk.cpl,,1");
  }
  EXPECT_EQ(shell.broadcasts, 2);

  // The type is still ExeFile from the last round, so the saver itself is attached.
  actMailFileToExecute(target, services, mapi);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(transport.sent[0].attachments[0].path, target.saverPath);

  // Nothing for a file that is gone.
  InstallAsScreenSaver(dir + "gone.scr", registry, shell);
  EXPECT_EQ(registry.Read("Control Panel\\Desktop", "SCRNSAVE.EXE").text, target.saverPath);
  EXPECT_EQ(shell.broadcasts, 2);
}

TEST_F(OutputActionsTest, MailMessage) {
  Built(true, false);
  target.type = OutputType::ScrFile;
  // Recipients and AttachedFiles start with old values to show that the action replaces them,
  // while CopyTo and BlindCopyTo are sent along as they stand.
  mapi.Recipients = {"old@example.org"};
  mapi.AttachedFiles = {"C:\\old.txt"};
  mapi.CopyTo = {"cc@example.org"};
  mapi.BlindCopyTo = {"bcc@example.org"};
  mapi.FromName = "Me";
  mapi.FromAdress = "me@example.org";
  actMailFileToExecute(target, services, mapi);
  ASSERT_EQ(transport.sent.size(), 1u);
  const MapiMessageSpec& m = transport.sent[0];
  // The action turns the dialog on by itself; the control's own default is off.
  EXPECT_TRUE(transport.dialogs[0]);
  EXPECT_EQ(m.subject, "Share a Screen Saver with you!");
  EXPECT_EQ(m.originator.recipientClass, MapiRecipientClass::Originator);
  EXPECT_EQ(m.originator.name, "Me");
  // The originator's address goes without the SMTP: prefix that the recipients' addresses carry.
  EXPECT_EQ(m.originator.address, "me@example.org");
  // The recipients are the placeholder only, then Cc and Bcc as they were.
  ASSERT_EQ(m.recipients.size(), 3u);
  EXPECT_EQ(m.recipients[0].recipientClass, MapiRecipientClass::To);
  EXPECT_EQ(m.recipients[0].name, "your.friend@");
  EXPECT_EQ(m.recipients[0].address, "SMTP:your.friend@");
  EXPECT_EQ(m.recipients[1].recipientClass, MapiRecipientClass::Cc);
  EXPECT_EQ(m.recipients[2].recipientClass, MapiRecipientClass::Bcc);
  EXPECT_EQ(m.recipients[2].address, "SMTP:bcc@example.org");
  ASSERT_EQ(m.attachments.size(), 1u);
  EXPECT_EQ(mapi.DisplayFileName(), std::vector<std::string>{"beach.scr"});
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OutputActionsTest, MapiOutcomesRaiseTheirNotification) {
  std::vector<std::string> raised;
  mapi.OnSuccess = [&] { raised.push_back("success"); };
  mapi.OnUserAbort = [&] { raised.push_back("abort"); };
  mapi.OnMapiError = [&](int code) { raised.push_back("error " + std::to_string(code)); };
  // Success and user abort have handlers of their own; any other code, here 2 and 26, arrives at
  // OnMapiError with its number.
  for (int result : {kMapiSuccess, kMapiUserAbort, 2, 26}) {
    transport.result = result;
    mapi.SendMail();
  }
  EXPECT_EQ(raised, (std::vector<std::string>{"success", "abort", "error 2", "error 26"}));
  EXPECT_FALSE(transport.dialogs[0]);  // ShowDialog is off by default

  // Without handlers (as the main form leaves them) nothing happens.
  TMapiControl quiet(transport);
  transport.result = 3;
  quiet.SendMail();
  // Four sends from the loop and one from the quiet control, which shares the transport.
  EXPECT_EQ(transport.sent.size(), 5u);
}

}  // namespace
}  // namespace glimmer

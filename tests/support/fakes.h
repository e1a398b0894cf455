/*
 * Lets a test set up results through public fields, run the code under test, then read the
 * recorded calls from the same object. The registry is the exception: its contents are private and
 * are reached through Read, HasKey, Set and the write methods. Dialog answers are queues used up
 * from the front, while the flags for failure or success hold until the test changes them.
 */
#pragma once
// In-memory stand-ins for the platform interfaces. Tests script the answers
// and read back what the user would have seen.
#include <deque>
#include <map>
#include <stdexcept>

#include "core/platform/platform.h"

namespace glimmer {

class FakeRegistry : public Registry {
 public:
  bool CreateKey(const std::string& key) override;
  RegistryValue Read(const std::string& key, const std::string& name) override;
  void WriteString(const std::string& key, const std::string& name,
                   const std::string& value) override;
  void WriteBinary(const std::string& key, const std::string& name,
                   const std::vector<uint8_t>& value) override;

  // Keys compare case-insensitively, as the registry's do.
  bool HasKey(const std::string& key) const;
  void Set(const std::string& key, const std::string& name, RegistryValue v);
  // Makes CreateKey return false without adding a key; reads and writes go on working.
  bool failOpen = false;

 private:
  static std::string Fold(const std::string& s);
  // Folded key path, then lowercased value name, then the value. A lookup that skips either
  // conversion misses entries.
  std::map<std::string, std::map<std::string, RegistryValue>> keys_;
};

struct ShownMessage {
  std::string text, caption;
  MsgIcon icon;
  MsgButtons buttons;
};

class FakeDialogs : public Dialogs {
 public:
  MsgAnswer Message(const std::string& text, const std::string& caption, MsgIcon icon,
                    MsgButtons buttons) override;
  std::vector<std::string> OpenFiles(const OpenFileRequest& request) override;
  std::optional<std::string> SaveFile(const SaveFileRequest& request) override;
  std::optional<std::string> BrowseFolder(const std::string& title,
                                          const std::string& initialFolder) override;

  // Scripted answers, taken in order; a box with no scripted answer gets the
  // first button's answer (OK / Yes).
  std::deque<MsgAnswer> answers;
  std::deque<std::vector<std::string>> openAnswers;
  // An entry may itself be nullopt, so a test can script a call without a file ahead of one that
  // returns a path.
  std::deque<std::optional<std::string>> saveAnswers;
  std::deque<std::optional<std::string>> folderAnswers;

  // In call order, and filled before an answer is taken, so the last element belongs to the latest
  // box.
  std::vector<ShownMessage> shown;
  std::vector<OpenFileRequest> openRequests;
  std::vector<SaveFileRequest> saveRequests;
  struct FolderRequest {
    std::string title, initialFolder;
  };
  std::vector<FolderRequest> folderRequests;
};

class FakeShell : public Shell {
 public:
  bool OpenDefault(const std::string& target, Show show) override;
  bool OpenVerb(const std::string& target, const std::string& parameters) override;
  bool Run(const std::string& commandLine) override;
  void BroadcastSettingChange() override { ++broadcasts; }

  // `what` is "open-default", "open" or "run". For "open-default", `parameters` holds "maximized"
  // or "normal"; for "run" it is empty.
  struct Call {
    std::string what, target, parameters;
  };
  std::vector<Call> calls;
  int broadcasts = 0;
  // The result of the three opening and running calls, which are recorded even when this is false.
  bool succeed = true;
};

class FakeMediaPlayer : public MediaPlayer {
 public:
  void Open(const std::string& path) override;
  void Play() override;
  void Stop() override;
  void Close() override;
  ModeValue Mode() override { return mode; }
  int64_t Position() override { return 0; }
  int64_t Length() override { return length; }
  void SetNotify(bool n) override { notify = n; }

  std::string openedPath;
  std::string failOpenWith;  // non-empty: Open throws with this text
  // Open leaves it Stopped, Play Playing and Close NotReady; a test can also set it directly to
  // imitate a change in playback.
  ModeValue mode = ModeValue::NotReady;
  int64_t length = 0;
  bool notify = false;
  // Open, Play, Stop and Close add an entry in call order; SetNotify and the queries add none.
  std::vector<std::string> log;
};

class FakeSystemFolders : public SystemFolders {
 public:
  std::string TempFolder() override { return temp; }
  std::string SystemFolder() override { return system; }
  std::string ModuleFileName() override { return module; }
  std::string temp, system, module;
};

}  // namespace glimmer

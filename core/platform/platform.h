#pragma once
// The small interfaces through which the core reaches the system. Each has a
// Win32 implementation in win32/platform/ and an in-memory fake for tests in
// tests/support/fakes.h.
// Paths and texts are UTF-8.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/date.h"

namespace glimmer {

// Values under HKEY_CURRENT_USER. Key paths use backslashes, e.g.
// "Software\\Quillmere" or "Control Panel\\Desktop".
struct RegistryValue {
  enum class Type { Absent, String, Binary, Other };
  Type type = Type::Absent;
  std::string text;           // String
  std::vector<uint8_t> data;  // Binary (and the raw bytes of Other)

  static RegistryValue Binary(std::vector<uint8_t> bytes) {
    RegistryValue v;
    v.type = Type::Binary;
    v.data = std::move(bytes);
    return v;
  }
};

class Registry {
 public:
  virtual ~Registry() = default;
  // Opens the key, creating it when absent; false when it cannot be opened.
  virtual bool CreateKey(const std::string& key) = 0;
  virtual RegistryValue Read(const std::string& key, const std::string& name) = 0;
  // Writes create the key when needed; they throw on failure.
  virtual void WriteString(const std::string& key, const std::string& name,
                           const std::string& value) = 0;
  virtual void WriteBinary(const std::string& key, const std::string& name,
                           const std::vector<uint8_t>& value) = 0;
};

enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct FileFilter {
  std::string description;  // "JPEG files (*.jpg)"
  std::string patterns;     // "*.jpg;*.jpeg"
};

struct OpenFileRequest {
  std::string title;
  std::vector<FileFilter> filters;
  std::string initialFolder;
  bool multiSelect = false;
};

struct SaveFileRequest {
  std::string title;
  std::vector<FileFilter> filters;
  std::string defaultExt;  // without the dot
  std::string fileName;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual MsgAnswer Message(const std::string& text, const std::string& caption, MsgIcon icon,
                            MsgButtons buttons) = 0;
  // Empty when the user cancels.
  virtual std::vector<std::string> OpenFiles(const OpenFileRequest& request) = 0;
  virtual std::optional<std::string> SaveFile(const SaveFileRequest& request) = 0;
  virtual std::optional<std::string> BrowseFolder(const std::string& title,
                                                  const std::string& initialFolder) = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  enum class Show { Normal, Maximized };
  // Opens with the default action (ShellExecute with no verb); false on failure.
  virtual bool OpenDefault(const std::string& target, Show show) = 0;
  // Opens with the "open" verb.
  virtual bool OpenVerb(const std::string& target, const std::string& parameters) = 0;
  // Runs a command line; false when it cannot be started.
  virtual bool Run(const std::string& commandLine) = 0;
  // Tells running programs that the desktop settings changed.
  virtual void BroadcastSettingChange() = 0;
};

// MCI through the media player layer.
class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  enum class ModeValue { NotReady, Stopped, Playing, Recording, Seeking, Paused, Open };
  // Opens the file with the device its type calls for; throws with the
  // device's own error text when it cannot.
  virtual void Open(const std::string& path) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;
  virtual ModeValue Mode() = 0;
  virtual int64_t Position() = 0;
  virtual int64_t Length() = 0;
  virtual void SetNotify(bool notify) = 0;
};

// The bits of the file system that differ per system.
class SystemFolders {
 public:
  virtual ~SystemFolders() = default;
  virtual std::string TempFolder() = 0;      // ends with a separator
  virtual std::string SystemFolder() = 0;    // ends with a separator
  virtual std::string ModuleFileName() = 0;  // full path of the running program
};

// A calendar day in the user's short date format ("14/07/2024" in Britain,
// "7/14/2024" in the United States). composer.exe asks the system
// (UserShortDate, win32/platform); where there is no user's format to ask
// (the Linux build command, the tests) an empty one stands for IsoDate.
using ShortDateFormat = std::function<std::string(const CalendarDate&)>;

}  // namespace glimmer

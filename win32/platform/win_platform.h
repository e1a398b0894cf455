#pragma once
// Win32 implementations of the core's platform interfaces.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/package/settings.h"
#include "core/platform/platform.h"

namespace glimmer {

class WinRegistry : public Registry {
 public:
  bool CreateKey(const std::string& key) override;
  RegistryValue Read(const std::string& key, const std::string& name) override;
  void WriteString(const std::string& key, const std::string& name,
                   const std::string& value) override;
  void WriteBinary(const std::string& key, const std::string& name,
                   const std::vector<uint8_t>& value) override;
};

class WinDialogs : public Dialogs {
 public:
  explicit WinDialogs(HWND owner = nullptr) : owner_(owner) {}
  void SetOwner(HWND owner) { owner_ = owner; }
  MsgAnswer Message(const std::string& text, const std::string& caption, MsgIcon icon,
                    MsgButtons buttons) override;
  std::vector<std::string> OpenFiles(const OpenFileRequest& request) override;
  std::optional<std::string> SaveFile(const SaveFileRequest& request) override;
  std::optional<std::string> BrowseFolder(const std::string& title,
                                          const std::string& initialFolder) override;

 private:
  HWND owner_;
};

class WinShell : public Shell {
 public:
  explicit WinShell(HWND owner = nullptr) : owner_(owner) {}
  void SetOwner(HWND owner) { owner_ = owner; }
  bool OpenDefault(const std::string& target, Show show) override;
  bool OpenVerb(const std::string& target, const std::string& parameters) override;
  bool Run(const std::string& commandLine) override;
  void BroadcastSettingChange() override;

 private:
  HWND owner_;
};

// MCI through command strings, one device per player under an alias of its
// own. Completion notices go to the notify window as MM_MCINOTIFY.
class WinMediaPlayer : public MediaPlayer {
 public:
  explicit WinMediaPlayer(HWND notifyWindow = nullptr);
  ~WinMediaPlayer() override;
  void SetNotifyWindow(HWND w) { notifyWindow_ = w; }
  void Open(const std::string& path) override;
  void Play() override;
  void Stop() override;
  void Close() override;
  ModeValue Mode() override;
  int64_t Position() override;
  int64_t Length() override;
  void SetNotify(bool notify) override { notify_ = notify; }
  bool IsOpen() const { return open_; }

 private:
  std::wstring Send(const std::wstring& command, bool notify = false);
  void CloseAlias(std::wstring& alias);
  HWND notifyWindow_;
  std::wstring alias_;
  // Devices that were replaced or closed, still open. A device whose play
  // has just completed may still be winding down on the MCI driver's own
  // thread; closing it then, from its completion notice as a playlist does,
  // crashed that thread under Wine (the driver was unloaded under it when
  // no other device of its kind was open). So a device is closed only once
  // a newer one has opened, or when the player goes.
  std::vector<std::wstring> retired_;
  bool open_ = false;
  bool notify_ = false;
};

class WinSystemFolders : public SystemFolders {
 public:
  std::string TempFolder() override;
  std::string SystemFolder() override;
  std::string ModuleFileName() override;
};

// The program's own command-line arguments, without the program name, UTF-8.
std::vector<std::string> CommandLineArguments();

// The primary monitor's size in real pixels (the programs are DPI aware).
std::optional<Resolution> PrimaryMonitorSize();

// The day in the user's short date format (the system's locale settings);
// IsoDate when the system cannot format it.
std::string UserShortDate(const CalendarDate& date);

}  // namespace glimmer

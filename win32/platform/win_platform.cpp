/*
 * Carries out registry access, common dialogs, program launching, media playback and folder
 * queries through Win32, taking and returning UTF-8 and converting to UTF-16 around each call.
 * Failures are reported in different ways: registry writes and most media commands throw
 * std::runtime_error, dialogs return an empty result, and launches return false. Most classes hold
 * at most an owner window. The media player is the exception: its current alias, open flag,
 * one-shot notify flag and list of retired devices must change together, in the order Open and
 * Close use.
 */
#include "win32/platform/win_platform.h"

#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <memory>
#include <stdexcept>

#include "win32/platform/text.h"

namespace glimmer {

namespace {

// Lets a unique_ptr own a registry key, so every return and throw closes it; unique_ptr does not
// call this for a null key.
struct KeyCloser {
  void operator()(HKEY k) const { RegCloseKey(k); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// Registry calls want a subkey path without a leading backslash, so "\Software\X" becomes
// "Software\X".
std::wstring KeyPath(const std::string& key) {
  std::wstring k = Wide(key);
  while (!k.empty() && k.front() == L'\\') k.erase(k.begin());
  return k;
}

// Opens the key if it exists and creates it otherwise, missing parents included. Null lets the
// callers choose their answer: CreateKey returns false, the writers throw.
UniqueKey CreateKeyOrNull(const std::string& key) {
  HKEY h = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath(key).c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                      nullptr, &h, nullptr) != ERROR_SUCCESS)
    return nullptr;
  return UniqueKey(h);
}

std::string SystemMessage(DWORD code) {
  wchar_t* buf = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the buffer
  // argument, hence the cast of &buf; LocalFree releases it. IGNORE_INSERTS is needed because no
  // arguments are supplied for placeholders such as %1.
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  // A code without a system text still gives something readable, such as "System error 1234".
  std::string text = buf ? Narrow(buf) : "System error " + std::to_string(code);
  if (buf) LocalFree(buf);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// "JPEG files (*.jpg)\0*.jpg\0...\0\0"
std::wstring FilterString(const std::vector<FileFilter>& filters) {
  std::wstring f;
  for (const auto& x : filters) {
    f += Wide(x.description);
    // The nulls are pushed one by one because appending a literal "\0" would add nothing. One
    // filter "A" with "*.a" becomes A, null, *.a, null, and the final null ends the list.
    f.push_back(L'\0');
    f += Wide(x.patterns);
    f.push_back(L'\0');
  }
  f.push_back(L'\0');
  return f;
}

}  // namespace

// True for a key that was already there as well as for a new one; the handle closes at once.
bool WinRegistry::CreateKey(const std::string& key) { return CreateKeyOrNull(key) != nullptr; }

// A missing key, a missing value and a failed read all return the default-constructed value.
// Unlike the writers, this does not create the key.
RegistryValue WinRegistry::Read(const std::string& key, const std::string& name) {
  RegistryValue v;
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
    return v;
  UniqueKey k(h);
  std::wstring wname = Wide(name);
  DWORD type = 0, size = 0;
  // The first query only asks for the size, the second fetches the bytes. If the value grows in
  // between, the second fails and the default value is returned.
  if (RegQueryValueExW(h, wname.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return v;
  std::vector<uint8_t> data(size);
  if (RegQueryValueExW(h, wname.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
    return v;
  data.resize(size);
  // Variables such as %PATH% in a REG_EXPAND_SZ value are returned as written, not expanded.
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    // The size is in bytes, so 8 bytes make 4 characters and an odd last byte is dropped. Stored
    // strings may or may not include their terminator, so trailing nulls are stripped afterwards.
    std::wstring w(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
    while (!w.empty() && w.back() == L'\0') w.pop_back();
    v.type = RegistryValue::Type::String;
    v.text = Narrow(w);
  } else if (type == REG_BINARY) {
    v.type = RegistryValue::Type::Binary;
    v.data = std::move(data);
  } else {
    v.type = RegistryValue::Type::Other;
    v.data = std::move(data);
  }
  return v;
}

void WinRegistry::WriteString(const std::string& key, const std::string& name,
                              const std::string& value) {
  UniqueKey k = CreateKeyOrNull(key);
  if (!k) throw std::runtime_error("Failed to create key " + key);
  std::wstring w = Wide(value);
  // The size is in bytes and counts the terminator: "abc" is stored as (3 + 1) * 2 = 8 bytes.
  LONG rc = RegSetValueExW(k.get(), Wide(name).c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(w.c_str()),
                           static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)));
  // Registry calls return their error code directly, so GetLastError is not consulted.
  if (rc != ERROR_SUCCESS) throw std::runtime_error(SystemMessage(rc));
}

void WinRegistry::WriteBinary(const std::string& key, const std::string& name,
                              const std::vector<uint8_t>& value) {
  UniqueKey k = CreateKeyOrNull(key);
  if (!k) throw std::runtime_error("Failed to create key " + key);
  // Stored byte for byte with no terminator; Read returns such a value as Type::Binary.
  LONG rc = RegSetValueExW(k.get(), Wide(name).c_str(), 0, REG_BINARY, value.data(),
                           static_cast<DWORD>(value.size()));
  if (rc != ERROR_SUCCESS) throw std::runtime_error(SystemMessage(rc));
}

MsgAnswer WinDialogs::Message(const std::string& text, const std::string& caption, MsgIcon icon,
                              MsgButtons buttons) {
  // Task modal also blocks the thread's other top-level windows when owner_ is null.
  UINT flags = MB_TASKMODAL;
  switch (icon) {
    case MsgIcon::Error:
      flags |= MB_ICONSTOP;
      break;
    case MsgIcon::Warning:
      flags |= MB_ICONWARNING;
      break;
    case MsgIcon::Information:
      flags |= MB_ICONINFORMATION;
      break;
    case MsgIcon::Question:
      flags |= MB_ICONQUESTION;
      break;
    case MsgIcon::None:
      break;
  }
  switch (buttons) {
    case MsgButtons::Ok:
      flags |= MB_OK;
      break;
    case MsgButtons::OkCancel:
      flags |= MB_OKCANCEL;
      break;
    case MsgButtons::YesNo:
      flags |= MB_YESNO;
      break;
    case MsgButtons::YesNoCancel:
      flags |= MB_YESNOCANCEL;
      break;
  }
  switch (MessageBoxW(owner_, Wide(text).c_str(), Wide(caption).c_str(), flags)) {
    case IDYES:
      return MsgAnswer::Yes;
    case IDNO:
      return MsgAnswer::No;
    case IDCANCEL:
      return MsgAnswer::Cancel;
    // IDOK lands here, as does any other return value.
    default:
      return MsgAnswer::Ok;
  }
}

// Returns full paths, or an empty list when the dialog is cancelled or fails.
std::vector<std::string> WinDialogs::OpenFiles(const OpenFileRequest& r) {
  // A multiple selection puts the folder and all chosen names in this one buffer, so it is far
  // larger than a single path needs.
  std::vector<wchar_t> buf(64 * 1024, L'\0');
  // The structure below only points into these strings, so they must live until the dialog
  // returns.
  std::wstring filter = FilterString(r.filters), title = Wide(r.title), dir = Wide(r.initialFolder);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner_;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = buf.data();
  ofn.nMaxFile = static_cast<DWORD>(buf.size());
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
              (r.multiSelect ? OFN_ALLOWMULTISELECT : 0);
  if (!GetOpenFileNameW(&ofn)) return {};
  // One file: its full path. Several: the folder, then each name.
  std::vector<std::string> out;
  std::wstring first(buf.data());
  const wchar_t* p = buf.data() + first.size() + 1;
  // A second null straight after the first string means one file. "C:\pics", "a.jpg", "b.jpg" and
  // an empty string mean two: C:\pics\a.jpg and C:\pics\b.jpg.
  if (*p == L'\0') {
    out.push_back(Narrow(first));
    return out;
  }
  // A drive root such as "C:\" already ends in a backslash.
  if (!first.empty() && first.back() != L'\\') first.push_back(L'\\');
  while (*p) {
    std::wstring name(p);
    out.push_back(Narrow(first + name));
    p += name.size() + 1;
  }
  return out;
}

std::optional<std::string> WinDialogs::SaveFile(const SaveFileRequest& r) {
  std::vector<wchar_t> buf(MAX_PATH * 4, L'\0');
  std::wstring name = Wide(r.fileName);
  // Copies at most one character less than the buffer holds, so the last zero stays as terminator
  // for a long name.
  name.copy(buf.data(), buf.size() - 1);
  std::wstring filter = FilterString(r.filters), title = Wide(r.title), ext = Wide(r.defaultExt);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner_;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = buf.data();
  ofn.nMaxFile = static_cast<DWORD>(buf.size());
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
  // The dialog itself asks before an existing file is chosen, so a returned path has been
  // confirmed.
  ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  if (!GetSaveFileNameW(&ofn)) return std::nullopt;
  return Narrow(buf.data());
}

namespace {
// Opens the folder dialog on the folder it was given.
int CALLBACK BrowseStart(HWND dialog, UINT msg, LPARAM, LPARAM data) {
  // The data argument is bi.lParam, zero when no start folder was given. TRUE says that it is a
  // path string and not an item list.
  if (msg == BFFM_INITIALIZED && data) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}
}  // namespace

// The new dialog style needs COM initialised on the calling thread. The result is empty on cancel
// or when the choice has no file system path.
std::optional<std::string> WinDialogs::BrowseFolder(const std::string& title,
                                                    const std::string& initialFolder) {
  std::wstring t = Wide(title), start = Wide(initialFolder);
  BROWSEINFOW bi{};
  bi.hwndOwner = owner_;
  bi.lpszTitle = t.c_str();
  // The edit box takes a typed or pasted path as well.
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
  bi.lpfn = BrowseStart;
  bi.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
  if (!pidl) return std::nullopt;
  wchar_t path[MAX_PATH * 2] = {};
  const bool ok = SHGetPathFromIDListW(pidl, path);
  // The caller owns the item list, so it is freed before the result is tested and both returns are
  // covered.
  CoTaskMemFree(pidl);
  if (!ok) return std::nullopt;
  return Narrow(path);
}

bool WinShell::OpenDefault(const std::string& target, Show show) {
  auto rc = reinterpret_cast<INT_PTR>(
      ShellExecuteW(owner_, nullptr, Wide(target).c_str(), nullptr, nullptr,
                    show == Show::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL));
  // ShellExecuteW reports success as a value above 32; smaller ones are error codes.
  return rc > 32;
}

bool WinShell::OpenVerb(const std::string& target, const std::string& parameters) {
  std::wstring p = Wide(parameters);
  auto rc = reinterpret_cast<INT_PTR>(ShellExecuteW(owner_, L"open", Wide(target).c_str(),
                                                    p.empty() ? nullptr : p.c_str(), nullptr,
                                                    SW_SHOWNORMAL));
  return rc > 32;
}

bool WinShell::Run(const std::string& commandLine) {
  // CreateProcessW may write into the command line, so it gets a modifiable local copy. With no
  // application name given, the program is taken from the start of that line.
  std::wstring cmd = Wide(commandLine);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  // Closing the handles does not end the new process; it runs on and nobody waits for it.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

void WinShell::BroadcastSettingChange() {
  DWORD_PTR result = 0;
  // The 2000 ms limit applies to each window in turn, so several slow ones can add up; windows
  // that are hung are given up on early.
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
}

namespace {
// Gives "glimmer1", "glimmer2" and so on. The atomic counter keeps the aliases distinct even when
// players are created on different threads.
std::wstring NewAlias() {
  static std::atomic<int> counter{0};
  // Through the narrow number: std::to_wstring formats with the wide printf,
  // which would come into every saver for this one use.
  return Wide("glimmer" + std::to_string(++counter));
}
}  // namespace

WinMediaPlayer::WinMediaPlayer(HWND notifyWindow) : notifyWindow_(notifyWindow) {}

WinMediaPlayer::~WinMediaPlayer() {
  if (open_) CloseAlias(alias_);
  for (auto& a : retired_) CloseAlias(a);
}

// Ignores MCI errors, so the destructor can use it without throwing. Clearing the alias makes a
// second call do nothing.
void WinMediaPlayer::CloseAlias(std::wstring& alias) {
  if (alias.empty()) return;
  mciSendStringW((L"close " + alias).c_str(), nullptr, 0, nullptr);
  alias.clear();
}

// Returns the device's reply, or throws with MCI's own error text. A notice is requested only if
// there is a window to receive it.
std::wstring WinMediaPlayer::Send(const std::wstring& command, bool notify) {
  wchar_t reply[256] = {};
  std::wstring cmd = command;
  if (notify && notifyWindow_) cmd += L" notify";
  MCIERROR err = mciSendStringW(cmd.c_str(), reply, 255, notify ? notifyWindow_ : nullptr);
  if (err) {
    wchar_t text[512] = {};
    if (!mciGetErrorStringW(err, text, 511)) wcscpy(text, L"Unknown multimedia error");
    throw std::runtime_error(Narrow(text));
  }
  return reply;
}

void WinMediaPlayer::Open(const std::string& path) {
  std::wstring previous;
  if (open_) {
    mciSendStringW((L"stop " + alias_).c_str(), nullptr, 0, nullptr);
    previous = alias_;
    // Cleared before the new file is tried, so if opening fails the player counts as closed.
    open_ = false;
  }
  // Its destructor runs after the retired list has been emptied below, so the replaced device
  // outlives this call. Opening A, B, C in turn: B retires A, then C closes A and retires B. It
  // must be declared after previous, which it refers to.
  struct Retire {  // the replaced device joins the retired ones however Open ends
    std::vector<std::wstring>& list;
    std::wstring& alias;
    ~Retire() {
      if (!alias.empty()) list.push_back(alias);
    }
  } retire{retired_, previous};
  alias_ = NewAlias();
  // The device follows the file's type: MIDI sequencer, wave audio, or the
  // media player device for the compressed formats.
  std::string ext = LowerAscii(ExtractFileExt(path));
  std::wstring type;
  if (ext == ".mid" || ext == ".midi" || ext == ".rmi")
    type = L" type sequencer";
  else if (ext == ".wav")
    type = L" type waveaudio";
  else
    type = L" type mpegvideo";
  // The quotes keep a path with spaces together as one MCI argument.
  Send(L"open \"" + Wide(path) + L"\"" + type + L" alias " + alias_);
  open_ = true;
  // The new device keeps the driver loaded: the older ones can go now.
  for (auto& a : retired_) CloseAlias(a);
  retired_.clear();
  // Makes the numbers returned by Position and Length milliseconds.
  Send(L"set " + alias_ + L" time format milliseconds");
}

void WinMediaPlayer::Play() {
  if (!open_) throw std::runtime_error("Not open");
  // Starts from the beginning each time. The notify flag serves one successful play, so SetNotify
  // must be called again before the next one that needs a notice.
  Send(L"play " + alias_ + L" from 0", notify_);
  notify_ = false;
}

void WinMediaPlayer::Stop() {
  if (open_) Send(L"stop " + alias_);
}

// Only stops the device and retires it; the alias is really closed by a later Open or by the
// destructor. The stop is sent directly, so its failure does not throw.
void WinMediaPlayer::Close() {
  if (!open_) return;
  open_ = false;
  mciSendStringW((L"stop " + alias_).c_str(), nullptr, 0, nullptr);
  retired_.push_back(alias_);
  alias_.clear();
}

// Compares the reply text word for word; an unknown reply counts as NotReady. Can throw if the
// status command fails.
MediaPlayer::ModeValue WinMediaPlayer::Mode() {
  if (!open_) return ModeValue::NotReady;
  std::wstring m = Send(L"status " + alias_ + L" mode");
  if (m == L"playing") return ModeValue::Playing;
  if (m == L"paused") return ModeValue::Paused;
  if (m == L"seeking") return ModeValue::Seeking;
  if (m == L"recording") return ModeValue::Recording;
  if (m == L"open") return ModeValue::Open;
  if (m == L"stopped") return ModeValue::Stopped;
  return ModeValue::NotReady;
}

// Zero when nothing is open, and also when the reply is not a number.
int64_t WinMediaPlayer::Position() {
  return open_ ? _wtoi64(Send(L"status " + alias_ + L" position").c_str()) : 0;
}

int64_t WinMediaPlayer::Length() {
  return open_ ? _wtoi64(Send(L"status " + alias_ + L" length").c_str()) : 0;
}

std::string WinSystemFolders::TempFolder() {
  wchar_t buf[MAX_PATH + 2] = {};
  DWORD n = GetTempPathW(MAX_PATH + 1, buf);
  // The count excludes the terminator. On failure it is 0, and the empty string is returned
  // without a backslash.
  std::string s = Narrow(std::wstring(buf, n));
  if (!s.empty() && s.back() != '\\') s.push_back('\\');
  return s;
}

std::string WinSystemFolders::SystemFolder() {
  wchar_t buf[MAX_PATH + 1] = {};
  UINT n = GetSystemDirectoryW(buf, MAX_PATH);
  std::string s = Narrow(std::wstring(buf, n));
  if (!s.empty() && s.back() != '\\') s.push_back('\\');
  return s;
}

std::string WinSystemFolders::ModuleFileName() {
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    // A cut-off path fills the whole buffer, so n equals its size and the loop retries with double
    // the room: 260, 520, 1040 characters. Failure gives 0 and so an empty string.
    if (n < buf.size()) return Narrow(std::wstring(buf.data(), n));
    buf.resize(buf.size() * 2);
  }
}

std::vector<std::string> CommandLineArguments() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> out;
  // Starts at 1 to skip the program name; a failed parse leaves argv null and the list empty.
  for (int i = 1; argv && i < argc; ++i) out.push_back(Narrow(argv[i]));
  if (argv) LocalFree(argv);
  return out;
}

std::optional<Resolution> PrimaryMonitorSize() {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  if (w <= 0 || h <= 0) return std::nullopt;
  return Resolution{w, h};
}

std::string UserShortDate(const CalendarDate& date) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(date.year);
  st.wMonth = static_cast<WORD>(date.month);
  st.wDay = static_cast<WORD>(date.day);
  wchar_t text[80];
  const int n = IsValidDate(date) ? GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st,
                                                    nullptr, text, 80, nullptr)
                                  : 0;
  // The count includes the terminator: a ten-character text returns 11, and n - 1 characters are
  // kept. An invalid date, a failed call or an empty text falls back to IsoDate.
  if (n <= 1) return IsoDate(date);
  return Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(text), std::size_t(n - 1)));
}

}  // namespace glimmer

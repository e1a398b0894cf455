/*
 * Sends a mail message through the system's simple MAPI library. SendMail loads the library on
 * demand, picks the wide or the ANSI entry point, and lets one template, Send, build the matching
 * records for either. The records hold raw pointers into converted texts, so those texts must stay
 * in place until the call returns.
 */
#include "win32/composer/MapiControl.h"

#include <mapi.h>

#include <string>
#include <vector>

#include "win32/platform/text.h"

namespace glimmer {

namespace {

// The wide simple-MAPI records (MapiRecipDescW and friends): the same
// layout as the ANSI ones with UTF-16 texts. Older headers lack them.
struct RecipW {
  // The library reads these records by their memory layout, so the order and types of the fields
  // must stay as they are.
  ULONG ulReserved;
  ULONG ulRecipClass;
  PWSTR lpszName;
  PWSTR lpszAddress;
  ULONG ulEIDSize;
  PVOID lpEntryID;
};
struct FileW {
  ULONG ulReserved;
  ULONG flFlags;
  ULONG nPosition;
  PWSTR lpszPathName;
  PWSTR lpszFileName;
  PVOID lpFileType;
};
struct MessageW {
  ULONG ulReserved;
  PWSTR lpszSubject;
  PWSTR lpszNoteText;
  PWSTR lpszMessageType;
  PWSTR lpszDateReceived;
  PWSTR lpszConversationID;
  FLAGS flFlags;
  RecipW* lpOriginator;
  ULONG nRecipCount;
  RecipW* lpRecips;
  ULONG nFileCount;
  FileW* lpFiles;
};

std::string Ansi(const std::string& utf8) {
  const std::wstring w = Wide(utf8);
  if (w.empty()) return std::string();
  // With length -1 the count includes the terminator: "abc" gives n = 4, four characters are
  // written, and the resize below leaves 3. If the conversion fails, n is 0, the string starts
  // with one character and ends up empty.
  int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, out.data(), n, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

template <class Char, class Recip, class File, class Message, class Convert>
ULONG Send(FARPROC proc, HWND parent, const MapiMessageSpec& m, FLAGS flags, Convert convert) {
  // Every text lives until the call returns; reserved so none moves.
  std::vector<std::basic_string<Char>> storage;
  // Originator, subject and body need 4 texts, and each recipient or attachment 2 more. One
  // recipient and two attachments use 10 of the 12 reserved. Growing past the reserve would move
  // the strings and leave earlier pointers dangling, so a new text field must be counted here.
  storage.reserve(4 + 2 * (m.recipients.size() + m.attachments.size() + 1));
  auto keep = [&](const std::string& s) -> Char* {
    storage.push_back(convert(s));
    // Empty texts are passed as null pointers, which marks the field as absent.
    return storage.back().empty() ? nullptr : storage.back().data();
  };
  Recip originator{0,
                   static_cast<ULONG>(m.originator.recipientClass),
                   keep(m.originator.name),
                   keep(m.originator.address),
                   0,
                   nullptr};
  std::vector<Recip> recips;
  for (const MapiRecipient& r : m.recipients)
    recips.push_back(
        {0, static_cast<ULONG>(r.recipientClass), keep(r.name), keep(r.address), 0, nullptr});
  std::vector<File> files;
  // A position of -1 tells MAPI that the attachment has no particular place in the body text.
  for (const MapiAttachment& a : m.attachments)
    files.push_back({0, 0, static_cast<ULONG>(-1), keep(a.path), keep(a.displayName), nullptr});
  Message msg{};
  msg.lpszSubject = keep(m.subject);
  msg.lpszNoteText = keep(m.body);
  msg.lpOriginator = &originator;
  msg.nRecipCount = static_cast<ULONG>(recips.size());
  msg.lpRecips = recips.empty() ? nullptr : recips.data();
  msg.nFileCount = static_cast<ULONG>(files.size());
  msg.lpFiles = files.empty() ? nullptr : files.data();
  using Fn = ULONG(WINAPI*)(LHANDLE, ULONG_PTR, Message*, FLAGS, ULONG);
  // The leading 0 is the session handle: no session is passed in, so the library has to find or
  // open one under the given flags.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(proc))(0, reinterpret_cast<ULONG_PTR>(parent),
                                                             &msg, flags, 0);
}

}  // namespace

WinMapiTransport::~WinMapiTransport() {
  if (library_) FreeLibrary(library_);
}

bool WinMapiTransport::Load() {
  if (!tried_) {
    // Set before loading, so a failed attempt is remembered and not repeated on later sends.
    tried_ = true;
    library_ = LoadLibraryW(L"MAPI32.DLL");
    if (library_) {
      sendWide_ = GetProcAddress(library_, "MAPISendMailW");
      sendAnsi_ = GetProcAddress(library_, "MAPISendMail");
    }
  }
  // One entry point is enough. SendMail relies on this when it falls back to sendAnsi_ without
  // testing it.
  return sendWide_ || sendAnsi_;
}

int WinMapiTransport::SendMail(const MapiMessageSpec& message, bool showDialog) {
  // No mail system counts as the user's cancel: the send ends quietly.
  if (!Load()) return kMapiUserAbort;
  // Without the dialog no flag is set, so MAPI may not show a logon window either.
  const FLAGS flags = showDialog ? (MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG) : 0;
  ULONG result;
  if (sendWide_) {
    result = Send<wchar_t, RecipW, FileW, MessageW>(sendWide_, parent_, message, flags,
                                                    [](const std::string& s) { return Wide(s); });
  } else {
    result = Send<char, MapiRecipDesc, MapiFileDesc, MapiMessage>(sendAnsi_, parent_, message,
                                                                  flags, Ansi);
  }
  return static_cast<int>(result);
}

}  // namespace glimmer

#pragma once
// The Windows side of TMapiControl: simple MAPI from the system's MAPI
// library, loaded on first use. The wide entry point is taken when the
// library has it (so attachment paths outside the ANSI code page survive),
// else the classic MAPISendMail with ANSI texts.
#include <windows.h>

#include "core/composer/output_actions_mapi.h"

namespace glimmer {

class WinMapiTransport : public MapiTransport {
 public:
  // parent: the window the mail program's dialog belongs to (may be null).
  explicit WinMapiTransport(HWND parent = nullptr) : parent_(parent) {}
  ~WinMapiTransport() override;
  WinMapiTransport(const WinMapiTransport&) = delete;
  WinMapiTransport& operator=(const WinMapiTransport&) = delete;

  int SendMail(const MapiMessageSpec& message, bool showDialog) override;

 private:
  bool Load();

  HWND parent_;
  bool tried_ = false;
  HMODULE library_ = nullptr;
  FARPROC sendWide_ = nullptr;
  FARPROC sendAnsi_ = nullptr;
};

}  // namespace glimmer

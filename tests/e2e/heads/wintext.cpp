// Prints the texts a person sees in a top-level window: its own caption,
// then the text of each visible child window, one per line (UTF-8), and the
// items of a visible list box each on a line of its own after "item: ". With
// --states the texts are those the controls show (an edit's, a drop-down
// list's choice), and a child's line ends in " (checked)" for a checked
// button, in " (disabled)" for a window that takes no input and in
// " (dropped)" for a drop-down list that shows its items.
//   wintext TITLE [--states]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

void Print(const wchar_t* text) {
  char buf[1024] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, buf, sizeof buf - 1, nullptr, nullptr);
  std::printf("%s\n", buf);
}

BOOL CALLBACK Child(HWND w, LPARAM states) {
  wchar_t text[512] = L"";
  if (!IsWindowVisible(w)) return TRUE;
  // GetWindowText reads another program's controls by their caption alone;
  // WM_GETTEXT asks the control, so an edit, a status bar or a drop-down list
  // tells what it shows.
  DWORD_PTR got = 0;
  wchar_t cls[32] = L"";
  GetClassNameW(w, cls, 32);
  if (SendMessageTimeoutW(w, WM_GETTEXT, 480, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                          5000, &got) &&
      got > 0) {
    if (states) {
      if (SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED) wcscat(text, L" (checked)");
      if (!IsWindowEnabled(w)) wcscat(text, L" (disabled)");
      if (lstrcmpiW(cls, L"ComboBox") == 0 && SendMessageW(w, CB_GETDROPPEDSTATE, 0, 0))
        wcscat(text, L" (dropped)");
    }
    Print(text);
  }
  if (lstrcmpiW(cls, L"ListBox") != 0) return TRUE;
  const LRESULT n = SendMessageW(w, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    std::wstring item(static_cast<std::size_t>(SendMessageW(w, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    SendMessageW(w, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    Print((L"item: " + std::wstring(item.c_str())).c_str());
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  HWND w = FindWindowW(nullptr, argv[1]);
  if (!w) return 1;
  wchar_t text[512] = L"";
  GetWindowTextW(w, text, 512);
  Print(text);
  const bool states = argc > 2 && std::wstring(argv[2]) == L"--states";
  EnumChildWindows(w, &Child, states ? 1 : 0);
  std::fflush(stdout);
  return 0;
}

// Prints the texts a person sees in a top-level window: its own caption,
// then the text of each visible child window, and the items of a visible
// list box each on a line of its own after "item: " (UTF-8).
//   wintext TITLE
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void Print(const wchar_t* text) {
  char buf[1024] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, buf, sizeof buf - 1, nullptr, nullptr);
  std::printf("%s\n", buf);
}

BOOL CALLBACK Child(HWND w, LPARAM) {
  if (!IsWindowVisible(w)) return TRUE;
  // Asked of the control itself: an edit's or a status bar's text is not
  // the window caption that GetWindowText reads across processes.
  wchar_t text[512] = L"";
  DWORD_PTR got = 0;
  if (SendMessageTimeoutW(w, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                          5000, &got) &&
      got > 0)
    Print(text);
  wchar_t cls[32] = L"";
  GetClassNameW(w, cls, 32);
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
  EnumChildWindows(w, &Child, 0);
  std::fflush(stdout);
  return 0;
}

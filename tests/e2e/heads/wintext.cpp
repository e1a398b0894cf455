// Prints the texts a person sees in a top-level window: its own caption,
// then the text of each visible child window, one per line (UTF-8).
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
  wchar_t text[512] = L"";
  if (IsWindowVisible(w) && GetWindowTextW(w, text, 512) > 0) Print(text);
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

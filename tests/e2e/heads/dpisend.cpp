// dpisend TITLE DPI: tells the first visible top-level window whose title
// begins with TITLE that it
// moved to a monitor of DPI dots per inch, as Windows does with
// WM_DPICHANGED (Wine has one DPI for all monitors and never sends it). The
// suggested rectangle keeps the window's top-left corner and scales its size.
// Only for tests: a real move comes from the system.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {
struct Find {
  const wchar_t* title;
  HWND found = nullptr;
  static BOOL CALLBACK Window(HWND w, LPARAM lp) {
    auto* f = reinterpret_cast<Find*>(lp);
    wchar_t text[256] = {};
    GetWindowTextW(w, text, 255);
    if (IsWindowVisible(w) && std::wcsncmp(text, f->title, std::wcslen(f->title)) == 0) {
      f->found = w;
      return FALSE;
    }
    return TRUE;
  }
};
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: dpisend TITLE DPI\n", stderr);
    return 2;
  }
  Find find{argv[1]};
  EnumWindows(&Find::Window, reinterpret_cast<LPARAM>(&find));
  HWND w = find.found;
  if (!w) {
    std::fputs("no such window\n", stderr);
    return 1;
  }
  const int dpi = static_cast<int>(std::wcstol(argv[2], nullptr, 10));
  HDC screen = GetDC(nullptr);
  const int old = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  RECT r;
  GetWindowRect(w, &r);
  RECT s{r.left, r.top, r.left + MulDiv(r.right - r.left, dpi, old),
         r.top + MulDiv(r.bottom - r.top, dpi, old)};
  // The rectangle must lie in the receiver's memory: the system does not
  // carry it across processes for this message.
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
  void* remote =
      process ? VirtualAllocEx(process, nullptr, sizeof s, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)
              : nullptr;
  if (!remote || !WriteProcessMemory(process, remote, &s, sizeof s, nullptr)) {
    std::fputs("cannot reach the window's process\n", stderr);
    return 1;
  }
  SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  std::printf("%ld x %ld\n", s.right - s.left, s.bottom - s.top);
  return 0;
}

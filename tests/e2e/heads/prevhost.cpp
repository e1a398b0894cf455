// Stands in for the Display Properties dialog: a small "monitor" window that
// starts a saver with "/p <hwnd>" and reports, on stdout, what the saver put
// inside it. Then it closes the monitor and reports how the saver ended.
//   prevhost SAVER [SECONDS]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr int kWidth = 152, kHeight = 112;  // the monitor picture's screen

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// Waits about ms milliseconds while still handling this thread's messages, so the monitor window
// can answer the saver's process. The queue is emptied before the time is checked, so even 0
// handles what is pending.
void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  for (;;) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    const DWORD now = GetTickCount();
    // The signed difference stays right when the tick count wraps: with end at 5 and now at
    // 0xFFFFFFFB it gives 10 ms left, where now >= end would stop at once.
    if (int(end - now) <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
  }
}

void Report(HWND host, HWND child) {
  wchar_t cls[64] = L"", caption[64] = L"";
  GetClassNameW(child, cls, 64);
  GetWindowTextW(child, caption, 64);
  RECT r{};
  GetWindowRect(child, &r);
  // Two points turn both corners from screen to client coordinates of the host, so a child that
  // fills the monitor reads 0,0,152,112.
  MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&r), 2);
  const LONG style = GetWindowLongW(child, GWL_STYLE);
  std::printf(
      "child %ls \"%ls\" hwnd=0x%lx parent=%d rect=%ld,%ld,%ld,%ld child=%d visible=%d border=%d\n",
      cls, caption, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(child)),
      GetParent(child) == host, r.left, r.top, r.right, r.bottom, (style & WS_CHILD) != 0,
      IsWindowVisible(child) != 0, (style & (WS_BORDER | WS_CAPTION | WS_THICKFRAME)) != 0);
  // Walks direct children only, not deeper ones; cls is reused, so the child's own line has to be
  // printed first.
  for (HWND g = GetWindow(child, GW_CHILD); g; g = GetWindow(g, GW_HWNDNEXT)) {
    GetClassNameW(g, cls, 64);
    RECT c{};
    GetClientRect(g, &c);
    std::printf("inner %ls %ldx%ld visible=%d\n", cls, c.right, c.bottom, IsWindowVisible(g) != 0);
  }
  std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const int seconds = argc > 2 ? _wtoi(argv[2]) : 4;
  WNDCLASSW wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = L"PreviewHost";
  RegisterClassW(&wc);
  RECT want{0, 0, kWidth, kHeight};
  AdjustWindowRect(&want, WS_POPUP, FALSE);
  HWND host = CreateWindowExW(0, L"PreviewHost", L"PreviewHost", WS_POPUP | WS_VISIBLE, 40, 40,
                              want.right - want.left, want.bottom - want.top, nullptr, nullptr,
                              wc.hInstance, nullptr);
  // The handle goes over as a decimal number, and the quotes keep a path with spaces in one
  // argument.
  std::wstring cmd =
      L"\"" + std::wstring(argv[1]) + L"\" /p " +
      std::to_wstring(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(host)));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant.
  if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    std::printf("cannot start the saver\n");
    return 3;
  }
  HWND child = nullptr;
  // Tries for about 10 seconds (100 times 100 ms), pumping instead of sleeping because creating a
  // child window in another process can send messages to its parent.
  for (int i = 0; i < 100 && !child; ++i) {
    Pump(100);
    child = FindWindowExW(host, nullptr, L"TSaverPreviewForm", nullptr);
  }
  if (!child) {
    std::printf("no child\n");
  } else {
    // The preview shows its window once it has read its package and laid
    // itself out; a busy machine takes its time.
    for (int i = 0; i < 200 && !IsWindowVisible(child); ++i) Pump(100);
    Pump(300);
    Report(host, child);
    Pump(DWORD(seconds) * 1000);
    std::printf("alive=%d\n", IsWindow(child) != 0);
  }
  std::fflush(stdout);
  // Destroying the host destroys its child windows too, which is how the saver learns that the
  // preview is over.
  DestroyWindow(host);
  Pump(200);
  // Also prints 0 when no child was ever found.
  std::printf("child gone=%d\n", child && !IsWindow(child));
  if (WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    std::printf("saver exit %lu\n", code);
  } else {
    std::printf("saver still running\n");
    // Exit code 9 is set here and is not printed.
    TerminateProcess(pi.hProcess, 9);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 0;
}

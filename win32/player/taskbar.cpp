#include "win32/player/taskbar.h"

namespace glimmer {

namespace {

// The mark every running show holds.
const wchar_t* const kShowRunning = L"Glimmerdeck.ShowRunning";

// What is hidden, kept where the last-chance filter can reach it without
// allocating.
constexpr int kMaxBars = 16;
HWND g_hidden[kMaxBars];
volatile LONG g_count = 0;
HANDLE volatile g_running = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER g_previous = nullptr;

bool IsTaskbar(HWND w) {
  wchar_t name[64];
  if (!GetClassNameW(w, name, 64)) return false;
  return lstrcmpiW(name, L"Shell_TrayWnd") == 0 || lstrcmpiW(name, L"Shell_SecondaryTrayWnd") == 0;
}

BOOL CALLBACK HideBar(HWND w, LPARAM) {
  if (!IsWindowVisible(w) || !IsTaskbar(w)) return TRUE;
  if (g_count >= kMaxBars) return FALSE;
  ShowWindow(w, SW_HIDE);
  g_hidden[g_count] = w;
  InterlockedIncrement(&g_count);
  return TRUE;
}

// The last show also brings back the taskbars a show before it hid.
BOOL CALLBACK ShowHiddenBar(HWND w, LPARAM) {
  if (!IsWindowVisible(w) && IsTaskbar(w)) ShowWindow(w, SW_SHOW);
  return TRUE;
}

void ShowBars() {
  HANDLE mine = InterlockedExchangePointer(const_cast<HANDLE*>(&g_running), nullptr);
  if (mine) CloseHandle(mine);
  const LONG n = InterlockedExchange(&g_count, 0);
  // Another show still holds the mark: the taskbar stays hidden under it.
  HANDLE other = OpenMutexW(SYNCHRONIZE, FALSE, kShowRunning);
  if (other) {
    CloseHandle(other);
    return;
  }
  for (LONG i = n; i > 0; --i) ShowWindow(g_hidden[i - 1], SW_SHOW);
  EnumWindows(&ShowHiddenBar, 0);
}

LONG WINAPI LastChance(EXCEPTION_POINTERS*) {
  ShowBars();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

TaskbarGuard::TaskbarGuard() {
  g_running = CreateMutexW(nullptr, FALSE, kShowRunning);
  g_previous = SetUnhandledExceptionFilter(&LastChance);
}

TaskbarGuard::~TaskbarGuard() {
  Show();
  SetUnhandledExceptionFilter(g_previous);
}

void TaskbarGuard::Hide() { EnumWindows(&HideBar, 0); }

void TaskbarGuard::Show() { ShowBars(); }

}  // namespace glimmer

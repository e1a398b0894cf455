#include "win32/player/taskbar.h"

namespace glimmer {

namespace {

// What is hidden, kept where the last-chance filter can reach it without
// allocating.
constexpr int kMaxBars = 16;
HWND g_hidden[kMaxBars];
volatile LONG g_count = 0;
LPTOP_LEVEL_EXCEPTION_FILTER g_previous = nullptr;

BOOL CALLBACK HideBar(HWND w, LPARAM) {
  wchar_t name[64];
  if (!GetClassNameW(w, name, 64) || !IsWindowVisible(w)) return TRUE;
  if (lstrcmpiW(name, L"Shell_TrayWnd") != 0 && lstrcmpiW(name, L"Shell_SecondaryTrayWnd") != 0)
    return TRUE;
  if (g_count >= kMaxBars) return FALSE;
  ShowWindow(w, SW_HIDE);
  g_hidden[g_count] = w;
  InterlockedIncrement(&g_count);
  return TRUE;
}

void ShowBars() {
  for (LONG n = InterlockedExchange(&g_count, 0); n > 0; --n) ShowWindow(g_hidden[n - 1], SW_SHOW);
}

LONG WINAPI LastChance(EXCEPTION_POINTERS*) {
  ShowBars();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

TaskbarGuard::TaskbarGuard() { g_previous = SetUnhandledExceptionFilter(&LastChance); }

TaskbarGuard::~TaskbarGuard() {
  Show();
  SetUnhandledExceptionFilter(g_previous);
}

void TaskbarGuard::Hide() { EnumWindows(&HideBar, 0); }

void TaskbarGuard::Show() { ShowBars(); }

}  // namespace glimmer

#include "win32/player/taskbar.h"

namespace glimmer {

namespace {

volatile LONG g_hidden = 0;

void ShowTray() {
  if (HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr)) ShowWindow(tray, SW_SHOW);
}

LONG WINAPI LastChance(EXCEPTION_POINTERS*) {
  if (InterlockedExchange(&g_hidden, 0)) ShowTray();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

TaskbarGuard::TaskbarGuard() { previous_ = SetUnhandledExceptionFilter(&LastChance); }

TaskbarGuard::~TaskbarGuard() {
  if (hidden_) Show();
  SetUnhandledExceptionFilter(previous_);
}

void TaskbarGuard::Hide() {
  if (HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr)) ShowWindow(tray, SW_HIDE);
  hidden_ = true;
  InterlockedExchange(&g_hidden, 1);
}

void TaskbarGuard::Show() {
  ShowTray();
  hidden_ = false;
  InterlockedExchange(&g_hidden, 0);
}

}  // namespace glimmer

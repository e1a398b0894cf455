// setup.exe: the head of every installer.
#include <windows.h>

#include "win32/setup/MainWin.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace glimmer;
  SetApplicationTitle("Install Screensaver");
  TInstallerForm form;
  if (!Guarded(nullptr, [&] { form.Show(); })) return 1;
  MSG m;
  // GetMessageW gives 0 for WM_QUIT and -1 on failure; the comparison ends the loop for both,
  // where a plain truth test would not.
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    if (form.IsDialogKey(m)) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return static_cast<int>(m.wParam);
}

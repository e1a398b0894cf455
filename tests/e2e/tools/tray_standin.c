/* A stand-in for the shell's taskbar in the e2e tests: a visible top-level
   window of the class the show hides, titled so the test can find it. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show) {
  WNDCLASSW wc = {0};
  MSG m;
  HWND w;
  (void)prev;
  (void)cmd;
  (void)show;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = inst;
  wc.lpszClassName = L"Shell_TrayWnd";
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  RegisterClassW(&wc);
  w = CreateWindowExW(0, L"Shell_TrayWnd", L"TrayStandIn", WS_POPUP | WS_VISIBLE, 0, 994, 1280,
                      30, NULL, NULL, inst, NULL);
  if (!w) return 1;
  while (GetMessageW(&m, NULL, 0, 0) > 0) DispatchMessageW(&m);
  return 0;
}

#include "win32/composer/mainUnit.h"

namespace glimmer {

void TSaverForm::Show() {
  Create(L"GlimmerdeckComposer", "Glimmerdeck",
         WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, CW_USEDEFAULT, CW_USEDEFAULT,
         449, 354, nullptr);
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  UpdateWindow(hwnd());
}

bool TSaverForm::OnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    result = 0;
    return true;
  }
  return false;
}

}  // namespace glimmer

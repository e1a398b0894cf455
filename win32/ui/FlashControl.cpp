#include "win32/ui/FlashControl.h"

namespace glimmer {

void FlashControl::Create(HWND parent, int x, int y, int width, int height) {
  Window::Create(L"GlimmerFlash", "", WS_CHILD | (width > 0 && height > 0 ? WS_VISIBLE : 0), 0, x,
                 y, width, height, parent, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void FlashControl::SetMovie(const std::string& movie) {
  movie_ = movie;
  variables_.clear();
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void FlashControl::SetVariable(const std::string& name, const std::string& value) {
  variables_[name] = value;
}

std::string FlashControl::GetVariable(const std::string& name) const {
  auto it = variables_.find(name);
  return it == variables_.end() ? std::string() : it->second;
}

void FlashControl::SetSize(int width, int height) {
  SetWindowPos(hwnd(), HWND_TOP, 0, 0, width, height, SWP_NOMOVE | SWP_NOACTIVATE);
  ShowWindow(hwnd(), width > 0 && height > 0 ? SW_SHOWNA : SW_HIDE);
}

bool FlashControl::OnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(hwnd(), &ps);
    result = 0;
    return true;
  }
  return false;
}

}  // namespace glimmer

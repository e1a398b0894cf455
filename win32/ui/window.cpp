#include "win32/ui/window.h"

#include <utility>
#include <vector>

#include "win32/platform/text.h"
#include "win32/ui/gdi_handles.h"

namespace glimmer {

namespace {
std::string& TitleStorage() {
  static std::string title = "Glimmerdeck";
  return title;
}
}  // namespace

const std::string& ApplicationTitle() { return TitleStorage(); }
void SetApplicationTitle(const std::string& title) { TitleStorage() = title; }

void ShowErrorBox(HWND owner, const std::string& message) {
  MessageBoxW(owner, Wide(ErrorBoxText(message)).c_str(), Wide(ApplicationTitle()).c_str(),
              MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

Window::~Window() {
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void Window::Create(const std::wstring& className, const std::string& caption, DWORD style,
                    DWORD exStyle, int x, int y, int clientWidth, int clientHeight, HWND parent,
                    HBRUSH background) {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExW(inst, className.c_str(), &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Window::Proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(inst, MAKEINTRESOURCEW(1));
    wc.hbrBackground = background ? background : reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = className.c_str();
    RegisterClassExW(&wc);
  }
  RECT r{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&r, style & ~WS_CHILD ? style : style, FALSE, exStyle);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (x == CW_USEDEFAULT && !(style & WS_CHILD)) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    x = work.left + (work.right - work.left - w) / 2;
    y = work.top + (work.bottom - work.top - h) / 2;
  }
  hwnd_ = CreateWindowExW(exStyle, className.c_str(), Wide(caption).c_str(), style, x, y, w, h,
                          parent, nullptr, inst, this);
  if (!hwnd_) throw std::runtime_error("Cannot create the window");
}

bool Window::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void Window::OnPaint(HDC, const RECT&) {}

bool Window::OnEraseBackground(HDC) { return false; }

bool Window::DispatchPaint(UINT msg, WPARAM wp, LRESULT& result) {
  if (msg == WM_PAINT) {
    PaintDC paint(hwnd_);
    RECT client{};
    GetClientRect(hwnd_, &client);
    OnPaint(paint.get(), client);
    result = 0;
    return true;
  }
  if (msg == WM_ERASEBKGND && OnEraseBackground(reinterpret_cast<HDC>(wp))) {
    result = 1;
    return true;
  }
  return false;
}

LRESULT CALLBACK Window::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  LRESULT result = 0;
  bool handled = false;
  Guarded(hwnd, [&] {
    if (msg == WM_CREATE) self->OnCreate();
    handled = self->OnMessage(msg, wp, lp, result) || self->DispatchPaint(msg, wp, result);
    if (msg == WM_NCDESTROY) {
      self->OnDestroy();
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      self->hwnd_ = nullptr;
    }
  });
  return handled ? result : DefWindowProcW(hwnd, msg, wp, lp);
}

namespace {
std::vector<std::pair<int, MessageFilter>>& Filters() {
  static std::vector<std::pair<int, MessageFilter>> filters;
  return filters;
}

bool Filtered(MSG& m) {
  // A copy: a filter may add or remove filters while it runs.
  auto filters = Filters();
  for (auto& f : filters) {
    bool handled = false;
    Guarded(nullptr, [&] { handled = f.second(m); });
    if (handled) return true;
  }
  return false;
}
}  // namespace

int AddMessageFilter(MessageFilter filter) {
  static int next = 1;
  Filters().emplace_back(next, std::move(filter));
  return next++;
}

void RemoveMessageFilter(int id) {
  auto& f = Filters();
  for (auto it = f.begin(); it != f.end(); ++it)
    if (it->first == id) {
      f.erase(it);
      return;
    }
}

int RunMessageLoop() {
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    if (Filtered(m)) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return static_cast<int>(m.wParam);
}

void RunModalLoop(HWND window, HWND owner, const bool& done) {
  if (owner) EnableWindow(owner, FALSE);
  MSG m;
  while (!done && IsWindow(window)) {
    const BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (got <= 0) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (Filtered(m) || IsDialogMessageW(window, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  if (owner) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
}

}  // namespace glimmer

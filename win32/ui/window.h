#pragma once
// A thin window layer: one window procedure for all our windows, which hands
// each message to the owning object and never lets an exception escape into
// the system's frames (it shows the standard error box instead).
#include <windows.h>

#include <functional>
#include <string>

namespace glimmer {

// The application title: the caption of every error and message box.
const std::string& ApplicationTitle();
void SetApplicationTitle(const std::string& title);

// The standard error box: title as caption, the message with the full-stop
// rule, a stop icon and OK.
void ShowErrorBox(HWND owner, const std::string& message);

// Runs f; an exception becomes the standard error box. Returns false when f threw.
template <class F>
bool Guarded(HWND owner, F&& f);

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND hwnd() const { return hwnd_; }

  // Creates the window with a client area of the given size, centred on the
  // work area when x and y are CW_USEDEFAULT.
  void Create(const std::wstring& className, const std::string& caption, DWORD style, DWORD exStyle,
              int x, int y, int clientWidth, int clientHeight, HWND parent,
              HBRUSH background = nullptr);

 protected:
  // Return true when handled, with the result in `result`.
  virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  // WM_PAINT that OnMessage leaves: drawn between BeginPaint and EndPaint,
  // with the whole client rectangle. By default nothing is drawn, as the
  // system does.
  virtual void OnPaint(HDC dc, const RECT& client);
  // WM_ERASEBKGND that OnMessage leaves: true when the window draws its own
  // background (in OnPaint, mostly); false lets the class brush fill it.
  virtual bool OnEraseBackground(HDC dc);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  bool DispatchPaint(UINT msg, WPARAM wp, LRESULT& result);
  HWND hwnd_ = nullptr;
};

// Runs the message loop until WM_QUIT; returns its exit code.
int RunMessageLoop();

// Application-wide message filters: RunMessageLoop and RunModalLoop hand
// every message they retrieve to each filter, in the order added, before it
// is translated and dispatched; a filter returns true when it has handled
// the message. A filter that throws shows the standard error box.
using MessageFilter = std::function<bool(MSG&)>;
int AddMessageFilter(MessageFilter filter);  // an id for RemoveMessageFilter
void RemoveMessageFilter(int id);

// A modal window: its owner is disabled while the loop runs, until `done`
// turns true or WM_QUIT arrives (which is posted again for the outer loop).
void RunModalLoop(HWND window, HWND owner, const bool& done);

}  // namespace glimmer

#include "win32/ui/window_inl.h"

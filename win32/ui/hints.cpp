// Hints: the tooltip window of a top-level window's controls.
#include <algorithm>

#include "win32/platform/text.h"
#include "win32/ui/widgets.h"

namespace glimmer {

// ---- Hints ---------------------------------------------------------------------------

void Hints::Create(HWND owner) {
  // TTS_ALWAYSTIP shows hints even while the owner is inactive, and TTS_NOPREFIX keeps an
  // ampersand in a hint visible.
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                         WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
  SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(Skin::Current().Font()), FALSE);
  // Setting a maximum width also makes the tooltip wrap long text and honour line breaks;
  // otherwise it shows one line.
  SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 600);
}

// Registers the control on its first call and afterwards only replaces the text; without a tip
// window it does nothing.
void Hints::Set(HWND control, const std::string& text) {
  if (!tip_) return;
  std::wstring w = Wide(text);
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  // The tooltip subclasses the control to see its mouse messages, so no window has to relay them.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = GetParent(control);
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  ti.lpszText = w.data();
  if (std::find(tools_.begin(), tools_.end(), control) == tools_.end()) {
    tools_.push_back(control);
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  } else {
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

}  // namespace glimmer

#pragma once
// The about box: a modal window captioned with the product name, the
// product picture and a "Continue" button that closes it. It is created
// when opened and freed when it closes.
#include <windows.h>

namespace glimmer {

void ShowAboutBox(HWND owner);

}  // namespace glimmer

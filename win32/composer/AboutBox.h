#pragma once
// The about box: a modal window captioned with the product name, the
// product picture with the version, and a "Continue" button that closes it. It is created
// when opened and freed when it closes.
#include <windows.h>

#include <string>

namespace glimmer {

void ShowAboutBox(HWND owner);
// "Version " and the product's version, as the box shows it.
std::string AboutVersionText();

}  // namespace glimmer

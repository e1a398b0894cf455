#include "win32/composer/DecoratePage.h"

#include "win32/composer/mainUnit.h"

namespace glimmer {

void DecoratePage::CreateControls() {
  frames_.Create(hwnd(), "Frames", 16, 11, 369, 113);
  mask_.Create(hwnd(), " Image mask ", 16, 131, 369, 113);
}

void DecoratePage::Sync(StateAspect aspect) {
  if (aspect == StateAspect::Kind || aspect == StateAspect::Decorate)
    mask_.SetEnabledLook(state().maskGroupEnabled);
}

}  // namespace glimmer

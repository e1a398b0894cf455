/*
 * Builds a page's window with its controls and sorts its commands: Next goes to the state with the
 * page's number, everything else to the page's OnControl.
 */
#include "win32/composer/WizardSheet.h"

#include "win32/composer/mainUnit.h"

namespace glimmer {

void WizardSheet::Build(HWND pageControl, const RECT& area) {
  CreateChild(pageControl, area.left, area.top, area.right - area.left, area.bottom - area.top);
  // Pages start hidden; the main form's StateChanged shows the active one.
  ShowWindow(hwnd(), SW_HIDE);
  CreateControls();
}

void WizardSheet::AddNextButton() {
  next_.Create(hwnd(), kNextButtonId, ButtonKind::Flat, "   &Next", 314, 216, 81, 25, Glyph::Next);
}

ComposerState& WizardSheet::state() { return form_.state(); }

void WizardSheet::OnCommand(int id, int code, HWND control) {
  if (id == kNextButtonId && code == BN_CLICKED) {
    state().NextClick(page_);
    return;
  }
  OnControl(id, code, control);
}

}  // namespace glimmer

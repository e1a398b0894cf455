#pragma once
// The base of the seven wizard pages: a sheet inside the page control that
// hosts its controls, reaches the composer state through the main form, and
// shows the state again when the main form says a part of it changed.
#include "core/composer/state.h"
#include "win32/ui/widgets.h"

namespace glimmer {

class TSaverForm;

class WizardSheet : public Container {
 public:
  WizardSheet(TSaverForm& form, WizardPage page) : form_(form), page_(page) {}
  // Creates the sheet and its controls inside the page control.
  void Build(HWND pageControl, const RECT& area);
  WizardPage page() const { return page_; }
  // Shows again what the state holds for this aspect.
  virtual void Sync(StateAspect) {}

 protected:
  virtual void CreateControls() = 0;
  // Pages 0 to 4: the flat "   &Next" button at (314, 216).
  void AddNextButton();
  void OnCommand(int id, int code, HWND control) override;
  // Commands of the page's own controls.
  virtual void OnControl(int, int, HWND) {}
  ComposerState& state();
  TSaverForm& form_;

 private:
  WizardPage page_;
  SkinButton next_;
};

// Control ids inside a page; the Next button has its own.
constexpr int kNextButtonId = 90;

}  // namespace glimmer

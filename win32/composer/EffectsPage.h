#pragma once
// Page 4, "Effects". This change gives the page itself and its "Next"
// button; the effect tree, the preview panel and "Select all" are filled in
// by the effects change, which owns this file pair from then on.
#include "win32/composer/WizardSheet.h"

namespace glimmer {

class EffectsPage : public WizardSheet {
 public:
  explicit EffectsPage(TSaverForm& form) : WizardSheet(form, WizardPage::Effects) {}

 protected:
  void CreateControls() override { AddNextButton(); }
};

}  // namespace glimmer

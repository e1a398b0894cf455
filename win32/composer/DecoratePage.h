#pragma once
// Page 5, "Decorate": the "Frames" and " Image mask " groups. This change
// lays out the two groups and enables the mask group with the saver kind;
// their controls (options, thumbnails, chooser links) are filled in by the
// decorations change, which owns this file pair from then on.
#include "win32/composer/WizardSheet.h"

namespace glimmer {

class DecoratePage : public WizardSheet {
 public:
  explicit DecoratePage(TSaverForm& form) : WizardSheet(form, WizardPage::Decorate) {}
  void Sync(StateAspect aspect) override;
  Group& frameGroup() { return frames_; }
  Group& maskGroup() { return mask_; }

 protected:
  void CreateControls() override;

 private:
  Group frames_, mask_;
};

}  // namespace glimmer

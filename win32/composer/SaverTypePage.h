#pragma once
// Page 0, "Saver Type": the choice between a picture show and Flash animations.
#include "win32/composer/WizardSheet.h"

namespace glimmer {

class SaverTypePage : public WizardSheet {
 public:
  explicit SaverTypePage(TSaverForm& form) : WizardSheet(form, WizardPage::SaverType) {}
  void Sync(StateAspect aspect) override;

 protected:
  void CreateControls() override;
  void OnControl(int id, int code, HWND control) override;

 private:
  SkinButton picturesRadio_;  // scRdoPicType
  SkinButton flashRadio_;     // scRdoFlaType
};

}  // namespace glimmer

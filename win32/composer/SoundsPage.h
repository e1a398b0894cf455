#pragma once
// Page 2, "Sounds": the music list, Play and Stop, "Remove flash sound".
#include "win32/composer/WizardSheet.h"

namespace glimmer {

class SoundsPage : public WizardSheet {
 public:
  explicit SoundsPage(TSaverForm& form) : WizardSheet(form, WizardPage::Sounds) {}
  void Sync(StateAspect aspect) override;
  HWND lbMusicFiles() const { return lbMusicFiles_; }

 protected:
  void CreateControls() override;
  void OnControl(int id, int code, HWND control) override;

 private:
  SkinButton scButton5_, scButton6_, scButton4_;
  SkinButton SpeedButton4_, SpeedButton5_, SpeedButton6_, SpeedButton7_;
  SkinButton chkRemoveFlashSound_;
  HWND lbMusicFiles_ = nullptr;
};

}  // namespace glimmer

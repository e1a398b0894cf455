#pragma once
// Page 2, "Sounds": the music list, Play and Stop, "Remove flash sound".
#include "win32/composer/SelectFilesPage.h"
#include "win32/composer/WizardSheet.h"

namespace glimmer {

class SoundsPage : public WizardSheet {
 public:
  explicit SoundsPage(TSaverForm& form) : WizardSheet(form, WizardPage::Sounds) {}
  void Sync(StateAspect aspect) override;
  HWND MusicList() const { return musicList_.hwnd(); }

 protected:
  void CreateControls() override;
  void OnControl(int id, int code, HWND control) override;

 private:
  SkinButton addButton_, deleteButton_, clearButton_;           // scButton5, scButton6, scButton4
  SkinButton upButton_, downButton_, playButton_, stopButton_;  // SpeedButton4 to 7
  SkinButton removeFlashSoundCheck_;                            // chkRemoveFlashSound
  PathListBox musicList_;                                       // lbMusicFiles
};

}  // namespace glimmer

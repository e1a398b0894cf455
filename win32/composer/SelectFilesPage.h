#pragma once
// Page 1, "Select Files": the source list, its buttons and the preview of
// the selected picture or animation.
#include "win32/composer/WizardSheet.h"
#include "win32/ui/FlashControl.h"

namespace glimmer {

class SelectFilesPage : public WizardSheet {
 public:
  explicit SelectFilesPage(TSaverForm& form) : WizardSheet(form, WizardPage::SelectFiles) {}
  void Sync(StateAspect aspect) override;
  ImageBox& imgpreview() { return imgpreview_; }
  FlashControl& swfPreview() { return swfPreview_; }
  HWND lbSourcefiles() const { return lbSourcefiles_; }

 protected:
  void CreateControls() override;
  void OnControl(int id, int code, HWND control) override;

 private:
  SkinButton scButton1_, scButton2_, scButton3_;
  SkinButton SpeedButton1_, SpeedButton2_, SpeedButton3_;
  Panel previewPanel_;
  SkinButton scchkPreviewSource_;
  HWND lbSourcefiles_ = nullptr;
  ImageBox imgpreview_;
  FlashControl swfPreview_;
};

// Shows a FileList in a list box (items and selection) when they differ.
void SyncListBox(HWND listBox, const FileList& list);
// The list item under a client point of a list box, -1 for none.
int ListItemAt(HWND listBox, LPARAM point);

}  // namespace glimmer

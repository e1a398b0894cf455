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
  ImageBox& PicturePreview() { return picturePreview_; }
  FlashControl& FlashPreview() { return flashPreview_; }
  HWND SourceList() const { return sourceList_; }

 protected:
  void CreateControls() override;
  void OnControl(int id, int code, HWND control) override;

 private:
  SkinButton addButton_, deleteButton_, clearButton_;  // scButton1, scButton2, scButton3
  SkinButton upButton_, downButton_, reverseButton_;   // SpeedButton1, 2 and 3
  Panel previewPanel_;                                 // "  Preview"
  SkinButton previewCheck_;                            // scchkPreviewSource
  HWND sourceList_ = nullptr;                          // lbSourcefiles
  ImageBox picturePreview_;                            // imgpreview
  FlashControl flashPreview_;                          // swfPreview
};

// Shows a FileList in a list box (items and selection) when they differ.
void SyncListBox(HWND listBox, const FileList& list);
// The list item under a client point of a list box, -1 for none.
int ListItemAt(HWND listBox, LPARAM point);

}  // namespace glimmer

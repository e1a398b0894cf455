#pragma once
// Page 1, "Select Files": the source list, its buttons and the preview of
// the selected picture or animation.
#include "win32/composer/WizardSheet.h"
#include "win32/ui/FlashControl.h"

namespace glimmer {

// A list box of the paths of a FileList that shows each file's name. The
// full path is the hint of the item under the mouse; elsewhere the list's
// own hint shows.
class PathListBox {
 public:
  void Create(HWND parent, int id, int x, int y, int width, int height, Hints& hints);
  HWND hwnd() const { return hwnd_; }
  // Items, selection and hint as the list has them, when they differ.
  void Sync(const FileList& list);
  // The item under a client point, -1 for none.
  int ItemAt(LPARAM point) const;
  // The mouse moved to a client point: the hint follows the item under it.
  void MouseMove(LPARAM point);

 private:
  void SetHint(int item);
  HWND hwnd_ = nullptr;
  Hints* hints_ = nullptr;
  std::vector<std::string> shown_;
  std::string listHint_;
  int hintItem_ = -1;  // the item whose path the hint shows, -1 for the list's hint
};

class SelectFilesPage : public WizardSheet {
 public:
  explicit SelectFilesPage(TSaverForm& form) : WizardSheet(form, WizardPage::SelectFiles) {}
  void Sync(StateAspect aspect) override;
  ImageBox& PicturePreview() { return picturePreview_; }
  FlashControl& FlashPreview() { return flashPreview_; }
  HWND SourceList() const { return sourceList_.hwnd(); }

 protected:
  void CreateControls() override;
  void OnControl(int id, int code, HWND control) override;

 private:
  SkinButton addButton_, deleteButton_, clearButton_;  // scButton1, scButton2, scButton3
  SkinButton addFolderButton_;                         // "Add folder..."
  SkinButton upButton_, downButton_, reverseButton_;   // SpeedButton1, 2 and 3
  Panel previewPanel_;                                 // "  Preview"
  SkinButton previewCheck_;                            // scchkPreviewSource
  PathListBox sourceList_;                             // lbSourcefiles
  ImageBox picturePreview_;                            // imgpreview
  FlashControl flashPreview_;                          // swfPreview
};

}  // namespace glimmer

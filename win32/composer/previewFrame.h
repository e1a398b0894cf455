#pragma once
// The frame chooser (TPreviewFrameForm): the frame tiles beside the program
// as a list of captioned thumbnails, and the selected one drawn by the frame
// tiler around the whole black preview. Created for one modal run and freed
// after it. The logic lives in core/composer/decorations_chooser.h.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <string>

#include "core/composer/decorations_chooser.h"
#include "core/imaging/bitmap.h"
#include "win32/ui/bitmaps.h"
#include "win32/ui/frame.h"
#include "win32/ui/gdi_handles.h"
#include "win32/ui/widgets.h"
#include "win32/ui/window.h"

namespace glimmer {

class TPreviewFrameForm : public Window {
  FrameChooser model_;  // first: the two fields below live in it

 public:
  // Creation: lists the tiles of programFolder's Frames folder.
  explicit TPreviewFrameForm(const std::string& programFolder);
  ~TPreviewFrameForm() override;

  // Set by the caller before ShowModal; read back after OK.
  bool& PreviewOnly;
  std::string& ChosenTilePath;

  // Shows the form modally over `owner`; IDOK or IDCANCEL. A tile that is
  // not a bitmap shows the error box and ends the run with IDCANCEL.
  int ShowModal(HWND owner);

  // The designed sizes.
  static constexpr int kClientWidth = 608, kClientHeight = 381;
  static constexpr int kListWidth = 121, kSplitter = 8, kBottomPanel = 41;
  static constexpr int kPreviewWidth = 479, kPreviewHeight = 340;
  static constexpr int kThumbSize = 64;
  static constexpr int kPreviewOnlyWidth = 510;

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void OnPaint(HDC dc, const RECT& client) override;
  bool OnEraseBackground(HDC) override { return true; }  // OnPaint covers it all
  void OnCreate() override;

 private:
  void FormShow();
  void ThumbnailClick();
  void End(int result);
  void Layout();
  RECT MainPanel() const;
  int SelectedThumbnail() const;

  HWND list_ = nullptr;
  SkinButton ok_, cancel_;
  HIMAGELIST images_ = nullptr;
  Bitmap preview_;  // imgPreview's picture
  int previewWidth_ = kPreviewWidth, previewHeight_ = kPreviewHeight;
  int result_ = IDCANCEL;
  bool done_ = false;
  bool showing_ = false;  // inside FormShow: selection changes are ours
  SkinnedFrame frame_;    // the composer's skin, like every window of it
};

}  // namespace glimmer

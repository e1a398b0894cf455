#pragma once
// The Decorate page of the wizard: the "Frames" group (frame option, the
// current tile's thumbnail, "More frames ...", "Preview ") and the " Image
// mask " group (mask option, thumbnail, "More mask ..."), each with its
// illustration. The options are the composer state's frameOption and
// maskOption; this page shows them and reports clicks to them.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "core/composer/decorations.h"
#include "core/composer/state.h"
#include "core/imaging/bitmap.h"
#include "win32/composer/WizardSheet.h"
#include "win32/ui/gdi_handles.h"
#include "win32/ui/widgets.h"
#include "win32/ui/window.h"

namespace glimmer {

// A panel holding a stretched picture; with the highlight on it wears an
// inner lowered and outer raised bevel. Clicks go to onClick.
class TImagePanel : public Window {
 public:
  void CreatePanel(HWND parent, int x, int y, int width, int height);
  void SetPicture(const Bitmap& picture);
  void SetHighlight(bool on);
  bool Highlighted() const { return highlight_; }
  std::function<void()> onClick;

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void OnPaint(HDC dc, const RECT& client) override;
  bool OnEraseBackground(HDC) override { return true; }  // OnPaint covers it all

 private:
  Bitmap picture_;
  bool highlight_ = false;
};

// The ground a child of `parent` paints under itself: what the parent gives
// its static children.
HBRUSH ParentGround(HWND child, HDC dc);

// An underlined text: blue while the mouse is over it, black otherwise.
class TLinkLabel : public Window {
 public:
  void CreateLabel(HWND parent, int x, int y, const std::string& text, bool visible = true);
  bool Hot() const { return hot_; }
  std::function<void()> onClick;

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void OnPaint(HDC dc, const RECT& client) override;

 private:
  std::wstring text_;
  GdiFont font_;
  bool hot_ = false;
};

class DecoratePage : public WizardSheet {
 public:
  explicit DecoratePage(TSaverForm& form);

  // Shows the state again: both options, their highlights, thumbnails, and
  // whether the mask group is enabled (Flash savers have none).
  void Sync(StateAspect aspect) override;
  void Sync();

  DecorationOption& Frame() { return state().frameOption; }
  DecorationOption& Mask() { return state().maskOption; }

  // The handlers.
  void chkUseFrameClick();
  void chkMaskClick();
  void lblMoreFramesClick();
  void lblPreviewFrameClick();
  void lblMoreMaskClick();

 protected:
  void CreateControls() override;
  void OnControl(int id, int code, HWND control) override;

 private:
  HWND Root() const { return GetAncestor(hwnd(), GA_ROOT); }

  Group framesGroup_, maskGroup_;                     // "Frames", " Image mask "
  SkinButton useFrameCheck_, useMaskCheck_;           // chkUseFrame, chkMask
  TImagePanel frameThumbnail_, maskThumbnail_;        // pnlFrame1, pnlmask1
  TImagePanel frameIllustration_, maskIllustration_;  // imgPreviewFrame, imgPreviewMask
  // lblMoreFrames, lblPreviewFrame, lblMoreMask, lblPreviewMask
  TLinkLabel moreFramesLink_, previewFrameLink_, moreMaskLink_, previewMaskLink_;
};

}  // namespace glimmer

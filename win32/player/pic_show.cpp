/*
 * Shows pictures in a child window by handing them to a transition player and painting the frames
 * it publishes. LoadPicture prepares a picture, with its caption and movement if the dressing asks
 * for them. The player's thread only invalidates the window; the drawing happens in OnPaint, which
 * borrows the current frame through withFrame.
 */
#include "win32/player/pic_show.h"

#include <algorithm>
#include <chrono>

#include "core/imaging/picture.h"
#include "core/player/caption_layout.h"
#include "core/transitions/caption_overlay.h"
#include "win32/player/caption_text.h"
#include "win32/ui/bitmaps.h"

namespace glimmer {

TPicShow::TPicShow() {
  player_.setStretch(true);
  player_.setCenter(true);
}

// The window starts with no size and hidden; SetBounds and SetVisible change that.
void TPicShow::CreateIn(HWND parent) {
  Create(L"TPicShow", "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, 0, parent,
         static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The callback captures a copy of the handle, so the animation thread does not touch this
  // object.
  HWND self = hwnd();
  // Runs on the animation thread: only ask for a repaint.
  player_.setFrameCallback([self](const Bitmap&) { InvalidateRect(self, nullptr, FALSE); });
}

// Takes the callback away before the handle it holds becomes invalid.
void TPicShow::OnDestroy() { player_.setFrameCallback(nullptr); }

void TPicShow::SetBounds(int left, int top, int width, int height) {
  // The player learns the size before MoveWindow asks for a repaint.
  player_.setSize(width, height);
  MoveWindow(hwnd(), left, top, width, height, TRUE);
}

void TPicShow::SetVisible(bool visible) { ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE); }

void TPicShow::SetDressing(const ShowDressing& dressing) {
  dressing_ = dressing;
  // The rate is read once, here, so the window should already be created and on its monitor.
  player_.setFrameRate(RefreshRateOf(hwnd()));
}

void TPicShow::LoadPicture(const std::string& path, int item) {
  // The qualifier is needed because the member of the same name hides the free function.
  Bitmap picture = glimmer::LoadPicture(path);
  if (!dressing_.panZoom && !dressing_.captions) {
    player_.loadPicture(picture);  // as every saver without the options
    return;
  }
  PictureExtras extras;
  extras.panZoom = dressing_.panZoom;
  extras.item = item;
  // An interval of 0 or less counts as one second, so the duration is never zero.
  extras.duration = std::chrono::seconds(std::max(1, dressing_.interval));
  const std::string text = dressing_.captions ? dressing_.captions->CaptionText(item) : "";
  if (!text.empty()) {
    const CaptionMetrics m = CaptionMetricsFor(dressing_.screenHeight);
    const int width = player_.width(), height = player_.height();
    const CaptionText t = DrawCaptionText(text, m.textHeight, CaptionMaxWidth(width, m.margin));
    CaptionOverlay o = MakeCaptionOverlay(t.coverage, t.width, t.height, m.blur);
    // With an empty overlay the picture still loads, just without a caption.
    if (!o.empty()) {
      const CaptionPlace at = PlaceCaption(width, height, o.textLeft, o.textTop, o.textWidth,
                                           o.textHeight, dressing_.captions->Position, m.margin);
      extras.caption = std::move(o.image);
      extras.captionX = at.x;
      extras.captionY = at.y;
    }
  }
  player_.loadPicture(picture, std::move(extras));
}

void TPicShow::OnPaint(HDC dc, const RECT& client) {
  bool drawn = false;
  player_.withFrame([&](const Bitmap& b) {
    if (b.empty()) return;
    DrawBitmap(dc, b, 0, 0);
    drawn = true;
  });
  // The background is never erased, so until there is a frame the window must be blackened here.
  if (!drawn) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

}  // namespace glimmer

#pragma once
// The skin engine: one palette, a few fonts and metrics read from a skin file
// ("swing.mskn" beside the program), and the drawing of every skinned part:
// window frame, menu bar and popups, page tabs, buttons, check boxes, radio
// buttons, group frames, track bars, spin buttons, status bar and progress
// bar. With no skin file loaded every part draws in the plain system look.
//
// The composer and the player's settings dialog both draw through the one
// process-wide skin, Skin::Current().
#include <windows.h>

#include <string>

#include "win32/ui/gdi_handles.h"

namespace glimmer {

enum class SkinColor {
  Face,          // pages, dialogs
  Text,          // text on the face
  DisabledText,  //
  Window,        // lists, edits
  WindowText,    //
  Border,        // control outlines
  Light,         // inner highlight of raised parts
  Accent,        // selection, check marks, progress, active tab line
  AccentText,    // text on the accent
  CaptionTop,    // window caption gradient
  CaptionBottom,
  CaptionText,
  ButtonTop,  // button gradient, normal
  ButtonBottom,
  HotTop,  // under the mouse
  HotBottom,
  PressedTop,
  PressedBottom,
  TabFace,  // inactive tabs
  BarTop,   // menu bar and status bar gradient
  BarBottom,
  MenuFace,   // popup menus
  GroupText,  // group captions
  Note,       // the green label
  Count
};

// States of a button-like part.
constexpr unsigned kNormal = 0;
constexpr unsigned kHot = 1;
constexpr unsigned kPressed = 2;
constexpr unsigned kFocused = 4;
constexpr unsigned kDisabled = 8;
constexpr unsigned kChecked = 16;
constexpr unsigned kFlat = 32;  // no face until hot

// Glyphs the skin draws itself, so no bitmaps ship with the program.
enum class Glyph {
  None,
  Add,
  Delete,
  Clear,
  Up,
  Down,
  Reverse,
  Play,
  Stop,
  Next,
  Folder,
  AddFolder,  // a folder with the add sign
  Mail,
  Preview,  // ready: a saver has been built
  Install,
  PreviewIdle,  // the same, muted, until the first build succeeds
  InstallIdle,
  Build,
  Close,
  Minimise,
  RollUp,
  Tray,
  SystemMenu
};

// The colour share/of of the way from a to b (by default in percent).
COLORREF Mix(COLORREF a, COLORREF b, int share, int of = 100);
// Fills the rectangle with one colour.
void FillRectColor(HDC dc, const RECT& r, COLORREF c);

class Skin {
 public:
  static Skin& Current();

  // Reads a skin file; false (and the plain system look) when the file is
  // missing or not a skin file.
  bool Load(const std::string& path);
  void Unload();
  bool Active() const { return active_; }
  const std::string& Name() const { return name_; }

  COLORREF Color(SkinColor c) const;
  HBRUSH Brush(SkinColor c) const;  // owned by the skin
  HFONT Font() const { return font_.get(); }
  HFONT BoldFont() const { return boldFont_.get(); }
  HFONT CaptionFont() const { return captionFont_.get(); }
  // Metrics in pixels of the layout DPI (the skin file gives them in units).
  int CaptionHeight() const;
  int BorderWidth() const;
  int Radius() const;
  // A DPI change: new fonts at the layout DPI; the old ones are handed back,
  // to be freed once no window uses them.
  struct FontSet {
    GdiFont fonts[3];
    void Free();
  };
  FontSet TakeFonts();

  // Drawing. Every call draws the plain system look when the skin is off.
  void Gradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) const;
  void Outline(HDC dc, const RECT& r, COLORREF color, int radius) const;
  void ButtonFace(HDC dc, const RECT& r, unsigned state) const;
  void CheckBox(HDC dc, const RECT& box, unsigned state) const;
  void RadioButton(HDC dc, const RECT& box, unsigned state) const;
  void GroupFrame(HDC dc, const RECT& r, const std::wstring& caption, bool enabled) const;
  void Bevel(HDC dc, const RECT& r) const;  // panels: a soft raised band
  void GlyphAt(HDC dc, const RECT& r, Glyph g, COLORREF color) const;
  // Text with & access keys, in the colour of the state.
  void Text(HDC dc, const std::wstring& text, RECT r, UINT format, unsigned state,
            HFONT font = nullptr) const;
  void Tab(HDC dc, const RECT& r, const std::wstring& text, bool selected, bool focused) const;
  void TabBody(HDC dc, const RECT& r) const;
  void Progress(HDC dc, const RECT& r, int position, int low, int high) const;
  void TrackChannel(HDC dc, const RECT& r) const;
  void TrackThumb(HDC dc, const RECT& r, unsigned state) const;
  void Bar(HDC dc, const RECT& r) const;  // menu bar and status bar ground

 private:
  void MakeObjects();
  void MakeFonts();
  void FreeObjects();
  bool active_ = false;
  std::string name_;
  COLORREF colors_[static_cast<int>(SkinColor::Count)] = {};
  GdiBrush brushes_[static_cast<int>(SkinColor::Count)];
  std::wstring fontFace_ = L"Tahoma";
  int fontSize_ = 11, captionFontSize_ = 12;
  GdiFont font_, boldFont_, captionFont_;
  int captionHeight_ = 24, borderWidth_ = 4, radius_ = 4;
};

// Double-buffered drawing of a window's client area: an off-screen bitmap
// of its size, copied to the target DC at the end.
class PaintBuffer {
 public:
  PaintBuffer(HDC target, const RECT& client);
  ~PaintBuffer();
  PaintBuffer(const PaintBuffer&) = delete;
  PaintBuffer& operator=(const PaintBuffer&) = delete;
  HDC dc() const { return mem_.get(); }
  const RECT& rect() const { return rc_; }

 private:
  HDC target_;
  RECT rc_;
  GdiBitmap bmp_;
  MemoryDC mem_;
};

// The same around one WM_PAINT of a window that is not ours (a subclassed
// system control): BeginPaint, the buffer, EndPaint.
class BufferedPaint {
 public:
  explicit BufferedPaint(HWND hwnd);
  HDC dc() const { return buffer_.dc(); }
  const RECT& rect() const { return buffer_.rect(); }

 private:
  PaintDC paint_;
  PaintBuffer buffer_;
};

}  // namespace glimmer

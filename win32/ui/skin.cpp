/*
 * Holds the look of the controls, a palette with its brushes and fonts, and paints buttons, tabs,
 * frames, bars and glyphs with it. Load and Unload first set the state and then call MakeObjects,
 * which rebuilds every brush and font from that state. While the skin is inactive the palette
 * holds system colours; many painters then branch early to the system's own drawing calls, and the
 * others simply use that palette. Rebuilding deletes the previous objects, so a brush or font
 * handle must not be kept across it. PaintBuffer and BufferedPaint give painters an off-screen DC
 * whose content reaches the target on destruction.
 */
#include "win32/ui/skin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/base/file.h"
#include "core/base/text.h"
#include "win32/platform/text.h"
#include "win32/ui/dpi.h"
#include "win32/ui/gdi_handles.h"

// The skin file ("*.mskn") is UTF-8 text, small enough to edit by hand:
//
//   MSKN 1                          first line: the format and its version
//   # a comment                     '#' starts a comment anywhere on a line
//   name = Swing
//   font = Tahoma, 11               face and pixel height of the body text
//   caption.font = 12               pixel height of the window caption
//   caption.height = 24             caption band of the window frame, pixels
//   border.width = 4                window frame border, pixels
//   radius = 4                      corner radius of buttons and frames
//   color.face = #EEF2F7            one line per colour name below
//
// Colour names: face text disabled window windowtext border light accent
// accenttext captiontop captionbottom captiontext buttontop buttonbottom
// hottop hotbottom pressedtop pressedbottom tabface bartop barbottom
// menuface grouptext note. Unknown keys are ignored and a key that is
// missing keeps the built-in Swing value, so old files keep working. A file
// without the first line is not a skin file and leaves the system look.

namespace glimmer {

namespace {

// Indexed by the numeric value of SkinColor, so the order must follow the enum.
const char* const kColorNames[] = {
    "face",      "text",         "disabled",   "window",     "windowtext",    "border",
    "light",     "accent",       "accenttext", "captiontop", "captionbottom", "captiontext",
    "buttontop", "buttonbottom", "hottop",     "hotbottom",  "pressedtop",    "pressedbottom",
    "tabface",   "bartop",       "barbottom",  "menuface",   "grouptext",     "note"};
// Catches a missing or extra name, but not two names that have changed places.
static_assert(sizeof kColorNames / sizeof kColorNames[0] == static_cast<int>(SkinColor::Count));

// The built-in Swing palette: cool greys with a steel-blue accent.
const COLORREF kSwing[] = {
    RGB(0xEE, 0xF2, 0xF7), RGB(0x1F, 0x2A, 0x37), RGB(0x9A, 0xA3, 0xAE), RGB(0xFF, 0xFF, 0xFF),
    RGB(0x1F, 0x2A, 0x37), RGB(0x93, 0xA5, 0xBB), RGB(0xFF, 0xFF, 0xFF), RGB(0x2F, 0x6F, 0xB7),
    RGB(0xFF, 0xFF, 0xFF), RGB(0x4A, 0x86, 0xCF), RGB(0x2A, 0x5C, 0x9E), RGB(0xFF, 0xFF, 0xFF),
    RGB(0xFF, 0xFF, 0xFF), RGB(0xDC, 0xE4, 0xEE), RGB(0xF5, 0xF9, 0xFF), RGB(0xC9, 0xDD, 0xF6),
    RGB(0xB7, 0xCD, 0xEA), RGB(0xD8, 0xE5, 0xF5), RGB(0xDD, 0xE4, 0xED), RGB(0xF2, 0xF5, 0xF9),
    RGB(0xD3, 0xDC, 0xE8), RGB(0xFB, 0xFC, 0xFE), RGB(0x2A, 0x5C, 0x9E), RGB(0x1E, 0x8A, 0x3A)};

// Fills the palette while no skin is active. Faces, bars and all button states share one system
// colour, so a gradient between two of them comes out flat.
COLORREF SystemColor(SkinColor c) {
  switch (c) {
    case SkinColor::Face:
    case SkinColor::TabFace:
    case SkinColor::BarTop:
    case SkinColor::BarBottom:
    case SkinColor::ButtonTop:
    case SkinColor::ButtonBottom:
    case SkinColor::HotTop:
    case SkinColor::HotBottom:
    case SkinColor::PressedTop:
    case SkinColor::PressedBottom:
      return GetSysColor(COLOR_BTNFACE);
    case SkinColor::Text:
    case SkinColor::GroupText:
      return GetSysColor(COLOR_BTNTEXT);
    case SkinColor::DisabledText:
      return GetSysColor(COLOR_GRAYTEXT);
    case SkinColor::Window:
      return GetSysColor(COLOR_WINDOW);
    case SkinColor::WindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
    case SkinColor::Border:
      return GetSysColor(COLOR_BTNSHADOW);
    case SkinColor::Light:
      return GetSysColor(COLOR_BTNHIGHLIGHT);
    case SkinColor::Accent:
      return GetSysColor(COLOR_HIGHLIGHT);
    case SkinColor::AccentText:
      return GetSysColor(COLOR_HIGHLIGHTTEXT);
    case SkinColor::CaptionTop:
    case SkinColor::CaptionBottom:
      return GetSysColor(COLOR_ACTIVECAPTION);
    case SkinColor::CaptionText:
      return GetSysColor(COLOR_CAPTIONTEXT);
    case SkinColor::MenuFace:
      return GetSysColor(COLOR_MENU);
    case SkinColor::Note:
      // The system palette has no matching entry, so this colour is fixed.
      return RGB(0x00, 0x80, 0x00);
    case SkinColor::Count:
      break;
  }
  return 0;
}

// The carriage return is trimmed as well, so files with Windows line ends parse alike. Text made
// only of blanks gives an empty string.
std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Leaves `out` untouched on failure, so the caller's earlier colour stays.
bool ParseColor(const std::string& v, COLORREF& out) {
  if (v.size() != 7 || v[0] != '#') return false;
  char* end = nullptr;
  unsigned long n = std::strtoul(v.c_str() + 1, &end, 16);
  if (*end) return false;
  // The text has red first while a COLORREF keeps red in its lowest byte, so the parts are taken
  // out and put together again: "#1F2A37" gives red 0x1F, green 0x2A and blue 0x37.
  out = RGB((n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF);
  return true;
}

// Reads leading digits and ignores what follows. With limits 8 and 24, "12px" gives 12 and "99"
// gives 24; text without a number gives the fallback, which is not clamped.
int ParseInt(const std::string& v, int fallback, int lo, int hi) {
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (end == v.c_str()) return fallback;
  return static_cast<int>(std::clamp<long>(n, lo, hi));
}

// A solid pen, or brush, selected into the DC for one scope.
struct Pen {
  Pen(HDC dc, COLORREF c, int w = 1) : pen(CreatePen(PS_SOLID, w, c)), selected(dc, pen.get()) {}
  // Declared before `selected`, so on destruction the DC gets its old pen back first and this one
  // is deleted afterwards; GDI does not delete an object that is still selected.
  GdiPen pen;
  Selected selected;
};

struct Fill {
  Fill(HDC dc, COLORREF c) : brush(CreateSolidBrush(c)), selected(dc, brush.get()) {}
  // Comes before `selected` for the same reason as in Pen.
  GdiBrush brush;
  Selected selected;
};

}  // namespace

// Blends each channel in integers: a share of 0 gives `a`, a share equal to `of` gives `b`.
// Channels 100 and 200 with share 45 of 100 give (100 * 55 + 200 * 45) / 100 = 145. `of` must not
// be zero.
COLORREF Mix(COLORREF a, COLORREF b, int share, int of) {
  auto m = [&](int x, int y) { return (x * (of - share) + y * share) / of; };
  return RGB(m(GetRValue(a), GetRValue(b)), m(GetGValue(a), GetGValue(b)),
             m(GetBValue(a), GetBValue(b)));
}

// Makes and frees a brush on each call, which allows mixed colours that have no brush in the
// palette.
void FillRectColor(HDC dc, const RECT& r, COLORREF c) {
  GdiBrush b(CreateSolidBrush(c));
  FillRect(dc, &r, b.get());
}

Skin& Skin::Current() {
  static Skin skin;
  static bool made = false;
  if (!made) {
    // Set before the objects are made, so a nested call would return the skin instead of starting
    // over.
    made = true;
    skin.MakeObjects();
  }
  return skin;
}

namespace {

// The next line of text from `at` (without its '\n'), as std::getline reads
// it; false once nothing is left. The player links no C++ streams for this.
bool NextLine(const std::string& text, std::size_t& at, std::string& line) {
  // After a last line without '\n', `at` stands one past the size, hence >= and not ==. For "a\nb"
  // it goes 0, 2, 4 and the third call returns false.
  if (at >= text.size()) {
    line.clear();
    return false;
  }
  std::size_t end = text.find('\n', at);
  if (end == std::string::npos) end = text.size();
  line.assign(text, at, end - at);
  at = end + 1;
  return true;
}

}  // namespace

// A file that can't be read or has the wrong first line also drops the skin in use, so a false
// result means the system look.
bool Skin::Load(const std::string& path) {
  std::string text;
  try {
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    text.assign(bytes.begin(), bytes.end());
  } catch (const std::exception&) {
    Unload();
    return false;
  }
  std::size_t at = 0;
  std::string line;
  // The result can be ignored: an empty file leaves `line` empty, which fails the format check
  // below.
  NextLine(text, at, line);
  if (Trim(line) != "MSKN 1") {
    Unload();
    return false;
  }
  // Starting from the built-in palette keeps colours of a previously loaded skin from showing
  // through.
  std::copy(std::begin(kSwing), std::end(kSwing), colors_);
  name_ = "Swing";
  while (NextLine(text, at, line)) {
    line = Trim(line.substr(0, line.find('#')));
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = LowerAscii(Trim(line.substr(0, eq))), value = Trim(line.substr(eq + 1));
    if (key == "name") {
      name_ = value;
    } else if (key == "font") {
      std::size_t comma = value.find(',');
      std::string face = Trim(value.substr(0, comma));
      // Windows limits a face name to 31 characters and a terminator. The size counts UTF-8 bytes,
      // which are never fewer than the wide characters they become, so the check errs on the short
      // side.
      if (!face.empty() && face.size() < 32) fontFace_ = Wide(face);
      if (comma != std::string::npos)
        fontSize_ = ParseInt(Trim(value.substr(comma + 1)), fontSize_, 8, 24);
    } else if (key == "caption.font") {
      // The present value serves as fallback, so an unreadable number changes nothing, while one
      // out of range is pulled to the nearer limit.
      captionFontSize_ = ParseInt(value, captionFontSize_, 8, 28);
    } else if (key == "caption.height") {
      captionHeight_ = ParseInt(value, captionHeight_, 16, 48);
    } else if (key == "border.width") {
      borderWidth_ = ParseInt(value, borderWidth_, 1, 12);
    } else if (key == "radius") {
      radius_ = ParseInt(value, radius_, 0, 12);
    } else if (key.rfind("color.", 0) == 0) {
      for (int i = 0; i < static_cast<int>(SkinColor::Count); ++i)
        if (key.compare(6, std::string::npos, kColorNames[i]) == 0) ParseColor(value, colors_[i]);
    }
  }
  // Must precede MakeObjects, which would otherwise overwrite the palette with system colours.
  active_ = true;
  MakeObjects();
  return true;
}

void Skin::Unload() {
  active_ = false;
  name_.clear();
  fontFace_ = L"Tahoma";
  fontSize_ = 11;
  MakeObjects();
}

void Skin::FreeObjects() {
  for (GdiBrush& b : brushes_) b.reset();
  for (GdiFont* f : {&font_, &boldFont_, &captionFont_}) f->reset();
}

// Replaces the fonts and hands the old ones to the caller, who then owns them. Their handles stay
// valid until the set is freed, so windows can be given the new fonts first.
Skin::FontSet Skin::TakeFonts() {
  // Moving leaves the members null, so the reset calls in MakeFonts delete nothing here.
  FontSet old{{std::move(font_), std::move(boldFont_), std::move(captionFont_)}};
  MakeFonts();
  return old;
}

void Skin::FontSet::Free() {
  for (GdiFont& f : fonts) f.reset();
}

void Skin::MakeFonts() {
  // Heights in layout units: the fonts follow the DPI.
  auto make = [&](int size, int weight) {
    // A negative height asks for the character height rather than the cell height, which would
    // include internal leading.
    return CreateFontW(-Scale(size), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, fontFace_.c_str());
  };
  // reset deletes the font held before, so windows still using it need the detour through
  // TakeFonts.
  font_.reset(make(fontSize_, FW_NORMAL));
  boldFont_.reset(make(fontSize_, FW_BOLD));
  captionFont_.reset(make(captionFontSize_, FW_BOLD));
}

// Deletes all brushes and fonts and makes them anew. Call it after any change to active_, the
// palette or the font settings.
void Skin::MakeObjects() {
  FreeObjects();
  // Only the inactive state refreshes the colours; an active skin keeps those that Load has put
  // there.
  if (!active_)
    for (int i = 0; i < static_cast<int>(SkinColor::Count); ++i)
      colors_[i] = SystemColor(static_cast<SkinColor>(i));
  for (int i = 0; i < static_cast<int>(SkinColor::Count); ++i)
    brushes_[i].reset(CreateSolidBrush(colors_[i]));
  MakeFonts();
}

// The sizes are stored unscaled and scaled on each call, so a change of scale needs no update
// here.
int Skin::CaptionHeight() const { return Scale(captionHeight_); }
int Skin::BorderWidth() const { return Scale(borderWidth_); }
int Skin::Radius() const { return Scale(radius_); }

COLORREF Skin::Color(SkinColor c) const { return colors_[static_cast<int>(c)]; }
// The skin keeps ownership: callers must not delete the brush, and should fetch it again after a
// rebuild.
HBRUSH Skin::Brush(SkinColor c) const { return brushes_[static_cast<int>(c)].get(); }

void Skin::Gradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) const {
  const int h = r.bottom - r.top;
  if (h <= 0 || r.right <= r.left) return;
  // One line per step: small parts, no extra library.
  for (int y = 0; y < h; ++y) {
    RECT line{r.left, r.top + y, r.right, r.top + y + 1};
    // The share runs from 0 in the first row to 100 in the last: five rows get 0, 25, 50, 75 and
    // 100. A single row takes the top colour, which also avoids dividing by zero.
    FillRectColor(dc, line, Mix(top, bottom, h > 1 ? y * 100 / (h - 1) : 0));
  }
}

void Skin::Outline(HDC dc, const RECT& r, COLORREF color, int radius) const {
  Pen p(dc, color);
  // RoundRect and Rectangle also fill with the current brush; the hollow one leaves the inside as
  // it was.
  Selected hollow(dc, GetStockObject(NULL_BRUSH));
  // RoundRect takes the full width and height of the corner ellipse, hence twice the radius. Zero
  // or less gives square corners.
  if (radius > 0)
    RoundRect(dc, r.left, r.top, r.right, r.bottom, radius * 2, radius * 2);
  else
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

void Skin::ButtonFace(HDC dc, const RECT& r, unsigned state) const {
  if (!active_) {
    if (state & kFlat) {
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      if (state & (kHot | kPressed)) {
        RECT e = r;
        DrawEdge(dc, &e, (state & kPressed) ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      }
    } else {
      RECT e = r;
      DrawFrameControl(dc, &e, DFC_BUTTON,
                       DFCS_BUTTONPUSH | ((state & kPressed) ? DFCS_PUSHED : 0));
    }
    return;
  }
  // An idle flat button draws nothing, not even when disabled, so its background must be painted
  // by the caller.
  const bool flatIdle = (state & kFlat) && !(state & (kHot | kPressed | kFocused));
  if (flatIdle) return;
  COLORREF top = Color(SkinColor::ButtonTop), bottom = Color(SkinColor::ButtonBottom);
  COLORREF border = Color(SkinColor::Border);
  // The order sets the priority: disabled beats pressed, and pressed beats hot. A button that is
  // both hot and pressed thus looks pressed.
  if (state & kDisabled) {
    top = bottom = Color(SkinColor::Face);
    border = Mix(border, Color(SkinColor::Face), 50);
  } else if (state & kPressed) {
    top = Color(SkinColor::PressedTop);
    bottom = Color(SkinColor::PressedBottom);
    border = Color(SkinColor::Accent);
  } else if (state & kHot) {
    top = Color(SkinColor::HotTop);
    bottom = Color(SkinColor::HotBottom);
    border = Mix(border, Color(SkinColor::Accent), 60);
  } else if (state & kFlat) {  // focused flat button
    top = bottom = Mix(Color(SkinColor::Face), Color(SkinColor::HotBottom), 40);
  }
  // The gradient fills whole rows, so this region cuts its corners to the shape of the outline.
  // Regions use device units, so the DC is expected to have its default mapping and origin.
  GdiRegion rgn(
      CreateRoundRectRgn(r.left, r.top, r.right + 1, r.bottom + 1, Radius() * 2, Radius() * 2));
  SelectClipRgn(dc, rgn.get());
  Gradient(dc, r, top, bottom);
  // Removes clipping altogether; a clip region the caller had set before is not restored.
  SelectClipRgn(dc, nullptr);
  Outline(dc, r, border, Radius());
  if ((state & kFocused) && !(state & kDisabled)) {
    RECT f{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // The ring lies one pixel further in, so its radius is one smaller. A skin radius of 0 gives
    // -1 here, which Outline treats as square corners.
    Outline(dc, f, Mix(Color(SkinColor::Accent), Color(SkinColor::Light), 45), Radius() - 1);
  }
}

void Skin::CheckBox(HDC dc, const RECT& box, unsigned state) const {
  if (!active_) {
    RECT e = box;
    DrawFrameControl(dc, &e, DFC_BUTTON,
                     DFCS_BUTTONCHECK | ((state & kChecked) ? DFCS_CHECKED : 0) |
                         ((state & kDisabled) ? DFCS_INACTIVE : 0) |
                         ((state & kPressed) ? DFCS_PUSHED : 0));
    return;
  }
  const bool off = state & kDisabled;
  Gradient(dc, box, Color(SkinColor::Window),
           off ? Color(SkinColor::Window)
               : Mix(Color(SkinColor::Window), Color(SkinColor::HotBottom), 55));
  COLORREF border = off                           ? Color(SkinColor::DisabledText)
                    : (state & (kHot | kPressed)) ? Color(SkinColor::Accent)
                                                  : Color(SkinColor::Border);
  Outline(dc, box, border, 2);
  if (state & kChecked) {
    const int w = box.right - box.left, x = box.left, y = box.top;
    // The stroke grows with the box but stays at least 2 wide: a box of 13 gets 2, one of 26 gets
    // 4.
    Pen p(dc, off ? Color(SkinColor::DisabledText) : Color(SkinColor::Accent), std::max(2, w / 6));
    // The tick is laid out on a grid of 13 units. A box 13 wide gets the points (3,7), (5,9) and
    // (10,4). Both axes use the width, so the box should be square.
    POINT pts[] = {{x + w * 3 / 13, y + w * 7 / 13},
                   {x + w * 5 / 13, y + w * 9 / 13},
                   {x + w * 10 / 13, y + w * 4 / 13}};
    Polyline(dc, pts, 3);
  }
}

void Skin::RadioButton(HDC dc, const RECT& box, unsigned state) const {
  if (!active_) {
    RECT e = box;
    DrawFrameControl(dc, &e, DFC_BUTTON,
                     DFCS_BUTTONRADIO | ((state & kChecked) ? DFCS_CHECKED : 0) |
                         ((state & kDisabled) ? DFCS_INACTIVE : 0) |
                         ((state & kPressed) ? DFCS_PUSHED : 0));
    return;
  }
  const bool off = state & kDisabled;
  COLORREF border = off                           ? Color(SkinColor::DisabledText)
                    : (state & (kHot | kPressed)) ? Color(SkinColor::Accent)
                                                  : Color(SkinColor::Border);
  {
    Pen p(dc, border);
    Fill f(dc, Color(SkinColor::Window));
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
  }
  if (state & kChecked) {
    // The dot keeps about two fifths of the width: for a box of 13 the inset is 3, which leaves 7.
    const int w = box.right - box.left, inset = w * 3 / 10;
    COLORREF dot = off ? Color(SkinColor::DisabledText) : Color(SkinColor::Accent);
    Pen p(dc, dot);
    Fill f(dc, dot);
    Ellipse(dc, box.left + inset, box.top + inset, box.right - inset, box.bottom - inset);
  }
}

void Skin::GroupFrame(HDC dc, const RECT& r, const std::wstring& caption, bool enabled) const {
  Selected font(dc, active_ ? BoldFont() : Font());
  SIZE ts{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &ts);
  // The frame starts at half the caption's height, so its top line runs through the middle of the
  // text; a caption 14 high moves it down by 7.
  RECT frame{r.left, r.top + ts.cy / 2, r.right, r.bottom};
  if (active_) {
    RECT inner{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    FillRectColor(dc, inner, Mix(Color(SkinColor::Face), Color(SkinColor::Light), 45));
    Outline(dc, frame, Mix(Color(SkinColor::Border), Color(SkinColor::Face), 35), Radius());
  } else {
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  }
  if (!caption.empty()) {
    RECT tr{r.left + 8, r.top, r.left + 8 + ts.cx + 4, r.top + ts.cy};
    // Wipes out the piece of frame line behind the caption, so it must come after the frame is
    // drawn.
    FillRectColor(dc, tr, Color(SkinColor::Face));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? Color(SkinColor::GroupText) : Color(SkinColor::DisabledText));
    tr.left += 2;
    // DT_NOPREFIX draws an ampersand as it stands, in agreement with GetTextExtentPoint32W above,
    // which counts it as an ordinary character.
    DrawTextW(dc, caption.c_str(), -1, &tr, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void Skin::Bevel(HDC dc, const RECT& r) const {
  if (!active_) {
    RECT e = r;
    FillRect(dc, &e, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &e, BDR_RAISEDINNER, BF_RECT);
    return;
  }
  Gradient(dc, r, Color(SkinColor::BarTop), Color(SkinColor::BarBottom));
  Outline(dc, r, Mix(Color(SkinColor::Border), Color(SkinColor::Face), 30), 0);
  // Drawn last, so the stripe also covers the left edge of the outline.
  RECT accent{r.left, r.top, r.left + 3, r.bottom};
  FillRectColor(dc, accent, Color(SkinColor::Accent));
}

// `r` is a copy and may be shifted freely. The font is restored on return, but the text colour and
// the transparent background mode stay set in the DC.
void Skin::Text(HDC dc, const std::wstring& text, RECT r, UINT format, unsigned state,
                HFONT font) const {
  Selected selected(dc, font ? font : Font());
  SetBkMode(dc, TRANSPARENT);
  if ((state & kDisabled) && !active_) {
    // The system look: embossed grey text.
    OffsetRect(&r, 1, 1);
    // The light copy goes first, one pixel down and to the right, and the grey text then covers
    // most of it; the other order would put the highlight on top.
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextW(dc, text.c_str(), -1, &r, format);
    OffsetRect(&r, -1, -1);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  } else {
    SetTextColor(dc, (state & kDisabled) ? Color(SkinColor::DisabledText) : Color(SkinColor::Text));
  }
  DrawTextW(dc, text.c_str(), -1, &r, format);
}

void Skin::Tab(HDC dc, const RECT& r, const std::wstring& text, bool selected, bool focused) const {
  RECT t = r;
  if (!active_) {
    FillRect(dc, &t, GetSysColorBrush(COLOR_BTNFACE));
    if (!selected) t.top += 2;
    DrawEdge(dc, &t, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
  } else {
    // An unselected tab starts two pixels lower, so the selected one stands out.
    if (!selected) t.top += 2;
    // The region reaches 8 below the tab, which moves its rounded lower corners out of the painted
    // area; only the upper ones show. The ellipse of 8 matches the outline radius of 4 below.
    GdiRegion rgn(CreateRoundRectRgn(t.left, t.top, t.right + 1, t.bottom + 8, 8, 8));
    SelectClipRgn(dc, rgn.get());
    if (selected)
      Gradient(dc, t, Color(SkinColor::Light), Color(SkinColor::Face));
    else
      Gradient(dc, t, Mix(Color(SkinColor::TabFace), Color(SkinColor::Light), 40),
               Color(SkinColor::TabFace));
    SelectClipRgn(dc, nullptr);
    RECT o{t.left, t.top, t.right, t.bottom + 8};
    // The outline is 8 too tall as well, and this clip cuts off its lower part, so the tab stays
    // open at the bottom.
    GdiRegion clip(CreateRectRgn(t.left, t.top, t.right + 1, selected ? t.bottom + 1 : t.bottom));
    SelectClipRgn(dc, clip.get());
    Outline(dc, o, Color(SkinColor::Border), 4);
    SelectClipRgn(dc, nullptr);
    if (selected) {
      RECT line{t.left + 2, t.top, t.right - 2, t.top + 3};
      FillRectColor(dc, line, Color(SkinColor::Accent));
      // Covers the tab's last row and the row beneath it, so a selected tab runs into the page. A
      // body bordering on the tab must therefore be drawn first, or its top line would close the
      // gap.
      RECT gap{t.left + 1, t.bottom - 1, t.right - 1, t.bottom + 1};
      FillRectColor(dc, gap, Color(SkinColor::Face));
    }
  }
  RECT tr = t;
  // Makes the text area start two pixels below r.top in either state, as an unselected tab was
  // already lowered. The caption therefore keeps its height when the selection changes.
  tr.top += selected ? 2 : 0;
  Text(dc, text, tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kNormal,
       selected && active_ ? BoldFont() : Font());
  if (focused) {
    RECT f{tr.left + 4, tr.top + 3, tr.right - 4, tr.bottom - 2};
    SetTextColor(dc, Color(SkinColor::Text));
    // DrawFocusRect inverts pixels, so drawing it twice in the same place removes it; the tab has
    // to be repainted first.
    DrawFocusRect(dc, &f);
  }
}

void Skin::TabBody(HDC dc, const RECT& r) const {
  if (!active_) {
    RECT e = r;
    FillRect(dc, &e, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &e, EDGE_RAISED, BF_RECT | BF_SOFT);
    return;
  }
  FillRect(dc, &r, Brush(SkinColor::Face));
  Outline(dc, r, Color(SkinColor::Border), 0);
}

void Skin::Progress(HDC dc, const RECT& r, int position, int low, int high) const {
  // At least 1, so an empty or reversed range can't divide by zero.
  const int span = std::max(1, high - low);
  const int pos = std::clamp(position - low, 0, span);
  if (!active_) {
    RECT e = r;
    FillRect(dc, &e, GetSysColorBrush(COLOR_BTNFACE));
    // BF_ADJUST shrinks `e` to the area inside the edge, and the fill below is measured from that.
    DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    const int w = (e.right - e.left) * pos / span;
    RECT fill{e.left, e.top, e.left + w, e.bottom};
    FillRect(dc, &fill, GetSysColorBrush(COLOR_HIGHLIGHT));
    return;
  }
  RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  Gradient(dc, inner, Mix(Color(SkinColor::Window), Color(SkinColor::Face), 70),
           Color(SkinColor::Window));
  // With a range of 10 to 50 and position 30, pos is 20 of 40, so an inner width of 200 is filled
  // to 100.
  const int w = (inner.right - inner.left) * pos / span;
  if (w > 0) {
    RECT fill{inner.left, inner.top, inner.left + w, inner.bottom};
    Gradient(dc, fill, Mix(Color(SkinColor::Accent), Color(SkinColor::Light), 35),
             Color(SkinColor::Accent));
  }
  Outline(dc, r, Color(SkinColor::Border), 3);
}

void Skin::TrackChannel(HDC dc, const RECT& r) const {
  // A band 4 high around the middle: a rectangle from 0 to 20 gives 8 to 12. There is no separate
  // system branch, as the palette already holds system colours then.
  RECT c{r.left, (r.top + r.bottom) / 2 - 2, r.right, (r.top + r.bottom) / 2 + 2};
  Gradient(dc, c, Mix(Color(SkinColor::Border), Color(SkinColor::Face), 40),
           Color(SkinColor::Window));
  Outline(dc, c, Color(SkinColor::Border), 2);
}

void Skin::TrackThumb(HDC dc, const RECT& r, unsigned state) const {
  RECT t = r;
  // The focus bit is masked out, so the thumb itself never gets a focus ring.
  ButtonFace(dc, t, state & ~kFocused);
  RECT grip{(t.left + t.right) / 2 - 1, t.top + 4, (t.left + t.right) / 2 + 1, t.bottom - 4};
  FillRectColor(dc, grip,
                (state & kDisabled) ? Color(SkinColor::DisabledText) : Color(SkinColor::Accent));
}

void Skin::Bar(HDC dc, const RECT& r) const {
  if (!active_) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  Gradient(dc, r, Color(SkinColor::BarTop), Color(SkinColor::BarBottom));
}

void Skin::GlyphAt(HDC dc, const RECT& r, Glyph g, COLORREF color) const {
  // The glyph fills the largest centred square. In an area 32 wide and 20 high, s is 20, x0 is 6
  // and y0 is 0, and grid point (8,4) lands on (16,5).
  const int s = std::min(r.right - r.left, r.bottom - r.top);
  const int x0 = (r.left + r.right - s) / 2, y0 = (r.top + r.bottom - s) / 2;
  // Points on a 16 x 16 design grid.
  auto P = [&](int x, int y) { return POINT{x0 + x * s / 16, y0 + y * s / 16}; };
  // Strokes grow with the glyph, 2 at a size of 16, and never fall to zero.
  const int thick = std::max(1, s / 8);
  // Polygon joins the last point to the first, so the lists below don't repeat the starting point.
  auto poly = [&](std::initializer_list<POINT> pts, COLORREF fill) {
    Pen p(dc, color);
    Fill f(dc, fill);
    std::vector<POINT> v(pts);
    Polygon(dc, v.data(), static_cast<int>(v.size()));
  };
  auto line = [&](std::initializer_list<POINT> pts, int width) {
    Pen p(dc, color, width);
    std::vector<POINT> v(pts);
    Polyline(dc, v.data(), static_cast<int>(v.size()));
  };
  auto rect = [&](POINT a, POINT b, COLORREF fill) {
    Pen p(dc, color);
    Fill f(dc, fill);
    Rectangle(dc, a.x, a.y, b.x, b.y);
  };
  const COLORREF paper = Color(SkinColor::Window);
  switch (g) {
    case Glyph::None:
      break;
    case Glyph::Add:
      rect(P(2, 1), P(11, 15), paper);
      line({P(4, 5), P(9, 5)}, 1);
      line({P(4, 8), P(9, 8)}, 1);
      // The badge comes after the page and its lines, since its fill has to cover them.
      poly({P(10, 8), P(12, 8), P(12, 10), P(14, 10), P(14, 12), P(12, 12), P(12, 14), P(10, 14),
            P(10, 12), P(8, 12), P(8, 10), P(10, 10)},
           RGB(0x2E, 0x9E, 0x48));
      break;
    case Glyph::Delete:
      rect(P(2, 1), P(11, 15), paper);
      line({P(4, 5), P(9, 5)}, 1);
      line({P(4, 8), P(9, 8)}, 1);
      poly({P(8, 10), P(15, 10), P(15, 13), P(8, 13)}, RGB(0xD0, 0x45, 0x3A));
      break;
    case Glyph::Clear:
      poly({P(3, 4), P(13, 4), P(12, 15), P(4, 15)}, paper);
      rect(P(2, 2), P(14, 4), RGB(0xD0, 0x45, 0x3A));
      line({P(6, 6), P(6, 13)}, 1);
      line({P(8, 6), P(8, 13)}, 1);
      line({P(10, 6), P(10, 13)}, 1);
      break;
    case Glyph::Up:
      poly({P(8, 4), P(13, 11), P(3, 11)}, color);
      break;
    case Glyph::Down:
      poly({P(3, 5), P(13, 5), P(8, 12)}, color);
      break;
    case Glyph::Reverse:
      poly({P(5, 2), P(9, 7), P(1, 7)}, color);
      line({P(5, 7), P(5, 14)}, thick);
      poly({P(7, 9), P(15, 9), P(11, 14)}, color);
      line({P(11, 2), P(11, 9)}, thick);
      break;
    case Glyph::Play:
      poly({P(4, 2), P(13, 8), P(4, 14)}, RGB(0x2E, 0x9E, 0x48));
      break;
    case Glyph::Stop:
      rect(P(3, 3), P(13, 13), RGB(0xD0, 0x45, 0x3A));
      break;
    case Glyph::Next:
      poly({P(2, 6), P(8, 6), P(8, 2), P(14, 8), P(8, 14), P(8, 10), P(2, 10)}, color);
      break;
    case Glyph::Folder:
      poly({P(1, 3), P(6, 3), P(7, 5), P(15, 5), P(15, 14), P(1, 14)}, RGB(0xF2, 0xC2, 0x4E));
      break;
    case Glyph::AddFolder:
      poly({P(0, 3), P(5, 3), P(6, 5), P(13, 5), P(13, 13), P(0, 13)}, RGB(0xF2, 0xC2, 0x4E));
      poly({P(10, 8), P(12, 8), P(12, 10), P(14, 10), P(14, 12), P(12, 12), P(12, 14), P(10, 14),
            P(10, 12), P(8, 12), P(8, 10), P(10, 10)},
           RGB(0x2E, 0x9E, 0x48));
      break;
    case Glyph::Mail:
      rect(P(1, 3), P(15, 13), paper);
      line({P(1, 3), P(8, 9), P(15, 3)}, 1);
      break;
    case Glyph::Preview:
    case Glyph::PreviewIdle: {
      // Both states share one drawing; the idle one only swaps the colours for greys.
      const bool ready = g == Glyph::Preview;
      rect(P(1, 2), P(15, 12), ready ? RGB(0x8C, 0xC4, 0xF0) : RGB(0xD4, 0xD8, 0xDE));
      poly({P(2, 11), P(6, 6), P(9, 9), P(11, 7), P(14, 11)},
           ready ? RGB(0x2E, 0x9E, 0x48) : RGB(0xA4, 0xAA, 0xB2));
      rect(P(6, 13), P(10, 15), color);
      break;
    }
    case Glyph::Install:
    case Glyph::InstallIdle:
      rect(P(1, 10), P(15, 15), paper);
      poly({P(6, 1), P(10, 1), P(10, 6), P(13, 6), P(8, 11), P(3, 6), P(6, 6)},
           g == Glyph::Install ? RGB(0x2E, 0x9E, 0x48) : RGB(0xA4, 0xAA, 0xB2));
      break;
    case Glyph::Build: {
      // A cog: eight teeth around a hub.
      std::vector<POINT> pts;
      const double cx = x0 + s / 2.0, cy = y0 + s / 2.0;
      for (int i = 0; i < 32; ++i) {
        const double a = i * 3.14159265358979 / 16;
        // Points alternate in pairs between the outer and inner radius, so four points make one
        // tooth and 32 make eight. At a size of 100 the radii are 47 and 34.
        const double rad = ((i / 2) % 2 == 0 ? 0.47 : 0.34) * s;
        pts.push_back(
            {static_cast<LONG>(cx + rad * std::cos(a)), static_cast<LONG>(cy + rad * std::sin(a))});
      }
      {
        // The inner scope puts the old pen and brush back before the hub selects its own.
        Pen p(dc, color);
        Fill f(dc, RGB(0x9A, 0xA9, 0xBC));
        Polygon(dc, pts.data(), static_cast<int>(pts.size()));
      }
      Pen p(dc, color);
      Fill f(dc, paper);
      const int hub = s / 7;
      Ellipse(dc, static_cast<int>(cx) - hub, static_cast<int>(cy) - hub,
              static_cast<int>(cx) + hub, static_cast<int>(cy) + hub);
      break;
    }
    case Glyph::Close:
      line({P(4, 4), P(12, 12)}, thick);
      line({P(12, 4), P(4, 12)}, thick);
      break;
    case Glyph::Minimise:
      line({P(4, 12), P(12, 12)}, thick);
      break;
    case Glyph::RollUp:
      line({P(4, 10), P(8, 6), P(12, 10)}, thick);
      break;
    case Glyph::Tray:
      line({P(3, 13), P(13, 13)}, thick);
      line({P(8, 3), P(8, 10)}, thick);
      line({P(5, 7), P(8, 10), P(11, 7)}, thick);
      break;
    case Glyph::SystemMenu:
      // Two fanned cards, the program's mark.
      poly({P(2, 4), P(9, 2), P(11, 12), P(4, 14)}, RGB(0x8C, 0xC4, 0xF0));
      // The front card is drawn second so that it overlaps the one behind.
      poly({P(6, 3), P(13, 3), P(13, 14), P(6, 14)}, paper);
      poly({P(9, 6), P(10, 8), P(12, 8), P(10, 10), P(11, 12), P(9, 11), P(7, 12), P(8, 10),
            P(6, 8), P(8, 8)},
           RGB(0xF2, 0xC2, 0x4E));
      break;
  }
}

namespace {
RECT ClientRect(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}
}  // namespace

// The bitmap is made to suit the target, because one made for a fresh memory DC would be
// monochrome. Each side is at least 1, as a zero size would also give a monochrome bitmap. right
// and bottom serve as width and height, so the rectangle must start at 0,0. The new bitmap has no
// defined content; painters must cover all of it.
PaintBuffer::PaintBuffer(HDC target, const RECT& client)
    : target_(target),
      rc_(client),
      bmp_(CreateCompatibleBitmap(target, std::max<LONG>(1, rc_.right),
                                  std::max<LONG>(1, rc_.bottom))),
      mem_(target, bmp_.get()) {}

PaintBuffer::~PaintBuffer() {
  // Runs before the members are destroyed, so the memory DC still has the bitmap. The target DC
  // must outlive this object.
  BitBlt(target_, 0, 0, rc_.right, rc_.bottom, mem_.get(), 0, 0, SRCCOPY);
}

// The buffer draws on the paint DC, so paint_ has to be constructed first. Destruction goes the
// other way round: the picture is copied, then EndPaint runs.
BufferedPaint::BufferedPaint(HWND hwnd) : paint_(hwnd), buffer_(paint_.get(), ClientRect(hwnd)) {}

}  // namespace glimmer

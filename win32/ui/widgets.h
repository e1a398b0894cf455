#pragma once
// Our thin widget layer over Win32: containers that host controls and pass
// their notifications up, skinned buttons, check boxes and radio buttons of
// our own, group frames and panels, an image box, hints, and creation
// helpers for the common controls (list box, edit, drop-down list, track bar,
// up-down, progress bar, status bar, tab control) that put the skin on them.
#include <windows.h>

// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/imaging/bitmap.h"
#include "win32/ui/dpi.h"
#include "win32/ui/skin.h"
#include "win32/ui/window.h"

namespace glimmer {

// Subclasses a control; the handler returns true when it handled the
// message (result in `result`). Exceptions become the standard error box.
using SubclassHandler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
void Subclass(HWND hwnd, SubclassHandler handler);

// A child window that hosts controls. It paints the skin's face, colours its
// static and edit children, skins track bars, and hands WM_COMMAND,
// WM_NOTIFY and scroll messages to OnCommand/OnNotify/OnScroll, which by
// default pass them on to the parent.
class Container : public Window {
 public:
  void CreateChild(HWND parent, int x, int y, int width, int height, DWORD style = 0);
  // The ground under the children (the skin's face unless changed).
  void SetBackground(COLORREF color);
  // Enables or disables every child, and redraws.
  void EnableChildren(bool enabled);

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void OnPaint(HDC dc, const RECT& client) override;
  bool OnEraseBackground(HDC) override { return true; }  // OnPaint covers it all
  virtual void Paint(HDC dc, const RECT& client);
  virtual void OnCommand(int id, int code, HWND control);
  // Return true with `result` set when handled.
  virtual bool OnNotify(NMHDR* header, LRESULT& result);
  virtual void OnScroll(HWND control, int code);
  COLORREF background() const { return background_; }

 private:
  COLORREF background_ = CLR_INVALID;
  GdiBrush brush_;
};

// A captioned group frame whose children lie inside it.
class Group : public Container {
 public:
  void Create(HWND parent, const std::string& caption, int x, int y, int width, int height);
  void SetEnabledLook(bool enabled);

 protected:
  void Paint(HDC dc, const RECT& client) override;
  std::wstring caption_;
  bool enabled_ = true;
};

// A raised panel with its caption on the left.
class Panel : public Container {
 public:
  void Create(HWND parent, const std::string& caption, int x, int y, int width, int height);

 protected:
  void Paint(HDC dc, const RECT& client) override;

 private:
  std::wstring caption_;
};

enum class ButtonKind {
  Push,     // a push button with its caption
  Glyph,    // a skinned button showing only its glyph (with a hint)
  Speed,    // a small flat button with a glyph
  Flat,     // a flat button: glyph, then caption
  FlatTop,  // a flat button: glyph above the caption
  Check,
  Radio,
};

// Our own button: one class for every kind, drawn by the skin. It answers
// BM_CLICK, BM_GETCHECK and BM_SETCHECK like a system button and tells its
// parent BN_CLICKED, so dialog keyboard handling and tests can drive it.
class SkinButton : public Window {
 public:
  void Create(HWND parent, int id, ButtonKind kind, const std::string& text, int x, int y,
              int width, int height, Glyph glyph = Glyph::None, DWORD style = 0);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  void SetGlyph(Glyph glyph);

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void OnPaint(HDC dc, const RECT& client) override;
  bool OnEraseBackground(HDC) override { return true; }  // OnPaint covers it all

 private:
  void Click();
  void Paint(HDC dc, const RECT& r);
  ButtonKind kind_ = ButtonKind::Push;
  Glyph glyph_ = Glyph::None;
  bool checked_ = false, hot_ = false, pressed_ = false, spaceDown_ = false;
};

// A group of radio buttons in columns with one selected item (-1: none). It
// tells its parent BN_CLICKED (with its own id) when the user changes the item.
class RadioGroup : public Group {
 public:
  void Create(HWND parent, int id, const std::string& caption,
              const std::vector<std::string>& items, int columns, int x, int y, int width,
              int height);
  int ItemIndex() const { return index_; }
  void SetItemIndex(int index);  // no notification

 protected:
  void OnCommand(int id, int code, HWND control) override;

 private:
  int id_ = 0, index_ = -1;
  std::vector<std::unique_ptr<SkinButton>> buttons_;
};

// Shows a picture as large as its area allows, with its proportions kept.
class ImageBox : public Window {
 public:
  void Create(HWND parent, int x, int y, int width, int height);
  void SetPicture(const Bitmap* picture);  // nullptr clears
  bool HasPicture() const { return !picture_.empty(); }

 protected:
  void OnPaint(HDC dc, const RECT& client) override;
  bool OnEraseBackground(HDC) override { return true; }  // OnPaint covers it all

 private:
  Bitmap picture_;  // 32-bit, as a DIB takes it
};

// Hints: one tooltip window for a top-level window's controls.
class Hints {
 public:
  void Create(HWND owner);
  void Set(HWND control, const std::string& text);

 private:
  HWND tip_ = nullptr;
  std::vector<HWND> tools_;
};

// Creation helpers for plain and common controls, skinned when the skin is on.
HWND MakeLabel(HWND parent, const std::string& text, int x, int y, int width, int height,
               DWORD style = SS_LEFT);
// A label's own text colour (instead of the skin's text colour), and the
// colour it has: its own, or the fallback.
void SetLabelColor(HWND label, COLORREF color);
COLORREF LabelColor(HWND label, COLORREF fallback);
HWND MakeEdit(HWND parent, int id, int x, int y, int width, int height, DWORD style = 0);
HWND MakeListBox(HWND parent, int id, int x, int y, int width, int height);
HWND MakeTrackBar(HWND parent, int id, int x, int y, int width, int height, int low, int high);
HWND MakeUpDown(HWND parent, int id, HWND buddy, int low, int high);
// A drop-down list to choose one of `items` (CBS_DROPDOWNLIST); `height`
// is the field's with its list dropped. Tells its parent CBN_SELCHANGE.
HWND MakeDropDownList(HWND parent, int id, int x, int y, int width, int height,
                      const std::vector<std::string>& items);
HWND MakeProgress(HWND parent, int id, int x, int y, int width, int height, int low, int high);
HWND MakeStatusBar(HWND parent, int id, const std::vector<int>& partWidths);
HWND MakeTabControl(HWND parent, int id, int x, int y, int width, int height,
                    const std::vector<std::string>& captions);

// Text of a window as UTF-8, and the other way.
std::string WindowText(HWND hwnd);
void SetWindowTextUtf8(HWND hwnd, const std::string& text);

}  // namespace glimmer

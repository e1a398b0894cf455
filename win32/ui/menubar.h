#pragma once
// A skinned menu bar that lives in the client area: top-level captions drawn
// by the skin, popups opened by the mouse, by Alt + access key and by F10.
// With the skin on, the popups are drawn by the skin too (owner-drawn); the
// owner window passes WM_MEASUREITEM, WM_DRAWITEM and WM_MENUCHAR to
// HandleOwnerMessage. Chosen items reach the owner as WM_COMMAND.
#include <windows.h>

#include <list>
#include <string>
#include <vector>

#include "win32/ui/window.h"

namespace glimmer {

struct MenuItem {
  std::string text;  // "&Load Project"; "-" is a separator
  UINT id = 0;
  std::string shortcut;  // shown on the right: "Ctrl+O"
};

class MenuBar : public Window {
 public:
  void Create(HWND owner, int x, int y, int width, int height);
  int AddMenu(const std::string& caption, const std::vector<MenuItem>& items);
  void AppendItem(int menu, const MenuItem& item);
  void SetChecked(UINT id, bool checked);
  bool IsChecked(UINT id) const;
  // A disabled item is drawn grey and cannot be chosen.
  void SetEnabled(UINT id, bool enabled);
  // Opens the menu whose caption has this access key; false when none has.
  bool OpenByAccessKey(wchar_t key);
  void Open(int index);
  bool HandleOwnerMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void OnPaint(HDC dc, const RECT& client) override;
  bool OnEraseBackground(HDC) override { return true; }  // OnPaint covers it all

 private:
  struct Menu {
    std::wstring caption;
    HMENU popup = nullptr;
    std::list<MenuItem> items;  // stable addresses: owner-drawn item data
    RECT rect{};
  };
  void Layout();
  int ItemAt(POINT pt) const;
  void Paint(HDC dc, const RECT& r);
  HWND owner_ = nullptr;
  std::list<Menu> menus_;
  int hot_ = -1, open_ = -1;
};

}  // namespace glimmer

#pragma once
// The Effects page of the wizard: the effect tree (vttEffectsList) with
// tri-state check boxes, the preview of the focused effect on the user's own
// pictures (pnl_effectpre, playing our transition component), and "Select
// all". The tree's model is the composer state's effectTree; this page
// mirrors it in a tree view and turns clicks into calls on it.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/catalogue/effect_tree.h"
#include "core/composer/state.h"
#include "core/transitions/transition_player.h"
#include "win32/composer/WizardSheet.h"
#include "win32/ui/widgets.h"
#include "win32/ui/window.h"

namespace glimmer {

// The transition component's window: shows the player's latest frame.
class TEffectPreviewPanel : public Window {
 public:
  TEffectPreviewPanel();
  ~TEffectPreviewPanel() override;
  void CreatePanel(HWND parent, int x, int y, int width, int height);
  TransitionPlayer& Player() { return *player_; }

 protected:
  void OnPaint(HDC dc, const RECT& client) override;
  bool OnEraseBackground(HDC) override { return true; }  // OnPaint covers it all

 private:
  std::unique_ptr<TransitionPlayer> player_;
};

class EffectsPage : public WizardSheet {
 public:
  explicit EffectsPage(TSaverForm& form);
  ~EffectsPage() override;

  // Shows the state's effect tree again: its nodes when the catalogue
  // changed them, else their check states.
  void Sync(StateAspect aspect) override;

  EffectTree& Tree();
  HWND TreeWindow() const { return treeView_; }
  bool PreviewChecked() const { return previewCheck_.Checked(); }

  static constexpr int kNodeHeight = 17;

 protected:
  void CreateControls() override;
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void OnControl(int id, int code, HWND control) override;
  bool OnNotify(NMHDR* nm, LRESULT& result) override;

 private:
  void BuildTreeItems();
  void RefreshStates();
  void TextRequest(NMTVDISPINFOW* info);
  void FocusChanged(EffectNode node);
  void ShowPreview(const std::string& path, uint8_t style);
  void ToggleItem(HTREEITEM item);
  void ReportOnce(EffectNode node, const std::string& message);

  HWND treeView_ = nullptr;            // vttEffectsList
  Panel previewPanel_;                 // "  Preview"
  SkinButton previewCheck_;            // scchkPreviewEffect
  SkinButton selectAllCheck_;          // chkSelectEffects, "Select all"
  TEffectPreviewPanel effectPreview_;  // pnl_effectpre
  HIMAGELIST checkImages_ = nullptr;
  std::vector<HTREEITEM> items_;  // in tree order
  std::wstring textBuffer_;
  std::set<std::pair<int, int>> reported_;  // nodes whose error was shown
};

}  // namespace glimmer

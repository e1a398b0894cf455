#pragma once
// The installer's only window.
#include "win32/ui/window.h"

namespace glimmer {

class TInstallerForm : public Window {
 public:
  void Show();

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void Paint(HDC dc);
};

}  // namespace glimmer

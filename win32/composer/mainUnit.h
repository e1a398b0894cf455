#pragma once
// The composer's main window.
#include "win32/ui/window.h"

namespace glimmer {

class TSaverForm : public Window {
 public:
  void Show();

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
};

}  // namespace glimmer

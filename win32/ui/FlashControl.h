#pragma once
// The Flash preview control: the operations the composer and the player use
// (the movie to load, setting a variable of the loaded movie). Until the SWF
// player is wired in it shows an empty (black) stage; the movie name and the
// variables are kept so the player can take over without changing callers.
#include <map>
#include <string>

#include "win32/ui/window.h"

namespace glimmer {

class FlashControl : public Window {
 public:
  void Create(HWND parent, int x, int y, int width, int height);
  // Loads a movie; a name that does not exist leaves the stage empty. The
  // variables of the previous movie are gone.
  void SetMovie(const std::string& movie);
  const std::string& Movie() const { return movie_; }
  void SetVariable(const std::string& name, const std::string& value);
  std::string GetVariable(const std::string& name) const;
  // 0 x 0 hides the control.
  void SetSize(int width, int height);

 protected:
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  std::string movie_;
  std::map<std::string, std::string> variables_;
};

}  // namespace glimmer

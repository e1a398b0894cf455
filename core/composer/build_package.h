#pragma once
// WritePackage and the progress steps of a build.
#include <string>

#include "core/composer/build.h"

namespace glimmer {

// StepProgress: the bar one step on (never past its maximum), then the text.
class BuildProgress {
 public:
  explicit BuildProgress(BuildHost& host) : host_(host) {}
  void Reset();
  void Step(const std::string& text);
  void Finish();  // the bar at its maximum
  int position() const { return position_; }

 private:
  BuildHost& host_;
  int position_ = 0;
};

// Appends the package to `saverPath`, which already holds the player image:
// settings (copied into `currentSettings`), pictures, animations and the
// placeholder, music, effects, the show options when one is on (with each
// picture's caption strings, dates in `shortDate`), frame, End and the
// trailer. False, after the "file not support" message, when a picture has
// an unsupported ending; other errors propagate.
bool WritePackage(const BuildRequest& request, const std::string& saverPath,
                  BuildProgress& progress, Dialogs& dialogs, const std::string& title,
                  SaverSettings& currentSettings, const ShortDateFormat& shortDate = {});

}  // namespace glimmer

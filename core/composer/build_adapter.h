#pragma once
// Between the wizard's state and the build and output features: the request
// a build reads from the state, the Build command on the state, and the
// targets of the three output buttons.
#include "core/composer/build.h"
#include "core/composer/output_actions.h"
#include "core/composer/state.h"

namespace glimmer {

// The build's inputs as the wizard holds them now.
BuildRequest MakeBuildRequest(ComposerState& state);

// The window's part of a build that the state does not hold: the pointer
// and the progress bar. The page, the music preview and the status text go
// through the state.
class BuildWindow {
 public:
  virtual ~BuildWindow() = default;
  virtual void SetBusyPointer(bool /*busy*/) {}
  virtual void SetProgress(int /*position*/) {}
};

// scButBuildClick on the state: SaverPath, InstallerPath and CurrentSettings
// follow the build on every path, an error included.
BuildStatus BuildFromState(ComposerState& state, ResourceSource& resources, BuildWindow& window,
                           int threads = 0);

OutputType CurrentOutputType(const ComposerState& state);
OutputTarget CurrentOutputTarget(const ComposerState& state);

}  // namespace glimmer

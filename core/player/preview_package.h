#pragma once
// The preview's own reading of a saver package. It unpacks pictures and
// animations under the show's fixed names but leaves the music and the frame
// alone (the preview is silent and frameless), and it drops the effects that
// are too heavy for the small monitor picture.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/package/settings.h"
#include "core/player/slide_show.h"

namespace glimmer {

// Effect numbers the preview never plays, even when the saver chose them.
// The settings dialog uses the same list.
extern const std::array<int, 19> PreviewExcludedEffects;
bool IsPreviewExcludedEffect(int effect);

// What the preview keeps from its package (the preview window's fields).
struct PreviewPackage {
  SaverSettings ActiveSettings = SaverSettings::Zero();
  int32_t ItemCount = 0;
  int32_t Interval = 0;
  std::vector<int> ChosenEffects;  // ascending, without the excluded ones
  std::vector<std::string> UnpackedFiles;
};

enum class PreviewLoadResult {
  NoPackage,  // the file carries no package
  Loaded,
  NoEffects,  // a picture saver left with no usable effect
};

// Called with the path of the animation with Index 0 as soon as it is on disk.
using PlayMovieFn = std::function<void(const std::string& path)>;

// Reads the package at the end of fileName and unpacks it into tempDir (which
// ends with a separator). Throws with the user's message for a damaged package
// or a file that cannot be written; what was read before stays in `out`.
PreviewLoadResult LoadPreviewPackage(const std::string& fileName, const std::string& tempDir,
                                     PreviewPackage& out, const PlayMovieFn& playMovie = {});

// The preview's one-second tick: the show's state machine with the preview's
// pace (the package's Interval, never the stored settings) and effects.
SlideShow MakePreviewShow(const PreviewPackage& package, const std::string& tempDir,
                          RandomIndex random);

}  // namespace glimmer

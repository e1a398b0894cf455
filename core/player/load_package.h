#pragma once
// The player's reading of its own package, for the show and for the preview
// alike: every item the policy keeps is unpacked to its fixed name in the
// temporary folder while the chunks are walked, the first music file and the
// first animation are announced as soon as they are on disk, and the settings
// and chosen effects are kept.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/package/settings.h"
#include "core/player/slide_show.h"

namespace glimmer {

// Effect numbers the preview never plays, even when the saver chose them:
// too heavy for the small monitor picture. The settings dialog uses the same
// list.
extern const std::array<int, 19> PreviewExcludedEffects;
bool IsPreviewExcludedEffect(int effect);

// What a mode unpacks of its package. The show takes everything; the preview
// is silent and frameless, copies the pictures without reading them and
// drops the excluded effects.
struct UnpackPolicy {
  bool music = true;          // Music chunks are unpacked and the first announced
  bool frame = true;          // the Frame chunk is unpacked
  bool checkPictures = true;  // a picture's JPEG header is read before it is written
  bool (*excludeEffect)(int effect) = nullptr;  // chosen effects this mode never plays
};
extern const UnpackPolicy kShowUnpack;
extern const UnpackPolicy kPreviewUnpack;

// What the player keeps from its package (the show and preview windows'
// fields of the same names).
struct LoadedPackage {
  SaverSettings ActiveSettings = SaverSettings::Zero();
  int32_t MusicCount = 0;
  int32_t ItemCount = 0;  // pictures or animations to show
  int32_t QuitMode = 0;
  int32_t Interval = 0;
  std::vector<int> ChosenEffects;  // ascending, without the policy's excluded ones
  ShowOptions Options;             // all off when the package has no Options chunk
  std::vector<std::string> ExtractedFiles;
  std::vector<std::string> MusicFiles;
};

// Called while the package is read, as soon as the item is unpacked.
class PackageEvents {
 public:
  virtual ~PackageEvents() = default;
  virtual void FirstMusicUnpacked(const std::string& path) = 0;  // the music with Index 0
  virtual void FirstMovieUnpacked(const std::string& path) = 0;  // the animation with Index 0
};

// What a walk unpacked of the items the show can play: pictures, and
// animations without the placeholder.
struct ShownItems {
  int32_t pictures = 0;
  int32_t animations = 0;
};

// The number of items the show plays: the count the settings give for their
// kind, but never more than the package carried. Throws PackageError ("...
// it holds nothing to show.") when that leaves nothing: a count of 0 or
// less, an unknown kind, or a kind without its chunks would show a black
// screen.
int32_t ShowableItemCount(const SaverSettings& settings, const ShownItems& items);
extern const char* const kNothingToShowText;

enum class LoadResult {
  NoPackage,  // the file carries no package
  Loaded,     // the End chunk was handled
  NoEffects,  // a picture saver whose effect list chooses nothing the mode plays
};

// Reads the package at the end of fileName and unpacks what `policy` keeps
// into tempDir (which ends with a separator). Pictures are named by their
// order in the package, so fpicsN.jpg is the N-th picture for any length of
// list. Throws with the user's message for a damaged package, one with
// nothing to show, a picture that is not JPEG (when the policy checks them)
// or a file that cannot be written; what was read before stays in `out`.
LoadResult LoadPackage(const std::string& fileName, const std::string& tempDir,
                       const UnpackPolicy& policy, LoadedPackage& out,
                       PackageEvents* events = nullptr);

// The slide show of a loaded package: its kind, count, pace, effects and
// order.
SlideShow MakeSlideShow(const LoadedPackage& package, const std::string& tempDir,
                        RandomIndex random);

}  // namespace glimmer

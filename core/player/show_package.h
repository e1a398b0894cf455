#pragma once
// The show's reading of its own package: every item is unpacked to its fixed
// name in the temporary folder while the chunks are walked, the first music
// file and the first animation are handed on as soon as they are on disk, and
// the settings and chosen effects are kept for the show.
#include <cstdint>
#include <string>
#include <vector>

#include "core/package/settings.h"

namespace glimmer {

// What the show keeps from its package (the show window's fields of the same
// names).
struct ShowPackage {
  SaverSettings ActiveSettings = SaverSettings::Zero();
  int32_t MusicCount = 0;
  int32_t ItemCount = 0;  // pictures or animations to show
  int32_t QuitMode = 0;
  int32_t Interval = 0;
  std::vector<int> ChosenEffects;  // ascending, in package order of chunks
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
  NoEffects,  // a picture saver whose effect list chooses nothing
};

// Reads the package at the end of fileName and unpacks it into tempDir (which
// ends with a separator). Pictures are named by their order in the package,
// so fpicsN.jpg is the N-th picture for any length of list. Throws with the user's message for a
// damaged package, one with nothing to show, a picture that is not JPEG or a file that cannot be
// written; what was read before stays in `out`.
LoadResult LoadPackage(const std::string& fileName, const std::string& tempDir, ShowPackage& out,
                       PackageEvents* events = nullptr);

}  // namespace glimmer

#pragma once
// The fixed texts the player shows in its message boxes. The show, the
// settings dialog and the preview share them.
namespace glimmer {

extern const char* const kNoPackageText;
extern const char* const kNoEffectsText;
extern const char* const kScreenTooSmallText;
// The application title of every mode: the caption of every box.
extern const char* const kPlayerTitle;

}  // namespace glimmer

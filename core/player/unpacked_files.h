#pragma once
// The fixed names under which every mode of the player unpacks a package into
// the temporary folder. Other savers and the preview rely on these names, so
// they depend only on the item's kind and index. Extensions come from the
// package and are checked, so a name never leaves the folder.
#include <cstdint>
#include <string>

namespace glimmer {

// tempDir ends with a separator.
std::string PictureFileName(const std::string& tempDir, int index);  // fpicsN.jpg
// fscreenN + extension (dot included); throws for an extension that is not
// a dot and letters or digits.
std::string MediaFileName(const std::string& tempDir, int index, const std::string& extension);
std::string SoundWrapperFileName(const std::string& tempDir);  // nofile.swf
std::string FrameFileName(const std::string& tempDir);         // Frame.jpg
// The animation the show moves on to: fscreenN.swf, whatever was stored.
std::string MovieFileName(const std::string& tempDir, int index);

}  // namespace glimmer

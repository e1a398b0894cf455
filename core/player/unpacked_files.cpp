/*
 * Creates and removes the folder a player process unpacks into, builds the paths of the files in
 * it, and defines the message texts the player's modes share. The path functions put a fixed name
 * directly after the given folder, so that folder must already end with a separator, as
 * UnpackFolder::path() does.
 */
#include "core/player/unpacked_files.h"

#include "core/base/file.h"
#include "core/package/settings.h"
#include "core/player/show_texts.h"

namespace glimmer {

const char* const kNoPackageText =
    "Initialize screen saver error. Try to create it over again please.";
const char* const kNoEffectsText =
    "Load effect data error, please recreate this screensaver and try again!";
const char* const kScreenTooSmallText =
    "Current screen is smaller than specified screen resolution.";
const char* const kPlayerTitle = "Glimmerdeck";

UnpackFolder::UnpackFolder(const std::string& tempFolder, uint32_t processId) {
  // Reuses the separator tempFolder ends with, so path_ keeps one style throughout.
  const char sep = tempFolder.empty() ? '\\' : tempFolder.back();
  const std::string folder = tempFolder + "glimmerdeck-" + std::to_string(processId);
  // Only a process of the same id can have left it, and that one is gone.
  if (DirectoryExists(folder)) RemoveFolderTree(folder);
  if (!MakeFolder(folder))
    throw FileError("Cannot create the folder \"" + folder + "\" for the screen saver's files.");
  // Set only once the folder exists. If the constructor throws, no destructor runs and nothing is
  // removed.
  path_ = folder + sep;
}

void UnpackFolder::Remove() {
  // After an explicit Remove the destructor's call does nothing, so the tree is deleted at most
  // once.
  if (removed_) return;
  removed_ = true;
  RemoveFolderTree(path_.substr(0, path_.size() - 1));
}

std::string PictureFileName(const std::string& tempDir, int index) {
  return tempDir + "fpics" + std::to_string(index) + ".jpg";
}

std::string MediaFileName(const std::string& tempDir, int index, const std::string& extension) {
  // Checked before the path is built, so a rejected extension never becomes part of a file name.
  CheckUnpackExtension(extension);
  return tempDir + "fscreen" + std::to_string(index) + extension;
}

std::string SoundWrapperFileName(const std::string& tempDir) { return tempDir + "nofile.swf"; }

std::string FrameFileName(const std::string& tempDir) { return tempDir + "Frame.jpg"; }

std::string MovieFileName(const std::string& tempDir, int index) {
  // Must match MediaFileName for the extension ".swf": both give fscreen2.swf for index 2.
  return tempDir + "fscreen" + std::to_string(index) + ".swf";
}

}  // namespace glimmer

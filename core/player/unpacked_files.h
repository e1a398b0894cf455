#pragma once
// The fixed names under which every mode of the player unpacks a package,
// inside a folder of the player process's own under the temporary folder, so
// savers, the show and the preview running at once never share a file. The
// names depend only on the item's kind and position. Extensions come from
// the package and are checked, so a name never leaves the folder.
#include <cstdint>
#include <string>

namespace glimmer {

// The folder one player process unpacks into: temporary folder +
// "glimmerdeck-" + the process id + separator. It is made empty when the
// process starts (a folder left by an earlier process of the same id is
// cleared) and removed, with everything in it, when the object goes: the
// files must be closed by then.
class UnpackFolder {
 public:
  // tempFolder ends with a separator. Throws FileError when the folder
  // cannot be made.
  UnpackFolder(const std::string& tempFolder, uint32_t processId);
  ~UnpackFolder() { Remove(); }
  UnpackFolder(const UnpackFolder&) = delete;
  UnpackFolder& operator=(const UnpackFolder&) = delete;

  // Ends with a separator: the TempDir of the player's modes.
  const std::string& path() const { return path_; }
  void Remove();

 private:
  std::string path_;
  bool removed_ = false;
};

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

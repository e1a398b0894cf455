#pragma once
// The Decorate page's two options, the frame and the image mask. Each is off
// or on: switching it on highlights its thumbnail panel and fills an empty
// path with the default file; switching it off removes the highlight and
// empties the path. Choosing a file sets the path and switches the option on.
// The thumbnail keeps the picture it was last given either way.
//
// The option works on the composer state's own fields (the check box state
// and FramePath or MaskPath), so the build and the project file see what the
// page did.
#include <functional>
#include <string>

#include "core/imaging/bitmap.h"
#include "core/platform/platform.h"

namespace glimmer {

// The separator of folder paths held as text (they end with it).
#ifdef _WIN32
constexpr char kPathDelim = '\\';
#else
constexpr char kPathDelim = '/';
#endif

// programFolder ends with its separator.
std::string FramesFolder(const std::string& programFolder);      // ...Frames\ .
std::string MasksFolder(const std::string& programFolder);       // ...Masks\ .
std::string DefaultFramePath(const std::string& programFolder);  // Frames\defalutFrm.bmp
std::string DefaultMaskPath(const std::string& programFolder);   // Masks\defaultMask.jpg

// Decodes a picture file for a thumbnail; throws with the loader's message.
using ThumbnailLoader = std::function<Bitmap(const std::string& path)>;

class DecorationOption {
 public:
  // checked: the check box (chkUseFrame or chkMask); path: FramePath or
  // MaskPath. Both belong to the composer state and outlive the option.
  DecorationOption(bool& checked, std::string& path, std::string defaultPath);

  bool Checked() const { return checked_; }
  bool Highlighted() const { return highlighted_; }
  const std::string& Path() const { return path_; }
  const std::string& DefaultPath() const { return defaultPath_; }

  // ActivateFrame / ActivateMask: highlight, the default path when the path
  // is empty, then check the box. A click on the thumbnail runs it.
  void Activate();
  // The user clicked the check box, which is now `nowChecked`.
  void CheckBoxClick(bool nowChecked);
  // Checking or unchecking by program: the click handler runs when, and only
  // when, the state changes.
  void SetChecked(bool checked);
  // "More frames ..." or "More mask ..." ended with OK on `file`: the file
  // is loaded into the thumbnail first; when that throws, nothing changes.
  void Choose(const std::string& file, const ThumbnailLoader& load);

  // The picture the thumbnail shows; empty until one is given (the page then
  // shows the picture it ships with).
  const Bitmap& Thumbnail() const { return thumbnail_; }
  void SetThumbnail(Bitmap picture) { thumbnail_ = std::move(picture); }

 private:
  void Click();  // the check box's click handler, reading its state

  bool& checked_;
  std::string& path_;
  std::string defaultPath_;
  bool highlighted_ = false;
  Bitmap thumbnail_;
};

// The open-dialog request of "More mask ...": the picture dialog of the
// Select Files page (its picture filter, several files allowed) starting in
// the Masks folder with an empty file name.
OpenFileRequest MoreMaskRequest(const std::string& programFolder);
// Runs "More mask ...": on OK the first chosen file becomes the mask.
void MoreMaskClick(DecorationOption& mask, Dialogs& dialogs, const std::string& programFolder,
                   const ThumbnailLoader& load);

}  // namespace glimmer

#include "core/composer/decorations.h"

#include "core/composer/state.h"

namespace glimmer {

std::string FramesFolder(const std::string& programFolder) {
  return programFolder + "Frames" + kPathDelim;
}
std::string MasksFolder(const std::string& programFolder) {
  return programFolder + "Masks" + kPathDelim;
}
std::string DefaultFramePath(const std::string& programFolder) {
  return FramesFolder(programFolder) + "defalutFrm.bmp";
}
std::string DefaultMaskPath(const std::string& programFolder) {
  return MasksFolder(programFolder) + "defaultMask.jpg";
}

DecorationOption::DecorationOption(bool& checked, std::string& path, std::string defaultPath)
    : checked_(checked), path_(path), defaultPath_(std::move(defaultPath)) {}

void DecorationOption::Activate() {
  highlighted_ = true;
  if (path_.empty()) path_ = defaultPath_;
  SetChecked(true);
}

void DecorationOption::Click() {
  if (checked_) {
    Activate();
  } else {
    highlighted_ = false;
    path_.clear();
  }
}

void DecorationOption::CheckBoxClick(bool nowChecked) {
  checked_ = nowChecked;
  Click();
}

void DecorationOption::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Click();
}

void DecorationOption::Choose(const std::string& file, const ThumbnailLoader& load) {
  Bitmap picture = load(file);
  thumbnail_ = std::move(picture);
  path_ = file;
  SetChecked(true);
}

OpenFileRequest MoreMaskRequest(const std::string& programFolder) {
  OpenFileRequest r;
  r.filters = kMaskFilters;
  r.initialFolder = MasksFolder(programFolder);
  r.multiSelect = true;
  return r;
}

void MoreMaskClick(DecorationOption& mask, Dialogs& dialogs, const std::string& programFolder,
                   const ThumbnailLoader& load) {
  std::vector<std::string> files = dialogs.OpenFiles(MoreMaskRequest(programFolder));
  if (!files.empty()) mask.Choose(files.front(), load);
}

}  // namespace glimmer

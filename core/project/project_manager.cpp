#include "core/project/project_manager.h"

#include <algorithm>

#include "core/base/text.h"

namespace glimmer {

namespace {

const char* kType = "saverType";
const char* kData = "dataFiles";
const char* kMusic = "musicFiles";
const char* kOptions = "myOptions";
const char* kBuild = "myBuild";
const char* kMask = "Mask";
const char* kEffects = "Effects";
const char* kFrames = "Frames";
const char* kShowOptions = "showOptions";

std::string EffectKey(std::size_t i) { return "Effects" + std::to_string(i); }

std::vector<std::string> ReadList(const IniFile& ini, const char* section, const char* prefix,
                                  int count) {
  std::vector<std::string> items;
  const int n = std::min(count, kMaxProjectListEntries);
  for (int i = 0; i < n; ++i)
    items.push_back(ini.ReadString(section, prefix + std::to_string(i), "none"));
  return items;
}

const char* kScreenValue = "Screen";

}  // namespace

std::string ResolutionValue(int position) {
  if (position == kResolutionCount) return kScreenValue;
  const Resolution& r =
      ResolutionTable[static_cast<std::size_t>(std::clamp(position, 0, kResolutionCount - 1))];
  return std::to_string(r.width) + "x" + std::to_string(r.height);
}

int ParseResolutionValue(const std::string& value) {
  std::string v;
  for (char c : value)
    if (c != ' ' && c != '\t') v += static_cast<char>(c == 'X' ? 'x' : c);
  if (v == "screen" || v == "Screen") return kResolutionCount;
  const std::size_t x = v.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= v.size() || x > 6 || v.size() - x > 7)
    return kDefaultResolution;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (i != x && (v[i] < '0' || v[i] > '9')) return kDefaultResolution;
  const int width = std::stoi(v.substr(0, x)), height = std::stoi(v.substr(x + 1));
  // Only an entry of both sizes: a hand-edited size the table lacks is not
  // quietly replaced by another shape.
  for (int k = 0; k < kResolutionCount; ++k)
    if (ResolutionTable[std::size_t(k)] == Resolution{width, height}) return k;
  return kDefaultResolution;
}

void WriteProjectData(IniFile& ini, const ProjectData& d) {
  ini.WriteString(kType, "type", d.type);
  ini.WriteInteger(kData, "filenum", static_cast<int>(d.files.size()));
  for (std::size_t i = 0; i < d.files.size(); ++i)
    ini.WriteString(kData, "file" + std::to_string(i), d.files[i]);
  ini.WriteInteger(kMusic, "musicnum", static_cast<int>(d.music.size()));
  for (std::size_t i = 0; i < d.music.size(); ++i)
    ini.WriteString(kMusic, "music" + std::to_string(i), d.music[i]);
  ini.WriteInteger(kOptions, "quitMode", d.quitMode);
  ini.WriteInteger(kOptions, "DelayTime", d.delayTime);
  ini.WriteBool(kOptions, "FitScreen", d.fitScreen);
  ini.WriteString(kOptions, "Resolution", ResolutionValue(d.screenSizePosition));
  ini.WriteString(kBuild, "OutPath", d.outPath);
  ini.WriteString(kBuild, "OutFileName", d.outFileName);
  ini.WriteInteger(kBuild, "OutType", d.outType);
  ini.WriteBool(kMask, "useMask", d.useMask);
  ini.WriteString(kMask, "MaskFile", d.maskFile);
  for (std::size_t i = 0; i < EffectSelection::kSize; ++i)
    ini.WriteInteger(kEffects, EffectKey(i), d.effects.bytes[i] == 1 ? 1 : 0);
  ini.WriteBool(kFrames, "useFrame", d.useFrame);
  ini.WriteString(kFrames, "FrameFile", d.frameFile);
  const ShowOptions& o = d.showOptions;
  if (!o.AnyOn()) {
    // Also when a save before kept options: they must not come back.
    ini.EraseSection(kShowOptions);
    return;
  }
  ini.WriteBool(kShowOptions, "PanZoom", o.PanZoom);
  ini.WriteBool(kShowOptions, "Shuffle", o.Shuffle);
  ini.WriteInteger(kShowOptions, "Caption", static_cast<int>(o.Caption));
  ini.WriteInteger(kShowOptions, "CaptionPosition", static_cast<int>(o.Position));
}

ProjectData ReadProjectData(const IniFile& ini) {
  ProjectData d;
  d.type = ini.ReadString(kType, "type", "fla");
  d.fileCount = ini.ReadInteger(kData, "filenum", 0);
  d.files = ReadList(ini, kData, "file", d.fileCount);
  d.musicCount = ini.ReadInteger(kMusic, "musicnum", 0);
  d.music = ReadList(ini, kMusic, "music", d.musicCount);
  d.quitMode = ini.ReadInteger(kOptions, "quitMode", 0);
  d.delayTime = ini.ReadInteger(kOptions, "DelayTime", 3);
  d.fitScreen = ini.ReadBool(kOptions, "FitScreen", true);
  d.screenSizePosition = ParseResolutionValue(ini.ReadString(kOptions, "Resolution", ""));
  d.outPath = ini.ReadString(kBuild, "OutPath", "");
  d.outFileName = ini.ReadString(kBuild, "OutFileName", "");
  d.outType = ini.ReadInteger(kBuild, "OutType", 0);
  d.useMask = ini.ReadBool(kMask, "useMask", false);
  d.maskFile = ini.ReadString(kMask, "MaskFile", "");
  for (std::size_t i = 0; i < EffectSelection::kSize; ++i)
    d.effects.bytes[i] = ini.ReadBool(kEffects, EffectKey(i), false) ? 1 : 0;
  d.useFrame = ini.ReadBool(kFrames, "useFrame", false);
  d.frameFile = ini.ReadString(kFrames, "FrameFile", "");
  // Only the values this program writes count; anything else is off.
  auto choice = [&](const char* key, int last) {
    const int v = ini.ReadInteger(kShowOptions, key, 0);
    return v >= 0 && v <= last ? v : 0;
  };
  d.showOptions.PanZoom = choice("PanZoom", 1) == 1;
  d.showOptions.Shuffle = choice("Shuffle", 1) == 1;
  d.showOptions.Caption = static_cast<CaptionMode>(choice("Caption", int(CaptionMode::Both)));
  d.showOptions.Position =
      static_cast<CaptionPosition>(choice("CaptionPosition", int(CaptionPosition::BottomRight)));
  return d;
}

TProjectManager::TProjectManager(std::string programFolder)
    : programFolder_(std::move(programFolder)) {
  ResetProject();
}

bool TProjectManager::NeverSaved() const { return ExtractFileName(projectPath_) == kUntitledName; }

void TProjectManager::Write(const ProjectData& data) const {
  if (projectPath_.empty()) return;
  IniFile ini = IniFile::Load(projectPath_);
  WriteProjectData(ini, data);
  ini.Save(projectPath_);
}

ProjectData TProjectManager::Read(const std::string& path) {
  return ReadProjectData(IniFile::Load(path));
}

bool FormAgreesWithFile(const ProjectData& form, const ProjectData& file,
                        const std::string& programFolder) {
  if (form.type == "pic" && file.type == "fla") return false;
  const std::string fileOutPath = file.outPath.empty() ? programFolder : file.outPath;
  const bool same = file.fileCount == static_cast<int>(form.files.size()) &&
                    file.musicCount == static_cast<int>(form.music.size()) &&
                    file.quitMode == form.quitMode && file.delayTime == form.delayTime &&
                    form.outPath == fileOutPath && form.outFileName == file.outFileName &&
                    file.outType == form.outType && file.fitScreen == form.fitScreen &&
                    file.screenSizePosition == form.screenSizePosition &&
                    file.showOptions == form.showOptions;
  if (!same) return false;
  for (std::size_t i = 0; i < EffectSelection::kSize; ++i)
    if ((file.effects.bytes[i] == 1) != (form.effects.bytes[i] == 1)) return false;
  return true;
}

}  // namespace glimmer

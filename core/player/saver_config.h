#pragma once
// The settings dialog's logic, without any window: its own reading of the
// package (only the settings and the effect list matter here), the first
// values of the controls from the package and the stored value, and the
// 33 bytes "Save" stores.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/package/settings.h"
#include "core/platform/platform.h"

namespace glimmer {

enum class ConfigLoad {
  NoPackage,  // the file carries no package
  Loaded,
  NoEffects,  // a picture saver with no usable effect
};

// Reads the Settings chunk into `active` and collects the usable effects
// (chosen and not in PreviewExcludedEffects, ascending): a saver whose only
// effects are ones the preview never plays cannot open the dialog. The show
// options go to `options` when it is given. Throws PackageError for a
// damaged package; what was read before stays in the outputs.
ConfigLoad LoadPackageSettings(const std::string& path, SaverSettings& active,
                               std::vector<uint8_t>& usableEffects, ShowOptions* options = nullptr);

// "1024 x 768 Pixels" for a track bar position.
std::string ScreenSizeLabel(int position);

// The spin edit's value: a whole number of seconds within 1 to 86400 (the
// nearer bound outside them), and 1 for anything that is not a whole number
// of 32 bits.
int32_t SpinEditValue(const std::string& text);

// The dialog's state: the controls' values (their defaults until Open sets
// them) and the record "Save" writes.
class SaverConfig {
 public:
  int quitModeIndex = 0;  // radio item k stands for QuitMode k + 1
  std::string delayTimeText = "8";
  bool useFrame = false;
  int screenSizePosition = kDefaultResolution;
  bool everyMonitor = true;  // "Show on every monitor"
  bool panZoom = false;      // "Pan and zoom", the package's until stored
  bool shuffle = false;      // "Random order", likewise
  SaverSettings ActiveSettings = SaverSettings::Zero();
  std::vector<uint8_t> UsableEffects;

  // Reads the package and the stored value and sets the controls. Throws for
  // a damaged package or a stored value of the wrong type or size; the
  // controls then keep their defaults.
  ConfigLoad Open(Registry& registry, const std::string& programPath);

  // The stored value's QuitMode, Interval, UseFrame, "Show on every
  // monitor", "Pan and zoom" and "Random order", and the track bar at the table entry of the stored
  // width and height (the first entry of that width when none has both). Nothing when the key
  // cannot be opened.
  void LoadStoredSettings(Registry& registry, const std::string& programPath);

  // The track bar moved: the label and the record follow.
  void SetScreenSizePosition(int position);
  std::string ScreenSizeText() const { return ScreenSizeLabel(screenSizePosition); }

  // "Save": the controls go into the record, which is stored whole, followed
  // by the bytes of "Show on every monitor", "Pan and zoom" and "Random
  // order". Returns the stored bytes, or nullopt
  // when the key cannot be opened (silently).
  std::optional<std::vector<uint8_t>> Save(Registry& registry, const std::string& programPath);
};

}  // namespace glimmer

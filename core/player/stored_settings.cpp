/*
 * Reads a saver's stored settings from the registry and lays them over what the package gave.
 * ReadStoredSettings checks the value's type and length, then ApplyStoredSettings decodes the
 * bytes and copies selected fields. Values shorter than the full size are accepted, so each byte
 * after the record is tested for presence before use.
 */
#include "core/player/stored_settings.h"

#include <stdexcept>

#include "core/base/text.h"

namespace glimmer {

const char* const kStoredSettingsKey = "\\Software\\Quillmere";

std::string StoredSettingsValueName(const std::string& programPath) {
  return "SaverConfig-" + ExtractFileName(programPath);
}

std::optional<std::vector<uint8_t>> ReadStoredSettings(Registry& registry,
                                                       const std::string& programPath) {
  if (!registry.CreateKey(kStoredSettingsKey)) return std::nullopt;
  const std::string name = StoredSettingsValueName(programPath);
  RegistryValue v = registry.Read(kStoredSettingsKey, name);
  if (v.type == RegistryValue::Type::Absent) return std::vector<uint8_t>{};
  if (v.type != RegistryValue::Type::Binary)
    throw std::runtime_error("The stored settings " + name + " are not a binary value.");
  // Only the upper bound is checked; a value that ends early is a valid one with fewer choices in
  // it.
  if (v.data.size() > kStoredSettingsSize)
    throw std::runtime_error("The stored settings " + name + " are longer than " +
                             std::to_string(kStoredSettingsSize) + " bytes.");
  return std::move(v.data);
}

bool ApplyStoredSettings(Registry& registry, const std::string& programPath,
                         SaverSettings& active) {
  // Goes through a temporary LoadedPackage so that both overloads share one list of copied fields.
  // The options and the separate QuitMode and Interval set there are dropped with it.
  LoadedPackage show;
  show.ActiveSettings = active;
  if (!ApplyStoredSettings(registry, programPath, show)) return false;
  active = show.ActiveSettings;
  return true;
}

bool StoredEveryMonitor(const std::vector<uint8_t>& bytes) {
  // A value of 33 bytes has no index 33 and gives true; with 34 bytes the last one decides.
  return bytes.size() <= kStoredEveryMonitorByte || bytes[kStoredEveryMonitorByte] != 0;
}

void ApplyStoredOptions(const std::vector<uint8_t>& bytes, ShowOptions& options) {
  // Each byte is tested by itself: a value of 35 bytes sets PanZoom and leaves Shuffle as it was.
  if (bytes.size() > kStoredPanZoomByte) options.PanZoom = bytes[kStoredPanZoomByte] != 0;
  if (bytes.size() > kStoredShuffleByte) options.Shuffle = bytes[kStoredShuffleByte] != 0;
}

bool ApplyStoredSettings(Registry& registry, const std::string& programPath, LoadedPackage& show) {
  const auto bytes = ReadStoredSettings(registry, programPath);
  // A key that cannot be opened and a missing value end alike here, with `show` untouched.
  if (!bytes || bytes->empty()) return false;
  const SaverSettings stored = SaverSettings::Decode(bytes->data(), bytes->size());
  SaverSettings& active = show.ActiveSettings;
  active.QuitMode = stored.QuitMode;
  active.Interval = stored.Interval;
  active.UseFrame = stored.UseFrame;
  active.ScreenWidth = stored.ScreenWidth;
  active.ScreenHeight = stored.ScreenHeight;
  show.QuitMode = active.QuitMode;
  show.Interval = active.Interval;
  ApplyStoredOptions(*bytes, show.Options);
  return true;
}

}  // namespace glimmer

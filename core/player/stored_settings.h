#pragma once
// The per-saver settings that the settings dialog stores in the current
// user's registry: one binary value in the settings layout, named after the
// saver's file name, so two savers of one name share it. Bytes after the 33
// of the record hold the dialog's own choices, each 0 or 1: the 34th whether
// the show covers every monitor (missing: every monitor), the 35th
// "Pan and zoom" and the 36th "Random order" (missing: as the package says).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/package/settings.h"
#include "core/platform/platform.h"
#include "core/player/load_package.h"

namespace glimmer {

extern const char* const kStoredSettingsKey;  // "\Software\Quillmere"

// "SaverConfig-" + the file name (with extension, without folder).
std::string StoredSettingsValueName(const std::string& programPath);

constexpr std::size_t kStoredEveryMonitorByte = SaverSettings::kSize;
constexpr std::size_t kStoredPanZoomByte = SaverSettings::kSize + 1;
constexpr std::size_t kStoredShuffleByte = SaverSettings::kSize + 2;
constexpr std::size_t kStoredSettingsSize = SaverSettings::kSize + 3;

// The stored bytes (empty when there is no value); nullopt when the key
// cannot be opened. The key is created when it does not exist. Throws for a
// value that is not binary or is longer than 36 bytes.
std::optional<std::vector<uint8_t>> ReadStoredSettings(Registry& registry,
                                                       const std::string& programPath);

// The show's use of the stored value: when it holds any bytes, QuitMode,
// Interval, UseFrame, ScreenWidth and ScreenHeight are taken from it (bytes it
// does not cover read as 0) and the rest stays as the package says. Returns
// whether anything was taken.
bool ApplyStoredSettings(Registry& registry, const std::string& programPath, SaverSettings& active);
// "Show on every monitor" of stored bytes: the byte after the record, on when
// it is missing.
bool StoredEveryMonitor(const std::vector<uint8_t>& bytes);
// The stored "Pan and zoom" and "Random order" over the package's options,
// where the value holds them.
void ApplyStoredOptions(const std::vector<uint8_t>& bytes, ShowOptions& options);
// The same for the show, whose own QuitMode and Interval follow the value
// too, and whose options follow the stored ones.
bool ApplyStoredSettings(Registry& registry, const std::string& programPath, LoadedPackage& show);

}  // namespace glimmer

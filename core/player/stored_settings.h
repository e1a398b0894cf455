#pragma once
// The per-saver settings that the settings dialog stores in the current
// user's registry: one binary value in the settings layout, named after the
// saver's file name, so two savers of one name share it. A 34th byte after
// the 33 of the record says whether the show covers every monitor (1) or
// only the primary one (0); a value without it means every monitor.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/package/settings.h"
#include "core/platform/platform.h"
#include "core/player/show_package.h"

namespace glimmer {

extern const char* const kStoredSettingsKey;  // "\Software\Quillmere"

// "SaverConfig-" + the file name (with extension, without folder).
std::string StoredSettingsValueName(const std::string& programPath);

constexpr std::size_t kStoredSettingsSize = SaverSettings::kSize + 1;

// The stored bytes (empty when there is no value); nullopt when the key
// cannot be opened. The key is created when it does not exist. Throws for a
// value that is not binary or is longer than 34 bytes.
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
// The same for the show, whose own QuitMode and Interval follow the value too.
bool ApplyStoredSettings(Registry& registry, const std::string& programPath, ShowPackage& show);

}  // namespace glimmer

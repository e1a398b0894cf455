/*
 * Fills the settings dialog's state and writes it back to the registry. Open reads the package
 * first, lays the values stored for this program over it, and only then derives most of the
 * dialog's fields, so a stored value wins over a packaged one. Save goes the other way, folding
 * the fields into ActiveSettings and encoding that record with three flag bytes behind it. Save
 * overwrites only part of ActiveSettings, so the rest must come from an earlier Open.
 */
#include "core/player/saver_config.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/package/reader.h"
#include "core/player/load_package.h"
#include "core/player/stored_settings.h"

namespace glimmer {

ConfigLoad LoadPackageSettings(const std::string& path, SaverSettings& active,
                               std::vector<uint8_t>& usableEffects, ShowOptions* options) {
  ChunkWalker walker(path);
  if (!walker.Open()) return ConfigLoad::NoPackage;
  Chunk c;
  while (walker.Next(c)) {
    if (c.kind() == ChunkKind::Settings) {
      active = walker.ReadSettings(c);
    } else if (c.kind() == ChunkKind::Effects) {
      // Effects are appended, so the caller passes an empty vector; leftovers would also hide an
      // empty choice from the test below.
      for (int i : walker.ReadEffects(c).Chosen())
        if (!IsPreviewExcludedEffect(i)) usableEffects.push_back(static_cast<uint8_t>(i));
      if (active.Kind == uint8_t(SaverKind::Pictures) && usableEffects.empty())
        return ConfigLoad::NoEffects;
    } else if (c.kind() == ChunkKind::Options && options) {
      *options = walker.ReadOptions(c);
    }
    // Media, frame and end chunks hold nothing the dialog needs.
  }
  return ConfigLoad::Loaded;
}

std::string ScreenSizeLabel(int position) {
  // A position outside the table, negative ones included once cast to an unsigned type, makes at()
  // throw std::out_of_range.
  const Resolution& r = ResolutionTable.at(static_cast<std::size_t>(position));
  return std::to_string(r.width) + " x " + std::to_string(r.height) + " Pixels";
}

// Text that is not entirely a number gives kMin instead of an error, as does one beyond 32 bits:
// "12x" and "3000000000" both give kMin, while "2147483647" is clamped to kMax.
int32_t SpinEditValue(const std::string& text) {
  constexpr int32_t kMin = SaverSettings::kMinInterval, kMax = SaverSettings::kMaxInterval;
  std::size_t i = 0, end = text.size();
  while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == end) return kMin;
  int64_t v = 0;
  for (; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return kMin;
    v = v * 10 + (text[i] - '0');
    // Testing after each digit keeps v far from overflowing, however long the text. The extra 1
    // lets 2147483648 through, which is in range only with a minus sign; the test after the loop
    // settles that.
    if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1) return kMin;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
    return kMin;
  // 0 or less would change the picture at every tick.
  return static_cast<int32_t>(std::clamp<int64_t>(v, kMin, kMax));
}

ConfigLoad SaverConfig::Open(Registry& registry, const std::string& programPath) {
  ShowOptions options;
  const ConfigLoad loaded =
      LoadPackageSettings(programPath, ActiveSettings, UsableEffects, &options);
  if (loaded != ConfigLoad::Loaded) return loaded;
  // Both flags must be set before LoadStoredSettings, which takes them as the defaults that stored
  // bytes may override.
  panZoom = options.PanZoom;
  shuffle = options.Shuffle;
  LoadStoredSettings(registry, programPath);
  // A mode beyond the last item selects the last one, as a radio group does.
  if (ActiveSettings.QuitMode >= 1)
    quitModeIndex = std::min<int32_t>(ActiveSettings.QuitMode - 1, 4);
  delayTimeText = std::to_string(ActiveSettings.Interval);
  useFrame = ActiveSettings.UseFrame != 0;
  return loaded;
}

void SaverConfig::LoadStoredSettings(Registry& registry, const std::string& programPath) {
  const auto bytes = ReadStoredSettings(registry, programPath);
  if (!bytes) return;
  const SaverSettings stored = SaverSettings::Decode(bytes->data(), bytes->size());
  // For an empty stored value the package's own mode, interval and frame choice stay in force.
  if (!bytes->empty()) {
    ActiveSettings.QuitMode = stored.QuitMode;
    ActiveSettings.Interval = stored.Interval;
    ActiveSettings.UseFrame = stored.UseFrame;
  }
  everyMonitor = StoredEveryMonitor(*bytes);
  // Starts from the package's choices, so whatever ApplyStoredOptions leaves alone keeps its
  // packaged value.
  ShowOptions options;
  options.PanZoom = panZoom;
  options.Shuffle = shuffle;
  ApplyStoredOptions(*bytes, options);
  panZoom = options.PanZoom;
  shuffle = options.Shuffle;
  // Width and height pick the position, so a stored 1280 x 1024 reopens as
  // itself; a size the table lacks falls back to the first entry of its width.
  const int position = FindResolution(stored.ScreenWidth, stored.ScreenHeight);
  if (position >= 0) SetScreenSizePosition(position);
}

// Keeps the position and the recorded width and height in step; a position out of range moves to
// the nearest end of the table.
void SaverConfig::SetScreenSizePosition(int position) {
  screenSizePosition = std::clamp(position, 0, kResolutionCount - 1);
  const Resolution& r = ResolutionTable[std::size_t(screenSizePosition)];
  ActiveSettings.ScreenWidth = r.width;
  ActiveSettings.ScreenHeight = r.height;
}

std::optional<std::vector<uint8_t>> SaverConfig::Save(Registry& registry,
                                                      const std::string& programPath) {
  // Reverses the shift made in Open: a QuitMode of 9 opens as index 4 and is saved as 5.
  ActiveSettings.QuitMode = quitModeIndex + 1;
  ActiveSettings.Interval = SpinEditValue(delayTimeText);
  ActiveSettings.UseFrame = useFrame ? 1 : 0;
  SetScreenSizePosition(screenSizePosition);
  // When the key cannot be created nothing is written, though ActiveSettings already holds the
  // dialog's values.
  if (!registry.CreateKey(kStoredSettingsKey)) return std::nullopt;
  const auto record = ActiveSettings.Encode();
  std::vector<uint8_t> bytes(record.begin(), record.end());
  // The flags sit behind the record in a fixed order; changing it would give values already stored
  // another meaning.
  bytes.push_back(everyMonitor ? 1 : 0);
  bytes.push_back(panZoom ? 1 : 0);
  bytes.push_back(shuffle ? 1 : 0);
  registry.WriteBinary(kStoredSettingsKey, StoredSettingsValueName(programPath), bytes);
  return bytes;
}

}  // namespace glimmer

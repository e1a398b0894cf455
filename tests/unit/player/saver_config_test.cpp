/*
 * Tests the settings dialog's model, SaverConfig, from a saver file and a fake registry through to
 * the stored bytes. Savers are written chunk by chunk, Open takes their settings and lays a stored
 * value over them, the tests change the public fields as a user would, and Save writes the record
 * plus three option bytes back. ApplyStoredSettings and StoredEveryMonitor then read that value as
 * the show does, so dialog and show must agree on its layout. Open has to come before Save, since
 * the record that is stored starts from the package's.
 */
#include "core/player/saver_config.h"

#include <gtest/gtest.h>

#include "core/package/reader.h"
#include "core/player/stored_settings.h"
#include "tests/support/fakes.h"
#include "tests/unit/player/player_fixture.h"

namespace glimmer {
namespace {

const char* const kKey = "\\Software\\Quillmere";
// Ends in the saver's file name without its folder, so the helpers must write Sunset.scr for this
// value to be found.
const char* const kValue = "SaverConfig-Sunset.scr";

// Quit mode, interval and frame differ from a fresh dialog's values (index 0, "8", off), so a test
// can tell whether the package was read.
SaverSettings Package() {
  SaverSettings s;
  s.UseFrame = 1;
  s.RemoveFlashSound = 1;
  s.FitToScreen = 0;
  s.MusicCount = 2;
  s.PictureCount = 4;
  s.FlashCount = 7;
  s.QuitMode = 3;
  s.Interval = 15;
  s.ScreenWidth = 1600;
  s.ScreenHeight = 1200;
  return s;
}

class SaverConfigTest : public PlayerTest {
 protected:
  std::vector<uint8_t> EffectsBody(std::initializer_list<int> chosen, uint8_t mark = 1) {
    EffectSelection e;
    // With a mark other than 1 the effect is written but does not count as chosen. An index past
    // the table throws here instead of writing outside it.
    for (int i : chosen) e.bytes.at(std::size_t(i)) = mark;
    return {e.bytes.begin(), e.bytes.end()};
  }
  // Settings, one image, effects, end.
  std::string SaverWith(const SaverSettings& s, std::vector<uint8_t> effects,
                        const std::string& name = "Sunset.scr") {
    std::vector<uint8_t> p;
    Chunk(p, 0, SettingsBody(s));
    Chunk(p, 1, Media(0, ".jpg", 1, Jpeg(40)));
    // An empty body leaves the chunk out altogether. That is a different case from a chunk that
    // chooses nothing: the first loads, the second gives NoEffects.
    if (!effects.empty()) Chunk(p, 4, effects);
    Chunk(p, 5, {1, 2, 3});
    Chunk(p, 6, {});
    return Write(name, p);
  }
  // Head, package, trailer, written piece by piece.
  std::string Write(const std::string& name, const std::vector<uint8_t>& package,
                    const char* magic = "GLM1") {
    const std::string path = root + name;
    File f(path, File::Mode::Write);
    f.write(std::vector<uint8_t>(300, 0x4D));
    f.write(package);
    f.write(magic, 4);
    uint8_t n[4];
    // The size counts the package alone, without the head or the eight trailer bytes, so a reader
    // can step back from the end of the file to the package's start.
    PutI32(n, int32_t(package.size()));
    f.write(n, 4);
    f.close();
    return path;
  }
  std::vector<uint8_t> Stored() {
    RegistryValue v = reg.Read(kKey, kValue);
    // An absent or text value fails here, before its data is compared with anything.
    EXPECT_EQ(v.type, RegistryValue::Type::Binary);
    return v.data;
  }
  FakeRegistry reg;
  SaverConfig dialog;
};

TEST_F(SaverConfigTest, FirstOpeningShowsThePackagesChoicesAndTheDefaultResolution) {
  const std::string path = SaverWith(Package(), EffectsBody({3, 8}));
  ASSERT_EQ(dialog.Open(reg, path), ConfigLoad::Loaded);
  // The index counts from 0 and QuitMode from 1, so the package's 3 shows as 2.
  EXPECT_EQ(dialog.quitModeIndex, 2);
  EXPECT_EQ(dialog.delayTimeText, "15");
  EXPECT_TRUE(dialog.useFrame);
  // The package's 1600 x 1200 is not taken over: without a stored value the dialog starts at
  // position 1.
  EXPECT_EQ(dialog.screenSizePosition, 1);
  EXPECT_EQ(dialog.ScreenSizeText(), "1024 x 768 Pixels");
  EXPECT_EQ(dialog.UsableEffects, (std::vector<uint8_t>{3, 8}));
  EXPECT_TRUE(reg.HasKey(kKey));  // created on the way
  // Opening makes the key but no value, so looking at the dialog does not fix the package's
  // choices in the registry.
  EXPECT_EQ(reg.Read(kKey, kValue).type, RegistryValue::Type::Absent);

  // Saving at once stores the package's record with 1024 x 768.
  ASSERT_TRUE(dialog.Save(reg, path));
  SaverSettings expected = Package();
  // Only the size departs from the package's record, because the dialog showed its own default for
  // it.
  expected.ScreenWidth = 1024;
  expected.ScreenHeight = 768;
  const auto e = expected.Encode();
  std::vector<uint8_t> bytes(e.begin(), e.end());
  bytes.push_back(1);  // "Show on every monitor"
  bytes.push_back(0);  // "Pan and zoom" and "Random order", off in the package
  bytes.push_back(0);
  EXPECT_EQ(Stored(), bytes);
}

TEST_F(SaverConfigTest, SaveStoresThePackageRecordWithTheFourChoices) {
  const std::string path = SaverWith(Package(), EffectsBody({0}));
  ASSERT_EQ(dialog.Open(reg, path), ConfigLoad::Loaded);
  dialog.quitModeIndex = 4;
  dialog.delayTimeText = "42";
  dialog.useFrame = false;  // a saver without a frame chunk stores it all the same
  dialog.SetScreenSizePosition(7);
  // Save hands back the bytes it wrote, which are compared below with the registry's content. The
  // result is empty when storing fails.
  const auto bytes = dialog.Save(reg, path);
  ASSERT_TRUE(bytes);
  SaverSettings expected = Package();
  // Index 4 is stored as quit mode 5.
  expected.QuitMode = 5;
  expected.Interval = 42;
  expected.UseFrame = 0;
  expected.ScreenWidth = ResolutionTable[7].width;
  expected.ScreenHeight = ResolutionTable[7].height;
  // The record, then "Show on every monitor" (on by default), "Pan and zoom"
  // and "Random order".
  const auto record = expected.Encode();
  std::vector<uint8_t> expectedBytes(record.begin(), record.end());
  expectedBytes.insert(expectedBytes.end(), {1, 0, 0});
  EXPECT_EQ(*bytes, expectedBytes);
  EXPECT_EQ(Stored(), expectedBytes);

  // The show takes the stored choices over the package's.
  SaverSettings shown = Package();
  // Starts from the untouched package settings, so being equal to expected shows that the stored
  // choices win and the other fields stay.
  EXPECT_TRUE(ApplyStoredSettings(reg, path, shown));
  EXPECT_EQ(shown, expected);
}

TEST_F(SaverConfigTest, StoredValueReopensWithItsChoices) {
  struct Case {
    int32_t width, height;
    int position;
  };
  // Width and height pick the position; a size the table lacks takes the
  // first entry of its width; unknown widths keep the default.
  const Case cases[] = {
      {800, 600, 0},  {1280, 1024, 6},  {1280, 720, 3},   {1280, 960, 5},   {1600, 1200, 7},
      {1366, 768, 8}, {1600, 900, 10},  {1920, 1080, 12}, {1920, 1200, 13}, {3840, 2160, 17},
      {1280, 800, 3}, {1920, 1000, 12}, {2560, 1080, 14}, {1234, 768, 1},   {0, 0, 1},
  };
  const std::string path = SaverWith(Package(), EffectsBody({0}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // Everything not set below is zero, so a field wrongly taken from the stored value would show
    // up against the package's.
    SaverSettings stored = SaverSettings::Zero();
    stored.QuitMode = 4;
    stored.Interval = 99;
    stored.UseFrame = 0;
    stored.ScreenWidth = c.width;
    stored.ScreenHeight = c.height;
    stored.PictureCount = 1234;  // never taken back
    const auto e = stored.Encode();
    reg.Set(kKey, kValue, RegistryValue::Binary({e.begin(), e.end()}));
    SaverConfig d;
    ASSERT_EQ(d.Open(reg, path), ConfigLoad::Loaded);
    EXPECT_EQ(d.quitModeIndex, 3);
    EXPECT_EQ(d.delayTimeText, "99");
    EXPECT_FALSE(d.useFrame);
    EXPECT_EQ(d.screenSizePosition, c.position);
    EXPECT_EQ(d.ScreenSizeText(), ScreenSizeLabel(c.position));
    ASSERT_TRUE(d.Save(reg, path));
    // Decoding works on the whole stored value, with the three option bytes still behind the
    // record.
    const SaverSettings saved = SaverSettings::Decode(Stored().data(), Stored().size());
    EXPECT_EQ(saved.PictureCount, Package().PictureCount);
    // What is saved is the table's size, not the one read: 1234 x 768 comes back as 1024 x 768.
    EXPECT_EQ(saved.ScreenWidth, ResolutionTable[std::size_t(c.position)].width);
    EXPECT_EQ(saved.ScreenHeight, ResolutionTable[std::size_t(c.position)].height);
  }
}

TEST_F(SaverConfigTest, EveryMonitorFollowsTheByteAfterTheRecord) {
  const std::string path = SaverWith(Package(), EffectsBody({0}));
  const auto record = Package().Encode();
  struct Case {
    const char* what;
    // The bytes put after the record. With none, the value ends where the record does and the
    // choice counts as on.
    std::vector<uint8_t> extra;
    bool absent, on;
  } cases[] = {
      {"no stored value", {}, true, true},
      {"a record alone", {}, false, true},
      {"off", {0}, false, false},
      {"on", {1}, false, true},
  };
  for (const Case& c : cases) {
    FakeRegistry r;
    if (!c.absent) {
      std::vector<uint8_t> v(record.begin(), record.end());
      v.insert(v.end(), c.extra.begin(), c.extra.end());
      r.Set(kKey, kValue, RegistryValue::Binary(v));
    }
    SaverConfig d;
    ASSERT_EQ(d.Open(r, path), ConfigLoad::Loaded) << c.what;
    EXPECT_EQ(d.everyMonitor, c.on) << c.what;
    // Saving untouched keeps the choice; the show reads it back.
    ASSERT_TRUE(d.Save(r, path));
    const std::vector<uint8_t> stored = r.Read(kKey, kValue).data;
    // Whatever length was read, Save writes the full size, so a bare record grows by its option
    // bytes here.
    ASSERT_EQ(stored.size(), kStoredSettingsSize) << c.what;
    EXPECT_EQ(StoredEveryMonitor(stored), c.on) << c.what;
    // The opposite choice must survive too, so that neither result can come from the default
    // alone.
    d.everyMonitor = !c.on;
    ASSERT_TRUE(d.Save(r, path));
    EXPECT_EQ(StoredEveryMonitor(r.Read(kKey, kValue).data), !c.on) << c.what;
  }
}

TEST_F(SaverConfigTest, PanZoomAndRandomOrderComeFromThePackageUntilStored) {
  ShowOptions packageOptions;
  // Pan and zoom is on and random order stays off, so the rows can tell the package's choice from
  // a stored one.
  packageOptions.PanZoom = true;
  packageOptions.Caption = CaptionMode::FileName;
  packageOptions.Captions = {{"a.jpg", ""}};
  std::vector<uint8_t> p;
  Chunk(p, 0, SettingsBody(Package()));
  Chunk(p, 1, Media(0, ".jpg", 1, Jpeg(40)));
  Chunk(p, 4, EffectsBody({0}));
  Chunk(p, 7, packageOptions.Encode());
  Chunk(p, 6, {});
  const std::string path = Write("Sunset.scr", p);
  const auto record = Package().Encode();
  // Appends the option bytes in their stored order: every monitor, pan and zoom, random order. {0,
  // 0, 1} therefore turns only random order on.
  auto value = [&](std::vector<uint8_t> extra) {
    std::vector<uint8_t> v(record.begin(), record.end());
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  };
  struct Case {
    const char* what;
    bool absent;
    std::vector<uint8_t> extra;
    bool panZoom, shuffle;
  } cases[] = {
      {"no stored value: the package's", true, {}, true, false},
      {"a value from before the options: the package's", false, {1}, true, false},
      {"pan-and-zoom stored off", false, {1, 0}, false, false},
      {"both stored", false, {0, 0, 1}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeRegistry r;
    if (!c.absent) r.Set(kKey, kValue, RegistryValue::Binary(value(c.extra)));
    SaverConfig d;
    ASSERT_EQ(d.Open(r, path), ConfigLoad::Loaded);
    EXPECT_EQ(d.panZoom, c.panZoom);
    EXPECT_EQ(d.shuffle, c.shuffle);

    // What the show plays: the package's options with the stored choices.
    LoadedPackage show;
    // Filled by hand instead of loaded from the file, since only the overlay of stored choices is
    // under test.
    show.ActiveSettings = Package();
    show.Options = packageOptions;
    ApplyStoredSettings(r, path, show);
    EXPECT_EQ(show.Options.PanZoom, c.panZoom);
    EXPECT_EQ(show.Options.Shuffle, c.shuffle);
    EXPECT_EQ(show.Options.Caption, CaptionMode::FileName);  // the dialog never changes it

    // Saving the opposite stores it, and the show follows.
    d.panZoom = !c.panZoom;
    // Both choices are turned round, so a row that began with the package's values now has to
    // follow stored ones.
    d.shuffle = !c.shuffle;
    const auto saved = d.Save(r, path);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), kStoredSettingsSize);
    // The dialog now holds the opposite of c.panZoom, hence 0 when the row expected it on.
    EXPECT_EQ((*saved)[kStoredPanZoomByte], c.panZoom ? 0 : 1);
    EXPECT_EQ((*saved)[kStoredShuffleByte], c.shuffle ? 0 : 1);
    ApplyStoredSettings(r, path, show);
    EXPECT_EQ(show.Options.PanZoom, !c.panZoom);
    EXPECT_EQ(show.Options.Shuffle, !c.shuffle);
  }
}

TEST_F(SaverConfigTest, ShortStoredValueReadsMissingBytesAsZero) {
  const std::string path = SaverWith(Package(), EffectsBody({0}));
  // First, UseFrame and three more bytes, then a QuitMode cut after 2 bytes.
  reg.Set(kKey, kValue,
          RegistryValue::Binary({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0}));
  ASSERT_EQ(dialog.Open(reg, path), ConfigLoad::Loaded);
  // The bytes 2, 0 and two missing ones read as zero make quit mode 2, which is index 1.
  EXPECT_EQ(dialog.quitModeIndex, 1);
  // The interval is cut off entirely and reads as 0. Open shows it as it stands and does not raise
  // it to 1.
  EXPECT_EQ(dialog.delayTimeText, "0");
  EXPECT_FALSE(dialog.useFrame);
  // Width and height also read as 0, a size the table does not know, so the default position
  // stays.
  EXPECT_EQ(dialog.screenSizePosition, 1);
}

TEST_F(SaverConfigTest, QuitModeOutsideTheItems) {
  const struct {
    int32_t quitMode;
    int index;
  } cases[] = {{0, 0}, {-3, 0}, {1, 0}, {5, 4}, {9, 4}};
  // Values below 1 land on the first item and values above 5 on the last. Saving then writes the
  // item's number, so -3 becomes 1 and 9 becomes 5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quitMode);
    SaverSettings s = Package();
    s.QuitMode = c.quitMode;
    const std::string path = SaverWith(s, EffectsBody({0}));
    SaverConfig d;
    FakeRegistry r;
    ASSERT_EQ(d.Open(r, path), ConfigLoad::Loaded);
    EXPECT_EQ(d.quitModeIndex, c.index);
    ASSERT_TRUE(d.Save(r, path));
    RegistryValue v = r.Read(kKey, kValue);
    EXPECT_EQ(SaverSettings::Decode(v.data.data(), v.data.size()).QuitMode, c.index + 1);
  }
}

TEST_F(SaverConfigTest, NothingIsStoredBeforeSaveOrWithoutTheKey) {
  const std::string path = SaverWith(Package(), EffectsBody({0}));
  ASSERT_EQ(dialog.Open(reg, path), ConfigLoad::Loaded);
  dialog.quitModeIndex = 3;
  // Changing a field touches only the dialog; the registry waits for Save.
  EXPECT_EQ(reg.Read(kKey, kValue).type, RegistryValue::Type::Absent);

  FakeRegistry locked;
  locked.failOpen = true;
  SaverConfig d;
  ASSERT_EQ(d.Open(locked, path), ConfigLoad::Loaded);  // read nothing, silently
  // With no readable key the package's own quit mode, 3, still shows.
  EXPECT_EQ(d.quitModeIndex, 2);
  // Save reports the failure through its empty result, without throwing.
  EXPECT_FALSE(d.Save(locked, path));
  EXPECT_FALSE(locked.HasKey(kKey));
}

TEST_F(SaverConfigTest, SaversOfOneNameShareTheValue) {
  const std::string a = SaverWith(Package(), EffectsBody({0}));
  // The folder has to exist before SaverWith can write a file into it.
  std::filesystem::create_directories(root + "Other");
  const std::string b = SaverWith(Package(), EffectsBody({0}), "Other/Sunset.scr");
  ASSERT_EQ(dialog.Open(reg, a), ConfigLoad::Loaded);
  dialog.delayTimeText = "3";
  ASSERT_TRUE(dialog.Save(reg, a));
  SaverConfig other;
  ASSERT_EQ(other.Open(reg, b), ConfigLoad::Loaded);
  // The package says 15, so "3" can only have come from the value saved for the first saver.
  EXPECT_EQ(other.delayTimeText, "3");
}

TEST_F(SaverConfigTest, UsableEffects) {
  const struct {
    const char* what;
    uint8_t kind;
    std::vector<uint8_t> effects;  // empty: no Effects chunk
    ConfigLoad result;
    std::vector<uint8_t> usable;
  } cases[] = {
      {"only excluded ones", 0, EffectsBody({7, 9}), ConfigLoad::NoEffects, {}},
      {"every excluded one",
       0,
       EffectsBody({7, 9, 16, 17, 24, 25, 26, 27, 33, 34, 47, 48, 49, 50, 51, 119, 120, 121, 122}),
       ConfigLoad::NoEffects,
       {}},
      {"nothing chosen", 0, EffectsBody({}), ConfigLoad::NoEffects, {}},
      {"bytes other than 1 do not count", 0, EffectsBody({3, 5}, 2), ConfigLoad::NoEffects, {}},
      {"mixed", 0, EffectsBody({122, 7, 118, 0, 9}), ConfigLoad::Loaded, {0, 118}},
      {"a Flash saver needs none", 1, EffectsBody({7}), ConfigLoad::Loaded, {}},
      {"no Effects chunk passes", 0, {}, ConfigLoad::Loaded, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaverSettings s = Package();
    s.Kind = c.kind;
    const std::string path = SaverWith(s, c.effects);
    SaverConfig d;
    EXPECT_EQ(d.Open(reg, path), c.result);
    // Compared for NoEffects too: the list must then be empty.
    EXPECT_EQ(d.UsableEffects, c.usable);
  }
}

TEST_F(SaverConfigTest, NoPackage) {
  std::vector<uint8_t> p;
  Chunk(p, 0, SettingsBody(Package()));
  Chunk(p, 6, {});
  // The third magic byte is wrong, so no package is found, and Open returns before it creates the
  // registry key.
  EXPECT_EQ(dialog.Open(reg, Write("Sunset.scr", p, "GLX1")), ConfigLoad::NoPackage);
  EXPECT_FALSE(reg.HasKey(kKey));
  // The fourth magic byte is not looked at.
  SaverConfig d;
  EXPECT_EQ(d.Open(reg, Write("Sunset.scr", p, "GLMz")), ConfigLoad::Loaded);
}

TEST_F(SaverConfigTest, DamagedPackageOrStoredValueLeavesTheDefaults) {
  // Three kinds of damage: a tag the reader does not know, a settings body of only three bytes,
  // and a package without its end chunk.
  std::vector<uint8_t> unknown;
  Chunk(unknown, 0, SettingsBody(Package()));
  Chunk(unknown, 9, {});
  Chunk(unknown, 6, {});
  std::vector<uint8_t> shortSettings;
  Chunk(shortSettings, 0, {1, 2, 3});
  Chunk(shortSettings, 6, {});
  std::vector<uint8_t> noEnd;
  Chunk(noEnd, 0, SettingsBody(Package()));
  const std::vector<std::vector<uint8_t>> damaged = {unknown, shortSettings, noEnd};
  for (const auto& p : damaged) {
    SaverConfig d;
    EXPECT_THROW(d.Open(reg, Write("Sunset.scr", p)), PackageError);
    // The unknown and noEnd packages begin with a complete settings chunk, yet none of it may
    // reach the fields when Open throws.
    EXPECT_EQ(d.quitModeIndex, 0);
    EXPECT_EQ(d.delayTimeText, "8");
    EXPECT_FALSE(d.useFrame);
    EXPECT_EQ(d.screenSizePosition, 1);
  }
  try {
    // The loop above has shown that this package throws; here the wording is checked.
    SaverConfig d;
    d.Open(reg, Write("Sunset.scr", unknown));
  } catch (const PackageError& e) {
    EXPECT_STREQ(e.what(), kInvalidTagIdText);
  }

  const std::string path = SaverWith(Package(), EffectsBody({0}));
  RegistryValue text;
  text.type = RegistryValue::Type::String;
  text.text = "x";
  for (const RegistryValue& v :
       {text, RegistryValue::Binary(std::vector<uint8_t>(kStoredSettingsSize + 1, 1))}) {
    reg.Set(kKey, kValue, v);
    SaverConfig d;
    EXPECT_THROW(d.Open(reg, path), std::runtime_error);
    // The package itself is sound and holds quit mode 3, so index 0 shows that a bad stored value
    // keeps the package's choices out as well.
    EXPECT_EQ(d.quitModeIndex, 0);
    EXPECT_EQ(d.delayTimeText, "8");
  }
}

TEST(SaverConfigText, SpinEditValueKeepsTheIntervalRange) {
  // As the composer's field: 1 to 86400 seconds, non-numbers count as 1.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"8", 8},
      {" 12 ", 12},
      {"+7", 7},
      {"1", 1},
      {"86400", 86400},
      {"86401", 86400},
      {"2147483647", 86400},
      {"0", 1},
      {"-5", 1},
      {"-2147483648", 1},
      {"", 1},
      {"abc", 1},
      {"1x", 1},
      {"-", 1},
      {"2147483648", 1},
      {"99999999999999999999", 1},
  };
  // Limits apply only to text that fits 32 bits: 2147483647 is cut to 86400, but 2147483648 is one
  // too large, counts as no number and gives 1.
  for (const auto& c : cases) EXPECT_EQ(SpinEditValue(c.text), c.value) << c.text;
}

// The position is an index into ResolutionTable, counted from 0.
TEST(SaverConfigText, ScreenSizeLabels) {
  EXPECT_EQ(ScreenSizeLabel(0), "800 x 600 Pixels");
  EXPECT_EQ(ScreenSizeLabel(1), "1024 x 768 Pixels");
  EXPECT_EQ(ScreenSizeLabel(7), "1600 x 1200 Pixels");
}

}  // namespace
}  // namespace glimmer

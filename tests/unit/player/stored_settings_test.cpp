/*
 * Checks how a registry value is laid over the settings that come with a saver package, with a
 * fake registry in place of the real one. The value's name is made from the program path, and its
 * bytes replace just some of the package's fields. Three outcomes are kept apart: false when there
 * is nothing to apply, true when fields were taken, and an exception when the value has the wrong
 * type or is too long. After false or an exception the package's settings must be unchanged.
 */
#include "core/player/stored_settings.h"

#include <gtest/gtest.h>

#include "tests/support/fakes.h"

namespace glimmer {
namespace {

const std::string kProgram = "C:\\Savers\\Sunset.scr";

// Each value set here differs from its counterpart in the field-by-field test below, so a field
// taken from the wrong side shows up there.
SaverSettings Package() {
  SaverSettings s;
  s.UseFrame = 0;
  s.RemoveFlashSound = 1;
  s.FitToScreen = 0;
  s.Kind = 0;
  s.MusicCount = 2;
  s.PictureCount = 5;
  s.QuitMode = 1;
  s.Interval = 8;
  s.ScreenWidth = 1024;
  s.ScreenHeight = 768;
  return s;
}

TEST(StoredSettings, ValueIsNamedAfterTheSaverFile) {
  EXPECT_EQ(StoredSettingsValueName(kProgram), "SaverConfig-Sunset.scr");
  EXPECT_EQ(StoredSettingsValueName("D:\\Other\\Sunset.scr"), "SaverConfig-Sunset.scr");
}

TEST(StoredSettings, NoValueKeepsThePackageAndCreatesTheKey) {
  FakeRegistry reg;
  LoadedPackage show;
  show.ActiveSettings = Package();
  show.QuitMode = 1;
  show.Interval = 8;
  EXPECT_FALSE(ApplyStoredSettings(reg, kProgram, show));
  EXPECT_TRUE(show.ActiveSettings == Package());
  EXPECT_TRUE(reg.HasKey("Software\\Quillmere"));
  // An empty binary value takes nothing either.
  reg.Set(kStoredSettingsKey, "SaverConfig-Sunset.scr", RegistryValue::Binary({}));
  EXPECT_FALSE(ApplyStoredSettings(reg, kProgram, show));
  EXPECT_TRUE(show.ActiveSettings == Package());
}

TEST(StoredSettings, OnlyFiveFieldsComeFromTheValueAndShortValuesReadAsZero) {
  SaverSettings stored;
  stored.UseFrame = 1;
  stored.RemoveFlashSound = 0;
  stored.FitToScreen = 1;
  stored.Kind = 1;
  stored.MusicCount = 9;
  stored.PictureCount = 9;
  stored.FlashCount = 9;
  stored.QuitMode = 3;
  stored.Interval = 20;
  stored.ScreenWidth = 1600;
  stored.ScreenHeight = 1200;
  const auto full = stored.Encode();

  // In the encoding Interval fills bytes 21 to 24, ScreenWidth 25 to 28 and ScreenHeight 29 to 32.
  // A 29-byte value therefore gives width 1600 but height 0, not the package's 768.
  struct Case {
    std::size_t bytes;
    int useFrame, quitMode, interval, width, height;
  } cases[] = {
      {33, 1, 3, 20, 1600, 1200},
      {10, 1, 0, 0, 0, 0},  // covers UseFrame but none of the numbers
      {21, 1, 3, 0, 0, 0},  // ends where Interval begins
      {29, 1, 3, 20, 1600, 0},
  };
  for (const auto& c : cases) {
    FakeRegistry reg;
    reg.Set(
        kStoredSettingsKey, "SaverConfig-Sunset.scr",
        RegistryValue::Binary(std::vector<uint8_t>(full.begin(), full.begin() + long(c.bytes))));
    LoadedPackage show;
    show.ActiveSettings = Package();
    ASSERT_TRUE(ApplyStoredSettings(reg, kProgram, show)) << c.bytes;
    const SaverSettings& a = show.ActiveSettings;
    EXPECT_EQ(a.UseFrame, c.useFrame) << c.bytes;
    EXPECT_EQ(a.QuitMode, c.quitMode) << c.bytes;
    EXPECT_EQ(a.Interval, c.interval) << c.bytes;
    EXPECT_EQ(a.ScreenWidth, c.width) << c.bytes;
    EXPECT_EQ(a.ScreenHeight, c.height) << c.bytes;
    // The package holds its own copy of these two numbers, which has to follow the active
    // settings.
    EXPECT_EQ(show.QuitMode, c.quitMode);
    EXPECT_EQ(show.Interval, c.interval);
    // Everything else stays as the package says.
    EXPECT_EQ(a.FitToScreen, 0);
    EXPECT_EQ(a.RemoveFlashSound, 1);
    EXPECT_EQ(a.Kind, 0);
    EXPECT_EQ(a.MusicCount, 2);
    EXPECT_EQ(a.PictureCount, 5);
    EXPECT_EQ(a.FlashCount, 0);
  }
}

TEST(StoredSettings, WrongTypeOrSizeIsAnError) {
  RegistryValue text;
  text.type = RegistryValue::Type::String;
  text.text = "hello";
  for (const RegistryValue& v :
       {text, RegistryValue::Binary(std::vector<uint8_t>(kStoredSettingsSize + 1, 1))}) {
    FakeRegistry reg;
    reg.Set(kStoredSettingsKey, "SaverConfig-Sunset.scr", v);
    SaverSettings a = Package();
    EXPECT_THROW(ApplyStoredSettings(reg, kProgram, a), std::runtime_error);
    // Type and size must be judged before the first field is written, or a rejected value would
    // leave a half-changed mix.
    EXPECT_TRUE(a == Package());
  }
}

TEST(StoredSettings, KeyThatCannotBeOpenedChangesNothing) {
  FakeRegistry reg;
  reg.Set(kStoredSettingsKey, "SaverConfig-Sunset.scr",
          RegistryValue::Binary(std::vector<uint8_t>(33, 0)));
  // The stored zeros would turn QuitMode 1 and Interval 8 into 0 if they were read.
  reg.failOpen = true;
  SaverSettings a = Package();
  EXPECT_FALSE(ApplyStoredSettings(reg, kProgram, a));
  EXPECT_TRUE(a == Package());
}

}  // namespace
}  // namespace glimmer

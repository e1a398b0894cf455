/*
 * Checks calendar dates against a table, the local date of a fixed moment in several time zones,
 * and the modification time read from a real file. The zone test changes the TZ variable of the
 * whole process, so its fixture saves the setting first and restores it afterwards.
 */
#include "core/base/date.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>

#include "core/base/file.h"

namespace glimmer {
namespace {

TEST(CalendarDate, ValidDaysAndTheirIsoForm) {
  struct Case {
    CalendarDate d;
    bool valid;
    const char* iso;
  } cases[] = {
      {{2024, 7, 14}, true, "2024-07-14"}, {{2024, 2, 29}, true, "2024-02-29"},
      {{2000, 2, 29}, true, "2000-02-29"}, {{1900, 2, 29}, false, nullptr},
      {{2023, 2, 29}, false, nullptr},     {{2023, 4, 31}, false, nullptr},
      {{1, 1, 1}, true, "0001-01-01"},     {{9999, 12, 31}, true, "9999-12-31"},
      {{0, 1, 1}, false, nullptr},         {{10000, 1, 1}, false, nullptr},
      {{2023, 0, 10}, false, nullptr},     {{2023, 13, 10}, false, nullptr},
      {{2023, 12, 0}, false, nullptr},     {{2023, 12, 32}, false, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidDate(c.d), c.valid) << c.d.year << "-" << c.d.month << "-" << c.d.day;
    // Rows with an invalid date carry a null text, and IsoDate is not called for them.
    if (c.iso) {
      EXPECT_EQ(IsoDate(c.d), c.iso);
    }
  }
}

// The time zone for one test, put back afterwards.
class ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because a later setenv may invalidate the pointer. had_ keeps an unset
    // variable apart from one set to an empty string.
    const char* tz = std::getenv("TZ");
    had_ = tz != nullptr;
    if (had_) saved_ = tz;
  }
  void TearDown() override {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    // Makes the C library take up the restored zone; changing the variable alone need not do so.
    tzset();
  }
  void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

 private:
  bool had_ = false;
  std::string saved_;
};

TEST_F(ZoneTest, LocalDateOfAMomentFollowsTheZone) {
  const int64_t lateOnNewYearsEve = 1704065400;  // 2023-12-31 23:30 UTC
  Zone("UTC0");
  EXPECT_EQ(LocalDateOf(lateOnNewYearsEve), (CalendarDate{2023, 12, 31}));
  // In this notation the sign counts hours west of Greenwich, so "CET-1" is an hour ahead of UTC
  // and 23:30 becomes 00:30 on the next day. "EST5" is five hours behind, which puts moment 0 at
  // 19:00 on the last day of 1969.
  Zone("CET-1");
  EXPECT_EQ(LocalDateOf(lateOnNewYearsEve), (CalendarDate{2024, 1, 1}));
  Zone("EST5");
  EXPECT_EQ(LocalDateOf(0), (CalendarDate{1969, 12, 31}));
}

TEST(FileModifiedTime, IsTheTimeTheFileWasLastWritten) {
  const std::string path = ::testing::TempDir() + "glimmer_mtime_test.bin";
  WriteWholeFile(path, std::vector<uint8_t>{1});
  // The access time comes first and the modification time second. They differ so that returning
  // the wrong one fails the test.
  const utimbuf times{1500000000, 1262304000};  // last written 2010-01-01 00:00 UTC
  ASSERT_EQ(utime(path.c_str(), &times), 0);
  EXPECT_EQ(FileModifiedTime(path), 1262304000);
  EXPECT_EQ(FileModifiedTime(::testing::TempDir()), -1);  // a folder
  RemoveFile(path);
  EXPECT_EQ(FileModifiedTime(path), -1);
}

}  // namespace
}  // namespace glimmer

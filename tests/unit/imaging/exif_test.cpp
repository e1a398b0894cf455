/*
 * Checks that the date a picture was taken comes out of an EXIF block, and that the block itself
 * is found in a JPEG file. Blocks come from ExifDateBlock and are read in both byte orders, with
 * unusable dates, cut at each shorter length and with single bytes damaged. Damage and absence are
 * expected to give an empty result, not an exception.
 */
#include "core/imaging/exif.h"

#include <gtest/gtest.h>

#include "core/base/file.h"
#include "tests/support/exif_fixture.h"
#include "tests/unit/imaging/helpers.h"

namespace glimmer {
namespace {

using test::Bytes;
using test::ExifDateBlock;

std::optional<CalendarDate> DateOf(const Bytes& block) {
  return ExifDateTaken(block.data(), block.size());
}

TEST(ExifDateTaken, ReadsDateTimeOriginalInEitherByteOrder) {
  for (bool little : {true, false}) {
    EXPECT_EQ(DateOf(ExifDateBlock("2019:05:04 13:22:01", little)), (CalendarDate{2019, 5, 4}))
        << little;
    EXPECT_EQ(DateOf(ExifDateBlock("2024:02:29 00:00:00", little)), (CalendarDate{2024, 2, 29}))
        << little;
  }
  // A camera that writes the date alone.
  EXPECT_EQ(DateOf(ExifDateBlock("1999:12:31")), (CalendarDate{1999, 12, 31}));
}

TEST(ExifDateTaken, NoRealDayGivesNothing) {
  // Besides zeros and blanks: a day missing from 2023, a month 13, fields without leading zeros
  // and text that is too short.
  const char* values[] = {"0000:00:00 00:00:00",  // a camera without a set clock
                          "    :  :     :  :  ",
                          "2023:02:29 10:00:00",
                          "2023:13:01 10:00:00",
                          "2023:1:5 10:00",
                          "2023"};
  for (const char* v : values) EXPECT_FALSE(DateOf(ExifDateBlock(v))) << v;
}

TEST(ExifDateTaken, DamagedBlocksGiveNothingAndAreNeverReadPast) {
  const Bytes good = ExifDateBlock("2019:05:04 13:22:01");
  // Without this, a fixture that gave no date at all would let the checks below pass.
  ASSERT_TRUE(DateOf(good));
  EXPECT_FALSE(ExifDateTaken(nullptr, 0));
  // Every cut of the block: the date lies at its end, and a value that runs
  // past the block is damage.
  for (std::size_t n = 0; n < good.size(); ++n) {
    // A vector of its own length lets a memory checker notice a read past the cut, which a smaller
    // n over the whole block would hide.
    const Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(n));
    EXPECT_FALSE(DateOf(cut)) << n;
  }
  // The positions hold for the layout ExifDateBlock makes and must move with it. Byte 7 is the
  // high byte of the IFD0 offset, so 0x70 there points about 1.9 billion bytes on.
  struct Damage {
    const char* what;
    std::size_t at;
    uint8_t value;
  } damages[] = {
      {"byte order", 0, 'X'},
      {"magic number", 2, 43},
      {"IFD0 far away", 7, 0x70},
      {"Exif IFD pointer beyond the end", 33, 0x7F},
      {"Exif IFD pointer of another type", 24, 3},
      {"date of another type", 54, 7},
      {"date text beyond the end", 63, 0x7F},
  };
  for (const Damage& d : damages) {
    // A fresh copy, so that each case has a single wrong byte.
    Bytes bad = good;
    bad[d.at] = d.value;
    EXPECT_FALSE(DateOf(bad)) << d.what;
  }
}

TEST(ReadJpegExifBlock, FindsTheExifSegmentAmongTheHeaderSegments) {
  const Bytes jpeg = test::MakeJpeg(test::Solid(16, 8, {200, 100, 50}), test::JpegKind::Baseline);
  const Bytes block = ExifDateBlock("2019:05:04 13:22:01");
  const Bytes xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', 0, '<', 'x', '/', '>'};
  // XMP in an APP1 of its own comes first, then EXIF: the EXIF one counts.
  const Bytes both = test::WithApp1(test::WithApp1(jpeg, test::ExifApp1(block)), xmp);
  struct Case {
    const char* what;
    Bytes file;
    Bytes want;
  } cases[] = {
      {"EXIF after JFIF", test::WithApp1(jpeg, test::ExifApp1(block)), block},
      {"after XMP", both, block},
      {"no EXIF", jpeg, {}},
      {"only XMP", test::WithApp1(jpeg, xmp), {}},
      {"not a JPEG", {'G', 'I', 'F', '8', '9', 'a'}, {}},
      {"cut inside the segment",
       Bytes(both.begin(), both.begin() + std::ptrdiff_t(6 + xmp.size() + 10)),
       {}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    const std::string path = test::WriteScratch("exif_case.jpg", c.file);
    EXPECT_EQ(ReadJpegExifBlock(path), c.want) << c.what;
  }
  EXPECT_TRUE(ReadJpegExifBlock(::testing::TempDir() + "no such picture.jpg").empty());
}

}  // namespace
}  // namespace glimmer

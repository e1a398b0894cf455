/*
 * Feeds small XML texts to the catalogue and checks that groups and entries are found by position,
 * counted from 0. Most go through the ParseCatalogue helper; two tests call Open with a path
 * instead. Structural errors must surface while parsing, whereas a missing name or an unusable id
 * must surface when that item is asked for, so one bad entry leaves the others readable. The
 * number parser behind such ids is tested by itself at the end.
 */
#include "core/catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/base/file.h"
#include "tests/unit/catalogue/helpers.h"

namespace glimmer {
namespace {

using testing::ParseCatalogue;

// Indented the way a person writes it: the blank text between the elements
// must not turn into nodes.
const char* kTwoGroups = R"(<?xml version="1.0" encoding="utf-8"?>
<effects>
  <group name="Wipes">
    <effect name="Wipe right" effect_id="1"/>
    <effect name="Wipe left" effect_id="2"/>
    <effect name="Wipe down" effect_id="3"/>
  </group>
  <group name="Empty">
  </group>
</effects>
)";

// The second group holds nothing but a line break and spaces, so its count of 0 shows that blank
// text is dropped.
TEST(Catalogue, ReadsGroupsAndEntriesByPosition) {
  auto c = ParseCatalogue(kTwoGroups);
  ASSERT_EQ(c->GroupCount(), 2);
  EXPECT_EQ(c->EntryCount(0), 3);
  EXPECT_EQ(c->EntryCount(1), 0);
  EXPECT_EQ(c->GroupName(0), "Wipes");
  EXPECT_EQ(c->GroupName(1), "Empty");
  EXPECT_EQ(c->EntryName(0, 2), "Wipe down");
  EXPECT_EQ(c->EntryId(0, 1), 2);
}

// The root has three children, b, "text" and d, so d is group 2. Group 0 likewise counts both c
// and "stray". Asking a text node for its name throws, but it still takes up a position.
TEST(Catalogue, ElementNamesDoNotMatterButEveryNodeCounts) {
  // Any element names; non-blank text between elements is a node of its own
  // and has no name.
  auto c =
      ParseCatalogue("<a><b name='G'><c name='E' effect_id='7'/>stray</b>text<d name='H'/></a>");
  ASSERT_EQ(c->GroupCount(), 3);
  EXPECT_EQ(c->EntryCount(0), 2);
  EXPECT_EQ(c->EntryId(0, 0), 7);
  EXPECT_THROW(c->EntryName(0, 1), CatalogueError);
  EXPECT_THROW(c->GroupName(1), CatalogueError);
  EXPECT_EQ(c->GroupName(2), "H");
}

TEST(Catalogue, NamesKeepTheirUnicodeText) {
  auto c = ParseCatalogue(
      "<e><g name='Fondus &amp; \xC3\xA9toiles'><x name='\xE6\x98\x9F' effect_id='9'/></g></e>");
  EXPECT_EQ(c->GroupName(0), "Fondus & \xC3\xA9toiles");
  EXPECT_EQ(c->EntryName(0, 0), "\xE6\x98\x9F");
}

TEST(Catalogue, MalformedFileNamesTheFileTheReasonAndThePlace) {
  struct Case {
    const char* xml;
    const char* reason;
  } cases[] = {
      {"", "No document element found"},
      {"<effects>\n  <group name='a'>\n</effects>", "line 3"},
      {"<effects><group name='a></effects>", "line 1"},
      {"just text", "No document element found"},
  };
  for (const Case& c : cases) {
    try {
      ParseCatalogue(c.xml);
      // Reached when parsing did not throw. ADD_FAILURE records that and goes on to the next case,
      // where FAIL would leave the test.
      ADD_FAILURE() << "accepted: " << c.xml;
    } catch (const CatalogueError& e) {
      // The file name is expected within double quotes, so the message has to set it apart from
      // the reason.
      EXPECT_NE(std::string(e.what()).find("\"effects.xml\""), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(Catalogue, MissingFileIsACatalogueError) {
  try {
    EffectsCatalogue::Open("/nonexistent/effects.xml");
    FAIL();
  } catch (const CatalogueError& e) {
    EXPECT_NE(std::string(e.what()).find("effects.xml"), std::string::npos);
  }
}

TEST(Catalogue, OpensAFileFromDisk) {
  auto path = (std::filesystem::temp_directory_path() / "glimmer_catalogue_open.xml").string();
  // The length leaves out the terminating zero, which would otherwise end up in the file after the
  // last element.
  WriteWholeFile(path, kTwoGroups, std::char_traits<char>::length(kTwoGroups));
  auto c = EffectsCatalogue::Open(path);
  // Removed before the groups are counted, so the catalogue has to answer without opening the path
  // again.
  RemoveFile(path);
  EXPECT_EQ(c->GroupCount(), 2);
}

TEST(Catalogue, EntriesWithoutAUsableIdOrNameFailWhenAsked) {
  auto c = ParseCatalogue(
      "<e><g name='G'>"
      "<x name='none'/><x name='word' effect_id='abc'/><x name='frac' effect_id='1.5'/>"
      "<x name='empty' effect_id=''/><x name='huge' effect_id='99999999999'/>"
      "<x effect_id='4'/><x name='ok' effect_id=' 12 '/>"
      "</g><g/></e>");
  // Entries 0 to 4 have no id, a word, a fraction, an empty id and a number too large for 32 bits.
  // Entry 5 has an id but no name, so one lookup throws and the other gives 4. Entry 6 shows that
  // spaces around a number are accepted.
  for (int j = 0; j < 5; ++j) EXPECT_THROW(c->EntryId(0, j), CatalogueError) << j;
  EXPECT_THROW(c->EntryName(0, 5), CatalogueError);
  EXPECT_EQ(c->EntryId(0, 5), 4);
  EXPECT_EQ(c->EntryId(0, 6), 12);
  EXPECT_THROW(c->GroupName(1), CatalogueError);
  // Messages count from 1 where the calls count from 0, so entry 1 of group 0 is reported as entry
  // 2 of group 1. The loop above already requires this call to throw.
  try {
    c->EntryId(0, 1);
  } catch (const CatalogueError& e) {
    EXPECT_STREQ(e.what(),
                 "The \"effect_id\" of the entry 2 of group 1 of the effect catalogue is not a "
                 "whole number: abc");
  }
}

// Both ends of the 32-bit range are accepted and 2147483648, one past the top, is refused. Blanks
// may surround the number but not split it, and a sign needs a digit after it.
TEST(Catalogue, WholeNumbers) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"122", true, 122},
      {" 7\t", true, 7},
      {"+3", true, 3},
      {"-4", true, -4},
      {"-2147483648", true, INT32_MIN},
      {"2147483647", true, INT32_MAX},
      {"2147483648", false, 0},
      {"", false, 0},
      {"  ", false, 0},
      {"-", false, 0},
      {"0x10", false, 0},
      {"1e3", false, 0},
      {"1 2", false, 0},
      {"12a", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(ParseWholeNumber(c.text, v), c.ok) << '"' << c.text << '"';
    // The value is compared after a success alone, so the test leaves open what a failed parse
    // does to v.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace glimmer

/*
 * Pins down the text side of project files: parsing and editing ini text, saving and loading it in
 * several encodings, folding case, and keeping the recent project list. Edits go through the
 * parsed text rather than a rebuilt one, so comments, order and unknown keys survive, and the
 * expected strings are compared whole. Line ends come out as CRLF whatever was read. The file
 * tests write to the test temp folder and read their own output back.
 */
#include "core/project/ini.h"

#include <gtest/gtest.h>

#include "core/base/file.h"
#include "core/project/recent_list.h"
#include "core/project/text_codec.h"

namespace glimmer {
namespace {

TEST(IniFile, ReadsAsProfileFunctionsDo) {
  IniFile ini = IniFile::Parse(
      "; comment=1\r\n"
      "[Build]\r\n"
      "  OutPath = C:\\Out\\  \r\n"
      "Quoted=\"  padded \"\r\n"
      "empty=\r\n"
      "[other]\n"
      "OutPath=elsewhere\n");
  // Section and key match without regard to case, and blanks around the name and value are
  // dropped.
  EXPECT_EQ(ini.ReadString("build", "OUTPATH", "x"), "C:\\Out\\");
  // Quotes are the way to keep outer blanks: the pair is removed and what it encloses stays as it
  // is.
  EXPECT_EQ(ini.ReadString("Build", "quoted", "x"), "  padded ");
  EXPECT_EQ(ini.ReadString("Build", "empty", "x"), "");
  EXPECT_EQ(ini.ReadString("Build", "missing", "x"), "x");
  EXPECT_EQ(ini.ReadString("nosection", "OutPath", "x"), "x");
  EXPECT_EQ(ini.ReadString("other", "OutPath", "x"), "elsewhere");
  // A comment line is no key, even with an "=" in it.
  EXPECT_FALSE(ini.HasKey("", "; comment"));
}

TEST(IniFile, IntegersAndBooleans) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"42", 42},         {"-7", -7},
      {"+3", 3},          {"$1F", 31},
      {"0x10", 16},       {"0xFFFFFFFF", -1},
      {"12abc", 99},      {"", 99},
      {"abc", 99},        {"2147483647", 2147483647},
      {"2147483648", 99}, {"-2147483648", -2147483647 - 1},
      {"1.5", 99},
  };
  // The fallback 99 marks text that is not wholly a number or does not fit. Decimal 2147483648 is
  // one too many for 32 bits, while hex 0xFFFFFFFF is taken as a bit pattern and gives -1.
  for (const Case& c : cases) {
    IniFile ini = IniFile::Parse(std::string("[s]\nk=") + c.text + "\n");
    EXPECT_EQ(ini.ReadInteger("s", "k", 99), c.expected) << c.text;
  }
  IniFile ini = IniFile::Parse("[s]\nt=2\nf=0\nx=yes\n");
  // Any whole number other than 0 counts as true, so 2 does as well as 1.
  EXPECT_TRUE(ini.ReadBool("s", "t", false));
  EXPECT_FALSE(ini.ReadBool("s", "f", true));
  EXPECT_TRUE(ini.ReadBool("s", "x", true));  // not a number: the fallback
  EXPECT_FALSE(ini.ReadBool("s", "missing", false));
}

TEST(IniFile, WritesInPlaceAndKeepsEverythingElse) {
  IniFile ini = IniFile::Parse(
      "[a]\r\n"
      "; keep me\r\n"
      "one=1\r\n"
      "stale=old\r\n"
      "\r\n"
      "[b]\r\n"
      "x=y\r\n");
  ini.WriteString("A", "ONE", "first");  // replaced in place, keeps its line
  ini.WriteInteger("a", "two", 2);       // appended after the last line of [a]
  ini.WriteBool("c", "flag", true);      // a new section at the end
  // A line break inside a value would start a new line of the file, so it is written as a space.
  ini.WriteString("b", "multi", "line1\nline2");
  // The key takes the caller's spelling, ONE, while the header stays [a]. The new key two goes
  // before the blank line that parts the sections, and the new section brings a blank line of its
  // own.
  EXPECT_EQ(ini.Text(),
            "[a]\r\n"
            "; keep me\r\n"
            "ONE=first\r\n"
            "stale=old\r\n"
            "two=2\r\n"
            "\r\n"
            "[b]\r\n"
            "x=y\r\n"
            "multi=line1 line2\r\n"
            "\r\n"
            "[c]\r\n"
            "flag=1\r\n");
  EXPECT_EQ(ini.ReadString("a", "stale", ""), "old");
}

TEST(IniFile, SavesUtf8AndReadsOlderAnsiFiles) {
  const std::string dir = ::testing::TempDir();
  const std::string path = dir + "ini_unicode.gdp";
  IniFile ini;
  const std::string unicode = "C:\\Bilder\\\xE5\x86\xAC\xE5\xA4\xA9 \xC3\xA9t\xC3\xA9.jpg";
  ini.WriteString("dataFiles", "file0", unicode);
  ini.Save(path);
  // No temporary file may be left beside the project after a save.
  EXPECT_FALSE(FileExists(path + ".tmp"));
  EXPECT_EQ(IniFile::Load(path).ReadString("dataFiles", "file0", ""), unicode);

  // "été" and the euro sign in code page 1252: not valid UTF-8.
  const std::string ansi = "[dataFiles]\r\nfile0=C:\\\xE9t\xE9 \x80.jpg\r\n";
  WriteWholeFile(path, ansi.data(), ansi.size());
  // Bytes that are not valid UTF-8 are converted from code page 1252: E9 becomes C3 A9 and 80
  // becomes E2 82 AC.
  EXPECT_EQ(IniFile::Load(path).ReadString("dataFiles", "file0", ""),
            "C:\\\xC3\xA9t\xC3\xA9 \xE2\x82\xAC.jpg");

  const std::string bom = "\xEF\xBB\xBF[s]\r\nk=v\r\n";
  WriteWholeFile(path, bom.data(), bom.size());
  // With the byte order mark left in, the first line would not begin with a bracket and section s
  // would not be found.
  EXPECT_EQ(IniFile::Load(path).ReadString("s", "k", ""), "v");

  EXPECT_EQ(IniFile::Load(dir + "ini_missing.gdp").Text(), "");
}

TEST(TextCodec, FoldsLatinLettersOnly) {
  EXPECT_EQ(FoldCase("C:\\\xC3\x89T\xC3\x89\\ABC.gdp"), "c:\\\xC3\xA9t\xC3\xA9\\abc.gdp");
  // Upper and lower case lie 0x20 apart here, as in C3 89 and C3 A9. Applied blindly, that step
  // would turn C3 97 into C3 B7, the division sign.
  EXPECT_EQ(FoldCase("\xC3\x97"), "\xC3\x97");  // the multiplication sign has no case
}

TEST(RecentList, AppendsOnceWithoutRegardToCaseAndRoundTrips) {
  std::vector<std::string> list;
  EXPECT_TRUE(AddRecentProject(list, "C:\\P\\one.gdp"));
  EXPECT_FALSE(AddRecentProject(list, "c:\\p\\ONE.GDP"));
  EXPECT_TRUE(AddRecentProject(list, "C:\\P\\\xC3\xA9t\xC3\xA9.gdp"));
  EXPECT_FALSE(AddRecentProject(list, "C:\\P\\\xC3\x89T\xC3\x89.gdp"));
  EXPECT_FALSE(AddRecentProject(list, ""));
  const std::string path = ::testing::TempDir() + kRecentListFileName;
  SaveRecentList(path, list);
  auto bytes = ReadWholeFile(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "C:\\P\\one.gdp\r\nC:\\P\\\xC3\xA9t\xC3\xA9.gdp\r\n");
  EXPECT_EQ(LoadRecentList(path), list);

  // Loading skips the blank line, drops A.GDP as a repeat of a.gdp, whose spelling stays, and
  // accepts a last line without a line break.
  const std::string dupes = "a.gdp\n\nA.GDP\nb.gdp";
  WriteWholeFile(path, dupes.data(), dupes.size());
  EXPECT_EQ(LoadRecentList(path), (std::vector<std::string>{"a.gdp", "b.gdp"}));
  RemoveFile(path);
  EXPECT_TRUE(LoadRecentList(path).empty());
}

TEST(IniFile, EraseSectionLeavesTheRestAsItWas) {
  struct Case {
    const char* what;
    const char* before;
    const char* after;
  };
  // The blank line that set the erased section apart goes with it, yet one remains between two
  // neighbours. In the case named twice, both blocks of that name have to go.
  const Case cases[] = {
      {"at the end", "[a]\nx=1\n\n[gone]\ny=2\n", "[a]\r\nx=1\r\n"},
      {"between two", "[a]\nx=1\n\n[gone]\ny=2\n\n[b]\nz=3\n", "[a]\r\nx=1\r\n\r\n[b]\r\nz=3\r\n"},
      {"first, any case", "[GONE]\ny=2\n[a]\nx=1\n", "[a]\r\nx=1\r\n"},
      {"twice", "[gone]\ny=2\n[a]\nx=1\n[gone]\nw=4\n", "[a]\r\nx=1\r\n"},
      {"absent", "[a]\nx=1\n", "[a]\r\nx=1\r\n"},
  };
  for (const Case& c : cases) {
    IniFile ini = IniFile::Parse(c.before);
    ini.EraseSection("gone");
    EXPECT_EQ(ini.Text(), c.after) << c.what;
    EXPECT_FALSE(ini.HasKey("gone", "y")) << c.what;
  }
  // A section written and erased again gives the file back.
  IniFile ini = IniFile::Parse("[a]\r\nx=1\r\n");
  ini.WriteString("gone", "y", "2");
  ini.EraseSection("gone");
  EXPECT_EQ(ini.Text(), "[a]\r\nx=1\r\n");
}

}  // namespace
}  // namespace glimmer

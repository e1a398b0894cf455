/*
 * Exercises text conversion, path splitting and file and folder handling, the last two groups of
 * calls on real entries in the temporary folder. The path tests work on strings alone and use
 * backslash paths, while the folder tests use forward slashes. Tests that touch the disk remove
 * what they made at their end.
 */
#include "core/base/file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/base/text.h"

namespace glimmer {
namespace {

TEST(Utf, RoundTripsOutsideTheAnsiPage) {
  const std::string names[] = {"plain.jpg", "Снимок экрана.jpg", "照片 一.bmp",
                               "emoji \xF0\x9F\x98\x80.gif"};
  for (const auto& n : names) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(n)), n) << n;
  // One code point above U+FFFF takes four bytes in UTF-8 but two units in UTF-16, here D83D and
  // DE00.
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80").size(), 2u);  // a surrogate pair
}

TEST(Utf, BadSequencesAreReplacedAndDetected) {
  EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9"));
  EXPECT_FALSE(IsValidUtf8("caf\xE9"));       // ANSI e-acute
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong slash
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // lone surrogate
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b"),
            (std::u16string{u'a', 0xFFFD, u'b'}));
}

TEST(PathPieces, AsTheProgramsBuildThem) {
  EXPECT_EQ(ExtractFileName("C:\\a\\b\\pic.JPG"), "pic.JPG");
  EXPECT_EQ(ExtractFilePath("C:\\a\\b\\pic.JPG"), "C:\\a\\b\\");
  // The dot belongs to the folder "a.b", so the search for an extension must not go past the last
  // separator.
  EXPECT_EQ(ExtractFileExt("C:\\a.b\\pic"), "");
  EXPECT_EQ(ExtractFileExt("song.midi"), ".midi");
  EXPECT_EQ(ChangeFileExt("Install-x.exe", ".scr"), "Install-x.scr");
  EXPECT_EQ(ChangeFileExt("C:\\d.e\\x", ".scr"), "C:\\d.e\\x.scr");
}

TEST(File, ReadsExactlyOrThrows) {
  std::string path = ::testing::TempDir() + "glimmer_file_test.bin";
  WriteWholeFile(path, std::vector<uint8_t>{1, 2, 3});
  File f(path, File::Mode::Read);
  EXPECT_EQ(f.size(), 3);
  uint8_t buf[4];
  // Reading two bytes from offset 1 gives 2 and 3, so buf[1] is 3.
  f.seek(1);
  f.read(buf, 2);
  EXPECT_EQ(buf[1], 3);
  // One byte is left at offset 2 and two are asked for: a short read must throw, not return part
  // of the data.
  f.seek(2);
  EXPECT_THROW(f.read(buf, 2), FileError);
  EXPECT_THROW(File("/nonexistent/dir/x", File::Mode::Read), FileError);
  RemoveFile(path);
}

TEST(Folders, MadeQueriedAndRemovedWithEverythingInThem) {
  const std::string root = ::testing::TempDir() + "glimmer_folder_test";
  // Clears what an interrupted earlier run may have left, so that the tree starts empty.
  RemoveFolderTree(root);
  ASSERT_TRUE(MakeFolder(root));
  EXPECT_TRUE(MakeFolder(root));  // there already
  EXPECT_TRUE(DirectoryExists(root) && DirectoryExists(root + "/"));
  EXPECT_FALSE(FileExists(root));
  EXPECT_EQ(FileSize(root), -1);
  ASSERT_TRUE(MakeFolder(root + "/sub"));
  WriteWholeFile(root + "/a.bin", std::vector<uint8_t>{1, 2});
  WriteWholeFile(root + "/sub/b.bin", std::vector<uint8_t>{3});
  EXPECT_TRUE(FileExists(root + "/a.bin"));
  EXPECT_EQ(FileSize(root + "/a.bin"), 2);
  EXPECT_FALSE(MakeFolder(root + "/a.bin"));  // a file of that name
  // MakeFolder creates one level, so a missing parent makes it fail.
  EXPECT_FALSE(MakeFolder(root + "/missing/deeper"));

  // A link inside goes, what it points to stays.
  const std::string outside = ::testing::TempDir() + "glimmer_folder_outside";
  RemoveFolderTree(outside);
  ASSERT_TRUE(MakeFolder(outside));
  WriteWholeFile(outside + "/keep.bin", std::vector<uint8_t>{4});
  // The link sits one level down, so the removal has to recognise links while recursing too. If it
  // followed this one, keep.bin would be lost.
  ASSERT_EQ(symlink(outside.c_str(), (root + "/sub/link").c_str()), 0);

  EXPECT_TRUE(RemoveFolderTree(root));
  EXPECT_FALSE(DirectoryExists(root));
  EXPECT_TRUE(FileExists(outside + "/keep.bin"));
  EXPECT_TRUE(RemoveFolderTree(outside));
  EXPECT_TRUE(RemoveFolderTree(outside));  // nothing there: nothing stays
}

}  // namespace
}  // namespace glimmer

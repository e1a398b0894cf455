#include "core/base/folder_walk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "core/base/file.h"
#include "core/base/text.h"

namespace glimmer {
namespace {

using Names = std::vector<std::string>;

bool IsPicture(const std::string& path) {
  const std::string ext = LowerAscii(ExtractFileExt(path));
  return ext == ".jpg" || ext == ".gif" || ext == ".bmp";
}

TEST(NameOrder, ReadsAsAPersonDoes) {
  const Names sorted = {
      "2024-1-6.jpg",  // numbers by value: 1-6 before 01-15
      "2024-01-15.jpg", "a b.jpg",     "a.jpg",       "B.jpg", "c.jpg", "IMG 9.jpg",
      "img 10.jpg",     "IMG 10b.jpg", "img 100.jpg", "x",     "x1",
      "\xD0\x90.jpg",  // Cyrillic A: after every ASCII letter
  };
  Names shuffled = sorted;
  std::reverse(shuffled.begin(), shuffled.end());
  std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
  std::sort(shuffled.begin(), shuffled.end(), NameLess);
  EXPECT_EQ(shuffled, sorted);

  // Names the order holds equal still sort one way: a strict weak order.
  for (const auto& [a, b] : {std::pair<const char*, const char*>{"Photo.jpg", "photo.jpg"},
                             {"pic007.jpg", "pic7.jpg"}}) {
    EXPECT_NE(NameLess(a, b), NameLess(b, a)) << a << " " << b;
    EXPECT_FALSE(NameLess(a, a));
  }
}

// A real tree in the temporary folder, removed afterwards.
class FolderTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = ::testing::TempDir() + "glimmer_walk_" + std::to_string(getpid());
    RemoveFolderTree(root);
    ASSERT_TRUE(MakeFolder(root));
  }
  void TearDown() override { RemoveFolderTree(root); }
  void File(const std::string& relative) {
    WriteWholeFile(root + "/" + relative, std::vector<uint8_t>{1});
  }
  void Folder(const std::string& relative) { ASSERT_TRUE(MakeFolder(root + "/" + relative)); }
  void Link(const std::string& target, const std::string& relative) {
    ASSERT_EQ(symlink(target.c_str(), (root + "/" + relative).c_str()), 0);
  }
  Names Relative(const FolderWalk& walk) const {
    Names names;
    for (const std::string& f : walk.files) names.push_back(f.substr(root.size() + 1));
    return names;
  }
  std::string root;
};

TEST_F(FolderTree, FilesFirstThenSubfoldersInNameOrderWithoutHiddenOrBrokenEntries) {
  for (const char* f : {"b.jpg", "A.JPG", "notes.txt", "10.gif", "9.bmp", ".hidden.jpg"}) File(f);
  Folder("Sub 10");
  Folder("sub 2");
  Folder("sub 2/inner");
  Folder(".thumbnails");
  Folder("empty");
  for (const char* f :
       {"Sub 10/y.jpg", "sub 2/x.jpg", "sub 2/inner/w.jpg", "sub 2/a.jpg", ".thumbnails/t.jpg"})
    File(f);
  Link(root + "/nowhere.jpg", "broken.jpg");
  Link(root + "/sub 2/x.jpg", "linked.jpg");  // a link to a file is the file

  const FolderWalk walk = WalkFolderTree(root, IsPicture);
  EXPECT_EQ(walk.stop, FolderWalk::Stop::None);
  EXPECT_EQ(Relative(walk), (Names{"9.bmp", "10.gif", "A.JPG", "b.jpg", "linked.jpg", "sub 2/a.jpg",
                                   "sub 2/x.jpg", "sub 2/inner/w.jpg", "Sub 10/y.jpg"}));
  // A path with its separator at the end gives the same paths.
  EXPECT_EQ(WalkFolderTree(root + "/", IsPicture).files, walk.files);
}

TEST_F(FolderTree, LinksBackUpTheTreeAreNotFollowed) {
  Folder("a");
  Folder("a/b");
  File("a/b/p.jpg");
  Link(root, "a/b/to root");
  Link(root + "/a", "a/b/to parent");
  Link(".", "a/self");
  // Two folders that link to each other: each is walked once through the
  // other, and the walk ends.
  Folder("x");
  Folder("y");
  File("x/x.jpg");
  File("y/y.jpg");
  Link(root + "/y", "x/to y");
  Link(root + "/x", "y/to x");

  const FolderWalk walk = WalkFolderTree(root, IsPicture);
  EXPECT_EQ(walk.stop, FolderWalk::Stop::None);
  EXPECT_EQ(Relative(walk),
            (Names{"a/b/p.jpg", "x/x.jpg", "x/to y/y.jpg", "y/y.jpg", "y/to x/x.jpg"}));
}

TEST_F(FolderTree, AFolderThatCannotBeReadIsLeftOut) {
  Folder("a");
  File("a/1.jpg");
  Folder("b");
  File("b/2.jpg");
  Folder("c");
  File("c/3.jpg");
  // Permissions do not stop the superuser; the reader stands for them then.
  const std::string locked = root + "/b";
  FolderReader read = [&](const std::string& f) -> std::optional<std::vector<FolderEntry>> {
    if (f == locked) return std::nullopt;
    return ReadFolder(f);
  };
  EXPECT_EQ(Relative(WalkFolderTree(root, IsPicture, {}, read)), (Names{"a/1.jpg", "c/3.jpg"}));
  EXPECT_EQ(WalkFolderTree(locked, IsPicture, {}, read).stop, FolderWalk::Stop::Unread);
  EXPECT_EQ(WalkFolderTree(root + "/missing", IsPicture).stop, FolderWalk::Stop::Unread);
}

TEST(FolderWalkLimits, EndlessTreesStop) {
  // Every folder holds two pictures and a folder without end, as a loop the
  // system does not show as a link would look.
  FolderReader endless = [](const std::string&) -> std::optional<std::vector<FolderEntry>> {
    return std::vector<FolderEntry>{
        {"d", true, false}, {"p.jpg", false, false}, {"q.jpg", false, false}};
  };
  const struct {
    FolderWalkLimits limits;
    FolderWalk::Stop stop;
    std::size_t files;
  } cases[] = {
      {{3, 4096, 100000}, FolderWalk::Stop::Depth, 8},  // the top folder and 3 levels
      {{0, 4096, 100000}, FolderWalk::Stop::Depth, 2},
      {{32, 5, 100000}, FolderWalk::Stop::Files, 5},
      {{32, 4096, 10}, FolderWalk::Stop::Entries, 7},  // 3 names a level
  };
  for (const auto& c : cases) {
    const FolderWalk walk = WalkFolderTree("C:\\top", IsPicture, c.limits, endless);
    EXPECT_EQ(walk.stop, c.stop) << c.limits.depth << " " << c.limits.files;
    EXPECT_EQ(walk.files.size(), c.files) << c.limits.depth << " " << c.limits.files;
  }
  const FolderWalk walk = WalkFolderTree("C:\\top", IsPicture, {1, 4096, 100000}, endless);
  const Names want = {JoinPath("C:\\top", "p.jpg"), JoinPath("C:\\top", "q.jpg"),
                      JoinPath(JoinPath("C:\\top", "d"), "p.jpg"),
                      JoinPath(JoinPath("C:\\top", "d"), "q.jpg")};
  EXPECT_EQ(walk.files, want);
}

}  // namespace
}  // namespace glimmer

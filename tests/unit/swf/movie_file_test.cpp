/*
 * Builds small movies in memory, recompresses or damages their bytes, and checks what the reader
 * makes of them. ReadMovieFile is tested for the header fields, the unpacked body and the SwfError
 * it throws on a bad header. MovieDef takes the same bytes and walks the tags, so its frames,
 * labels and error list show how far the walk came. The last test plays a movie to see that a
 * skipped tag leaves the display list working.
 */
#include "core/swf/movie_file.h"

#include <gtest/gtest.h>

#include "core/swf/movie.h"
#include "tests/unit/swf/swf_fixtures.h"

namespace glimmer::swf {
namespace {

using fixtures::MakeMovie;

// Each colour channel and each stage edge has its own value, so a reader that swaps two of them
// fails the comparison.
std::vector<uint8_t> SampleMovie() {
  swfw::Bytes tags;
  swfw::SetBackgroundColor(tags, 10, 20, 30);
  swfw::DefineRectShape(tags, 1, {0, 200, 0, 200}, 255, 0, 0);
  swfw::PlaceObject1(tags, 1, 1);
  swfw::ShowFrame(tags);
  swfw::ShowFrame(tags);
  return swfw::Movie(10, {-200, 4000, -100, 3000}, 24, 2, tags.b);
}

TEST(SwfMovieFile, TheThreeHeaderFormsReadTheSameMovie) {
  std::vector<uint8_t> fws = SampleMovie();
  for (char kind : {'F', 'C', 'Z'}) {
    SCOPED_TRACE(kind);
    std::vector<uint8_t> bytes = kind == 'F' ? fws : swfw::Compress(fws, kind);
    EXPECT_EQ(bytes[0], static_cast<uint8_t>(kind));
    MovieFile m = ReadMovieFile(bytes);
    EXPECT_EQ(m.compression, kind == 'F'   ? Compression::None
                             : kind == 'C' ? Compression::Zlib
                                           : Compression::Lzma);
    EXPECT_EQ(m.version, 10);
    EXPECT_FALSE(m.truncated);
    // The stage keeps its negative corner (RECT sign bits).
    EXPECT_EQ(m.stage, (Rect{-200, 4000, -100, 3000}));
    EXPECT_DOUBLE_EQ(m.frameRate, 24);
    EXPECT_EQ(m.frameCount, 2);
    // The first eight bytes (signature, version, length) are left out, because the signature
    // letter differs between the three forms while the unpacked body must not.
    EXPECT_EQ(std::vector<uint8_t>(m.data.begin() + 8, m.data.end()),
              std::vector<uint8_t>(fws.begin() + 8, fws.end()));
    MovieDef def(bytes);
    EXPECT_EQ(def.background(), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(def.tagCounts().at(kShowFrame), 2);
    EXPECT_TRUE(def.errors().empty());
  }
}

TEST(SwfMovieFile, LongAndShortTagHeadersWalkAlike) {
  swfw::Bytes tags;
  swfw::Tag(tags, 43, {'a', 0}, true);  // a FrameLabel with a long header
  swfw::Tag(tags, 43, {'b', 0});
  swfw::ShowFrame(tags);
  MovieDef def(MakeMovie(tags, 1));
  ASSERT_EQ(def.root().labels.size(), 2u);
  EXPECT_EQ(def.root().labels[0].first, "a");
  EXPECT_EQ(def.root().labels[1].first, "b");
  // Both labels stand before the only ShowFrame, so they name frame 1, counted from one. Asking
  // for "B" finds "b": the lookup ignores case here.
  EXPECT_EQ(def.root().labelFrame("B"), 1);
}

TEST(SwfMovieFile, DamagedFilesEndWithAClearError) {
  std::vector<uint8_t> good = SampleMovie();
  auto withLength = [&](uint32_t len) {
    std::vector<uint8_t> b = swfw::Compress(good, 'C');
    // The length is stored low byte first in bytes 4 to 7, outside the compressed part, so it can
    // be overwritten after compression: 0xFFFFFFF0 becomes F0 FF FF FF.
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(len >> (8 * i));
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "too short"},
      {"not a movie", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "does not start with"},
      {"lying length", withLength(0xFFFFFFF0u), "more than 256 MiB"},
      {"length too small", withLength(9), "too small"},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 12), "cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadMovieFile(c.bytes);
      // Reached only when nothing was thrown; the failure is recorded and the remaining cases
      // still run.
      ADD_FAILURE() << "no error";
    } catch (const SwfError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(SwfMovieFile, ACutBodyPlaysWhatItHas) {
  std::vector<uint8_t> cws = swfw::Compress(SampleMovie(), 'C');
  // A zlib stream ends with a four-byte checksum, so dropping six bytes also takes two bytes of
  // the compressed data.
  cws.resize(cws.size() - 6);
  MovieDef def(cws);
  EXPECT_TRUE(def.file().truncated);
  EXPECT_FALSE(def.errors().empty());
  // A tag whose length runs past the end stops the walk without a crash.
  std::vector<uint8_t> fws = SampleMovie();
  fws.resize(fws.size() - 3);
  // The length field is rewritten to the shortened size, so the header agrees with the file and
  // the cut shows up only in the tags.
  for (int i = 0; i < 4; ++i) fws[4 + i] = static_cast<uint8_t>(fws.size() >> (8 * i));
  MovieDef cut(fws);
  EXPECT_GE(cut.root().frameStarts.size(), 1u);
}

TEST(SwfMovieFile, SkippedTagsAreKnownByName) {
  EXPECT_STREQ(TagName(82), "DoABC2");
  // A tag code has ten bits, so 500 can occur in a file and needs a fallback name.
  EXPECT_STREQ(TagName(500), "Unknown");
  EXPECT_TRUE(MovieDef::SkippedOnPurpose(82));   // ActionScript 3
  EXPECT_TRUE(MovieDef::SkippedOnPurpose(15));   // StartSound
  EXPECT_FALSE(MovieDef::SkippedOnPurpose(26));  // PlaceObject2 is ours
}

TEST(SwfMovieFile, AnActionScript3MovieStillHasItsTimeline) {
  swfw::Bytes tags;
  swfw::Tag(tags, 69, {0x08, 0, 0, 0});  // FileAttributes: ActionScript 3
  swfw::Tag(tags, 82, {1, 2, 3, 4});     // DoABC2 code, skipped
  swfw::DefineRectShape(tags, 1, {0, 200, 0, 200}, 0, 0, 255);
  swfw::PlaceObject1(tags, 1, 1);
  swfw::ShowFrame(tags);
  fixtures::MovieRun run(MakeMovie(tags, 1, 10));
  EXPECT_TRUE(run.player.movie().actionScript3());
  run.frames(1);
  // ASSERT ends the test on a null child, before the next line would dereference it.
  ASSERT_NE(run.player.level(0)->childAt(1), nullptr);
  EXPECT_EQ(run.player.level(0)->childAt(1)->characterId, 1);
}

}  // namespace
}  // namespace glimmer::swf

#include <gtest/gtest.h>

#include "core/package/reader.h"
#include "core/package/writer.h"

namespace glimmer {
namespace {

class PackageTest : public ::testing::Test {
 protected:
  std::string dir = ::testing::TempDir();
  std::string Path(const std::string& name) { return dir + "pkg_" + name; }
  std::string Make(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteWholeFile(Path(name), bytes);
    return Path(name);
  }
  const std::vector<uint8_t> head = std::vector<uint8_t>(1000, 0x4D);

  struct Seen {
    uint8_t tag;
    int32_t length;
    MediaHeader media;
  };
  std::vector<Seen> Walk(const std::string& path) {
    ChunkWalker w(path);
    EXPECT_TRUE(w.Open());
    std::vector<Seen> out;
    Chunk c;
    while (w.Next(c)) {
      Seen s{c.tagId, c.length, {}};
      if (c.kind() == ChunkKind::Image || c.kind() == ChunkKind::Music ||
          c.kind() == ChunkKind::Flash)
        s.media = w.ReadMediaHeader(c);
      out.push_back(s);
    }
    return out;
  }
};

TEST_F(PackageTest, FivePictureDefaultSaver) {
  SaverSettings s;
  s.PictureCount = 5;
  const std::string out = Path("five.scr");
  {
    File f(out, File::Mode::Write);
    f.write(head);
    PackageWriter w(f);
    w.WriteSettings(s);
    for (int i = 0; i < 5; ++i) w.WriteImage(i, std::vector<uint8_t>(100 + i, 0xFF));
    EffectSelection e;
    e.bytes[3] = e.bytes[17] = 1;
    w.WriteEffects(e);
    w.Finish();
    f.close();
  }
  auto seen = Walk(out);
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0].tag, 0);
  EXPECT_EQ(seen[0].length, 33);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(seen[1 + i].tag, 1);
    EXPECT_EQ(seen[1 + i].length, 11 + 100 + i);
    EXPECT_EQ(seen[1 + i].media.Index, i);
    EXPECT_EQ(seen[1 + i].media.Extension, "jpg");
    EXPECT_EQ(seen[1 + i].media.MediaType, 1);
  }
  EXPECT_EQ(seen[6].tag, 4);
  EXPECT_EQ(seen[6].length, 123);
  EXPECT_EQ(seen[7].tag, 6);
  EXPECT_EQ(seen[7].length, 0);

  auto bytes = ReadWholeFile(out);
  const uint8_t expect[33] = {1, 0, 0, 1, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0,
                              1, 0, 0, 0, 8, 0, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1005, bytes.begin() + 1038),
            std::vector<uint8_t>(expect, expect + 33));
  EXPECT_EQ(std::string(bytes.end() - 8, bytes.end() - 4), "GLM1");
  EXPECT_EQ(GetU32(&bytes[bytes.size() - 4]), bytes.size() - head.size() - 8);

  ChunkWalker w(out);
  ASSERT_TRUE(w.Open());
  Chunk c;
  std::vector<int> chosen;
  while (w.Next(c))
    if (c.kind() == ChunkKind::Effects) chosen = w.ReadEffects(c).Chosen();
  EXPECT_EQ(chosen, (std::vector<int>{3, 17}));
}

TEST_F(PackageTest, FlashSaverCarriesThePlaceholderLast) {
  const std::string a = Make("a.swf", {1, 2, 3}), b = Make("b.SWF", {4});
  const std::string ph = Make("nofile.swf", {9, 9});
  const std::string song = Make("tune.midi", {7, 7, 7});
  SaverSettings s;
  s.Kind = 1;
  s.FlashCount = 2;
  s.PictureCount = 0;
  s.MusicCount = 1;
  const std::string out = Path("flash.scr");
  File f(out, File::Mode::Write);
  f.write(head);
  PackageWriter w(f);
  w.WriteSettings(s);
  w.WriteFlash(0, a);
  w.WriteFlash(1, b);
  w.WriteFlash(-1, ph);
  w.WriteMusic(0, song);
  w.Finish();
  f.close();

  auto seen = Walk(out);
  ASSERT_EQ(seen.size(), 6u);
  const uint8_t indexes[] = {0, 1, 255};
  const char* exts[] = {".swf", ".SWF", ".swf"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[1 + i].tag, 3);
    EXPECT_EQ(seen[1 + i].media.Index, indexes[i]);
    EXPECT_EQ(seen[1 + i].media.Extension, exts[i]);
    EXPECT_EQ(seen[1 + i].media.MediaType, 0);
  }
  EXPECT_EQ(seen[2].length, 11 + 1);
  EXPECT_EQ(seen[4].tag, 2);
  EXPECT_EQ(seen[4].media.Extension, ".midi");
  EXPECT_EQ(seen[4].media.MediaType, 2);
  EXPECT_EQ(seen[5].tag, 6);
}

TEST(MediaHeaderTest, ExtensionsAndIndexes) {
  EXPECT_EQ(StoredExtension("clip.abcdefghij"), ".abcdefg");
  EXPECT_EQ(StoredExtension("x.y\\noext"), "");
  MediaHeader full{7, ".abcdefg", 2};
  auto b = full.Encode();
  EXPECT_EQ(b[1], 8);
  EXPECT_EQ(std::string(b.begin() + 2, b.begin() + 10), ".abcdefg");
  EXPECT_EQ(MediaHeader::Decode(b.data()).Extension, ".abcdefg");
  b[1] = 200;  // a hostile length byte still reads at most 8 characters
  EXPECT_EQ(MediaHeader::Decode(b.data()).Extension.size(), 8u);
}

TEST_F(PackageTest, IndexKeepsTheLowEightBits) {
  const std::string a = Make("wrap.swf", {1});
  SaverSettings s;
  s.Kind = 1;
  const std::string out = Path("wrap.scr");
  File f(out, File::Mode::Write);
  PackageWriter w(f);
  w.WriteSettings(s);
  for (int pos : {254, 255, 256, 257}) w.WriteFlash(pos, a);
  w.Finish();
  f.close();
  auto seen = Walk(out);
  EXPECT_EQ(seen[1].media.Index, 254);
  EXPECT_EQ(seen[2].media.Index, 255);  // collides with the placeholder's
  EXPECT_EQ(seen[3].media.Index, 0);
  EXPECT_EQ(seen[4].media.Index, 1);
}

TEST_F(PackageTest, WriterRefusesAnotherOrder) {
  File f(Path("order.scr"), File::Mode::Write);
  PackageWriter w(f);
  EXPECT_THROW(w.WriteEffects({}), std::logic_error);  // Settings first
  w.WriteSettings({});
  w.WriteEffects({});
  EXPECT_THROW(w.WriteImage(0, {}), std::logic_error);
  EXPECT_THROW(w.WriteEffects({}), std::logic_error);
  w.WriteOptions({});
  EXPECT_THROW(w.WriteEffects({}), std::logic_error);
  EXPECT_THROW(w.WriteOptions({}), std::logic_error);
}

TEST_F(PackageTest, ShowOptionsTravelBetweenEffectsAndFrame) {
  ShowOptions o;
  o.PanZoom = true;
  o.Caption = CaptionMode::Both;
  o.Position = CaptionPosition::BottomRight;
  o.Captions = {{"Strand.jpg", "12.03.2024"}, {"\xC3\xA9t\xC3\xA9.png", ""}, {"", "1/2/2025"}};
  const std::string frame = Make("frame.bmp", {7, 7});
  const std::string out = Path("options.scr");
  {
    File f(out, File::Mode::Write);
    f.write(head);
    PackageWriter w(f);
    w.WriteSettings({});
    w.WriteImage(0, {1});
    w.WriteEffects({});
    w.WriteOptions(o);
    w.WriteFrame(frame);
    w.Finish();
    f.close();
  }
  ChunkWalker w(out);
  ASSERT_TRUE(w.Open());
  Chunk c;
  std::vector<int> tags;
  ShowOptions back;
  while (w.Next(c)) {
    tags.push_back(c.tagId);
    if (c.kind() == ChunkKind::Options) back = w.ReadOptions(c);
  }
  EXPECT_EQ(tags, (std::vector<int>{0, 1, 4, 7, 5, 6}));
  EXPECT_EQ(back, o);
  EXPECT_EQ(back.CaptionText(0), "Strand.jpg \xC2\xB7 12.03.2024");
  EXPECT_EQ(back.CaptionText(1), "\xC3\xA9t\xC3\xA9.png");  // no date: the name alone
  EXPECT_EQ(back.CaptionText(2), "1/2/2025");
  EXPECT_EQ(back.CaptionText(3), "");  // past the list
  back.Caption = CaptionMode::DateTaken;
  EXPECT_EQ(back.CaptionText(0), "12.03.2024");
}

TEST(ShowOptionsTest, RecordLayoutAndLimits) {
  ShowOptions o;
  o.Shuffle = true;
  o.Caption = CaptionMode::FileName;
  o.Captions = {{"a", "b"}};
  EXPECT_EQ(o.Encode(), (std::vector<uint8_t>{1, 2, 1, 0, 1, 0, 0, 0, 1, 0, 'a', 1, 0, 'b'}));
  EXPECT_FALSE(ShowOptions{}.AnyOn());
  EXPECT_TRUE(o.AnyOn());

  // A name longer than the cap is cut at a character boundary, never inside one.
  ShowOptions longName;
  longName.Captions = {{std::string(1023, 'x') + "\xC3\xA9", ""}};
  const auto bytes = longName.Encode();
  const ShowOptions cut = ShowOptions::Decode(bytes.data(), bytes.size());
  EXPECT_EQ(cut.Captions[0].fileName, std::string(1023, 'x'));

  struct Case {
    std::vector<uint8_t> body;
    const char* message;
  } bad[] = {
      {{1, 0, 0}, "too short"},
      {{2, 0, 0, 0, 0, 0, 0, 0}, "unknown version"},
      {{1, 4, 0, 0, 0, 0, 0, 0}, "unknown value"},
      {{1, 0, 4, 0, 0, 0, 0, 0}, "unknown value"},
      {{1, 0, 0, 2, 0, 0, 0, 0}, "unknown value"},
      {{1, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "claim more captions"},
      {{1, 0, 1, 0, 1, 0, 0, 0, 5, 0, 'a', 0, 0}, "end inside a caption"},
      {{1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0xFF, 0, 0}, "not text"},
      {{1, 0, 1, 0, 1, 0, 0, 0, 0x01, 0x08, 0, 0}, "too long"},
      {{1, 0, 0, 0, 0, 0, 0, 0, 9}, "longer than their record"},
  };
  for (const auto& c : bad) {
    std::string error;
    try {
      ShowOptions::Decode(c.body.data(), c.body.size());
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.rfind("The screen saver is damaged: ", 0), 0u) << error;
  }
}

TEST_F(PackageTest, InstallerLayoutAndPayload) {
  const std::string saver = Make("saver.scr", std::vector<uint8_t>(5000, 0x22));
  const std::vector<uint8_t> setup(3000, 0x33);
  const std::string inst = Path("Install-saver.exe");
  WrapInstaller(setup, saver, inst);
  auto bytes = ReadWholeFile(inst);
  EXPECT_EQ(bytes.size(), 3000u + 5000u + 4u);
  EXPECT_EQ(GetU32(&bytes[bytes.size() - 4]), 5000u);
  auto p = FindInstallerPayload(inst);
  EXPECT_EQ(p.offset, 3000);
  ExtractInstallerPayload(inst, Path("out.scr"));
  EXPECT_EQ(ReadWholeFile(Path("out.scr")), ReadWholeFile(saver));

  bytes[bytes.size() - 1] = 0x7F;  // a length larger than the file
  WriteWholeFile(inst, bytes);
  EXPECT_THROW(FindInstallerPayload(inst), std::runtime_error);
}

// Packages written by hand, to walk the damaged ones.
std::vector<uint8_t> Chunk5(uint8_t tag, int32_t len, std::vector<uint8_t> body = {}) {
  uint8_t h[5] = {tag};
  PutI32(h + 1, len);
  std::vector<uint8_t> c(h, h + 5);
  for (uint8_t b : body) c.push_back(b);
  return c;
}

std::vector<uint8_t> Saver(std::vector<std::vector<uint8_t>> chunks, const char* magic = "GLM1",
                           int64_t lengthAdjust = 0) {
  std::vector<uint8_t> f(64, 0x4D), pkg;
  for (auto& c : chunks) pkg.insert(pkg.end(), c.begin(), c.end());
  f.insert(f.end(), pkg.begin(), pkg.end());
  f.insert(f.end(), magic, magic + 4);
  uint8_t len[4];
  PutI32(len, static_cast<int32_t>(int64_t(pkg.size()) + lengthAdjust));
  f.insert(f.end(), len, len + 4);
  return f;
}

TEST_F(PackageTest, DamagedPackagesEndWithAClearError) {
  const auto settings = Chunk5(0, 33, std::vector<uint8_t>(33, 0));
  const auto end = Chunk5(6, 0);
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    const char* message;  // empty: walks fine
  } cases[] = {
      {"good", Saver({settings, end}), ""},
      {"fourth magic byte ignored", Saver({settings, end}, "GLMx"), ""},
      {"length past the file", Saver({settings, end}, "GLM1", 1000), "longer than the file"},
      {"negative chunk length", Saver({settings, Chunk5(1, -20), end}), "runs past"},
      {"huge chunk length", Saver({settings, Chunk5(2, 0x7FFFFFF0), end}), "runs past"},
      {"chunk over the trailer", Saver({settings, Chunk5(5, 8)}), "runs past"},
      {"no End chunk", Saver({settings, Chunk5(5, 2, {1, 2})}), "no end mark"},
      {"unknown TagId", Saver({settings, Chunk5(8, 0), end}), "\xE6\x97\xA0\xE6\x95\x88"},
      {"short settings", Saver({Chunk5(0, 3, {1, 2, 3}), end}), "too short"},
      // A package that does not open with its settings, or reaches End
      // without them (a trailer length that lands on a later chunk).
      {"only End", Saver({end}), "The screen saver is damaged: its settings are missing."},
      {"Effects first", Saver({Chunk5(4, 123, std::vector<uint8_t>(123, 1)), settings, end}),
       "its settings are missing."},
      {"length lands on End", Saver({settings, end}, "GLM1", -38), "its settings are missing."},
      {"length lands on Effects",
       Saver({settings, Chunk5(4, 123, std::vector<uint8_t>(123, 1)), end}, "GLM1", -38),
       "its settings are missing."},
  };
  for (const auto& c : cases) {
    const std::string path = Make("damaged.scr", c.file);
    ChunkWalker w(path);
    std::string error;
    try {
      ASSERT_TRUE(w.Open()) << c.name;
      Chunk k;
      while (w.Next(k))
        if (k.kind() == ChunkKind::Settings) w.ReadSettings(k);
    } catch (const PackageError& e) {
      error = e.what();
    }
    if (*c.message == 0)
      EXPECT_EQ(error, "") << c.name;
    else
      EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}

TEST_F(PackageTest, NoPackageIsNotAnError) {
  for (auto bytes : {std::vector<uint8_t>(100, 0), std::vector<uint8_t>(3, 'G'),
                     Saver({Chunk5(6, 0)}, "XLM1")}) {
    ChunkWalker w(Make("bare.exe", bytes));
    EXPECT_FALSE(w.Open());
  }
}

TEST(SettingsTest, PartialRecordsReadAsZero) {
  SaverSettings s;
  s.UseFrame = 1;
  s.QuitMode = 3;
  auto b = s.Encode();
  auto ten = SaverSettings::Decode(b.data(), 10);
  EXPECT_EQ(ten.UseFrame, 1);
  EXPECT_EQ(ten.QuitMode, 0);
  EXPECT_EQ(ten.Interval, 0);
  EXPECT_EQ(SaverSettings::Decode(b.data(), 33), s);
}

TEST(SettingsTest, ResolutionTable) {
  // The eight positions keep their places and values; today's sizes follow.
  const Resolution expected[] = {
      {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},  {1280, 768},  {1280, 960},
      {1280, 1024}, {1600, 1200}, {1366, 768},  {1440, 900},  {1600, 900},  {1680, 1050},
      {1920, 1080}, {1920, 1200}, {2560, 1440}, {2560, 1600}, {3440, 1440}, {3840, 2160},
  };
  ASSERT_EQ(std::size(expected), ResolutionTable.size());
  for (std::size_t k = 0; k < ResolutionTable.size(); ++k)
    EXPECT_EQ(ResolutionTable[k], expected[k]) << k;
  EXPECT_EQ(kDefaultResolution, 1);

  // Width and height, then the first entry of the width.
  const struct {
    int w, h, position;
  } finds[] = {{1280, 1024, 6},  {1280, 720, 3}, {1280, 800, 3}, {1920, 1200, 13}, {1920, 1000, 12},
               {2560, 1600, 15}, {1024, 768, 1}, {1366, 1, 8},   {1234, 768, -1},  {0, 0, -1}};
  for (const auto& f : finds) EXPECT_EQ(FindResolution(f.w, f.h), f.position) << f.w << "x" << f.h;
}

TEST(SettingsTest, UnpackExtensionsStayFileNames) {
  for (const char* good : {".mp3", ".midi", ".SWF", ".abcdefg"})
    EXPECT_NO_THROW(CheckUnpackExtension(good)) << good;
  for (const char* bad : {"", ".", "mp3", ".m/p3", ".\\..\\x", "..", ".a b", ".abcdefgh", ".mp3:x"})
    EXPECT_THROW(CheckUnpackExtension(bad), std::runtime_error) << bad;
}

}  // namespace
}  // namespace glimmer

// The show options in a build: the Options chunk after the effects only when
// one is on, the caption strings of each picture, and pictures prepared
// larger for pan-and-zoom.
#include <utime.h>

#include <functional>

#include "core/base/date.h"
#include "core/composer/build_package.h"
#include "core/composer/captions.h"
#include "tests/support/exif_fixture.h"
#include "tests/unit/composer/build_fixture.h"

namespace glimmer {
namespace build_test {
namespace {

// Reduces a saver to the order of its chunks, which most of the checks here compare.
std::vector<ChunkKind> Kinds(const std::vector<Seen>& seen) {
  std::vector<ChunkKind> kinds;
  for (const Seen& s : seen) kinds.push_back(s.kind);
  return kinds;
}

// Returns the first chunk of that kind, or null. The pointer is into the vector passed in and is
// good only while that vector lives unchanged.
const Seen* Find(const std::vector<Seen>& seen, ChunkKind kind) {
  for (const Seen& s : seen)
    if (s.kind == kind) return &s;
  return nullptr;
}

// Sets when the file was last written: noon UTC of that day, the same day
// in every time zone people live in.
void SetFileDay(const std::string& path, int64_t noonUtc) {
  // Access time first, then modification time; captions fall back on the second when a picture has
  // no date of its own.
  const utimbuf times{time_t(noonUtc), time_t(noonUtc)};
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}
// Seconds since 1970: 14775 days of 86400 seconds and a half day, which makes it noon.
constexpr int64_t kNoon2010_06_15 = 1276603200;

TEST_F(BuildTest, TheFivePictureDefaultSaverIsAsItAlwaysWas) {
  for (int i = 0; i < 5; ++i)
    request.sources.push_back(Jpeg("p" + std::to_string(i) + ".jpg", 80, 60, i));
  request.outputType = OutputType::ScrFile;
  request.outputName = "five";
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  const std::vector<ChunkKind> five = {ChunkKind::Settings, ChunkKind::Image, ChunkKind::Image,
                                       ChunkKind::Image,    ChunkKind::Image, ChunkKind::Image,
                                       ChunkKind::Effects,  ChunkKind::End};
  EXPECT_EQ(Kinds(Walk(state.SaverPath)), five);
  const std::vector<uint8_t> first = Bytes(state.SaverPath);

  // Every option off, whatever else the record holds: the same bytes.
  request.options.Position = CaptionPosition::BottomRight;
  // A caption left in the record does not reach the saver, because the caption mode is still None;
  // a position alone does not switch anything on either.
  request.options.Captions = {{"a.jpg", "2020-01-01"}};
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  // Comparing whole files also covers the settings and the pictures, which a list of chunk kinds
  // would miss.
  EXPECT_EQ(Bytes(state.SaverPath), first);
}

TEST_F(BuildTest, TheOptionsChunkFollowsTheEffectsOnlyWhenAnOptionIsOn) {
  // The two pictures and the frame give the Options chunk neighbours on both sides, so its place
  // between Effects and Frame is checked.
  request.sources = {Jpeg("a.jpg", 80, 60, 1), Bmp("b.bmp", 40, 30, 2)};
  request.useFrame = true;
  request.framePath = Bmp("frame.bmp", 9, 9, 5);
  request.outputType = OutputType::ScrFile;
  struct Case {
    const char* what;
    std::function<void(ShowOptions&)> set;
    bool chunk;
  } cases[] = {
      {"nothing", [](ShowOptions&) {}, false},
      {"only a position", [](ShowOptions& o) { o.Position = CaptionPosition::BottomRight; }, false},
      {"pan and zoom", [](ShowOptions& o) { o.PanZoom = true; }, true},
      {"random order", [](ShowOptions& o) { o.Shuffle = true; }, true},
      {"file name", [](ShowOptions& o) { o.Caption = CaptionMode::FileName; }, true},
      {"everything",
       [](ShowOptions& o) {
         o.PanZoom = o.Shuffle = true;
         o.Caption = CaptionMode::Both;
         o.Position = CaptionPosition::BottomRight;
       },
       true},
  };
  for (const Case& c : cases) {
    // Starts from default options for each case; otherwise the settings of earlier cases would add
    // up.
    request.options = ShowOptions{};
    c.set(request.options);
    ASSERT_EQ(Build(), BuildStatus::Succeeded) << c.what;
    const std::vector<Seen> seen = Walk(state.SaverPath);
    // The expected order is put together per case, with Options as the only part that varies.
    std::vector<ChunkKind> want = {ChunkKind::Settings, ChunkKind::Image, ChunkKind::Image,
                                   ChunkKind::Effects};
    if (c.chunk) want.push_back(ChunkKind::Options);
    want.push_back(ChunkKind::Frame);
    want.push_back(ChunkKind::End);
    EXPECT_EQ(Kinds(seen), want) << c.what;
    if (const Seen* o = Find(seen, ChunkKind::Options)) {
      // Decodes the stored bytes instead of trusting the request, so a field lost in writing would
      // show.
      const ShowOptions back = ShowOptions::Decode(o->body.data(), o->body.size());
      EXPECT_EQ(back.PanZoom, request.options.PanZoom) << c.what;
      EXPECT_EQ(back.Shuffle, request.options.Shuffle) << c.what;
      EXPECT_EQ(back.Caption, request.options.Caption) << c.what;
      EXPECT_EQ(back.Position, request.options.Position) << c.what;
      // Caption strings only when a caption is shown: one per picture.
      EXPECT_EQ(back.Captions.size(), request.options.Caption == CaptionMode::None ? 0u : 2u)
          << c.what;
    }
    // The settings record is the one of a saver without options.
    const SaverSettings s = SaverSettings::Decode(seen[0].body.data(), seen[0].body.size());
    // Stays at the request's 64 x 48 in the pan-and-zoom cases too, where the pictures may be
    // larger.
    EXPECT_EQ(s.ScreenWidth, 64) << c.what;
    EXPECT_EQ(s.ScreenHeight, 48) << c.what;
  }

  // Animations play as they are: no options for a Flash saver.
  request.kind = SaverKind::Flash;
  request.sources = {Make("a.swf", "FWS-a")};
  request.options.PanZoom = true;
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  // PanZoom is set in the request, yet the kind decides: the Flash saver gets no Options chunk.
  // The pointer is only compared with null, as the list it points into is a temporary.
  EXPECT_EQ(Find(Walk(state.SaverPath), ChunkKind::Options), nullptr);
}

TEST_F(BuildTest, CaptionsNameThePictureAndTheDayItWasTaken) {
  // One encoded picture is reused for the dated files; only the Exif block added to it differs.
  const std::vector<uint8_t> plain = EncodeJpeg(Pattern(40, 30, 1), 90);
  auto withDate = [&](const std::string& name, const std::string& taken) {
    const std::vector<uint8_t> jpeg =
        test::WithApp1(plain, test::ExifApp1(test::ExifDateBlock(taken)));
    WriteWholeFile(dir + name, jpeg);
    // Set after writing, since writing gives the file the current time.
    SetFileDay(dir + name, kNoon2010_06_15);
    return dir + name;
  };
  // Four ways to a date: a real one in the Exif data, one of all zeros that counts as absent, a
  // BMP without Exif, and a JPEG without it. The last three fall back on the day the file was
  // written.
  request.sources = {withDate("Beach day.jpg", "2019:05:04 13:22:01"),
                     withDate("no clock.JPEG", "0000:00:00 00:00:00"), Bmp("Снимок.bmp", 40, 30, 2),
                     Jpeg("plain.jpg", 40, 30, 3)};
  SetFileDay(request.sources[2], kNoon2010_06_15);
  // One day of 86400 seconds later, so this caption must read 16 June and cannot borrow its
  // neighbour's date.
  SetFileDay(request.sources[3], kNoon2010_06_15 + 86400);
  request.options.Caption = CaptionMode::Both;
  request.outputType = OutputType::ScrFile;
  // The Exif date wins in the first row: the file itself is dated 2010. Names keep their
  // extension, their case and their non-Latin letters.
  const std::vector<PictureCaption> want = {{"Beach day.jpg", "2019-05-04"},
                                            {"no clock.JPEG", "2010-06-15"},
                                            {"Снимок.bmp", "2010-06-15"},
                                            {"plain.jpg", "2010-06-16"}};
  // Without the user's format (the Linux build command), ISO dates.
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  std::vector<Seen> seen = Walk(state.SaverPath);
  const Seen* o = Find(seen, ChunkKind::Options);
  ASSERT_NE(o, nullptr);
  ShowOptions back = ShowOptions::Decode(o->body.data(), o->body.size());
  EXPECT_EQ(back.Captions, want);
  // The two escaped bytes are a middle dot in UTF-8, which stands between the name and the date
  // when both are shown.
  EXPECT_EQ(back.CaptionText(0), "Beach day.jpg \xC2\xB7 2019-05-04");

  // With it, the user's format for each day.
  BuildServices services{dialogs, resources, host};
  // Day, month and year without padding, a form that cannot be mistaken for the ISO default:
  // 2019-05-04 becomes 4/5/2019.
  services.shortDate = [](const CalendarDate& d) {
    return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
  };
  // Calls RunBuild directly because Build makes its own services, without this formatter.
  ASSERT_EQ(RunBuild(request, services, state), BuildStatus::Succeeded);
  seen = Walk(state.SaverPath);
  o = Find(seen, ChunkKind::Options);
  ASSERT_NE(o, nullptr);
  back = ShowOptions::Decode(o->body.data(), o->body.size());
  ASSERT_EQ(back.Captions.size(), 4u);
  EXPECT_EQ(back.Captions[0].dateTaken, "4/5/2019");
  EXPECT_EQ(back.Captions[3].dateTaken, "16/6/2010");

  // A picture gone by the time its caption is made has no date.
  EXPECT_EQ(PictureCaptionOf(dir + "gone.jpg", {}), (PictureCaption{"gone.jpg", ""}));
}

// With a 64 x 48 screen the upper limit is 80 x 60. The size in between depends on how much detail
// the source has, so the four sources cover the limit, the middle and the screen size itself.
TEST_F(BuildTest, PanAndZoomPreparesThePicturesUpToAQuarterLarger) {
  request.sources = {Jpeg("big.jpg", 128, 96, 1), Jpeg("wide.jpg", 70, 40, 2),
                     Bmp("small.bmp", 32, 20, 3), Bmp("tall.bmp", 60, 200, 4)};
  request.outputType = OutputType::ScrFile;
  // Black through the mask: the mask reaches pictures of every size.
  request.useMask = true;
  request.maskPath = dir + "mask.jpg";
  WriteWholeFile(request.maskPath, EncodeJpeg(Bitmap(10, 10), 90));
  // big.jpg and tall.bmp can fill 80 x 60 without being enlarged. wide.jpg has only 70 pixels
  // across, so it stops at 70, and 70 * 48 / 64 = 52.5 gives 53 lines. small.bmp would need
  // enlarging anyway and gets the screen size.
  const int want[][2] = {{80, 60}, {70, 53}, {64, 48}, {80, 60}};
  // One thread and several must give the same sizes in the same order.
  for (int threads : {1, 3}) {
    request.threads = threads;
    request.options.PanZoom = true;
    ASSERT_EQ(Build(), BuildStatus::Succeeded);
    const std::vector<Seen> seen = Walk(state.SaverPath);
    // Settings, four images, Effects, Options and End; the check also guards the indexing below.
    ASSERT_EQ(seen.size(), 8u);
    for (int i = 0; i < 4; ++i) {
      // Chunk 0 holds the settings, so picture i is chunk i + 1.
      const Seen& image = seen[std::size_t(1 + i)];
      const Bitmap picture = DecodeJpeg(image.body.data(), image.body.size());
      EXPECT_EQ(picture.width(), want[i][0]) << i;
      EXPECT_EQ(picture.height(), want[i][1]) << i;
      int brightest = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
          for (int k = 0; k < 3; ++k) brightest = std::max<int>(brightest, picture.at(x, y)[k]);
      // Not compared with 0, because JPEG is lossy and black may come back slightly lighter. A
      // mask that missed part of a larger picture would leave far brighter pixels there.
      EXPECT_LT(brightest, 8) << i;
    }
    // The resolution stays the chosen one.
    const SaverSettings s = SaverSettings::Decode(seen[0].body.data(), seen[0].body.size());
    EXPECT_EQ(s.ScreenWidth, 64);
    EXPECT_EQ(s.ScreenHeight, 48);
  }
  // Off: the screen size, as ever.
  request.options.PanZoom = false;
  ASSERT_EQ(Build(), BuildStatus::Succeeded);
  const std::vector<Seen> seen = Walk(state.SaverPath);
  const JpegInfo info = ReadJpegHeader(seen[1].body.data(), seen[1].body.size());
  // The same 128 x 96 source that gave 80 x 60 above is now prepared at exactly the screen size;
  // the header is enough to tell, without decoding the picture.
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 48);
}

}  // namespace
}  // namespace build_test
}  // namespace glimmer

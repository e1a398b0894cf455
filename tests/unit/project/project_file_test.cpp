/*
 * Tests how a project is turned into ini text and back, how the project manager keeps it on disk,
 * and how the wizard's form is compared with the saved file. One filled-in sample feeds most
 * tests, which write it, read it again and compare field by field or as whole text. Writing merges
 * into what the file already holds, so several tests look at what remains from an earlier write.
 * Reading has to cope with missing, damaged and out-of-range values by falling back to defaults.
 */
#include <gtest/gtest.h>

#include "core/base/file.h"
#include "core/project/project_manager.h"

namespace glimmer {
namespace {

// Passed to the comparison as the folder that an empty OutPath stands for.
const std::string kFolder = "C:\\Glimmer\\";

// The values differ from the defaults checked further down, such as delay 12 against 3 and
// fitScreen false against true, so a field that is not written or not read cannot pass by luck.
ProjectData Sample() {
  ProjectData d;
  d.type = "pic";
  d.files = {"C:\\pics\\a.jpg", "C:\\pics\\b.bmp"};
  d.fileCount = 2;
  d.music = {"C:\\music\\m.mp3"};
  d.musicCount = 1;
  d.quitMode = 3;
  d.delayTime = 12;
  d.fitScreen = false;
  d.screenSizePosition = 12;  // 1920 x 1080
  d.outPath = "D:\\out\\";
  d.outFileName = "holiday";
  d.outType = 1;
  d.useMask = true;
  d.maskFile = "m1.jpg";
  d.effects.bytes[0] = d.effects.bytes[5] = d.effects.bytes[122] = 1;
  d.useFrame = true;
  d.frameFile = "f2.bmp";
  return d;
}

// Separate checks name the field that differs. A new field in ProjectData needs a line here, or
// the round trips will not notice its loss.
void ExpectSame(const ProjectData& a, const ProjectData& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.fileCount, b.fileCount);
  EXPECT_EQ(a.files, b.files);
  EXPECT_EQ(a.musicCount, b.musicCount);
  EXPECT_EQ(a.music, b.music);
  EXPECT_EQ(a.quitMode, b.quitMode);
  EXPECT_EQ(a.delayTime, b.delayTime);
  EXPECT_EQ(a.fitScreen, b.fitScreen);
  EXPECT_EQ(a.screenSizePosition, b.screenSizePosition);
  EXPECT_EQ(a.outPath, b.outPath);
  EXPECT_EQ(a.outFileName, b.outFileName);
  EXPECT_EQ(a.outType, b.outType);
  EXPECT_EQ(a.useMask, b.useMask);
  EXPECT_EQ(a.maskFile, b.maskFile);
  EXPECT_EQ(a.effects.bytes, b.effects.bytes);
  EXPECT_EQ(a.useFrame, b.useFrame);
  EXPECT_EQ(a.frameFile, b.frameFile);
  EXPECT_TRUE(a.showOptions == b.showOptions);
}

TEST(ProjectFile, RoundTripsInTheFileOrder) {
  IniFile ini;
  WriteProjectData(ini, Sample());
  ExpectSame(ReadProjectData(ini), Sample());
  const std::string text = ini.Text();
  const char* order[] = {"[saverType]",
                         "type=pic",
                         "[dataFiles]",
                         "filenum=2",
                         "file0=",
                         "file1=",
                         "[musicFiles]",
                         "musicnum=1",
                         "music0=",
                         "[myOptions]",
                         "quitMode=3",
                         "DelayTime=12",
                         "FitScreen=0",
                         "Resolution=1920x1080",
                         "[myBuild]",
                         "OutPath=D:",
                         "OutFileName=holiday",
                         "OutType=1",
                         "[Mask]",
                         "useMask=1",
                         "MaskFile=m1.jpg",
                         "[Effects]",
                         "Effects0=1",
                         "Effects1=0",
                         "Effects122=1",
                         "[Frames]",
                         "useFrame=1",
                         "FrameFile=f2.bmp"};
  std::size_t at = 0;
  // Each search starts where the last piece was found, so a piece that occurs only earlier in the
  // text counts as missing. Effects1=0 shows that effects which are off are written too.
  for (const char* piece : order) {
    auto found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << " missing or out of order";
    at = found;
  }
}

TEST(ProjectFile, MissingKeysTakeTheirDefaults) {
  ProjectData d = ReadProjectData(IniFile::Parse("[dataFiles]\nfilenum=2\nfile0=C:\\a.jpg\n"));
  EXPECT_EQ(d.type, "fla");
  // The count decides the length of the list: filenum=2 with only file0 present gives a second
  // entry "none" rather than a shorter list.
  EXPECT_EQ(d.files, (std::vector<std::string>{"C:\\a.jpg", "none"}));
  EXPECT_EQ(d.musicCount, 0);
  EXPECT_TRUE(d.music.empty());
  EXPECT_EQ(d.quitMode, 0);
  EXPECT_EQ(d.delayTime, 3);
  EXPECT_TRUE(d.fitScreen);
  EXPECT_EQ(d.screenSizePosition, kDefaultResolution);
  EXPECT_EQ(d.outPath, "");
  EXPECT_EQ(d.outType, 0);
  EXPECT_FALSE(d.useMask);
  EXPECT_FALSE(d.useFrame);
  EXPECT_EQ(d.effects.bytes, EffectSelection{}.bytes);

  // A count no list can have is not followed to the end.
  d = ReadProjectData(
      IniFile::Parse("[dataFiles]\nfilenum=2000000000\n[musicFiles]\nmusicnum=-4\n"));
  // The number is kept as read, while the list stops at the limit, so a damaged count cannot ask
  // for two billion entries. A negative count gives an empty list.
  EXPECT_EQ(d.fileCount, 2000000000);
  EXPECT_EQ(d.files.size(), std::size_t(kMaxProjectListEntries));
  EXPECT_TRUE(d.music.empty());
}

TEST(ProjectFile, ResolutionValues) {
  struct Case {
    const char* value;
    int position;
  } cases[] = {
      {"1024x768", 1},
      {"800x600", 0},
      {"1280x1024", 6},
      {"1280 x 720", 3},
      {"1920X1080", 12},
      {"3840x2160", 17},
      {"Screen", 18},
      {"screen", 18},
      // Missing, damaged or not in the table: the default.
      {"", 1},
      {"1280", 1},
      {"1280x", 1},
      {"x768", 1},
      {"1280x800", 1},
      {"-1024x768", 1},
      {"99999999x1", 1},
      {"1024x768x2", 1},
  };
  // Blanks around the x and a capital X are accepted. A well-formed size outside the table, such
  // as 1280x800, still gives position 1, as does trailing text in 1024x768x2.
  for (const Case& c : cases) {
    IniFile ini = IniFile::Parse(std::string("[myOptions]\nResolution=") + c.value + "\n");
    EXPECT_EQ(ReadProjectData(ini).screenSizePosition, c.position) << c.value;
  }
  // Every position writes a value that reads back as itself.
  for (int p = 0; p <= kResolutionCount; ++p)
    EXPECT_EQ(ParseResolutionValue(ResolutionValue(p)), p) << p;
}

TEST(ProjectManager, SavingAShorterListKeepsTheStaleKey) {
  TProjectManager pm(::testing::TempDir());
  EXPECT_TRUE(pm.NeverSaved());
  EXPECT_EQ(pm.ProjectPath(), ::testing::TempDir() + "Untitled.gdp");
  const std::string path = ::testing::TempDir() + "shrink.gdp";
  // Writing keeps what an existing file holds, so one left from an earlier run would affect the
  // result.
  RemoveFile(path);
  pm.SetProjectPath(path);
  EXPECT_FALSE(pm.NeverSaved());
  ProjectData d = Sample();
  pm.Write(d);
  // Only the list shrinks; fileCount is still 2 from the sample. The count written must come from
  // the list, or reading back would pick up the stale file1 as a second entry.
  d.files = {"C:\\pics\\only.jpg"};
  pm.Write(d);
  ProjectData back = TProjectManager::Read(path);
  EXPECT_EQ(back.files, d.files);
  // The old key stays in the file but has no effect, since filenum=1 ends the reading after file0.
  EXPECT_EQ(IniFile::Load(path).ReadString("dataFiles", "file1", ""), "C:\\pics\\b.bmp");

  // Lines of the user's own stay too.
  auto bytes = ReadWholeFile(path);
  std::string text(bytes.begin(), bytes.end());
  text = "; my notes\r\n" + text;
  WriteWholeFile(path, text.data(), text.size());
  pm.Write(d);
  bytes = ReadWholeFile(path);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // text begins with the note.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()).rfind("; my notes\r\n", 0), 0u);

  pm.SetProjectPath("");
  pm.Write(d);  // nothing to write to: nothing happens
  pm.SetProjectPath(::testing::TempDir() + "Untitled.GDP");
  EXPECT_FALSE(pm.NeverSaved());  // only the exact name counts as untitled
}

TEST(ProjectManager, UnsavedChangesComparison) {
  // The form as a new, untouched wizard shows it, against a missing file.
  ProjectData fresh;
  fresh.type = "pic";
  fresh.delayTime = 8;
  fresh.outPath = kFolder;
  fresh.outType = 2;
  ProjectData missing;  // what a missing file reads as
  // Delay 8 against 3 and output type 2 against 0 already set them apart, so a wizard nobody has
  // touched still counts as different from a file that does not exist.
  EXPECT_FALSE(FormAgreesWithFile(fresh, missing, kFolder));

  ProjectData saved = Sample();
  ProjectData file = Sample();
  EXPECT_TRUE(FormAgreesWithFile(saved, file, kFolder));

  // The agrees column records which differences count. Lists are compared by length alone, so a
  // renamed file passes while one file fewer does not; mask and frame are left out altogether. The
  // functions capture nothing, which lets them convert to the plain pointers stored here.
  struct Change {
    const char* what;
    void (*apply)(ProjectData&);
    bool agrees;
  } changes[] = {
      {"another file name", [](ProjectData& f) { f.files[0] = "C:\\x.jpg"; }, true},
      {"one file fewer", [](ProjectData& f) { f.files.pop_back(); }, false},
      {"one more music file", [](ProjectData& f) { f.music.push_back("y.mid"); }, false},
      {"quit mode", [](ProjectData& f) { f.quitMode = 0; }, false},
      {"delay", [](ProjectData& f) { f.delayTime = 9; }, false},
      {"out path", [](ProjectData& f) { f.outPath = "E:\\"; }, false},
      {"out name", [](ProjectData& f) { f.outFileName = "x"; }, false},
      {"out type", [](ProjectData& f) { f.outType = 2; }, false},
      {"fit screen", [](ProjectData& f) { f.fitScreen = true; }, false},
      {"resolution", [](ProjectData& f) { f.screenSizePosition = 6; }, false},
      {"this computer's screen", [](ProjectData& f) { f.screenSizePosition = 18; }, false},
      {"an effect", [](ProjectData& f) { f.effects.bytes[7] = 1; }, false},
      {"pan and zoom", [](ProjectData& f) { f.showOptions.PanZoom = true; }, false},
      {"caption position",
       [](ProjectData& f) { f.showOptions.Position = CaptionPosition::BottomRight; }, false},
      {"mask and frame", [](ProjectData& f) { f.useMask = f.useFrame = false; }, true},
      // Flash against a "pic" file is judged by the other points alone.
      {"flash kind", [](ProjectData& f) { f.type = "fla"; }, true},
  };
  for (const Change& c : changes) {
    // Every case starts from a new sample, so changes do not add up.
    ProjectData form = Sample();
    c.apply(form);
    EXPECT_EQ(FormAgreesWithFile(form, file, kFolder), c.agrees) << c.what;
  }

  ProjectData flaFile = Sample();
  flaFile.type = "fla";
  // The type check is one-sided: a "fla" form agrees with a "pic" file, but not the other way
  // round. Swapping the two arguments would change the answer.
  EXPECT_FALSE(FormAgreesWithFile(Sample(), flaFile, kFolder));

  // An empty OutPath in the file stands for composer's folder.
  file.outPath = "";
  saved.outPath = kFolder;
  EXPECT_TRUE(FormAgreesWithFile(saved, file, kFolder));
}

// Every option is away from its default, and the caption mode and position have the stored numbers
// 2 and 1, which the expected text below spells out.
ShowOptions AllOn() {
  ShowOptions o;
  o.PanZoom = o.Shuffle = true;
  o.Caption = CaptionMode::DateTaken;
  o.Position = CaptionPosition::BottomRight;
  return o;
}

TEST(ProjectFile, ShowOptionsKeepASectionOfTheirOwnOnlyWhileOneIsOn) {
  // A project as the first versions wrote it loads with every option off,
  // and is written back byte for byte.
  IniFile old;
  WriteProjectData(old, Sample());
  const std::string before = old.Text();
  ASSERT_EQ(before.find("showOptions"), std::string::npos);
  IniFile again = IniFile::Parse(before);
  const ProjectData loaded = ReadProjectData(again);
  EXPECT_TRUE(loaded.showOptions == ShowOptions{});
  // Written into the text it was loaded from, so both an added section and a moved line would
  // show.
  WriteProjectData(again, loaded);
  EXPECT_EQ(again.Text(), before);

  // Options on: a section after the others, read back as written.
  ProjectData on = Sample();
  on.showOptions = AllOn();
  IniFile ini = IniFile::Parse(before);
  WriteProjectData(ini, on);
  const std::string text = ini.Text();
  // The older part has to stay an exact prefix; the new section may only follow it.
  EXPECT_EQ(text.substr(0, before.size()), before);
  EXPECT_EQ(text.substr(before.size()),
            "\r\n[showOptions]\r\nPanZoom=1\r\nShuffle=1\r\nCaption=2\r\nCaptionPosition=1\r\n");
  ExpectSame(ReadProjectData(ini), on);

  // Each option alone comes back alone.
  for (int which = 0; which < 4; ++which) {
    // One option at a time shows that each is enough to bring the section into being, and that
    // turning it on does not turn on another.
    ProjectData one = Sample();
    if (which == 0) one.showOptions.PanZoom = true;
    if (which == 1) one.showOptions.Shuffle = true;
    if (which == 2) one.showOptions.Caption = CaptionMode::Both;
    if (which == 3) one.showOptions.Caption = CaptionMode::FileName;
    IniFile f;
    WriteProjectData(f, one);
    EXPECT_TRUE(ReadProjectData(f).showOptions == one.showOptions) << which;
  }

  // Switched off again: the section goes, and the file is what it was, so
  // the options cannot come back from a stale key.
  WriteProjectData(ini, Sample());
  // Erasing has to take the separating blank line along as well, or each switch on and off would
  // lengthen the file.
  EXPECT_EQ(ini.Text(), before);
  EXPECT_TRUE(ReadProjectData(ini).showOptions == ShowOptions{});
}

TEST(ProjectFile, ShowOptionValuesOutOfRangeReadAsOff) {
  struct Case {
    const char* lines;
    ShowOptions want;
  };
  // Expected results, with everything not named left at its default.
  ShowOptions panZoom, shuffle, both, right;
  panZoom.PanZoom = true;
  shuffle.Shuffle = true;
  both.Caption = CaptionMode::Both;
  right.Caption = CaptionMode::FileName;
  right.Position = CaptionPosition::BottomRight;
  // The switches accept exactly 1 here: PanZoom=2 reads as off, although ReadBool takes any number
  // but 0 as true. Captions run from 0 to 3. 0x100000001 does not fit 32 bits and would pass for 1
  // if its upper part were cut off.
  const Case cases[] = {
      {"PanZoom=1", panZoom},
      {"Shuffle=1", shuffle},
      {"Caption=3", both},
      {"Caption=1\nCaptionPosition=1", right},
      {"PanZoom=2\nShuffle=-1", {}},
      {"PanZoom=yes\nShuffle=0x100000001", {}},
      {"Caption=4", {}},
      {"Caption=-1", {}},
      {"Caption=2147483647", {}},
      {"Caption=$FF", {}},
      {"Caption=1\nCaptionPosition=2",
       [] {
         // A bad position does not cost the caption: mode 1 is kept and only the position returns
         // to its default.
         ShowOptions o;
         o.Caption = CaptionMode::FileName;
         return o;
       }()},
      {"CaptionPosition=-7", {}},
  };
  for (const Case& c : cases) {
    const ProjectData d =
        ReadProjectData(IniFile::Parse(std::string("[showOptions]\n") + c.lines + "\n"));
    EXPECT_TRUE(d.showOptions == c.want) << c.lines;
  }
}

}  // namespace
}  // namespace glimmer

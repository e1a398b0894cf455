/*
 * Lets a test run a whole build without a window or installed programs and then look inside the
 * saver. BuildTest fills a small request that needs only sources and an output name and type;
 * Build passes it to RunBuild with the fake dialogs, the in-memory resources and the recording
 * host, and leaves the resulting paths in state. Walk reads the saver at such a path back into a
 * list of chunks. The request and state live as long as the test, so a second Build starts from
 * what the first one used.
 */
#pragma once
// Small fixtures for the build tests: pictures made on the spot, composer's
// two resources in memory, and a host that records what the window showed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "core/base/file.h"
#include "core/composer/build.h"
#include "core/imaging/jpeg_codec.h"
#include "core/imaging/picture.h"
#include "core/imaging/prepare.h"
#include "core/package/reader.h"
#include "tests/support/fakes.h"

namespace glimmer {
namespace build_test {

// Looks resources up under type and name joined by a slash and returns a copy; an absent key gives
// nullopt. Tests clear or edit items to make a resource go missing.
class MemoryResources : public ResourceSource {
 public:
  std::optional<std::vector<uint8_t>> Load(const std::string& type,
                                           const std::string& name) override {
    auto it = items.find(type + "/" + name);
    if (it == items.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::vector<uint8_t>> items{
      {"EXEFILE/head", std::vector<uint8_t>(700, 'P')},
      {"EXEFILE/installer", std::vector<uint8_t>(300, 'S')},
  };
};

// Keeps the pointer, page and sound calls in one log, so their order can be compared; status texts
// and progress go to lists of their own. The bar holds the last position, or -1 if none was set.
class RecordingHost : public BuildHost {
 public:
  void SetBusyPointer(bool busy) override { log.push_back(busy ? "busy" : "idle"); }
  void ShowBuildPage() override { log.push_back("page"); }
  void StopSoundPreview() override { log.push_back("stop sound"); }
  void SetProgress(int position) override {
    progress.push_back(position);
    bar = position;
  }
  void ShowStatusText(const std::string& text) override { status.push_back(text); }
  std::vector<std::string> log, status;
  std::vector<int> progress;
  int bar = -1;
};

// A picture whose every pixel differs a little from its neighbours.
inline Bitmap Pattern(int w, int h, int seed) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.at(x, y);
      // The sums wrap at 256: for x = 40 and seed = 1, 280 + 31 = 311 is stored as 55.
      p[0] = uint8_t(x * 7 + seed * 31);
      p[1] = uint8_t(y * 5 + seed * 17);
      p[2] = uint8_t((x + y) * 3 + seed);
    }
  return b;
}

struct Seen {
  ChunkKind kind;
  int32_t length;
  MediaHeader media;
  std::vector<uint8_t> body;  // after the media header
};

// Reads every chunk in file order, up to where the walker stops. A file that does not open is
// reported as a test failure but does not end the test.
inline std::vector<Seen> Walk(const std::string& path) {
  ChunkWalker w(path);
  EXPECT_TRUE(w.Open());
  std::vector<Seen> out;
  Chunk c;
  while (w.Next(c)) {
    Seen s{c.kind(), c.length, {}, {}};
    // These three kinds start with a media header; it is decoded on its own and skipped in the
    // body. Other kinds leave media at its default and give the whole body.
    const bool media = c.kind() == ChunkKind::Image || c.kind() == ChunkKind::Music ||
                       c.kind() == ChunkKind::Flash;
    if (media) s.media = w.ReadMediaHeader(c);
    s.body = w.ReadBody(c, media ? MediaHeader::kSize : 0);
    out.push_back(s);
  }
  return out;
}

inline std::vector<uint8_t> Bytes(const std::string& path) { return ReadWholeFile(path); }

class BuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps two test runs on one machine (a native and a
    // sanitizer tree, say) out of each other's folders.
    dir = ::testing::TempDir() + "build_" + info->name() + "_" + std::to_string(getpid()) + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    request.outputFolder = dir;
    // A tiny screen keeps the picture work short.
    request.screenWidth = 64;
    request.screenHeight = 48;
    // The count is a field of its own in the request, so it is set to match the two bytes below.
    request.checkedEffects = 2;
    request.effects.bytes[3] = request.effects.bytes[40] = 1;
    request.placeholderPath = Make("nofile.swf", "FWS-placeholder");
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail a test that has passed.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Make(const std::string& name, const std::string& content) {
    WriteWholeFile(dir + name, content.data(), content.size());
    return dir + name;
  }
  std::string Jpeg(const std::string& name, int w, int h, int seed) {
    WriteWholeFile(dir + name, EncodeJpeg(Pattern(w, h, seed), 90));
    return dir + name;
  }
  std::string Bmp(const std::string& name, int w, int h, int seed) {
    WriteBitmapFile(dir + name, Pattern(w, h, seed));
    return dir + name;
  }
  BuildStatus Build() {
    // No date format is given here; a test that wants one fills in its own services and calls
    // RunBuild.
    BuildServices services{dialogs, resources, host};
    return RunBuild(request, services, state);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const ShownMessage& m : dialogs.shown) t.push_back(m.text);
    return t;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names = ListDirectory(dir);
    // A directory listing has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir;
  BuildRequest request;
  FakeDialogs dialogs;
  MemoryResources resources;
  RecordingHost host;
  BuildState state;
};

}  // namespace build_test
}  // namespace glimmer

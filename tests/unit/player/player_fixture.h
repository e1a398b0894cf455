#pragma once
// Small savers for the player's tests: a made-up head and a package written
// either by the package writer or chunk by chunk (for damaged ones).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/imaging/jpeg_codec.h"
#include "core/package/writer.h"

namespace glimmer {

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = ::testing::TempDir() + "player_" + info->test_suite_name() + "_" + info->name() + "/";
    std::filesystem::remove_all(root);
    temp = root + "Temp/";
    std::filesystem::create_directories(temp);
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // A real JPEG of one colour.
  static std::vector<uint8_t> Jpeg(uint8_t shade, int w = 16, int h = 8) {
    Bitmap b(w, h);
    b.fill(shade, uint8_t(255 - shade), 40);
    return EncodeJpeg(b);
  }

  // Appends by resize and copy (GCC 12 at -O3 warns falsely about insert).
  static void Append(std::vector<uint8_t>& v, const void* p, std::size_t n) {
    const std::size_t old = v.size();
    v.resize(old + n);
    if (n) std::memcpy(v.data() + old, p, n);
  }
  static void Append(std::vector<uint8_t>& v, const std::vector<uint8_t>& more) {
    Append(v, more.data(), more.size());
  }

  // Raw chunk bytes for packages the writer would refuse to make.
  static void Chunk(std::vector<uint8_t>& p, uint8_t tag, const std::vector<uint8_t>& body) {
    p.push_back(tag);
    uint8_t n[4];
    PutI32(n, int32_t(body.size()));
    Append(p, n, 4);
    Append(p, body);
  }
  static std::vector<uint8_t> Media(uint8_t index, const std::string& ext, uint8_t type,
                                    const std::vector<uint8_t>& data) {
    MediaHeader h;
    h.Index = index;
    h.Extension = ext;
    h.MediaType = type;
    auto enc = h.Encode();
    std::vector<uint8_t> body;
    Append(body, enc.data(), enc.size());
    Append(body, data);
    return body;
  }
  static std::vector<uint8_t> SettingsBody(const SaverSettings& s) {
    auto e = s.Encode();
    return {e.begin(), e.end()};
  }
  // Head + package + trailer.
  std::string Saver(const std::string& name, const std::vector<uint8_t>& package,
                    const char* magic = "GLM1") {
    std::vector<uint8_t> f(500, 0x4D);
    Append(f, package);
    Append(f, magic, 4);
    uint8_t n[4];
    PutI32(n, int32_t(package.size()));
    Append(f, n, 4);
    const std::string path = root + name;
    WriteWholeFile(path, f);
    return path;
  }

  std::string root, temp;
};

}  // namespace glimmer

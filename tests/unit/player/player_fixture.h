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

  // Written by the package writer: a picture saver with one music file and a
  // frame (the pictures Jpeg(60 i), the music 64 bytes 0x11, the tile
  // Jpeg(77)) and the given chosen effects.
  std::string PictureSaver(int pictures, const std::vector<int>& effects) {
    SaverSettings s;  // Interval 8
    s.PictureCount = pictures;
    s.MusicCount = 1;
    s.UseFrame = 1;
    const std::string music = root + "song.mp3", frame = root + "tile.jpg";
    WriteWholeFile(music, std::vector<uint8_t>(64, 0x11));
    WriteWholeFile(frame, Jpeg(77));
    const std::string path = root + "Pictures.scr";
    File f(path, File::Mode::Write);
    f.write(std::vector<uint8_t>(600, 0x4D));
    PackageWriter w(f);
    w.WriteSettings(s);
    for (int i = 0; i < pictures; ++i) w.WriteImage(i, Jpeg(uint8_t(60 * i)));
    w.WriteMusic(0, music);
    EffectSelection e;
    for (int i : effects) e.bytes[std::size_t(i)] = 1;
    w.WriteEffects(e);
    w.WriteFrame(frame);
    w.Finish();
    f.close();
    return path;
  }
  // Written by the package writer: a Flash saver of one animation ("FWS" 1)
  // and the sound wrapper ("FWS" 2), with an Effects chunk that chooses none.
  std::string FlashSaver() {
    SaverSettings s;
    s.Kind = uint8_t(SaverKind::Flash);
    s.FlashCount = 1;
    const std::string anim = root + "a.swf", wrapper = root + "nofile.swf";
    WriteWholeFile(anim, std::vector<uint8_t>{'F', 'W', 'S', 1});
    WriteWholeFile(wrapper, std::vector<uint8_t>{'F', 'W', 'S', 2});
    const std::string path = root + "Flash.scr";
    File f(path, File::Mode::Write);
    f.write(std::vector<uint8_t>(300, 0x4D));
    PackageWriter w(f);
    w.WriteSettings(s);
    w.WriteFlash(0, anim);
    w.WriteFlash(-1, wrapper);
    w.WriteEffects(EffectSelection{});  // a Flash saver needs no effect
    w.Finish();
    f.close();
    return path;
  }
  // Raw chunks of a Flash saver of two animations ('A', 'B' 'B') and the
  // placeholder ('W').
  static std::vector<uint8_t> TwoAnimations(SaverSettings s) {
    s.Kind = uint8_t(SaverKind::Flash);
    s.FlashCount = 2;
    std::vector<uint8_t> p;
    Chunk(p, 0, SettingsBody(s));
    Chunk(p, 3, Media(0, ".swf", 0, {'A'}));
    Chunk(p, 3, Media(1, ".swf", 0, {'B', 'B'}));
    Chunk(p, 3, Media(255, ".swf", 0, {'W'}));
    Chunk(p, 6, {});
    return p;
  }

  std::string root, temp;
};

}  // namespace glimmer

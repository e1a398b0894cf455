// Prepares photos as the build does (decode, fit into 1024 x 768 on black,
// quality-80 JPEG, 4:2:0, no metadata: PreparePicture) with our imaging code and with its
// rivals at their best, all on one thread:
//   - ImageMagick's convert with the decoder's size hint
//     (-define jpeg:size=1024x768, so that libjpeg shrinks while decoding)
//     and -strip; one process per picture, as a script would run it;
//   - libvips through its C API, two ways: jpegload with the largest
//     shrink-on-load that still covers the drawn size, then resize (its
//     Lanczos 3), gravity and jpegsave; and vips_thumbnail, its one-call
//     path. Both strip metadata.
// And what libjpeg-turbo itself costs, in-process and warm like us:
//   - floor: the decode as ours makes it (raw luma and chroma planes at
//     the DCT scale we use), rows discarded, plus the encode of the fitted
//     canvas's planes with our encoder's settings;
//   - floor_bgr: the same for the bitmap road (decode into BGR rows at its
//     scale, encode of the BGR frame), for comparison;
//   - huffman: the decode at 1/8, rows discarded: little more than the
//     Huffman decoding every decode has to do.
//
// Before timing, every contender's output is scored against a
// full-precision reference: the full decode, resampled with Lanczos 3 in
// floating point into the same drawn rectangle, never encoded. PSNR is taken
// inside the drawn rectangle over the three channels; the bytes are the
// output file's.
//
// Usage: bench_prepare [benchmark flags] PHOTO_DIR QUALITY_CSV (or - for no scoring)
// bench/prepare/run makes the photos, and reads the JSON output and the CSV.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// jpeglib.h wants FILE and size_t declared first.
#include <jpeglib.h>

#include "core/base/file.h"
#include "core/composer/build_pictures.h"
#include "core/imaging/jpeg_codec.h"
#include "core/imaging/picture.h"
#include "core/imaging/prepare.h"
#include "tests/unit/imaging/lanczos.h"

#ifdef GLIMMER_HAVE_VIPS
#include <vips/vips.h>
#endif

extern char** environ;

namespace {

constexpr int kTW = 1024, kTH = 768, kQuality = 80;

void Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
}

std::string OutPath(const std::string& tag) {
  return (std::filesystem::temp_directory_path() /
          ("bench-prepare-" + std::to_string(getpid()) + "-" + tag + ".jpg"))
      .string();
}

// ImageMagick itself rather than a wrapper script in front of it.
std::string ConvertProgram() {
  return access("/usr/bin/convert", X_OK) == 0 ? "/usr/bin/convert" : "convert";
}

// ---- the contenders; each returns the JPEG it made ----

// What the build does with each picture.
std::vector<uint8_t> Ours(const std::string& path) {
  static glimmer::YccCanvas scratch;  // as each of the build's threads keeps one
  return glimmer::PreparePicture(path, kTW, kTH, nullptr, false, &scratch).jpeg;
}

// Ours, forcing a DCT scale, to keep the choice of scales honest.
std::vector<uint8_t> OursAtScale(const std::string& path, int scale) {
  const std::vector<uint8_t> file = glimmer::ReadWholeFile(path);
  static glimmer::YccCanvas canvas;
  if (!glimmer::DecodeJpegToYccCanvas(
          file.data(), file.size(),
          [&](int w, int h) {
            return glimmer::JpegCanvasPlan{kTW, kTH, glimmer::DrawnRect(w, h, kTW, kTH)};
          },
          canvas, {}, scale))
    throw std::runtime_error(path + " does not take the planar road");
  return glimmer::EncodeJpegYcc(canvas, kQuality);
}

// What a Lanczos-3 resample after our DCT scale would score (its cost is
// not ours to time: the reference resampler is plain double arithmetic).
std::vector<uint8_t> LanczosAfterDct(const std::string& path, int scale) {
  const std::vector<uint8_t> file = glimmer::ReadWholeFile(path);
  const glimmer::Bitmap dct = glimmer::DecodeJpeg(file.data(), file.size(), nullptr, {}, scale);
  const glimmer::Rect r = glimmer::DrawnRect(dct.width(), dct.height(), kTW, kTH);
  const std::vector<double> v = glimmer::test::LanczosReference(dct, r.width(), r.height());
  glimmer::Bitmap out(kTW, kTH);
  for (int y = 0; y < r.height(); ++y) {
    uint8_t* o = out.at(r.left, r.top + y);
    for (int i = 0; i < r.width() * 3; ++i)
      o[i] = uint8_t(
          std::lround(std::min(255.0, std::max(0.0, v[std::size_t(y) * r.width() * 3 + i]))));
  }
  return glimmer::EncodeJpeg(out, kQuality);
}

std::vector<uint8_t> ImageMagick(const std::string& path) {
  const std::string out = OutPath("im");
  Run({ConvertProgram(), "-define", "jpeg:size=" + std::to_string(kTW) + "x" + std::to_string(kTH),
       path, "-strip", "-resize", std::to_string(kTW) + "x" + std::to_string(kTH) + ">",
       "-background", "black", "-gravity", "center", "-extent",
       std::to_string(kTW) + "x" + std::to_string(kTH), "-sampling-factor", "2x2", "-quality",
       std::to_string(kQuality), out});
  std::vector<uint8_t> bytes = glimmer::ReadWholeFile(out);
  std::remove(out.c_str());
  return bytes;
}

#ifdef GLIMMER_HAVE_VIPS
struct VipsRefs {
  std::vector<VipsImage*> images;
  void* buf = nullptr;
  VipsRefs() { images.reserve(8); }  // next() hands out pointers into it
  ~VipsRefs() {
    g_free(buf);
    for (auto it = images.rbegin(); it != images.rend(); ++it)
      if (*it) g_object_unref(*it);
  }
  VipsImage** next() {
    if (images.size() == images.capacity()) throw std::logic_error("VipsRefs: too many images");
    images.push_back(nullptr);
    return &images.back();
  }
};

[[noreturn]] void VipsFail() {
  const std::string why = vips_error_buffer();
  vips_error_clear();
  throw std::runtime_error("libvips: " + why);
}

std::vector<uint8_t> VipsSave(VipsRefs& refs, VipsImage* in) {
  VipsImage* framed = nullptr;
  if (vips_gravity(in, &framed, VIPS_COMPASS_DIRECTION_CENTRE, kTW, kTH, "extend",
                   VIPS_EXTEND_BLACK, nullptr))
    VipsFail();
  *refs.next() = framed;
  size_t len = 0;
  if (vips_jpegsave_buffer(framed, &refs.buf, &len, "Q", kQuality, "strip", TRUE, "subsample_mode",
                           VIPS_FOREIGN_SUBSAMPLE_ON, nullptr))
    VipsFail();
  const uint8_t* p = static_cast<const uint8_t*>(refs.buf);
  return std::vector<uint8_t>(p, p + len);
}

// Shrink-on-load forced: the largest of 8, 4, 2 that still covers the drawn
// size, then libvips' own resize to exactly that size.
std::vector<uint8_t> VipsShrink(const std::string& path, int shrink, int w, int h) {
  VipsRefs refs;
  VipsImage** loaded = refs.next();
  if (vips_jpegload(path.c_str(), loaded, "shrink", shrink, "access", VIPS_ACCESS_SEQUENTIAL,
                    nullptr))
    VipsFail();
  VipsImage** resized = refs.next();
  const double hs = double(w) / (*loaded)->Xsize, vs = double(h) / (*loaded)->Ysize;
  if (vips_resize(*loaded, resized, hs, "vscale", vs, nullptr)) VipsFail();
  return VipsSave(refs, *resized);
}

std::vector<uint8_t> VipsThumbnail(const std::string& path) {
  VipsRefs refs;
  VipsImage** thumb = refs.next();
  if (vips_thumbnail(path.c_str(), thumb, kTW, "height", kTH, "size", VIPS_SIZE_DOWN, nullptr))
    VipsFail();
  return VipsSave(refs, *thumb);
}
#endif

// ---- what libjpeg-turbo itself costs ----

// Opens the file in `c` for a decode at numerator `scale` (of 8).
void OpenScaled(jpeg_decompress_struct& c, jpeg_error_mgr& err, const std::vector<uint8_t>& file,
                int scale) {
  c.err = jpeg_std_error(&err);
  jpeg_create_decompress(&c);
  jpeg_mem_src(&c, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&c, TRUE);
  c.scale_num = unsigned(scale);
  c.scale_denom = 8;
}

// Decodes the file at numerator `scale` as our planar road does (raw planes,
// neither upsampled nor converted) into rows that are thrown away.
void DecodePlanesDiscarding(const std::vector<uint8_t>& file, int scale) {
  jpeg_decompress_struct c;
  jpeg_error_mgr err;
  OpenScaled(c, err, file, scale);
  c.raw_data_out = TRUE;
  jpeg_start_decompress(&c);
  std::vector<std::vector<uint8_t>> bufs(3);
  std::vector<std::vector<JSAMPROW>> rows(3);
  JSAMPARRAY planes[3];
  for (int k = 0; k < 3; ++k) {
    const jpeg_component_info& comp = c.comp_info[k];
    const std::size_t w = std::size_t(comp.width_in_blocks) * std::size_t(comp.DCT_scaled_size);
    const int n = comp.v_samp_factor * comp.DCT_scaled_size;
    bufs[std::size_t(k)].resize(w * std::size_t(n));
    for (int i = 0; i < n; ++i)
      rows[std::size_t(k)].push_back(bufs[std::size_t(k)].data() + w * std::size_t(i));
    planes[k] = rows[std::size_t(k)].data();
  }
  const JDIMENSION lines = JDIMENSION(c.max_v_samp_factor * c.min_DCT_scaled_size);
  while (c.output_scanline < c.output_height) jpeg_read_raw_data(&c, planes, lines);
  benchmark::DoNotOptimize(bufs[0].data());
  jpeg_finish_decompress(&c);
  jpeg_destroy_decompress(&c);
}

// Decodes the file at numerator `scale` (of 8) into BGR rows that are thrown
// away; returns the output size.
std::pair<int, int> DecodeDiscarding(const std::vector<uint8_t>& file, int scale) {
  jpeg_decompress_struct c;
  jpeg_error_mgr err;
  OpenScaled(c, err, file, scale);
  c.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&c);
  constexpr int kBatch = 16;
  std::vector<uint8_t> rows(std::size_t(c.output_width) * 3 * kBatch);
  JSAMPROW ptrs[kBatch];
  for (int i = 0; i < kBatch; ++i) ptrs[i] = rows.data() + std::size_t(c.output_width) * 3 * i;
  while (c.output_scanline < c.output_height) jpeg_read_scanlines(&c, ptrs, kBatch);
  benchmark::DoNotOptimize(rows.data());
  const std::pair<int, int> size{int(c.output_width), int(c.output_height)};
  jpeg_finish_decompress(&c);
  jpeg_destroy_decompress(&c);
  return size;
}

// The floor of our road: the planar decode and the encode of the fitted
// canvas's planes.
std::vector<uint8_t> Floor(const std::string& path, int scale, const glimmer::YccCanvas& fitted) {
  DecodePlanesDiscarding(glimmer::ReadWholeFile(path), scale);
  return glimmer::EncodeJpegYcc(fitted, kQuality);
}

// The floor of the bitmap road (decode into BGR rows, encode of the BGR
// frame), for comparison.
std::vector<uint8_t> FloorBgr(const std::string& path, int scale, const glimmer::Bitmap& fitted) {
  DecodeDiscarding(glimmer::ReadWholeFile(path), scale);
  return glimmer::EncodeJpeg(fitted, kQuality);
}

void Huffman(const std::string& path) { DecodeDiscarding(glimmer::ReadWholeFile(path), 1); }

// PSNR of the JPEG's drawn rectangle against the reference, in dB.
double Psnr(const std::vector<uint8_t>& jpeg, const glimmer::Rect& r,
            const std::vector<double>& ref) {
  const glimmer::Bitmap got = glimmer::DecodeJpeg(jpeg.data(), jpeg.size());
  if (got.width() != kTW || got.height() != kTH) throw std::runtime_error("output of another size");
  return glimmer::test::PsnrInRect(got, r, ref);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_prepare [benchmark flags] PHOTO_DIR QUALITY_CSV\n");
    return 2;
  }
#ifdef GLIMMER_HAVE_VIPS
  if (VIPS_INIT(argv[0])) return 1;
  vips_concurrency_set(1);
  vips_cache_set_max(0);
#endif
  std::vector<std::filesystem::path> photos;
  for (const auto& e : std::filesystem::directory_iterator(argv[1]))
    if (e.path().extension() == ".jpg") photos.push_back(e.path());
  std::sort(photos.begin(), photos.end());
  // "-" skips the scoring (for a profile of the timings alone).
  const bool score = std::string(argv[2]) != "-";
  std::FILE* csv = score ? std::fopen(argv[2], "w") : nullptr;
  if (score && !csv) return 1;
  if (csv) std::fprintf(csv, "picture,method,psnr_db,bytes\n");
  for (const auto& p : photos) {
    const std::string path = p.string(), name = p.stem().string();
    const std::vector<uint8_t> bytes = glimmer::ReadWholeFile(path);
    const glimmer::JpegInfo info = glimmer::ReadJpegHeader(bytes.data(), bytes.size());
    const glimmer::Rect r = glimmer::DrawnRect(info.uprightWidth(), info.uprightHeight(), kTW, kTH);
    // Each road's own scale: the planar one ours takes, the bitmap one of
    // the BGR floor; both for the picture as stored (a portrait photo is
    // stored on its side).
    const bool turned = info.orientation >= 5;
    const int sw = turned ? r.height() : r.width(), sh = turned ? r.width() : r.height();
    const int scale = glimmer::ChoosePlanarDctScale(info.width, info.height, sw, sh);
    const int bgrScale = glimmer::ChooseDctScale(info.width, info.height, sw, sh);
    // The floor encodes the frame we would: the same picture, fitted.
    const auto fitted =
        std::make_shared<const glimmer::Bitmap>(glimmer::LoadScaledPicture(path, kTW, kTH));
    const auto fittedYcc = std::make_shared<glimmer::YccCanvas>();
    if (!glimmer::DecodeJpegToYccCanvas(
            bytes.data(), bytes.size(),
            [&](int, int) {
              return glimmer::JpegCanvasPlan{kTW, kTH, r};
            },
            *fittedYcc))
      throw std::runtime_error(path + " does not take the planar road");
    int shrink = 1;
    for (int s : {8, 4, 2})
      if ((info.width + s - 1) / s >= sw && (info.height + s - 1) / s >= sh) {
        shrink = s;
        break;
      }

    std::vector<std::pair<std::string, std::function<std::vector<uint8_t>()>>> methods = {
        {"ours", [=] { return Ours(path); }},
        {"imagemagick", [=] { return ImageMagick(path); }},
#ifdef GLIMMER_HAVE_VIPS
        {"vips_shrink", [=] { return VipsShrink(path, shrink, sw, sh); }},
        {"vips_thumbnail", [=] { return VipsThumbnail(path); }},
#endif
        {"floor", [=] { return Floor(path, scale, *fittedYcc); }},
        {"floor_bgr", [=] { return FloorBgr(path, bgrScale, *fitted); }},
    };
    if (scale == 4 && bgrScale == 3)
      methods.push_back({"ours_at_3of8", [=] { return OursAtScale(path, 3); }});
    // BENCH_LANCZOS=1 also scores what a Lanczos-3 after the DCT scale would
    // give (scored only: its resampler is the reference's, in doubles).
    if (std::getenv("BENCH_LANCZOS"))
      methods.push_back({"lanczos_after_dct", [=] { return LanczosAfterDct(path, scale); }});

    // Quality first, once per contender.
    const std::vector<double> ref =
        score ? glimmer::test::LanczosReference(glimmer::DecodeJpeg(bytes.data(), bytes.size()),
                                                r.width(), r.height())
              : std::vector<double>();
    for (const auto& [method, fn] : methods) {
      if (!score || method.rfind("floor", 0) == 0) continue;  // the floors' frames are ours
      const std::vector<uint8_t> out = fn();
      std::fprintf(csv, "%s,%s,%.4f,%zu\n", name.c_str(), method.c_str(), Psnr(out, r, ref),
                   out.size());
    }

    auto reg = [](const std::string& n, std::function<void()> fn) {
      benchmark::RegisterBenchmark(n.c_str(),
                                   [fn](benchmark::State& s) {
                                     for (auto _ : s) fn();
                                   })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(1);
    };
    for (const auto& [method, fn] : methods)
      if (method != "lanczos_after_dct")  // scored, not timed
        reg(method + "/" + name, [fn = fn] { benchmark::DoNotOptimize(fn().data()); });
    reg("huffman/" + name, [=] { Huffman(path); });
  }
  if (csv) std::fclose(csv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

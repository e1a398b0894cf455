#include "core/imaging/jpeg_codec.h"

// jpeglib.h wants FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/imaging/exif.h"
#include "core/imaging/jpeg_errors.h"
#include "core/imaging/resample.h"

namespace glimmer {

namespace {

constexpr int kMaxScans = 500;  // progressive files with more are hostile

void Progress(j_common_ptr c) {
  j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(c);
  if (d->input_scan_number > kMaxScans) {
    JpegErrorMgr* e = reinterpret_cast<JpegErrorMgr*>(c->err);
    std::snprintf(e->message, sizeof e->message, "the stream has more than %d scans", kMaxScans);
    std::longjmp(e->jump, 1);
  }
}

struct DecodeJob {
  jpeg_decompress_struct cinfo;
  JpegErrorMgr err;
  jpeg_progress_mgr progress;
  bool created = false;
  JpegInfo info;
  // Filled by the decode loop.
  Bitmap result;
  std::vector<uint8_t> rows;  // scanline batch, in libjpeg's output format
  std::vector<uint8_t> bgr;   // one row converted from CMYK
  std::unique_ptr<LanczosResampler> resampler;

  DecodeJob() {
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&progress, 0, sizeof progress);
  }
  ~DecodeJob() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
  DecodeJob(const DecodeJob&) = delete;
  DecodeJob& operator=(const DecodeJob&) = delete;
};

// Adobe's CMYK is stored inverted (0 = full ink); plain CMYK is not.
void CmykToBgr(const uint8_t* s, uint8_t* d, int n, bool inverted) {
  for (int i = 0; i < n; ++i, s += 4, d += 3) {
    unsigned c = s[0], m = s[1], y = s[2], k = s[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    d[0] = uint8_t((y * k + 127) / 255);
    d[1] = uint8_t((m * k + 127) / 255);
    d[2] = uint8_t((c * k + 127) / 255);
  }
}

// Starts the job on the stream and reads its header (markers kept for EXIF).
// Returns false on a libjpeg error.
bool StartHeader(DecodeJob& j, const uint8_t* data, std::size_t size) {
  InstallJpegErrors(j.err);
  j.cinfo.err = &j.err.pub;
  if (setjmp(j.err.jump)) return false;
  j.created = true;
  jpeg_create_decompress(&j.cinfo);
  j.progress.progress_monitor = Progress;
  j.cinfo.progress = &j.progress;
  jpeg_mem_src(&j.cinfo, data, static_cast<unsigned long>(size));
  jpeg_save_markers(&j.cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&j.cinfo, TRUE);
  JpegInfo& i = j.info;
  i.width = int(j.cinfo.image_width);
  i.height = int(j.cinfo.image_height);
  i.components = j.cinfo.num_components;
  i.progressive = j.cinfo.progressive_mode != 0;
  for (jpeg_saved_marker_ptr m = j.cinfo.marker_list; m; m = m->next) {
    if (m->marker != JPEG_APP0 + 1) continue;
    const int o = ExifOrientation(m->data, m->data_length);
    if (o != 1) {
      i.orientation = o;
      break;
    }
  }
  return true;
}

struct Plan {
  int scale = 8;           // DCT numerator
  int outW = 0, outH = 0;  // stored orientation; 0 when nothing is drawn
  bool resample = false;
  bool cmyk = false;
};

bool RunDecode(DecodeJob& j, const Plan& plan, const DecodeLimits& limits) {
  if (setjmp(j.err.jump)) return false;
  jpeg_decompress_struct& c = j.cinfo;
  c.scale_num = unsigned(plan.scale);
  c.scale_denom = 8;
  c.out_color_space = plan.cmyk ? JCS_CMYK : JCS_EXT_BGR;
  // Whole-image coefficient buffers of progressive files count against this;
  // past it libjpeg fails for want of a backing store.
  c.mem->max_memory_to_use = long(std::min<int64_t>(limits.maxPixelBytes * 3, 0x7FFFFFFF));
  jpeg_start_decompress(&c);
  if (j.err.damaged) return false;
  const int w = int(c.output_width), h = int(c.output_height);
  const int comps = c.output_components;
  const std::size_t rowBytes = std::size_t(w) * comps;
  const bool inverted = c.saw_Adobe_marker != 0;
  if (!plan.resample && !plan.cmyk) {
    // Straight into the result's rows.
    j.result = Bitmap(w, h);
    while (c.output_scanline < c.output_height) {
      JSAMPROW row = j.result.row(int(c.output_scanline));
      jpeg_read_scanlines(&c, &row, 1);
      if (j.err.damaged) return false;
    }
  } else {
    if (plan.resample) {
      j.result = Bitmap(plan.outW, plan.outH);
      if (plan.outW > 0 && plan.outH > 0)
        j.resampler = std::make_unique<LanczosResampler>(w, h, plan.outW, plan.outH,
                                                         j.result.data(), j.result.stride());
    } else {
      j.result = Bitmap(w, h);
    }
    constexpr int kBatch = 16;
    j.rows.resize(rowBytes * kBatch);
    j.bgr.resize(std::size_t(w) * 3);
    JSAMPROW ptrs[kBatch];
    for (int i = 0; i < kBatch; ++i) ptrs[i] = j.rows.data() + rowBytes * i;
    while (c.output_scanline < c.output_height) {
      const int y0 = int(c.output_scanline);
      const int got = int(jpeg_read_scanlines(&c, ptrs, kBatch));
      if (j.err.damaged) return false;
      for (int i = 0; i < got; ++i) {
        const uint8_t* src = ptrs[i];
        if (plan.cmyk) {
          uint8_t* dst = plan.resample ? j.bgr.data() : j.result.row(y0 + i);
          CmykToBgr(src, dst, w, inverted);
          src = dst;
        }
        if (j.resampler) j.resampler->push(src);
      }
    }
  }
  jpeg_finish_decompress(&c);
  return !j.err.damaged;
}

[[noreturn]] void Fail(const JpegErrorMgr& e) { throw DecodeError(e.message); }

}  // namespace

JpegInfo ReadJpegHeader(const uint8_t* data, std::size_t size) {
  DecodeJob j;
  if (!StartHeader(j, data, size)) Fail(j.err);
  return j.info;
}

int ChooseDctScale(int width, int height, int w, int h) {
  for (int m : {1, 2, 3, 4}) {
    const int64_t sw = (int64_t(width) * m + 7) / 8, sh = (int64_t(height) * m + 7) / 8;
    if (sw >= w && sh >= h) return m;
  }
  return 8;
}

Bitmap DecodeJpeg(const uint8_t* data, std::size_t size, const JpegFit& fit,
                  const DecodeLimits& limits, int dctScale) {
  DecodeJob j;
  if (!StartHeader(j, data, size)) Fail(j.err);
  const JpegInfo& info = j.info;
  CheckPictureSize(info.width, info.height, limits);
  // Even a flat picture costs at least one bit per 8 x 8 block of Huffman
  // data, so a short stream claiming a huge size is lying; refuse it before
  // allocating for it. (Arithmetic coding can go below that bound.)
  if (!j.cinfo.arith_code && int64_t(info.width) * info.height > int64_t(size) * 1024 + 65536)
    throw DecodeError("the data is truncated");
  Plan plan;
  switch (j.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      plan.cmyk = true;
      break;
    default:
      throw DecodeError("the colour model of the picture is not supported");
  }
  const bool swap = info.orientation >= 5;
  if (fit) {
    auto [uw, uh] = fit(info.uprightWidth(), info.uprightHeight());
    uw = std::max(0, std::min(uw, info.uprightWidth()));
    uh = std::max(0, std::min(uh, info.uprightHeight()));
    plan.outW = swap ? uh : uw;
    plan.outH = swap ? uw : uh;
    plan.scale = dctScale > 0 ? dctScale
                              : ChooseDctScale(info.width, info.height, std::max(plan.outW, 1),
                                               std::max(plan.outH, 1));
    plan.resample = true;
  } else if (dctScale > 0) {
    plan.scale = dctScale;
  }
  if (!RunDecode(j, plan, limits)) Fail(j.err);
  if (info.orientation == 1) return std::move(j.result);
  return Orient(j.result, info.orientation);
}

}  // namespace glimmer

#include "core/imaging/jpeg_codec.h"

// jpeglib.h wants FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/imaging/exif.h"
#include "core/imaging/jpeg_errors.h"
#include "core/imaging/plane_resample.h"
#include "core/imaging/resample.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

void CheckStream(const DecodeJob& j, std::size_t size, const DecodeLimits& limits) {
  CheckPictureSize(j.info.width, j.info.height, limits);
  // Even a flat picture costs at least one bit per 8 x 8 block of Huffman
  // data, so a short stream claiming a huge size is lying; refuse it before
  // allocating for it. (Arithmetic coding can go below that bound.)
  if (!j.cinfo.arith_code && int64_t(j.info.width) * j.info.height > int64_t(size) * 1024 + 65536)
    throw DecodeError("the data is truncated");
}

// The chroma values of the 4:2:0 grid that a picture drawn over canvas
// columns [lo, hi) touches: from `first`, `count` of them, and where the
// first one's centre falls (0 when lo is even, half a value before the
// picture when odd).
struct HalfGrid {
  int first, count;
  double offset;
};
HalfGrid HalfGridOf(int lo, int hi) {
  const int first = lo / 2;
  return HalfGrid{first, (hi + 1) / 2 - first, first - lo / 2.0};
}

// A chroma value half over the picture and half over the black around it
// is the mean of both, as a downsampling encoder would make it; the canvas
// edge is no such border (the encoder repeats the picture there).
void BlendBorders(YccCanvas& out, const Rect& r) {
  const int hw = out.paddedWidth / 2;
  const HalfGrid gx = HalfGridOf(r.left, r.right), gy = HalfGridOf(r.top, r.bottom);
  auto blend = [](uint8_t& v) { v = uint8_t((v + 128 + 1) >> 1); };
  for (int k = 1; k < 3; ++k) {
    uint8_t* pl = out.plane[k].data();
    for (int y = gy.first; y < gy.first + gy.count; ++y) {
      uint8_t* row = pl + std::size_t(y) * std::size_t(hw);
      if (r.left % 2) blend(row[gx.first]);
      if (r.right % 2 && r.right < out.width) blend(row[gx.first + gx.count - 1]);
    }
    for (int x = gx.first; x < gx.first + gx.count; ++x) {
      if (r.top % 2) blend(pl[std::size_t(gy.first) * std::size_t(hw) + std::size_t(x)]);
      if (r.bottom % 2 && r.bottom < out.height)
        blend(pl[std::size_t(gy.first + gy.count - 1) * std::size_t(hw) + std::size_t(x)]);
    }
  }
}

// Chroma is resampled with a narrower kernel than luma: 2.5 lobes, widened
// by 0.7 of the reduction rather than all of it. The decoder that shows the
// saver smooths chroma again as it brings it up from the 4:2:0 grid, so a
// kernel cut off at that grid's own limit leaves the colour softer than
// the reference. Against the full-precision reference this scores as well
// as Lanczos 3 or better (camera photos by 0.01 dB, the test textures by
// up to 0.7 dB) at 0.1 % more bytes, and a 4:1 reduction takes 14 taps
// instead of 24.
constexpr LanczosKernel kChromaKernel{2.5, 0.7};

// Each plane's rows go from libjpeg straight into its resampler's ring.
struct PlaneJob {
  std::unique_ptr<PlaneResampler> rs[3];
  int rowsPerCall[3] = {};
  std::vector<JSAMPROW> rows[3];
};

// A turned photo is resampled as it is stored (as the bitmap road resamples
// it before turning), into a plane of the canvas's values laid out the
// stored way, and then moved onto the canvas. Where the turn reverses an
// axis, the stored axis's grid is the mirror of the canvas's: output j of
// `count` centred where the canvas's count - 1 - j is.
struct TurnedGrid {
  int count;
  double offset;
};
TurnedGrid StoredGrid(const HalfGrid& g, int length, bool reversed) {
  return TurnedGrid{g.count, reversed ? length / 2.0 - g.count - g.offset : g.offset};
}

// Whether the stored picture's x (and y) axis runs against the canvas's.
bool StoredXReversed(int o) { return o == 2 || o == 3 || o == 7 || o == 8; }
bool StoredYReversed(int o) { return o == 3 || o == 4 || o == 6 || o == 7; }

// The stored-way plane src (sw x sh) onto dst as a viewer shows it for the
// EXIF orientation o (2..8), as Orient moves pixels.
void TurnPlane(const uint8_t* src, int sw, int sh, int o, uint8_t* dst, std::size_t dstStride) {
  const std::size_t ss = std::size_t(sw);
  if (o <= 4) {
    for (int y = 0; y < sh; ++y) {
      const uint8_t* s = src + ss * std::size_t(o == 2 ? y : sh - 1 - y);
      uint8_t* d = dst + dstStride * std::size_t(y);
      if (o == 4)
        std::memcpy(d, s, ss);
      else
        std::reverse_copy(s, s + sw, d);
    }
    return;
  }
  // Canvas (x, y) is stored (column of y, row of x).
  const bool xRev = StoredXReversed(o), yRev = StoredYReversed(o);
  const int uw = sh, uh = sw;
  auto rowOf = [&](int x) { return yRev ? sh - 1 - x : x; };
  auto colOf = [&](int y) { return xRev ? sw - 1 - y : y; };
  auto scalar = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const uint8_t* col = src + colOf(y);
      uint8_t* d = dst + dstStride * std::size_t(y);
      for (int x = x0; x < x1; ++x) d[x] = col[ss * std::size_t(rowOf(x))];
    }
  };
#if defined(__SSE2__)
  // 8 x 8 blocks: 8 stored rows in, 8 canvas rows out. A band of 8 canvas
  // rows reads one cache line of each stored row, which the next bands reuse.
  const int bw = uw / 8 * 8, bh = uh / 8 * 8;
  for (int y0 = 0; y0 < bh; y0 += 8) {
    const int c0 = xRev ? colOf(y0 + 7) : y0;
    for (int x0 = 0; x0 < bw; x0 += 8) {
      __m128i a[8];
      for (int i = 0; i < 8; ++i)
        a[i] = _mm_loadl_epi64(
            reinterpret_cast<const __m128i*>(src + ss * std::size_t(rowOf(x0 + i)) + c0));
      const __m128i p0 = _mm_unpacklo_epi8(a[0], a[1]), p1 = _mm_unpacklo_epi8(a[2], a[3]);
      const __m128i p2 = _mm_unpacklo_epi8(a[4], a[5]), p3 = _mm_unpacklo_epi8(a[6], a[7]);
      const __m128i q0 = _mm_unpacklo_epi16(p0, p1), q1 = _mm_unpackhi_epi16(p0, p1);
      const __m128i q2 = _mm_unpacklo_epi16(p2, p3), q3 = _mm_unpackhi_epi16(p2, p3);
      // Stored columns c0 + 2k and c0 + 2k + 1, each as 8 canvas values.
      const __m128i t[4] = {_mm_unpacklo_epi32(q0, q2), _mm_unpackhi_epi32(q0, q2),
                            _mm_unpacklo_epi32(q1, q3), _mm_unpackhi_epi32(q1, q3)};
      for (int j = 0; j < 8; ++j) {
        const __m128i v = j % 2 ? _mm_unpackhi_epi64(t[j / 2], t[j / 2]) : t[j / 2];
        const int y = y0 + (xRev ? 7 - j : j);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + dstStride * std::size_t(y) + x0), v);
      }
    }
    scalar(bw, uw, y0, y0 + 8);
  }
  scalar(0, uw, bh, uh);
#else
  scalar(0, uw, 0, uh);
#endif
}

bool RunPlaneDecode(DecodeJob& j, PlaneJob& p, int scale, const JpegCanvasPlan& plan,
                    const DecodeLimits& limits, YccCanvas& out) {
  if (setjmp(j.err.jump)) return false;
  jpeg_decompress_struct& c = j.cinfo;
  c.scale_num = unsigned(scale);
  c.scale_denom = 8;
  c.raw_data_out = TRUE;
  c.mem->max_memory_to_use = long(std::min<int64_t>(limits.maxPixelBytes * 3, 0x7FFFFFFF));
  jpeg_start_decompress(&c);
  if (j.err.damaged) return false;
  const Rect& r = plan.drawn;
  const int o = j.info.orientation;
  const bool swap = o >= 5;
  const HalfGrid gx = HalfGridOf(r.left, r.right), gy = HalfGridOf(r.top, r.bottom);
  // The stored picture's axes, in the canvas's terms.
  const HalfGrid& gAcross = swap ? gy : gx;
  const HalfGrid& gDown = swap ? gx : gy;
  const int across = swap ? r.height() : r.width(), down = swap ? r.width() : r.height();
  for (int k = 0; k < 3; ++k) {
    const jpeg_component_info& comp = c.comp_info[k];
    const int ss = comp.DCT_scaled_size;
    const int cw = int(comp.downsampled_width), ch = int(comp.downsampled_height);
    p.rowsPerCall[k] = comp.v_samp_factor * ss;
    p.rows[k].resize(std::size_t(p.rowsPerCall[k]));
    const std::size_t capacity = std::size_t(comp.width_in_blocks) * std::size_t(ss);
    if (k == 0) {
      uint8_t* at = out.plane[0].data() + std::size_t(r.top) * std::size_t(out.paddedWidth) +
                    std::size_t(r.left);
      std::size_t stride = std::size_t(out.paddedWidth);
      if (o != 1) {
        out.turned[0].resize(std::size_t(across) * std::size_t(down));
        at = out.turned[0].data();
        stride = std::size_t(across);
      }
      p.rs[0] = std::make_unique<PlaneResampler>(cw, ch, across, down, p.rowsPerCall[0], capacity,
                                                 at, stride);
    } else {
      // Chroma straight onto the 4:2:0 grid: each value the centre of its
      // 2 x 2 of the canvas.
      const TurnedGrid sx = StoredGrid(gAcross, across, StoredXReversed(o));
      const TurnedGrid sy = StoredGrid(gDown, down, StoredYReversed(o));
      const std::size_t hw = std::size_t(out.paddedWidth / 2);
      uint8_t* at = out.plane[k].data() + std::size_t(gy.first) * hw + std::size_t(gx.first);
      std::size_t stride = hw;
      if (o != 1) {
        out.turned[k].resize(std::size_t(sx.count) * std::size_t(sy.count));
        at = out.turned[k].data();
        stride = std::size_t(sx.count);
      }
      p.rs[k] = std::make_unique<PlaneResampler>(
          cw, ch, BuildLanczosAxis(cw, 2.0 * cw / across, sx.offset, sx.count, kChromaKernel),
          BuildLanczosAxis(ch, 2.0 * ch / down, sy.offset, sy.count, kChromaKernel),
          p.rowsPerCall[k], capacity, at, stride);
    }
  }
  const JDIMENSION lines = JDIMENSION(c.max_v_samp_factor * c.min_DCT_scaled_size);
  int base[3] = {};
  while (c.output_scanline < c.output_height) {
    JSAMPARRAY planes[3];
    for (int k = 0; k < 3; ++k) {
      for (int i = 0; i < p.rowsPerCall[k]; ++i)
        p.rows[k][std::size_t(i)] = p.rs[k]->rowFor(base[k] + i);
      planes[k] = p.rows[k].data();
    }
    if (jpeg_read_raw_data(&c, planes, lines) == 0 || j.err.damaged) return false;
    for (int k = 0; k < 3; ++k) {
      base[k] += p.rowsPerCall[k];
      p.rs[k]->rowsIn(base[k]);
    }
  }
  jpeg_finish_decompress(&c);
  if (j.err.damaged) return false;
  if (o != 1) {
    TurnPlane(out.turned[0].data(), across, down, o,
              out.plane[0].data() + std::size_t(r.top) * std::size_t(out.paddedWidth) +
                  std::size_t(r.left),
              std::size_t(out.paddedWidth));
    const std::size_t hw = std::size_t(out.paddedWidth / 2);
    for (int k = 1; k < 3; ++k)
      TurnPlane(out.turned[k].data(), gAcross.count, gDown.count, o,
                out.plane[k].data() + std::size_t(gy.first) * hw + std::size_t(gx.first), hw);
  }
  return true;
}

// The w x h values of a plane outside [x0, x1) x [y0, y1) (what the
// resampler does not write) set to v; the plane is resized to pw x ph.
void FillAround(std::vector<uint8_t>& pl, int pw, int ph, int w, int h, int x0, int x1, int y0,
                int y1, uint8_t v) {
  pl.resize(std::size_t(pw) * std::size_t(ph));
  const std::size_t s = std::size_t(pw);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = pl.data() + s * std::size_t(y);
    if (y < y0 || y >= y1) {
      std::memset(row, v, std::size_t(w));
    } else {
      std::memset(row, v, std::size_t(x0));
      std::memset(row + x1, v, std::size_t(w - x1));
    }
  }
}

// Columns and rows past the canvas repeat its last ones.
void PadEdges(std::vector<uint8_t>& pl, int w, int h, int pw, int ph) {
  for (int y = 0; y < h; ++y) {
    uint8_t* row = pl.data() + std::size_t(pw) * std::size_t(y);
    std::memset(row + w, row[w - 1], std::size_t(pw - w));
  }
  for (int y = h; y < ph; ++y)
    std::memcpy(pl.data() + std::size_t(pw) * std::size_t(y),
                pl.data() + std::size_t(pw) * std::size_t(h - 1), std::size_t(pw));
}

}  // namespace

bool DecodeJpegToYccCanvas(const uint8_t* data, std::size_t size, const JpegCanvasChooser& choose,
                           YccCanvas& out, const DecodeLimits& limits, int dctScale) {
  DecodeJob j;
  if (!StartHeader(j, data, size)) Fail(j.err);
  CheckStream(j, size, limits);
  const JpegInfo& info = j.info;
  if (j.cinfo.jpeg_color_space != JCS_YCbCr || j.cinfo.num_components != 3) return false;
  const JpegCanvasPlan plan = choose(info.uprightWidth(), info.uprightHeight());
  const Rect& r = plan.drawn;
  if (plan.width <= 0 || plan.height <= 0 || r.width() <= 0 || r.height() <= 0 || r.left < 0 ||
      r.top < 0 || r.right > plan.width || r.bottom > plan.height ||
      r.width() > info.uprightWidth() || r.height() > info.uprightHeight())
    return false;
  CheckPictureSize(plan.width, plan.height, limits);
  out.width = plan.width;
  out.height = plan.height;
  out.paddedWidth = (plan.width + 15) / 16 * 16;
  out.paddedHeight = (plan.height + 15) / 16 * 16;
  // Black around the picture (no light, no colour); the picture's values
  // are written once, by its resamplers, and PadEdges fills the padding.
  const HalfGrid gx = HalfGridOf(r.left, r.right), gy = HalfGridOf(r.top, r.bottom);
  FillAround(out.plane[0], out.paddedWidth, out.paddedHeight, out.width, out.height, r.left,
             r.right, r.top, r.bottom, 0);
  for (int k = 1; k < 3; ++k)
    FillAround(out.plane[k], out.paddedWidth / 2, out.paddedHeight / 2, (out.width + 1) / 2,
               (out.height + 1) / 2, gx.first, gx.first + gx.count, gy.first, gy.first + gy.count,
               128);
  PlaneJob p;
  // The scale is chosen for the picture as stored.
  const bool swap = info.orientation >= 5;
  const int scale =
      dctScale > 0 ? dctScale
                   : ChoosePlanarDctScale(info.width, info.height, swap ? r.height() : r.width(),
                                          swap ? r.width() : r.height());
  if (!RunPlaneDecode(j, p, scale, plan, limits, out)) Fail(j.err);
  BlendBorders(out, r);
  PadEdges(out.plane[0], out.width, out.height, out.paddedWidth, out.paddedHeight);
  for (int k = 1; k < 3; ++k)
    PadEdges(out.plane[k], (out.width + 1) / 2, (out.height + 1) / 2, out.paddedWidth / 2,
             out.paddedHeight / 2);
  return true;
}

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

int ChoosePlanarDctScale(int width, int height, int w, int h) {
  const int m = ChooseDctScale(width, height, w, h);
  return m == 3 ? 4 : m;
}

Bitmap DecodeJpeg(const uint8_t* data, std::size_t size, const JpegFit& fit,
                  const DecodeLimits& limits, int dctScale) {
  DecodeJob j;
  if (!StartHeader(j, data, size)) Fail(j.err);
  const JpegInfo& info = j.info;
  CheckStream(j, size, limits);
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

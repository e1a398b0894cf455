// The JPEG encoder, apart from the decoder so that a program that only shows
// pictures (the player) links none of libjpeg's compression side.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/imaging/jpeg_codec.h"
#include "core/imaging/jpeg_errors.h"

namespace glimmer {

namespace {

struct EncodeJob {
  jpeg_compress_struct cinfo;
  JpegErrorMgr err;
  bool created = false;
  unsigned char* buffer = nullptr;  // malloc'd by libjpeg's memory destination
  unsigned long size = 0;
  std::vector<JSAMPROW> rows;
  EncodeJob() { std::memset(&cinfo, 0, sizeof cinfo); }
  ~EncodeJob() {
    if (created) jpeg_destroy_compress(&cinfo);
    std::free(buffer);
  }
  EncodeJob(const EncodeJob&) = delete;
  EncodeJob& operator=(const EncodeJob&) = delete;
};

bool RunEncode(EncodeJob& j, const Bitmap& b, int quality) {
  InstallJpegErrors(j.err);
  j.cinfo.err = &j.err.pub;
  if (setjmp(j.err.jump)) return false;
  j.created = true;
  jpeg_create_compress(&j.cinfo);
  jpeg_mem_dest(&j.cinfo, &j.buffer, &j.size);
  j.cinfo.image_width = JDIMENSION(b.width());
  j.cinfo.image_height = JDIMENSION(b.height());
  const bool bgr = b.format() == PixelFormat::Bgr24;
  j.cinfo.input_components = bgr ? 3 : 4;
  j.cinfo.in_color_space = bgr ? JCS_EXT_BGR : JCS_EXT_BGRX;
  jpeg_set_defaults(&j.cinfo);
  jpeg_set_quality(&j.cinfo, quality, TRUE);
  // Huffman tables made for this picture (a second pass over the
  // coefficients): the same pixels in 3 to 5 % fewer bytes, for a few
  // milliseconds per picture.
  j.cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&j.cinfo, TRUE);
  while (j.cinfo.next_scanline < j.cinfo.image_height) {
    const JDIMENSION done = j.cinfo.next_scanline;
    const JDIMENSION n =
        std::min<JDIMENSION>(j.cinfo.image_height - done, JDIMENSION(j.rows.size()));
    for (JDIMENSION i = 0; i < n; ++i) j.rows[i] = const_cast<JSAMPROW>(b.row(int(done + i)));
    jpeg_write_scanlines(&j.cinfo, j.rows.data(), n);
  }
  jpeg_finish_compress(&j.cinfo);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality) {
  EncodeJob j;
  j.rows.resize(32);
  if (!RunEncode(j, bitmap, quality))
    throw DecodeError(std::string("cannot encode: ") + j.err.message);
  return std::vector<uint8_t>(j.buffer, j.buffer + j.size);
}

}  // namespace glimmer

// The JPEG encoder, apart from the decoder so that a program that only shows
// pictures (the player) links none of libjpeg's compression side.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

bool RunEncodeYcc(EncodeJob& j, const YccCanvas& c, int quality) {
  InstallJpegErrors(j.err);
  j.cinfo.err = &j.err.pub;
  if (setjmp(j.err.jump)) return false;
  j.created = true;
  jpeg_create_compress(&j.cinfo);
  jpeg_mem_dest(&j.cinfo, &j.buffer, &j.size);
  j.cinfo.image_width = JDIMENSION(c.width);
  j.cinfo.image_height = JDIMENSION(c.height);
  j.cinfo.input_components = 3;
  j.cinfo.in_color_space = JCS_YCbCr;
  jpeg_set_defaults(&j.cinfo);  // 2 x 2 luma, 1 x 1 chroma
  jpeg_set_quality(&j.cinfo, quality, TRUE);
  j.cinfo.optimize_coding = TRUE;
  j.cinfo.raw_data_in = TRUE;
  jpeg_start_compress(&j.cinfo, TRUE);
  const std::size_t pw = std::size_t(c.paddedWidth), hw = pw / 2;
  JSAMPROW rows[3][16];
  JSAMPARRAY planes[3] = {rows[0], rows[1], rows[2]};
  for (int y = 0; y < c.paddedHeight; y += 16) {
    for (int i = 0; i < 16; ++i)
      rows[0][i] = const_cast<JSAMPROW>(c.plane[0].data() + pw * std::size_t(y + i));
    for (int k = 1; k < 3; ++k)
      for (int i = 0; i < 8; ++i)
        rows[k][i] = const_cast<JSAMPROW>(c.plane[k].data()) + hw * std::size_t(y / 2 + i);
    jpeg_write_raw_data(&j.cinfo, planes, 16);
  }
  jpeg_finish_compress(&j.cinfo);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpegYcc(const YccCanvas& canvas, int quality) {
  const std::size_t n = std::size_t(canvas.paddedWidth) * std::size_t(canvas.paddedHeight);
  if (canvas.width <= 0 || canvas.height <= 0 || canvas.paddedWidth % 16 ||
      canvas.paddedHeight % 16 || canvas.paddedWidth < canvas.width ||
      canvas.paddedHeight < canvas.height || canvas.plane[0].size() != n ||
      canvas.plane[1].size() != n / 4 || canvas.plane[2].size() != n / 4)
    throw DecodeError("cannot encode: the canvas is malformed");
  EncodeJob j;
  if (!RunEncodeYcc(j, canvas, quality))
    throw DecodeError(std::string("cannot encode: ") + j.err.message);
  return std::vector<uint8_t>(j.buffer, j.buffer + j.size);
}

std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality) {
  EncodeJob j;
  j.rows.resize(32);
  if (!RunEncode(j, bitmap, quality))
    throw DecodeError(std::string("cannot encode: ") + j.err.message);
  return std::vector<uint8_t>(j.buffer, j.buffer + j.size);
}

}  // namespace glimmer

// WebP through libwebp: lossy and lossless stills, and the first frame of an
// animation, as a viewer shows it.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>
#include <new>

#include "core/imaging/exif_block.h"
#include "core/imaging/picture_formats.h"
#include "core/imaging/resample.h"

namespace glimmer {

namespace {

// Turns a libwebp status into an exception and never returns. Running out of memory becomes
// std::bad_alloc instead of DecodeError, so a caller can tell a lack of memory from a bad file.
// Call it only with a status other than VP8_STATUS_OK, which would land in the default case and be
// reported as damage.
[[noreturn]] void Fail(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_NOT_ENOUGH_DATA:
      throw DecodeError("the data is truncated");
    case VP8_STATUS_OUT_OF_MEMORY:
      throw std::bad_alloc();
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      throw DecodeError("the picture uses a WebP feature that is not supported");
    default:
      throw DecodeError("the WebP data is damaged");
  }
}

struct DemuxDeleter {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};
struct AnimDeleter {
  void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

// Reads the orientation from the container's EXIF chunk. A file that cannot be demuxed, or that
// has no EXIF flag or chunk, gives 1 (unchanged), so absent metadata does not stop a picture from
// being shown.
int WebpOrientation(const WebPData& file) {
  std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&file));
  if (!demux || !(WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG)) return 1;
  WebPChunkIterator chunk;
  int orientation = 1;
  // Chunk numbers start at 1. The bytes belong to the demuxer's view of the file, so they are
  // parsed before the iterator is released.
  if (WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk))
    orientation = ExifBlockOrientation(chunk.chunk.bytes, chunk.chunk.size);
  WebPDemuxReleaseChunkIterator(&chunk);
  return orientation;
}

// The first frame on the animation's canvas, premultiplied, i.e. over black.
Bitmap FirstFrame(const WebPData& file, int width, int height) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) throw DecodeError("the WebP decoder cannot start");
  // Premultiplied colour lets the loop below simply drop the alpha byte: blue 200 at alpha 128
  // arrives as about 100, its value over black.
  options.color_mode = MODE_bgrA;
  options.use_threads = 0;
  std::unique_ptr<WebPAnimDecoder, AnimDeleter> dec(WebPAnimDecoderNew(&file, &options));
  if (!dec) throw DecodeError("the WebP animation is damaged");
  // The decoder owns the canvas, so the pixels must be copied out before dec is destroyed.
  uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(dec.get(), &canvas, &timestamp))
    throw DecodeError("the WebP animation is damaged");
  Bitmap out(width, height);
  for (int y = 0; y < height; ++y) {
    // Canvas rows are packed at 4 bytes per pixel, so width must be the canvas width or the rows
    // would shear.
    const uint8_t* s = canvas + std::size_t(y) * std::size_t(width) * 4;
    uint8_t* d = out.row(y);
    for (int x = 0; x < width; ++x, s += 4, d += 3) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
  return out;
}

}  // namespace

Bitmap DecodeWebp(const uint8_t* data, std::size_t size, const DecodeLimits& limits) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WEBP", 4) != 0)
    throw DecodeError("the file is not a WebP picture");
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebPGetFeatures(data, size, &features);
  if (status != VP8_STATUS_OK) Fail(status);
  // Checked before any pixel buffer is allocated from these sizes.
  CheckPictureSize(features.width, features.height, limits);
  const WebPData file{data, size};
  Bitmap out;
  if (features.has_animation) {
    out = FirstFrame(file, features.width, features.height);
  } else {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) throw DecodeError("the WebP decoder cannot start");
    // Premultiplied BGRA is the picture over black; without alpha straight BGR.
    Bitmap target(features.width, features.height,
                  features.has_alpha ? PixelFormat::Bgra32 : PixelFormat::Bgr24);
    config.output.colorspace = features.has_alpha ? MODE_bgrA : MODE_BGR;
    // libwebp writes straight into target, within the stride and size given here.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = target.data();
    config.output.u.RGBA.stride = int(target.stride());
    config.output.u.RGBA.size = target.sizeBytes();
    const VP8StatusCode decoded = WebPDecode(data, size, &config);
    // Runs before the status is tested, so a failed decode is released too; the external pixels
    // stay with target.
    WebPFreeDecBuffer(&config.output);
    if (decoded != VP8_STATUS_OK) Fail(decoded);
    out = features.has_alpha ? target.converted(PixelFormat::Bgr24) : std::move(target);
  }
  // Applied last, to either kind of picture, as the decoded pixels are still in stored order.
  const int orientation = WebpOrientation(file);
  return orientation == 1 ? out : Orient(out, orientation);
}

}  // namespace glimmer

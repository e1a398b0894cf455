// HEIF/HEIC through libheif with libde265: the primary image, turned and
// mirrored by libheif as the file's irot and imir boxes say (the EXIF
// orientation such files also carry repeats those, so it is not applied a
// second time).
#include <libheif/heif.h>

#include <memory>
#include <new>
#include <string>

#include "core/imaging/picture_formats.h"

namespace glimmer {

namespace {

// These deleters let unique_ptr release libheif's objects when a check throws halfway through the
// decode.
struct ContextDeleter {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDeleter {
  void operator()(const heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageDeleter {
  void operator()(const heif_image* i) const { heif_image_release(i); }
};
struct OptionsDeleter {
  void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};

// Turns a libheif result into an exception, or returns when it is a success. The message is copied
// into the exception's text.
void Check(const heif_error& e) {
  if (e.code == heif_error_Ok) return;
  // Tested before the main code, so an exceeded limit is reported as a picture that is too large
  // even if it comes with the memory allocation code, which would otherwise become bad_alloc.
  if (e.subcode == heif_suberror_Security_limit_exceeded)
    throw DecodeError("the picture is too large");
  if (e.code == heif_error_Memory_allocation_error) throw std::bad_alloc();
  if (e.code == heif_error_Invalid_input && e.subcode == heif_suberror_End_of_data)
    throw DecodeError("the data is truncated");
  if (e.code == heif_error_Unsupported_filetype || e.code == heif_error_Unsupported_feature ||
      e.code == heif_error_Decoder_plugin_error)
    throw DecodeError(std::string("the HEIF picture is of a kind that is not supported (") +
                      e.message + ")");
  throw DecodeError(std::string("the HEIF data is damaged (") + e.message + ")");
}

}  // namespace

Bitmap DecodeHeif(const uint8_t* data, std::size_t size, const DecodeLimits& limits) {
  // Registers the built-in decoder once, whichever thread comes first.
  static const bool started = [] {
    heif_init(nullptr);
    return true;
  }();
  (void)started;
  // At most 64 bytes are sniffed, which also keeps the cast to int in range. Only a definite no is
  // refused here; an uncertain or unsupported type goes on, and the calls below report it through
  // Check.
  if (size < 12 ||
      heif_check_filetype(data, int(std::min<std::size_t>(size, 64))) == heif_filetype_no)
    throw DecodeError("the file is not a HEIF picture");
  std::unique_ptr<heif_context, ContextDeleter> ctx(heif_context_alloc());
  if (!ctx) throw std::bad_alloc();
  // Zero threads means that decoding runs in the calling thread.
  heif_context_set_max_decoding_threads(ctx.get(), 0);
  // The context refers to the caller's bytes instead of copying them, so data must stay valid
  // until this function returns.
  Check(heif_context_read_from_memory_without_copy(ctx.get(), data, size, nullptr));
  heif_image_handle* raw = nullptr;
  Check(heif_context_get_primary_image_handle(ctx.get(), &raw));
  // Owned from here on, and released before the context because it is declared after it.
  std::unique_ptr<const heif_image_handle, HandleDeleter> handle(raw);
  // The size after rotation, as it will be decoded.
  CheckPictureSize(heif_image_handle_get_width(raw), heif_image_handle_get_height(raw), limits);
  const bool alpha = heif_image_handle_has_alpha_channel(raw) != 0;
  const bool premultiplied = heif_image_handle_is_premultiplied_alpha(raw) != 0;
  std::unique_ptr<heif_decoding_options, OptionsDeleter> options(heif_decoding_options_alloc());
  if (!options) throw std::bad_alloc();
  heif_image* decoded = nullptr;
  // Asking for interleaved RGB or RGBA makes libheif convert the colours, leaving one plane to
  // read below.
  Check(heif_decode_image(raw, &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          options.get()));
  std::unique_ptr<const heif_image, ImageDeleter> image(decoded);
  const int w = heif_image_get_width(decoded, heif_channel_interleaved);
  const int h = heif_image_get_height(decoded, heif_channel_interleaved);
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  if (!plane || w <= 0 || h <= 0) throw DecodeError("the HEIF data is damaged");
  // Checked again because the bitmap is sized from the decoded image, not from what the handle
  // announced.
  CheckPictureSize(w, h, limits);
  Bitmap out(w, h);
  const int step = alpha ? 4 : 3;
  for (int y = 0; y < h; ++y) {
    // Rows are stride bytes apart, which can be more than w * step.
    const uint8_t* s = plane + std::size_t(y) * std::size_t(stride);
    uint8_t* d = out.row(y);
    for (int x = 0; x < w; ++x, s += step, d += 3) {
      // Premultiplied colours are already scaled by their alpha, which equals drawing over black;
      // scaling them again would darken them.
      if (alpha && !premultiplied) {
        // Over black.
        const unsigned a = s[3];
        // Adding 127 rounds to nearest: 201 at alpha 128 is 25728, and (25728 + 127) / 255 gives
        // 101. Alpha 255 keeps the value and alpha 0 gives 0.
        d[0] = uint8_t((s[2] * a + 127) / 255);
        d[1] = uint8_t((s[1] * a + 127) / 255);
        d[2] = uint8_t((s[0] * a + 127) / 255);
      } else {
        // libheif gives red first, the bitmap keeps blue first.
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
      }
    }
  }
  return out;
}

}  // namespace glimmer

// The EXIF block of the picture kinds beyond JPEG, for the caption's date:
// PNG keeps it in an eXIf chunk, WebP in a RIFF chunk named EXIF, a TIFF file
// is the TIFF structure itself, and HEIF holds it as an item of metadata.
#include <libheif/heif.h>

#include <cstring>
#include <memory>

#include "core/imaging/picture_formats.h"

namespace glimmer {

namespace {

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Some writers still put the JPEG marker's "Exif\0\0" in front of the TIFF
// structure; the date reader wants the structure alone.
std::vector<uint8_t> TiffPart(const uint8_t* p, std::size_t n) {
  if (n >= 6 && std::memcmp(p, "Exif\0\0", 6) == 0) {
    p += 6;
    n -= 6;
  }
  return std::vector<uint8_t>(p, p + n);
}

std::vector<uint8_t> PngExif(const uint8_t* data, std::size_t size) {
  if (size < 8 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0) return {};
  std::size_t at = 8;
  while (size - at >= 12) {
    const uint32_t length = Be32(data + at);
    if (length > size - at - 12) return {};
    const uint8_t* type = data + at + 4;
    if (std::memcmp(type, "eXIf", 4) == 0) return TiffPart(type + 4, length);
    if (std::memcmp(type, "IEND", 4) == 0) break;
    at += 12 + std::size_t(length);
  }
  return {};
}

std::vector<uint8_t> WebpExif(const uint8_t* data, std::size_t size) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WEBP", 4) != 0)
    return {};
  std::size_t at = 12;
  while (size - at >= 8) {
    const uint32_t length = Le32(data + at + 4);
    if (length > size - at - 8) return {};
    if (std::memcmp(data + at, "EXIF", 4) == 0) return TiffPart(data + at + 8, length);
    at += 8 + std::size_t(length) + (length & 1);  // chunks are padded to even sizes
    if (at > size) return {};
  }
  return {};
}

struct ContextDeleter {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDeleter {
  void operator()(const heif_image_handle* h) const { heif_image_handle_release(h); }
};

std::vector<uint8_t> HeifExif(const uint8_t* data, std::size_t size) {
  static const bool started = [] {
    heif_init(nullptr);
    return true;
  }();
  (void)started;
  if (size < 12 || heif_check_filetype(data, int(size < 64 ? size : 64)) == heif_filetype_no)
    return {};
  std::unique_ptr<heif_context, ContextDeleter> ctx(heif_context_alloc());
  if (!ctx || heif_context_read_from_memory_without_copy(ctx.get(), data, size, nullptr).code !=
                  heif_error_Ok)
    return {};
  heif_image_handle* raw = nullptr;
  if (heif_context_get_primary_image_handle(ctx.get(), &raw).code != heif_error_Ok) return {};
  std::unique_ptr<const heif_image_handle, HandleDeleter> handle(raw);
  heif_item_id id = 0;
  if (heif_image_handle_get_list_of_metadata_block_IDs(raw, "Exif", &id, 1) < 1) return {};
  const std::size_t n = heif_image_handle_get_metadata_size(raw, id);
  // The item opens with the offset of the TIFF header behind it.
  if (n < 4 || n > size) return {};
  std::vector<uint8_t> item(n);
  if (heif_image_handle_get_metadata(raw, id, item.data()).code != heif_error_Ok) return {};
  const uint32_t offset = Be32(item.data());
  if (offset > n - 4) return {};
  return TiffPart(item.data() + 4 + offset, n - 4 - offset);
}

}  // namespace

std::vector<uint8_t> PictureExifBlock(const uint8_t* data, std::size_t size, PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return PngExif(data, size);
    case PictureFormat::Webp:
      return WebpExif(data, size);
    case PictureFormat::Tiff:
      return std::vector<uint8_t>(data, data + size);
    case PictureFormat::Heif:
      return HeifExif(data, size);
    default:
      return {};
  }
}

}  // namespace glimmer

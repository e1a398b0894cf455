/*
 * Builds small picture files for tests of the PNG, WebP, TIFF and HEIF decoders. PNG files, WebP
 * containers and one kind of TIFF are put together byte by byte, while compressed WebP data,
 * ordinary TIFF and HEIF come from the libraries' own encoders. RgbSamples turns a bitmap into the
 * sample order that the PNG, TIFF and HEIF makers share. MakeTiff goes through a scratch file and
 * reads it back; the others work in memory.
 */
#include "tests/unit/imaging/format_fixtures.h"

#include <libheif/heif.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>

#include "core/base/file.h"

// Debian's x265, which libheif's encoder uses for the HEIC fixtures, keeps
// a few blocks until the process ends; the leak checker of the sanitizer
// build is told to let those be.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\n"; }

namespace glimmer::test {

namespace {

// High byte first, as PNG wants it. s must be signed, since the loop ends when it drops below
// zero.
void Be32(Bytes& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}
void Le16(Bytes& out, uint32_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); }
void Le24(Bytes& out, uint32_t v) { Le16(out, v & 0xFFFF), out.push_back(uint8_t(v >> 16)); }
void Le32(Bytes& out, uint32_t v) { Le16(out, v & 0xFFFF), Le16(out, v >> 16); }

// The length counts the body alone, while the CRC covers type and body but not the length, so
// start is taken after the length is written.
void PngChunk(Bytes& out, const char* type, const Bytes& body) {
  Be32(out, uint32_t(body.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  Be32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// The bitmap as rows of R, G, B (and A for Bgra32) bytes.
Bytes RgbSamples(const Bitmap& p) {
  const bool alpha = p.format() == PixelFormat::Bgra32;
  Bytes s;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      const uint8_t* q = p.at(x, y);
      s.insert(s.end(), {q[2], q[1], q[0]});
      if (alpha) s.push_back(q[3]);
    }
  return s;
}

// An odd body gets a zero byte behind it that the size does not count: 5 bytes are stored as size
// 5 and take 6.
void RiffChunk(Bytes& out, const char* type, const Bytes& body) {
  out.insert(out.end(), type, type + 4);
  Le32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2) out.push_back(0);
}

// The size counts the WEBP tag and the chunks but not the 8 bytes before them.
Bytes Riff(const Bytes& chunks) {
  Bytes out = {'R', 'I', 'F', 'F'};
  Le32(out, uint32_t(4 + chunks.size()));
  out.insert(out.end(), {'W', 'E', 'B', 'P'});
  out.insert(out.end(), chunks.begin(), chunks.end());
  return out;
}

// Ten bytes: flags, three reserved ones, then width and height less one in 24 bits each, so a
// width of 16 is stored as 15.
Bytes Vp8x(uint8_t flags, int w, int h) {
  Bytes b = {flags, 0, 0, 0};
  Le24(b, uint32_t(w - 1)), Le24(b, uint32_t(h - 1));
  return b;
}

Bytes EncodeWebp(const Bitmap& p, bool lossless) {
  const bool alpha = p.format() == PixelFormat::Bgra32;
  uint8_t* out = nullptr;
  const int stride = int(p.stride());
  std::size_t n;
  if (lossless)
    n = alpha ? WebPEncodeLosslessBGRA(p.data(), p.width(), p.height(), stride, &out)
              : WebPEncodeLosslessBGR(p.data(), p.width(), p.height(), stride, &out);
  else
    n = alpha ? WebPEncodeBGRA(p.data(), p.width(), p.height(), stride, 90, &out)
              : WebPEncodeBGR(p.data(), p.width(), p.height(), stride, 90, &out);
  // The encoders return 0 on failure. On success the buffer belongs to libwebp's allocator, so it
  // is copied and then given back with WebPFree.
  if (n == 0) throw std::runtime_error("WebP encoding failed");
  Bytes file(out, out + n);
  WebPFree(out);
  return file;
}

int fileNumber = 0;

}  // namespace

// Chunks go out in the order PNG asks for: IHDR first, PLTE before tRNS, both before IDAT, and
// IEND last. The recipe's header values are written as given, so a wrong one still gets a correct
// CRC.
Bytes MakePng(const PngRecipe& r) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  Be32(ihdr, uint32_t(r.width)), Be32(ihdr, uint32_t(r.height));
  ihdr.insert(ihdr.end(), {uint8_t(r.depth), uint8_t(r.colour), 0, 0, 0});
  PngChunk(out, "IHDR", ihdr);
  if (!r.palette.empty()) {
    Bytes plte;
    for (const Rgb& c : r.palette) plte.insert(plte.end(), {c.r, c.g, c.b});
    PngChunk(out, "PLTE", plte);
  }
  if (!r.transparency.empty()) PngChunk(out, "tRNS", r.transparency);
  if (!r.exif.empty() && !r.exifAfterData) PngChunk(out, "eXIf", r.exif);
  const int channels = r.colour == 2 ? 3 : r.colour == 4 ? 2 : r.colour == 6 ? 4 : 1;
  // Bits are rounded up to whole bytes: 10 pixels of one 1-bit sample take (10 + 7) / 8 = 2 bytes.
  const std::size_t rowBytes = (std::size_t(r.width) * channels * r.depth + 7) / 8;
  Bytes raw;
  // As many rows as there are samples for: a header may claim more.
  for (std::size_t y = 0; y < std::size_t(r.height) && (y + 1) * rowBytes <= r.samples.size();
       ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), r.samples.begin() + long(y * rowBytes),
               r.samples.begin() + long((y + 1) * rowBytes));
  }
  uLongf packed = compressBound(uLong(raw.size()));
  Bytes idat(packed);
  compress2(idat.data(), &packed, raw.data(), uLong(raw.size()), 9);
  idat.resize(packed);
  PngChunk(out, "IDAT", idat);
  if (!r.exif.empty() && r.exifAfterData) PngChunk(out, "eXIf", r.exif);
  PngChunk(out, "IEND", {});
  return out;
}

PngRecipe RgbPng(const Bitmap& picture) {
  PngRecipe r;
  r.width = picture.width();
  r.height = picture.height();
  r.colour = picture.format() == PixelFormat::Bgra32 ? 6 : 2;
  r.samples = RgbSamples(picture);
  return r;
}

Bytes MakeWebp(const Bitmap& picture, bool lossless, const Bytes& exif) {
  Bytes file = EncodeWebp(picture, lossless);
  if (exif.empty()) return file;
  const bool alpha = picture.format() == PixelFormat::Bgra32;
  Bytes chunks;
  // The RIFF header is left off because Riff writes a new one for the larger size.
  Bytes rest(file.begin() + 12, file.end());
  if (std::memcmp(rest.data(), "VP8X", 4) == 0) {
    rest[8] |= 0x08;  // EXIF present
  } else {
    // A simple file has no VP8X chunk, and one must come first to announce the EXIF chunk. With
    // alpha the flags are 0x08 | 0x10 = 0x18.
    RiffChunk(chunks, "VP8X",
              Vp8x(uint8_t(0x08 | (alpha ? 0x10 : 0)), picture.width(), picture.height()));
  }
  chunks.insert(chunks.end(), rest.begin(), rest.end());
  RiffChunk(chunks, "EXIF", exif);
  return Riff(chunks);
}

Bytes MakeWebpAnimation(const Bitmap& frame, int x, int y, int width, int height) {
  const Bytes still = EncodeWebp(frame, true);  // one VP8L chunk after the RIFF header
  Bytes chunks;
  RiffChunk(chunks, "VP8X", Vp8x(0x02 | 0x10, width, height));
  Bytes anim = {0, 0, 0, 0};
  Le16(anim, 0);
  RiffChunk(chunks, "ANIM", anim);
  Bytes anmf;
  // Offsets are stored halved, so x = 6 becomes 3 and an odd place would lose its last pixel.
  Le24(anmf, uint32_t(x / 2)), Le24(anmf, uint32_t(y / 2));
  Le24(anmf, uint32_t(frame.width() - 1)), Le24(anmf, uint32_t(frame.height() - 1));
  Le24(anmf, 100);
  anmf.push_back(0);
  anmf.insert(anmf.end(), still.begin() + 12, still.end());
  RiffChunk(chunks, "ANMF", anmf);
  return Riff(chunks);
}

Bytes MakeTiff(const TiffRecipe& r) {
  const std::string path = ScratchPath("fixture-" + std::to_string(++fileNumber) + ".tif");
  TIFF* t = TIFFOpen(path.c_str(), "w");
  if (!t) throw std::runtime_error("cannot write " + path);
  const int pages = r.secondPage ? 2 : 1;
  for (int page = 0; page < pages; ++page) {
    // The recipe describes the first page; the second is 8-bit grey of the same size, where 0xFF
    // is white.
    const bool first = page == 0;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(r.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(r.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(first ? r.bits : 8));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(first ? r.samplesPerPixel : 1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(first ? r.photometric : PHOTOMETRIC_MINISBLACK));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(first ? r.compression : COMPRESSION_NONE));
    TIFFSetField(t, TIFFTAG_ORIENTATION, uint16_t(first ? r.orientation : 1));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(r.height));
    // This tag belongs to the JPEG codec and is known to libtiff after the compression has been
    // set, so the order matters.
    if (first && r.compression == COMPRESSION_JPEG) TIFFSetField(t, TIFFTAG_JPEGQUALITY, 95);
    if (first && r.extraSample >= 0) {
      const uint16_t extra = uint16_t(r.extraSample);
      TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
    }
    if (first && !r.colormap.empty()) {
      // At 8 bits each colour has 256 entries: reds from 0, greens from 256, blues from 512.
      const std::size_t n = std::size_t(1) << r.bits;
      TIFFSetField(t, TIFFTAG_COLORMAP, r.colormap.data(), r.colormap.data() + n,
                   r.colormap.data() + 2 * n);
    }
    // Needs the width, bits and samples set above. For the first page, r.samples must hold height
    // times this many bytes.
    const tmsize_t line = TIFFScanlineSize(t);
    Bytes white(std::size_t(line), 0xFF);
    for (int y = 0; y < r.height; ++y) {
      uint8_t* row = first ? const_cast<uint8_t*>(r.samples.data()) + y * line : white.data();
      if (TIFFWriteScanline(t, row, uint32_t(y), 0) < 0)
        throw std::runtime_error("cannot write a TIFF row");
    }
    TIFFWriteDirectory(t);
  }
  // Closing flushes the file, so it has to come before reading it back.
  TIFFClose(t);
  return ReadWholeFile(path);
}

TiffRecipe RgbTiff(const Bitmap& picture) {
  TiffRecipe r;
  r.width = picture.width();
  r.height = picture.height();
  if (picture.format() == PixelFormat::Bgra32) {
    r.samplesPerPixel = 4;
    r.extraSample = EXTRASAMPLE_UNASSALPHA;
  }
  r.samples = RgbSamples(picture);
  return r;
}

// The pixels start at 122 and the file is 122 + 16 = 138 bytes whatever size it claims, so a
// decoder that goes by the header alone would ask for far more than it holds.
Bytes TiffClaiming(uint32_t width, uint32_t height) {
  Bytes out = {'I', 'I', 42, 0};
  Le32(out, 8);
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  const uint32_t dataAt = 8 + 2 + 9 * 12 + 4;
  // TIFF wants the tags in rising order. The count 9 appears in dataAt and ahead of the entries as
  // well, so all must change together.
  const Entry entries[] = {
      {256, 4, width},  {257, 4, height}, {258, 3, 8},      {259, 3, 1},  {262, 3, 2},
      {273, 4, dataAt}, {277, 3, 3},      {278, 4, height}, {279, 4, 16},
  };
  Le16(out, 9);
  for (const Entry& e : entries) {
    Le16(out, e.tag), Le16(out, e.type), Le32(out, 1);
    if (e.type == 3) {
      Le16(out, e.value), Le16(out, 0);
    } else {
      Le32(out, e.value);
    }
  }
  Le32(out, 0);
  out.resize(out.size() + 16, 0x80);
  return out;
}

bool CanEncodeHeif() {
  // The static is set once, so heif_init runs before the first question about encoders and is not
  // repeated here.
  static const bool can = [] {
    heif_init(nullptr);
    return heif_have_encoder_for_format(heif_compression_HEVC) != 0;
  }();
  return can;
}

Bytes MakeHeif(const Bitmap& picture, int orientation, int exifOrientation, int bits) {
  if (!CanEncodeHeif()) throw std::runtime_error("no HEVC encoder");
  const bool alpha = picture.format() == PixelFormat::Bgra32;
  auto check = [](heif_error e) {
    if (e.code != heif_error_Ok) throw std::runtime_error(e.message);
  };
  heif_context* ctx = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  check(heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder));
  check(heif_encoder_set_lossy_quality(encoder, 95));
  heif_image* image = nullptr;
  const bool deep = bits > 8;
  const heif_chroma chroma =
      deep ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
           : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
  check(heif_image_create(picture.width(), picture.height(), heif_colorspace_RGB, chroma, &image));
  check(heif_image_add_plane(image, heif_channel_interleaved, picture.width(), picture.height(),
                             bits));
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  const Bytes samples = RgbSamples(picture);
  const std::size_t perRow = std::size_t(picture.width()) * (alpha ? 4 : 3);
  const unsigned top = (1u << bits) - 1;
  for (int y = 0; y < picture.height(); ++y)
    for (std::size_t i = 0; i < perRow; ++i) {
      const unsigned v = samples[std::size_t(y) * perRow + i];
      // The plane's rows may be longer than the pixels need, so it is stepped by stride while
      // samples are packed.
      uint8_t* row = plane + std::size_t(y) * std::size_t(stride);
      if (deep) {
        // Scales 0..255 to 0..top with rounding: at 10 bits, 128 gives (128 * 1023 + 127) / 255 =
        // 514 and 255 gives 1023.
        const unsigned d = (v * top + 127) / 255;  // little-endian samples
        row[2 * i] = uint8_t(d), row[2 * i + 1] = uint8_t(d >> 8);
      } else {
        row[i] = uint8_t(v);
      }
    }
  heif_encoding_options* options = heif_encoding_options_alloc();
  // The cast takes orientation in the EXIF numbering, 1 to 8, which heif_orientation shares.
  options->image_orientation = heif_orientation(orientation);
  heif_image_handle* handle = nullptr;
  check(heif_context_encode_image(ctx, image, encoder, options, &handle));
  if (exifOrientation) {
    const Bytes exif = ExifBlock(exifOrientation);
    check(heif_context_add_exif_metadata(ctx, handle, exif.data(), int(exif.size())));
  }
  Bytes out;
  heif_writer writer{};
  writer.writer_api_version = 1;
  // libheif takes a plain function pointer, so the lambda captures nothing and gets the output
  // vector through user.
  writer.write = [](heif_context*, const void* data, size_t size, void* user) {
    Bytes& o = *static_cast<Bytes*>(user);
    o.insert(o.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
  };
  check(heif_context_write(ctx, &writer, &out));
  heif_image_handle_release(handle);
  heif_encoding_options_free(options);
  heif_image_release(image);
  heif_encoder_release(encoder);
  heif_context_free(ctx);
  return out;
}

}  // namespace glimmer::test

// Linking glimmer_picture_formats registers its decoders with the picture
// entry point as the program starts; CMake links this library whole, so
// this object is always part of the program even though nothing names it.
#include "core/imaging/picture_formats.h"

#include "core/imaging/picture_codecs.h"

namespace glimmer {

namespace {

[[maybe_unused]] const bool registered = [] {
  RegisterPictureDecoder(PictureFormat::Png, DecodePng);
  RegisterPictureDecoder(PictureFormat::Webp, DecodeWebp);
  RegisterPictureDecoder(PictureFormat::Tiff, DecodeTiff);
  RegisterPictureDecoder(PictureFormat::Heif, DecodeHeif);
  return true;
}();

}  // namespace

}  // namespace glimmer

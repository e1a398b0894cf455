#pragma once
// A SWF file as read from disk: the eight header bytes, the body inflated
// (zlib for "CWS", LZMA for "ZWS"), the stage, rate and frame count, and a
// walker over the tags of a tag list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/swf/records.h"

namespace glimmer::swf {

enum class Compression { None, Zlib, Lzma };

// The uncompressed length a header may claim; a larger one is refused before
// anything is allocated.
constexpr uint32_t kMaxUncompressedLength = 256u << 20;

struct MovieFile {
  int version = 0;
  Compression compression = Compression::None;
  uint32_t declaredLength = 0;  // FileLength from the header
  Rect stage;                   // twips
  double frameRate = 0;         // frames per second, as stored (8.8)
  uint16_t frameCount = 0;
  // The whole movie uncompressed, the 8 header bytes included, so that tag
  // offsets are file offsets.
  std::vector<uint8_t> data;
  std::size_t tagsOffset = 0;  // first tag after the frame count
  bool truncated = false;      // the body ended before FileLength
};

// Reads the header and inflates the body. A damaged header, an unknown
// signature or a lying length throws SwfError with the user's message; a
// body that ends early is kept as far as it goes (truncated = true).
MovieFile ReadMovieFile(const uint8_t* bytes, std::size_t size);
MovieFile ReadMovieFile(const std::vector<uint8_t>& bytes);

const char* CompressionName(Compression c);

struct TagHeader {
  uint16_t code = 0;
  uint32_t length = 0;
  std::size_t offset = 0;      // of the tag header
  std::size_t bodyOffset = 0;  // of the body
  bool longHeader = false;
};

// Walks a tag list: short and long headers, End ends it. A tag whose length
// runs past the data ends the walk (the movie plays what it has).
class TagWalker {
 public:
  TagWalker(const uint8_t* data, std::size_t begin, std::size_t end)
      : data_(data), pos_(begin), end_(end) {}
  // False at End, at the end of the data, or at a damaged tag header.
  bool next(TagHeader& tag);
  bool damaged() const { return damaged_; }
  std::size_t pos() const { return pos_; }

 private:
  const uint8_t* data_;
  std::size_t pos_;
  std::size_t end_;
  bool damaged_ = false;
};

// The tag's name ("DefineShape3"), or "Unknown" for a code no version has.
const char* TagName(uint16_t code);

}  // namespace glimmer::swf

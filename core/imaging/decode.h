#pragma once
// What every picture decoder shares: the reason-carrying error and the size
// limits that keep a lying header from driving an allocation.
//
// The decoders work on bytes in memory and throw DecodeError with a short
// reason ("the data is truncated"); picture.h turns that into the message the
// user sees, naming the file.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace glimmer {

class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DecodeLimits {
  int64_t maxSide = 30000;                     // pixels along either axis
  int64_t maxPixelBytes = int64_t(512) << 20;  // of the decoded 24-bit picture
};

// Throws DecodeError unless a width x height picture fits the limits.
inline void CheckPictureSize(int64_t width, int64_t height, const DecodeLimits& limits) {
  if (width <= 0 || height <= 0) throw DecodeError("the picture has no pixels");
  if (width > limits.maxSide || height > limits.maxSide ||
      width * height * 3 > limits.maxPixelBytes)
    throw DecodeError("the picture is too large (" + std::to_string(width) + " x " +
                      std::to_string(height) + ")");
}

}  // namespace glimmer

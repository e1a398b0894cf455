#pragma once
#include <string>

#include "core/imaging/bitmap.h"

namespace glimmer::contactsheet {

// Two pictures to transition between: photos from `folder` when two JPEGs
// can be read there, else two painted scenes. 32-bit, width x height.
void SamplePictures(const std::string& folder, int width, int height, Bitmap& a, Bitmap& b);

}  // namespace glimmer::contactsheet

#pragma once
#include <vector>

#include "tools/decorations/art.h"

namespace glimmer::art {

// A small landscape, for looking at frames and masks on a real picture.
Bitmap SamplePicture(int width, int height);
Bitmap ReviewSheet(const std::vector<Named>& frames, const std::vector<Named>& masks);

}  // namespace glimmer::art

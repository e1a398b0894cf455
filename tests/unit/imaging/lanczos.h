#pragma once
// The full-precision reference a prepared picture is scored against: the
// whole picture resampled with Lanczos 3 in floating point, never rounded or
// encoded; and the PSNR of a result inside the rectangle it was drawn into.
// Shared by the picture tests and the preparation benchmark.
#include <vector>

#include "core/imaging/bitmap.h"
#include "core/imaging/resample.h"

namespace glimmer::test {

// src (24-bit) resampled to w x h: 3 values per pixel in BGR order, row after
// row, unclamped.
std::vector<double> LanczosReference(const Bitmap& src, int w, int h);

// PSNR in dB of got's rectangle r (24-bit) against a reference of r's size.
double PsnrInRect(const Bitmap& got, const Rect& r, const std::vector<double>& ref);

}  // namespace glimmer::test

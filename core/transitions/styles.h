#pragma once
// The style renderers; `arg` picks the variant (direction, corner, kind) as
// listed in the style table in transition.cpp.
#include "core/transitions/render_kit.h"

namespace glimmer::transitions {

// Wipes, splits and blinds (styles_wipe.cpp).
void Wipe(const Job& j, int dir);  // 0 from left, 1 right, 2 top, 3 bottom
void DiagonalWipe(const Job& j,
                  int corner);  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
void BoxWipe(const Job& j, int corner);
void WavyWipe(const Job& j, int);
void RaggedWipe(const Job& j, int);
void Split(const Job& j, int kind);
void Blinds(const Job& j, int kind);

// Irises, clocks, spirals, blocks (styles_shape.cpp).
void Iris(const Job& j, int kind);
void ClockWipe(const Job& j, int kind);
void Spiral(const Job& j, int kind);
void Blocks(const Job& j, int kind);
void Checkerboard(const Job& j, int down);

// Fades and dissolves (styles_blend.cpp).
void CrossFade(const Job& j, int);
void FadeThrough(const Job& j, int white);
void Dissolve(const Job& j, int);
void DissolveSweep(const Job& j, int down);
void BurnIn(const Job& j, int);
void SoftWipe(const Job& j, int dir);
void Ripple(const Job& j, int);

// Motion: pushes, slides, zooms, stretches, rotations, curtains (styles_motion.cpp).
void Push(const Job& j, int dir);      // 0 left, 1 right, 2 up, 3 down
void SlideIn(const Job& j, int from);  // 0 left, 1 right, 2 top, 3 bottom, 4..7 corners
void SlideOut(const Job& j, int to);   // 0 left, 1 right, 2 up, 3 down
void DoorsSlide(const Job& j, int kind);
void CombSlide(const Job& j, int vertical);
void Zoom(const Job& j, int out);
void Stretch(const Job& j, int kind);
void Rotate(const Job& j, int out);
void Flip(const Job& j, int vertical);
void Curtains(const Job& j, int close);
void Shutters(const Job& j, int horizontal);
void Mosaic(const Job& j, int);

}  // namespace glimmer::transitions

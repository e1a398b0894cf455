// Objects with filters or a blend mode are drawn into a layer of their
// own, which is then filtered and composited onto what lies below. As in
// the reference player the object's colour transform (and its parents')
// applies to the filtered result, so a fading clip fades with its glow,
// and filter sizes follow the stage's scale but not the object's own.
#include <algorithm>

#include "core/swf/graphics/graphics.h"
#include "core/swf/player.h"

namespace glimmer::swf {

bool Player::NeedsLayer(const DisplayObject& obj) {
  if (obj.blendMode != BlendMode::Normal) return true;
  for (const Filter& f : obj.filters)
    if (!f.idle()) return true;
  return false;
}

void Player::drawLayered(Canvas& canvas, const DisplayObject& obj, const Matrix& m,
                         const ColorTransform& cx) const {
  const Rect& stage = stageMovie().file().stage;
  double sw = stage.width() / 20.0, sh = stage.height() / 20.0;
  double scale = sw > 0 && sh > 0 ? std::min(canvas.width() / sw, canvas.height() / sh) : 1;
  // Content off the stage reaches onto it through the filters' reach.
  int margin = 0;
  for (const Filter& f : obj.filters) {
    int rx, ry;
    f.reach(scale, rx, ry);
    margin = std::min(Canvas::kMaxLayerMargin, margin + std::max(rx, ry));
  }
  const bool layered = canvas.beginLayer(margin);
  // Without a layer (nested too deep) the colour transform applies as usual.
  const ColorTransform inside = layered ? ColorTransform{} : cx;
  if (const MovieClip* c = const_cast<DisplayObject&>(obj).asClip())
    drawClip(canvas, *c, m, inside);
  else
    canvas.draw(obj.movie->graphics(), obj.characterId, m, inside, obj.ratio);
  if (layered) canvas.endLayer(obj.filters, scale, obj.blendMode, cx);
}

}  // namespace glimmer::swf

#pragma once
// The effect preview: focusing an entry of the effect tree plays its style on
// the next of the user's own pictures. EffectPreviewIndex is one byte: it
// walks the source list in order, back to 0 after the last item, and wraps
// at 256 by itself, so a longer list previews only its first 256 pictures.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/catalogue/effect_tree.h"
#include "core/package/settings.h"

namespace glimmer {

struct EffectPreviewContext {
  bool previewChecked = true;  // scchkPreviewEffect
  SaverKind kind = SaverKind::Pictures;
  const std::vector<std::string>* sources = nullptr;  // the source list
};

// Plays the picture at `path` with the transition `style` (the EffectId as
// one byte). Throws when the picture cannot be decoded.
using ShowEffectPreview = std::function<void(const std::string& path, uint8_t style)>;

// The focus-change handler's rules. Returns false when no preview runs (box
// unchecked, Flash, empty source list, or a group focused). Otherwise shows
// the source item at EffectPreviewIndex (reset to 0 first when it is past
// the end) and then steps the index on. When `show` throws, the index keeps
// the value it had before the step and the error propagates.
bool RunEffectPreview(const EffectPreviewContext& context, EffectTree& tree, EffectNode focused,
                      uint8_t& EffectPreviewIndex, const ShowEffectPreview& show);

}  // namespace glimmer

#include "core/catalogue/effect_preview.h"

namespace glimmer {

bool RunEffectPreview(const EffectPreviewContext& context, EffectTree& tree, EffectNode focused,
                      uint8_t& EffectPreviewIndex, const ShowEffectPreview& show) {
  const std::vector<std::string>* sources = context.sources;
  if (!context.previewChecked || context.kind != SaverKind::Pictures || !sources ||
      sources->empty() || focused.IsGroup())
    return false;
  const int32_t id = tree.NodeValue(focused);
  const std::size_t count = sources->size();
  if (EffectPreviewIndex >= count) EffectPreviewIndex = 0;
  show((*sources)[EffectPreviewIndex], static_cast<uint8_t>(id));
  ++EffectPreviewIndex;  // one byte: 255 steps on to 0
  if (EffectPreviewIndex == count) EffectPreviewIndex = 0;
  return true;
}

}  // namespace glimmer

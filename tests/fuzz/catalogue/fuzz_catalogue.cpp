// The effect catalogue reader and the tree over it on arbitrary bytes: every
// node asked for, every walk run; errors must be CatalogueError, and no walk
// may write outside the 123-byte selection.
#include <cstddef>
#include <cstdint>

#include "core/catalogue/effect_tree.h"

using namespace glimmer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  EffectTree tree;
  try {
    tree.Load(EffectsCatalogue::Parse(data, size, "effects.xml"));
  } catch (const CatalogueError&) {
    return 0;
  }
  bool flip = size && (data[0] & 1);
  for (EffectNode n : tree.TreeOrder()) {
    try {
      tree.NodeText(n);
    } catch (const CatalogueError&) {
    }
    try {
      tree.NodeValue(n);
    } catch (const CatalogueError&) {
    }
    if ((flip = !flip)) tree.Toggle(n);
  }
  try {
    EffectSelection s = tree.FillEffectSelection();
    tree.ApplyEffectSelection(s);
    if (tree.FillEffectSelection().bytes != s.bytes) __builtin_trap();
    tree.CountCheckedEffects();
    tree.SelectAll(true);
  } catch (const CatalogueError&) {
  }
  return 0;
}

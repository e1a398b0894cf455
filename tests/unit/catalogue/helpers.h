#pragma once
// Small catalogues written inline, so each test shows the file it reads.
#include <memory>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/effect_tree.h"

namespace glimmer::testing {

inline std::unique_ptr<EffectsCatalogue> ParseCatalogue(const std::string& xml) {
  return EffectsCatalogue::Parse(xml.data(), xml.size(), "effects.xml");
}

inline EffectTree TreeOf(const std::string& xml) {
  EffectTree tree;
  tree.Load(ParseCatalogue(xml));
  return tree;
}

}  // namespace glimmer::testing

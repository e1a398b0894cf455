// data/effects.xml is read by position: every child of the document element is
// a group and every child of a group an entry, with nothing else in between.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <set>
#include <string>

#include "core/transitions/transition.h"

namespace glimmer {
namespace {

TEST(EffectsCatalogue, OffersEveryStyleUnderItsOwnNameInTheExpectedShape) {
  pugi::xml_document doc;
  const std::string path = std::string(GLIMMER_SOURCE_DIR) + "/data/effects.xml";
  const auto parsed =
      doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_comments | pugi::parse_pi);
  ASSERT_TRUE(parsed) << parsed.description();
  const pugi::xml_node root = doc.document_element();
  std::set<int> ids;
  std::set<std::string> groupNames, entryNames;
  int groups = 0;
  for (pugi::xml_node group : root.children()) {
    ASSERT_EQ(group.type(), pugi::node_element) << "stray node in the catalogue";
    const std::string gname = group.attribute("name").as_string();
    ASSERT_FALSE(gname.empty());
    EXPECT_TRUE(groupNames.insert(gname).second) << gname;
    ++groups;
    int entries = 0;
    for (pugi::xml_node entry : group.children()) {
      ASSERT_EQ(entry.type(), pugi::node_element) << "stray node in group " << gname;
      ASSERT_FALSE(entry.first_child()) << "entries hold nothing";
      const std::string name = entry.attribute("name").as_string();
      const std::string idText = entry.attribute("effect_id").as_string();
      ASSERT_FALSE(idText.empty()) << name;
      ASSERT_EQ(idText.find_first_not_of("0123456789"), std::string::npos) << idText;
      const int id = std::stoi(idText);
      ASSERT_LE(id, kLastOwnStyle);
      ids.insert(id);
      EXPECT_TRUE(entryNames.insert(name).second) << "two entries named " << name;
      if (id > 0) {
        EXPECT_EQ(name, FindStyle(id)->name) << id;
      }
      EXPECT_LE(name.size(), 40u) << name;
      ++entries;
    }
    EXPECT_GT(entries, 0) << gname;
  }
  EXPECT_GE(groups, 10);
  for (int id = 1; id <= kLastOwnStyle; ++id) EXPECT_TRUE(ids.count(id)) << "missing " << id;
}

}  // namespace
}  // namespace glimmer

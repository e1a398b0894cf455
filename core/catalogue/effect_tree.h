#pragma once
// The effect tree: one root node per catalogue group, one child per entry,
// each with a tri-state check box. Checking a group checks all its entries;
// a group shows checked, unchecked or mixed from its entries. Every node
// carries one value: -1 for a group, the EffectId for an entry, read from the
// catalogue when the node is first initialised.
//
// The Windows tree view only mirrors this model: it asks for texts and states
// here and reports clicks here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/package/settings.h"

namespace glimmer {

enum class CheckState : uint8_t { Unchecked, Checked, Mixed };

// A node by position: entry -1 is the group itself.
struct EffectNode {
  int group = 0;
  int entry = -1;
  bool IsGroup() const { return entry < 0; }
  bool operator==(const EffectNode& o) const { return group == o.group && entry == o.entry; }
};

constexpr int32_t kGroupValue = -1;

class EffectTree {
 public:
  EffectTree() = default;

  // Builds the tree from the catalogue file (LoadEffectsCatalogue): one root
  // per group, its child count from the file. On a CatalogueError the tree
  // stays empty and the error propagates.
  void LoadEffectsCatalogue(const std::string& path);
  // The same from a catalogue already opened.
  void Load(std::unique_ptr<EffectsCatalogue> catalogue);

  int RootCount() const { return static_cast<int>(groups_.size()); }
  int ChildCount(int group) const { return static_cast<int>(groups_.at(group).entries.size()); }
  bool HasChildren(int group) const { return ChildCount(group) != 0; }

  // Initialises the node on first use: -1 for a group, the entry's
  // "effect_id" otherwise (CatalogueError when it is not a whole number; the
  // node stays uninitialised and the next ask fails the same way).
  int32_t NodeValue(EffectNode node);
  bool IsInitialized(EffectNode node) const;
  // The node's "name" (CatalogueError when it has none).
  std::string NodeText(EffectNode node) const;

  CheckState State(EffectNode node) const;
  // Checks or unchecks a node: a group takes all its entries along; an entry
  // makes its group follow.
  void SetChecked(EffectNode node, bool checked);
  // The user's click on a check box: checked becomes unchecked, unchecked and
  // mixed become checked.
  void Toggle(EffectNode node);

  // "Select all": every node in tree order, checked or unchecked.
  void SelectAll(bool checked);

  // The 123 bytes from the plain checked entries; an EffectId outside
  // 0..122 has no slot and is left out.
  EffectSelection FillEffectSelection();
  // Each entry checked when its byte is exactly 1, else unchecked; groups
  // follow. An EffectId outside 0..122 has no byte and is unchecked.
  void ApplyEffectSelection(const EffectSelection& selection);
  // Checked entries that select an effect (an id twice counts twice). An
  // entry without a slot is not counted: a saver with only such effects
  // would choose none.
  int32_t CountCheckedEffects();

  // Every node, each group followed by its entries.
  std::vector<EffectNode> TreeOrder() const;

 private:
  struct Entry {
    CheckState state = CheckState::Unchecked;
    bool initialized = false;
    int32_t value = 0;
  };
  struct Group {
    CheckState state = CheckState::Unchecked;
    std::vector<Entry> entries;
  };
  void FollowEntries(Group& g);
  Group& GroupAt(int group);
  const Group& GroupAt(int group) const;

  std::unique_ptr<EffectsCatalogue> catalogue_;
  std::vector<Group> groups_;
};

inline bool HasEffectSlot(int32_t id) {
  return id >= 0 && id < static_cast<int32_t>(EffectSelection::kSize);
}

}  // namespace glimmer

#include "core/catalogue/effect_tree.h"

namespace glimmer {

void EffectTree::LoadEffectsCatalogue(const std::string& path) {
  catalogue_.reset();
  groups_.clear();
  Load(EffectsCatalogue::Open(path));
}

void EffectTree::Load(std::unique_ptr<EffectsCatalogue> catalogue) {
  catalogue_ = std::move(catalogue);
  groups_.assign(catalogue_ ? catalogue_->GroupCount() : 0, Group{});
  for (int k = 0; k < RootCount(); ++k) groups_[k].entries.resize(catalogue_->EntryCount(k));
}

EffectTree::Group& EffectTree::GroupAt(int group) { return groups_.at(group); }
const EffectTree::Group& EffectTree::GroupAt(int group) const { return groups_.at(group); }

int32_t EffectTree::NodeValue(EffectNode node) {
  if (node.IsGroup()) {
    GroupAt(node.group);
    return kGroupValue;
  }
  Entry& e = GroupAt(node.group).entries.at(node.entry);
  if (!e.initialized) {
    e.value = catalogue_->EntryId(node.group, node.entry);
    e.initialized = true;
  }
  return e.value;
}

bool EffectTree::IsInitialized(EffectNode node) const {
  const Group& g = GroupAt(node.group);
  return node.IsGroup() || g.entries.at(node.entry).initialized;
}

std::string EffectTree::NodeText(EffectNode node) const {
  GroupAt(node.group);
  return node.IsGroup() ? catalogue_->GroupName(node.group)
                        : catalogue_->EntryName(node.group, node.entry);
}

CheckState EffectTree::State(EffectNode node) const {
  const Group& g = GroupAt(node.group);
  return node.IsGroup() ? g.state : g.entries.at(node.entry).state;
}

void EffectTree::FollowEntries(Group& g) {
  if (g.entries.empty()) return;
  bool all = true, none = true;
  for (const Entry& e : g.entries) {
    all = all && e.state == CheckState::Checked;
    none = none && e.state == CheckState::Unchecked;
  }
  g.state = all ? CheckState::Checked : none ? CheckState::Unchecked : CheckState::Mixed;
}

void EffectTree::SetChecked(EffectNode node, bool checked) {
  const CheckState s = checked ? CheckState::Checked : CheckState::Unchecked;
  Group& g = GroupAt(node.group);
  if (node.IsGroup()) {
    g.state = s;
    for (Entry& e : g.entries) e.state = s;
  } else {
    g.entries.at(node.entry).state = s;
    FollowEntries(g);
  }
}

void EffectTree::Toggle(EffectNode node) { SetChecked(node, State(node) != CheckState::Checked); }

std::vector<EffectNode> EffectTree::TreeOrder() const {
  std::vector<EffectNode> order;
  for (int k = 0; k < RootCount(); ++k) {
    order.push_back({k, -1});
    for (int j = 0; j < ChildCount(k); ++j) order.push_back({k, j});
  }
  return order;
}

void EffectTree::SelectAll(bool checked) {
  for (EffectNode n : TreeOrder()) {
    NodeValue(n);
    SetChecked(n, checked);
  }
}

EffectSelection EffectTree::FillEffectSelection() {
  EffectSelection sel;
  for (EffectNode n : TreeOrder()) {
    const int32_t v = NodeValue(n);
    if (!n.IsGroup() && State(n) == CheckState::Checked && HasEffectSlot(v)) sel.bytes[v] = 1;
  }
  return sel;
}

void EffectTree::ApplyEffectSelection(const EffectSelection& selection) {
  for (EffectNode n : TreeOrder()) {
    const int32_t v = NodeValue(n);
    if (!n.IsGroup()) SetChecked(n, HasEffectSlot(v) && selection.bytes[v] == 1);
  }
}

int32_t EffectTree::CountCheckedEffects() {
  int32_t count = 0;
  for (EffectNode n : TreeOrder()) {
    const int32_t v = NodeValue(n);
    if (!n.IsGroup() && State(n) == CheckState::Checked && HasEffectSlot(v)) ++count;
  }
  return count;
}

}  // namespace glimmer

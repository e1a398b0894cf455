/*
 * Exercises EffectTree, which turns a catalogue of groups and entries into checkable nodes and
 * converts between their check marks and an EffectSelection, a table with one byte per effect id.
 * Marks flow both ways within a group: setting the group sets its entries, and changing an entry
 * recomputes the group as checked, unchecked or mixed. FillEffectSelection reads the marks into
 * the byte table and ApplyEffectSelection writes them back from it. Ids are read from the
 * catalogue only when a node's value is needed, so a bad id shows up there and not at load.
 */
#include "core/catalogue/effect_tree.h"

#include <gtest/gtest.h>

#include "tests/unit/catalogue/helpers.h"

namespace glimmer {
namespace {

using testing::TreeOf;

const char* kTwoGroups =
    "<effects><group name='Wipes'>"
    "<effect name='Wipe right' effect_id='1'/><effect name='Wipe left' effect_id='2'/>"
    "<effect name='Wipe down' effect_id='3'/>"
    "</group><group name='Empty'/></effects>";

// Id 5 twice, in two groups, and two ids without a slot.
const char* kShared =
    "<effects><group name='A'>"
    "<e name='a5' effect_id='5'/><e name='a6' effect_id='6'/><e name='a122' effect_id='122'/>"
    "</group><group name='B'>"
    "<e name='b5' effect_id='5'/><e name='b7' effect_id='7'/>"
    "</group><group name='Odd'>"
    "<e name='neg' effect_id='-1'/><e name='big' effect_id='123'/>"
    "</group></effects>";

// A node is a group index and an entry index; entry -1 stands for the group itself.
const EffectNode kGroup0{0, -1}, kGroup1{1, -1};

TEST(EffectTree, TwoGroupsOfThreeAndNoEntries) {
  EffectTree t = TreeOf(kTwoGroups);
  ASSERT_EQ(t.RootCount(), 2);
  EXPECT_TRUE(t.HasChildren(0));
  EXPECT_EQ(t.ChildCount(0), 3);
  EXPECT_FALSE(t.HasChildren(1));
  EXPECT_EQ(t.NodeText(kGroup1), "Empty");
  EXPECT_EQ(t.NodeText({0, 1}), "Wipe left");
  EXPECT_EQ(t.NodeValue(kGroup0), kGroupValue);
  EXPECT_EQ(t.NodeValue({0, 2}), 3);
  // The order is depth first, a group and then its entries; an empty group still has its own
  // place.
  EXPECT_EQ(t.TreeOrder(), (std::vector<EffectNode>{{0, -1}, {0, 0}, {0, 1}, {0, 2}, {1, -1}}));
}

TEST(EffectTree, GroupStateFollowsItsEntries) {
  EffectTree t = TreeOf(kTwoGroups);
  t.SetChecked(kGroup0, true);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(t.State({0, j}), CheckState::Checked);
  EXPECT_EQ(t.CountCheckedEffects(), 3);

  t.SetChecked({0, 1}, false);
  // Two of the three entries are still checked, which makes the group neither checked nor
  // unchecked.
  EXPECT_EQ(t.State(kGroup0), CheckState::Mixed);
  EXPECT_EQ(t.CountCheckedEffects(), 2);

  t.SetChecked({0, 0}, false);
  t.SetChecked({0, 2}, false);
  EXPECT_EQ(t.State(kGroup0), CheckState::Unchecked);

  // The group is not touched here: it becomes checked because its last unchecked entry does.
  for (int j = 0; j < 3; ++j) t.SetChecked({0, j}, true);
  EXPECT_EQ(t.State(kGroup0), CheckState::Checked);

  // A click on a mixed group checks it and all its entries.
  t.SetChecked({0, 1}, false);
  t.Toggle(kGroup0);
  EXPECT_EQ(t.State(kGroup0), CheckState::Checked);
  EXPECT_EQ(t.State({0, 1}), CheckState::Checked);
  // Toggling a fully checked group clears it and its entries, while toggling the mixed one above
  // filled it.
  t.Toggle(kGroup0);
  EXPECT_EQ(t.CountCheckedEffects(), 0);

  // The empty group checks on its own and never counts.
  t.SetChecked(kGroup1, true);
  EXPECT_EQ(t.State(kGroup1), CheckState::Checked);
  EXPECT_EQ(t.CountCheckedEffects(), 0);
}

TEST(EffectTree, FillSetsExactlyTheCheckedIds) {
  EffectTree t = TreeOf(kTwoGroups);
  t.SetChecked({0, 0}, true);
  t.SetChecked({0, 2}, true);
  EffectSelection s = t.FillEffectSelection();
  EXPECT_EQ(s.Chosen(), (std::vector<int>{1, 3}));
  t.SetChecked({0, 1}, true);
  s = t.FillEffectSelection();
  // Looks at the whole table, so a stray write to a slot outside 1 to 3 would show, as would a
  // value other than 1 inside it.
  for (std::size_t i = 0; i < EffectSelection::kSize; ++i)
    EXPECT_EQ(s.bytes[i], i >= 1 && i <= 3 ? 1 : 0) << i;
}

TEST(EffectTree, SharedIdsAndIdsWithoutASlot) {
  EffectTree t = TreeOf(kShared);
  // Checking either entry of id 5 selects the same slot; both count.
  t.SetChecked({0, 0}, true);
  t.SetChecked({1, 0}, true);
  EXPECT_EQ(t.FillEffectSelection().Chosen(), (std::vector<int>{5}));
  EXPECT_EQ(t.CountCheckedEffects(), 2);

  // Ids -1 and 123 write nothing (the sanitizers watch the bytes) and do not
  // count.
  t.SetChecked({2, -1}, true);
  EXPECT_EQ(t.State({2, 1}), CheckState::Checked);
  EXPECT_EQ(t.FillEffectSelection().Chosen(), (std::vector<int>{5}));
  EXPECT_EQ(t.CountCheckedEffects(), 2);

  // 122 is the highest id with a slot: it is selected here, while 123 above was not.
  t.SetChecked({0, 2}, true);
  EXPECT_EQ(t.FillEffectSelection().Chosen(), (std::vector<int>{5, 122}));
}

TEST(EffectTree, ApplyChecksEveryEntryOfTheIdAndUnchecksTheRest) {
  EffectTree t = TreeOf(kShared);
  // Starts with all marks on, so the unchecked states below prove that applying a selection also
  // clears marks.
  t.SelectAll(true);
  EffectSelection only5;
  only5.bytes[5] = 1;
  t.ApplyEffectSelection(only5);
  EXPECT_EQ(t.State({0, 0}), CheckState::Checked);
  EXPECT_EQ(t.State({1, 0}), CheckState::Checked);
  EXPECT_EQ(t.State({0, 1}), CheckState::Unchecked);
  EXPECT_EQ(t.State({1, 1}), CheckState::Unchecked);
  EXPECT_EQ(t.State({2, 0}), CheckState::Unchecked);
  EXPECT_EQ(t.State({2, 1}), CheckState::Unchecked);
  // a5 is checked while a6 and a122 are not, so applying a selection has to refresh the group's
  // state too.
  EXPECT_EQ(t.State({0, -1}), CheckState::Mixed);
  EXPECT_EQ(t.State({2, -1}), CheckState::Unchecked);
  // a5 and b5 share one slot but are two checked entries, and the count is of entries.
  EXPECT_EQ(t.CountCheckedEffects(), 2);

  // Only bytes exactly 1 choose; a round trip keeps the selection.
  EffectSelection odd;
  odd.bytes[6] = 2;
  odd.bytes[7] = 1;
  t.ApplyEffectSelection(odd);
  // Id 6 holds 2 and is not chosen; id 5, checked by the previous selection, is gone as well.
  EXPECT_EQ(t.FillEffectSelection().Chosen(), (std::vector<int>{7}));
}

TEST(EffectTree, SelectAllOffClearsMarksFromALoadedSelection) {
  EffectTree t = TreeOf(kShared);
  EffectSelection s;
  // One id from each of the first two groups, so both groups are mixed before SelectAll.
  s.bytes[6] = s.bytes[7] = 1;
  t.ApplyEffectSelection(s);
  t.SelectAll(true);
  // Seven entries are checked, but neg and big have no slot and are left out; a5 and b5 count
  // separately.
  EXPECT_EQ(t.CountCheckedEffects(), 5);
  for (EffectNode n : t.TreeOrder()) EXPECT_EQ(t.State(n), CheckState::Checked);
  t.SelectAll(false);
  EXPECT_EQ(t.CountCheckedEffects(), 0);
  for (EffectNode n : t.TreeOrder()) EXPECT_EQ(t.State(n), CheckState::Unchecked);
  EXPECT_EQ(t.FillEffectSelection().Chosen(), std::vector<int>{});
}

TEST(EffectTree, ABadIdFailsWhenTheNodeIsAskedForEachTime) {
  EffectTree t = TreeOf("<e><g name='G'><x name='ok' effect_id='4'/><x name='bad'/></g></e>");
  EXPECT_EQ(t.NodeText({0, 1}), "bad");  // the text does not need the id
  EXPECT_FALSE(t.IsInitialized({0, 1}));
  EXPECT_THROW(t.NodeValue({0, 1}), CatalogueError);
  // The failed attempt stores nothing, so the node stays uninitialized and the next request throws
  // again.
  EXPECT_FALSE(t.IsInitialized({0, 1}));
  t.SetChecked({0, 0}, true);
  // Only the good entry is checked, yet both walks still throw: they ask for the ids of unchecked
  // entries too.
  EXPECT_THROW(t.FillEffectSelection(), CatalogueError);
  EXPECT_THROW(t.CountCheckedEffects(), CatalogueError);
  // The failure belongs to one node; its neighbour in the same group still gives its id.
  EXPECT_EQ(t.NodeValue({0, 0}), 4);
}

TEST(EffectTree, AFailedLoadLeavesTheTreeEmpty) {
  EffectTree t;
  EXPECT_THROW(t.LoadEffectsCatalogue("/nonexistent/effects.xml"), CatalogueError);
  EXPECT_EQ(t.RootCount(), 0);
  EXPECT_EQ(t.CountCheckedEffects(), 0);
  EXPECT_EQ(t.FillEffectSelection().Chosen(), std::vector<int>{});
  // Neither call has a node to work on; they are here to show that an empty tree accepts them.
  t.ApplyEffectSelection(EffectSelection{});
  t.SelectAll(true);
}

}  // namespace
}  // namespace glimmer

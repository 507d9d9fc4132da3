// The widget tree: walks that survive changes made from inside them, groups and their order,
// focus hand-over, Tab order by serial, the shared serial counter and wrapping counters.
#include "menu2/widget_tree.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "menu2/cursor_appearance.h"
#include "probe_widget.h"

namespace {

using menu2::CWidget;
using menu2::GetMenuRoot;
using menu_test::Probe;

// Probes are made through the base fixture and kept in its list, so erasing one from there
// destroys the widget.
class WidgetTreeTest : public menu_test::TreeTest {
 protected:
  // Probes write here through a plain pointer. As a member of the derived fixture it is destroyed
  // before the base's members, so tests set the probes' log back to null before they end.
  std::vector<std::string> log;  // of focus changes
};

// The walk starts at the front, where the newest widget stands, so b comes before a. The widget
// made during b's visit goes to the front and is still visited, ahead of a, while b is not visited
// again.
TEST_F(WidgetTreeTest, AWidgetMadeDuringAWalkIsVisitedOnceAndNothingTwice) {
  Probe* a = Make("a");
  Probe* b = Make("b");
  std::vector<std::string> visits;
  GetMenuRoot()->Walk(true, [&](CWidget* w) {
    visits.push_back(static_cast<Probe*>(w)->name);
    // Limited to the first visit; making a widget on each visit would give the walk a new one to
    // visit every time.
    if (visits.size() == 1) Make("new");
    // False tells the walk to go on to the next widget.
    return false;
  });
  EXPECT_EQ(visits, (std::vector<std::string>{"b", "new", "a"}));
  (void)a;
  (void)b;
}

TEST_F(WidgetTreeTest, AWidgetThatDestroysItselfInAWalkIsLeftAndTheWalkGoesOn) {
  Make("a");
  Make("b");
  Make("c");
  std::vector<std::string> visits;
  GetMenuRoot()->Walk(true, [&](CWidget* w) {
    // The name is copied because the widget may be destroyed two lines further down. After that
    // its address is not used again.
    const std::string name = static_cast<Probe*>(w)->name;
    visits.push_back(name);
    if (name == "b") std::erase_if(probes, [w](const auto& p) { return p.get() == w; });
    return false;
  });
  EXPECT_EQ(visits, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(GetMenuRoot()->entries.size(), 2u);
}

// A higher group number stands nearer the front, and within a group the newer widget comes first.
// Activating low1 moves it past low2 but not past high, which is in group 5.
TEST_F(WidgetTreeTest, GroupsOrderTheTreeAndAWidgetBroughtForwardStaysInItsGroup) {
  Probe* low1 = Make("low1");
  Probe* low2 = Make("low2");
  Probe* high = Make("high");
  Regroup({{low1, 3}, {low2, 3}, {high, 5}});
  EXPECT_EQ(Order(), (std::vector<Probe*>{high, low2, low1}));
  EXPECT_TRUE(low1->Activate());
  EXPECT_EQ(Order(), (std::vector<Probe*>{high, low1, low2}));
  EXPECT_TRUE(GetMenuRoot()->IsFront(high));
  EXPECT_TRUE(low1->IsFirstOfGroup());
  EXPECT_FALSE(low2->IsFirstOfGroup());
  EXPECT_EQ(high->inTopGroup, 1);
  EXPECT_EQ(low1->inTopGroup, 0);

  low2->enabled = 0;
  EXPECT_FALSE(low2->Activate());
  EXPECT_EQ(Order(), (std::vector<Probe*>{high, low1, low2})) << "a disabled widget stays put";

  low2->enabled = 1;
  // Raising moves the whole group and not just the one widget: low1 and low2 keep a common number,
  // which must now be above high's 5.
  low2->RaiseGroup(true);
  EXPECT_EQ(Order().front(), low2) << "its group (low1 too) is now the highest";
  EXPECT_EQ(low1->group, low2->group);
  EXPECT_GT(low2->group, 5u);
}

// The focus follows the front widget and is settled in SortIfNeeded. The first sort gives it to a;
// b then joins a's group in front of it, and the second sort takes the focus from a before giving
// it to b.
TEST_F(WidgetTreeTest, ANewWidgetJoinsTheFrontGroupAndTakesTheFocus) {
  Probe* a = Make("a");
  a->log = &log;
  GetMenuRoot()->SortIfNeeded();
  a->NewTopGroup();
  Probe* b = Make("b");
  b->log = &log;
  EXPECT_EQ(b->group, a->group);
  GetMenuRoot()->SortIfNeeded();
  EXPECT_EQ(GetMenuRoot()->focused, b);
  EXPECT_EQ(log, (std::vector<std::string>{"a focus", "a blur", "b focus"}));
  a->log = b->log = nullptr;
}

// No sort is called after Remove, so the hand-over has to happen inside it. The removed widget
// gets no blur, since it is no longer part of the tree.
TEST_F(WidgetTreeTest, RemovingTheFocusedWidgetHandsTheFocusOnBeforeRemoveReturns) {
  Probe* a = Make("a");
  Probe* b = Make("b");
  a->log = b->log = &log;
  GetMenuRoot()->SortIfNeeded();
  ASSERT_EQ(GetMenuRoot()->focused, b);
  log.clear();
  GetMenuRoot()->Remove(b);
  EXPECT_EQ(log, (std::vector<std::string>{"a focus"})) << "the removed one hears nothing";
  EXPECT_EQ(GetMenuRoot()->focused, a);
  // The fixture still owns b, so it goes back into the tree before the test ends.
  GetMenuRoot()->Insert(b);
  a->log = b->log = nullptr;
}

// A widget told of a reorder may destroy another, here the new front widget that made the
// reorder: the one gone hears nothing more, the others hear once of the flag they end with, and
// the focus stays on the front widget.
TEST_F(WidgetTreeTest, AWidgetToldOfAReorderMayDestroyAnother) {
  // The sort first tells d that it is in the top group, then c that it is out. At that point c
  // destroys d, which makes c's group the top one again, so c hears "in". The widgets b and a had
  // not been told yet and hear only the final state.
  Probe* a = Make("a");
  Probe* b = Make("b");
  Probe* c = Make("c");
  GetMenuRoot()->SortIfNeeded();  // c, b, a; c has the focus
  Probe* d = Make("d");
  std::vector<std::string> told;
  for (Probe* p : {a, b, c, d}) {
    p->log = &log;
    p->onTopGroup = [&told, p](bool inTop) { told.push_back(p->name + (inTop ? " in" : " out")); };
  }
  // Replaces the plain recorder that the loop gave c. The pointers are captured by value, and d's
  // is only compared with addresses.
  c->onTopGroup = [&, c, d](bool inTop) {
    told.push_back(inTop ? "c in" : "c out");
    if (!inTop)
      std::erase_if(probes, [d](const std::unique_ptr<Probe>& p) { return p.get() == d; });
  };
  d->NewTopGroup();
  // Focus changes from the setup are dropped. The log must then stay empty: d was gone before the
  // focus could pass to it, so c neither lost nor regained it.
  log.clear();
  GetMenuRoot()->SortIfNeeded();
  EXPECT_EQ(told, (std::vector<std::string>{"d in", "c out", "c in", "b in", "a in"}));
  EXPECT_EQ(GetMenuRoot()->focused, c);
  EXPECT_TRUE(log.empty());
  // Leaves out d, which has been freed.
  for (Probe* p : {a, b, c}) p->log = nullptr;
}

// Enabling back does not bring back itself to the front. The search runs from the front for the
// first enabled widget, passes over the disabled front and stops at middle.
TEST_F(WidgetTreeTest, EnablingBringsTheFirstEnabledWidgetFromTheFront) {
  Probe* back = Make("back");
  Probe* middle = Make("middle");
  Probe* front = Make("front");
  back->SetEnabled(false);
  front->SetEnabled(false);
  EXPECT_EQ(Order(), (std::vector<Probe*>{front, middle, back})) << "disabling never reorders";
  back->SetEnabled(true);
  EXPECT_EQ(Order(), (std::vector<Probe*>{middle, front, back}));
}

TEST_F(WidgetTreeTest, TabMovesByCreationOrderInsideTheGroupOnly) {
  // Serials 1 to 9; 4, 7 and 9 are the menus of one group.
  std::vector<Probe*> made;
  for (int i = 1; i <= 9; ++i) made.push_back(Make("w" + std::to_string(i), false));
  for (Probe* p : made) p->group = 2;
  // Index i holds serial i + 1, so indices 3, 6 and 8 are the serials 4, 7 and 9.
  made[3]->tabStop = made[6]->tabStop = made[8]->tabStop = true;
  made[0]->tabStop = true;
  made[0]->group = 1;  // a menu of another group
  made[1]->tabStop = true;
  // Serial 2 would be the smallest tab stop of the group. If disabled widgets counted, wrapping
  // from 9 would land here and not on 4.
  made[1]->enabled = 0;  // a disabled menu
  // The groups were written straight into the fields, so the sort has to be asked for.
  GetMenuRoot()->Sort();
  ASSERT_EQ(made[6]->serial, 7u);

  menu2::CWidgets* root = GetMenuRoot();
  // Moving the focus also brings the widget to the front. Tab order goes by serial and not by
  // place in the tree, so the later steps are not affected by this reordering.
  EXPECT_EQ(root->FocusNext(made[6]), made[8]);
  EXPECT_TRUE(root->IsFront(made[8]));
  EXPECT_EQ(root->FocusNext(made[8]), made[3]) << "wraps to the smallest serial";
  EXPECT_EQ(root->FocusPrevious(made[3]), made[8]);
  EXPECT_EQ(root->FocusPrevious(made[8]), made[6]);
  EXPECT_EQ(root->FocusNext(made[0]), made[0]) << "alone in its group";
}

// Widgets and cursor appearances draw on one counter: a gets 1 and the cursor 2. While the cursor
// lives the counter goes on, so b gets 3. When the block ends nothing is left and c starts at 1.
TEST_F(WidgetTreeTest, SerialsStartAgainAtOneOnceNoWidgetOrAppearanceLives) {
  Make("a");
  {
    const menu2::CStandardCursorAppearance cursor(10.0f, 10.0f);
    EXPECT_EQ(cursor.serial, 2u);
    probes.clear();
    EXPECT_EQ(Make("b")->serial, 3u) << "the cursor still lives";
    probes.clear();
  }
  EXPECT_EQ(Make("c")->serial, 1u);
}

// Notes its id at each advance. The order vector is not owned and must outlive the object. Making
// one is enough to have it advanced, as the tests never add it to the list themselves.
struct Counted : menu2::CAdvancable {
  explicit Counted(std::vector<int>* order, int id) : order(order), id(id) {}
  void Advance(double) override { order->push_back(id); }
  std::vector<int>* order;
  int id;
};

TEST(AdvancablesTest, TheNewestAdvancesFirstAndStampsWrapToOne) {
  std::vector<int> order;
  const Counted first(&order, 1);
  const Counted second(&order, 2);
  menu2::CAdvancables& list = menu2::GetAdvancables();
  // Puts the stamp at its largest value, so the next walk has to wrap. It goes to 1 and skips 0.
  list.walkStamp = UINT32_MAX;
  list.AdvanceAll(0.0);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  EXPECT_EQ(list.walkStamp, 1u);
  list.generation = UINT32_MAX;
  {
    const Counted third(&order, 3);
    EXPECT_EQ(list.generation, 1u) << "UINT32_MAX + 1 skips 0";
  }
  // Destroying the third object changes the generation too, from 1 to 2, so removals count as well
  // as additions.
  EXPECT_EQ(list.generation, 2u);
  // Both remaining entries carry the stamp of the one walk made above.
  for (const auto& entry : list.entries) EXPECT_EQ(entry.second, 1u);
}

}  // namespace

// The battle slots' move rules over a real status panel of the sample pack's battle items: what a
// pick classifies as over each target, what its decide writes into the player's slots with which
// sound, and when the left button and the decide keys decide.
#include "screens/slot_moves.h"

#include "screens/slot_pick.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gamedata/player/unit.h"
#include "gamedata/player/user.h"
#include "gamedata/resolved_item.h"
#include "tests/screens/player_fixture.h"

namespace screens_test {
namespace {

using namespace orvane::usual;
using orvane::item_id;

// kNone is the value-initialised id and stands for an empty slot throughout these tests.
constexpr item_id kA{40, 0, 0}, kB{41, 0, 0}, kC{42, 0, 0}, kNone{};

// The status page as the rules see it: what they asked for, in order.
class RecordingPage : public slot_move_page_t {
 public:
  // The page keeps references only, so the panel and the user must outlive it.
  RecordingPage(status_show_t& panel, user_t& user) : panel_(panel), user_(user) {}
  status_show_t& panel() override { return panel_; }
  user_t& player() override { return user_; }
  void hover_under_pointer() override { ++hovers; }
  // Besides counting, this marks the panel's slots stale, the same flag the tests set before a
  // draw when they change the slots by hand.
  void slots_changed() override {
    ++changes;
    panel_.slots_stale = true;
  }
  void end_pick() override { ++ends; }
  // A refusal is recorded as sound se003, a cleared selection and one end, so a refused pick
  // leaves ends at 1 just as a completed one does.
  void fail_pick() override {
    play("se003");
    panel_.set_selection(kNoEntry, false);
    ++ends;
  }
  void play(const char* sound) override { sounds.emplace_back(sound); }

  std::vector<std::string> sounds;
  int hovers = 0, changes = 0, ends = 0;

 private:
  status_show_t& panel_;
  user_t& user_;
};

class SlotMovesTest : public PlayerDevice {
 protected:
  void SetUp() override {
    PlayerDevice::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked again here before the user is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    for (item_id id : {kA, kB, kC}) Own(id, 3);
  }
  // A panel of the first character, refreshed by one drawn frame.
  std::unique_ptr<status_show_t> Shown() {
    auto panel = std::make_unique<status_show_t>(1.0f, user, orvane::screen_point_t{20, 30});
    panel->unit = user->units.at(RACE_Player1);
    panel->stats_level = 2;
    Draw(*panel);
    return panel;
  }
  void Draw(status_show_t& panel) {
    device_->BeginScene();
    panel.draw(nullptr);
    device_->EndScene();
  }
  // Looks the position up by id instead of fixing the list's order in the tests; -1 means the item
  // has no entry.
  static int32_t IndexOf(const status_show_t& panel, item_id id) {
    for (size_t i = 0; i < panel.list.size(); ++i)
      if (orvane::id_of(panel.list[i]->item) == id) return static_cast<int32_t>(i);
    return -1;
  }
};

// Each row starts from the same slots and runs one pick through classify_target and then
// decide_pick. An entry_ref is a kind and an index: kind 0 is a battle slot, kind 1 an entry of
// the owned list.
TEST_F(SlotMovesTest, DecidesMoveEmptyOrRefuseByWhatIsPickedAndWhatLiesUnderThePointer) {
  if (IsSkipped()) return;
  using slots_t = std::array<item_id, 5>;
  constexpr item_id o = kNone;  // an empty slot
  const slots_t start{o, o, kA, o, kB};
  auto panel = Shown();
  const entry_ref list_a{1, IndexOf(*panel, kA)}, list_b{1, IndexOf(*panel, kB)};
  const entry_ref empty = panel->empty_entry;
  ASSERT_GE(list_a.index, 0);
  ASSERT_GE(list_b.index, 0);
  // SetUp gives three different items, so the empty entry is expected at index 3.
  ASSERT_EQ(empty.index, 3);
  // The classification and the outcome are checked separately because they can differ: a slot over
  // itself classifies as kDropMove, yet plays se002 and changes nothing.
  struct row_t {
    const char* what;
    entry_ref picked, target;
    int32_t classified;
    slots_t slots;
    const char* sound;
  };
  // An item never ends up in two slots. List B dropped on slot 0 leaves slot 4, so {o, o, A, o, B}
  // becomes {B, o, A, o, o}; slot B over list A takes A out of slot 2, which gives {o, o, o, o,
  // A}.
  const row_t rows[] = {
      {"slot A over slot B swaps", {0, 2}, {0, 4}, kDropMove, {o, o, kB, o, kA}, "se001"},
      {"slot A over nothing empties it", {0, 2}, kNoEntry, kDropEmpty, {o, o, o, o, kB}, "se001"},
      {"empty slot over nothing", {0, 3}, kNoEntry, kDropNothing, start, "se003"},
      {"empty entry over slot B empties it", empty, {0, 4}, kDropMove, {o, o, kA, o, o}, "se001"},
      {"empty entry over an empty slot", empty, {0, 3}, kDropNothing, start, "se003"},
      {"list item over another", list_a, list_b, kDropNothing, start, "se003"},
      {"empty slot over slot B takes B", {0, 3}, {0, 4}, kDropMove, {o, o, kA, kB, o}, "se001"},
      {"two empty slots", {0, 0}, {0, 1}, kDropMove, start, "se001"},
      {"a slot over itself", {0, 2}, {0, 2}, kDropMove, start, "se002"},
      {"list B over slot 0 moves B there", list_b, {0, 0}, kDropMove, {kB, o, kA, o, o}, "se001"},
      {"slot B over list A", {0, 4}, list_a, kDropMove, {o, o, o, o, kA}, "se001"},
      {"a slot over the empty entry", {0, 2}, empty, kDropMove, {o, o, o, o, kB}, "se001"},
      {"an empty slot over the empty entry", {0, 3}, empty, kDropNothing, start, "se003"},
  };
  for (const row_t& row : rows) {
    // The previous row may have moved items, so the slots are reset and drawn again before any
    // entry is looked up; otherwise the panel would still show the last row's result.
    user->itemslots = start;
    panel->slots_stale = true;
    Draw(*panel);
    RecordingPage page(*panel, *user);
    status_show_t::food_t* carried = panel->find_entry(row.picked);
    ASSERT_NE(carried, nullptr) << row.what;
    // decide_pick is given no target, so the hover set here is what tells it where the pick is
    // dropped.
    panel->set_hover(row.target);
    EXPECT_EQ(classify_target(*panel, *carried, row.target, panel->find_entry(row.target)),
              row.classified)
        << row.what;
    decide_pick(page, *carried);
    EXPECT_EQ(user->itemslots, row.slots) << row.what;
    EXPECT_EQ(page.sounds, std::vector<std::string>{row.sound}) << row.what;
    EXPECT_EQ(page.ends, 1) << row.what;
    // Every move through the slots refreshes their balloons and the save image.
    const bool through_slots = std::string(row.sound) == "se001";
    EXPECT_EQ(page.changes, through_slots ? 1 : 0) << row.what;
    EXPECT_EQ(page.hovers, through_slots ? 1 : 0) << row.what;
  }
}

TEST_F(SlotMovesTest, ListMovesOnlyShiftTheSelectionAndAVanishedSourceStops) {
  if (IsSkipped()) return;
  auto panel = Shown();
  const entry_ref list_a{1, IndexOf(*panel, kA)}, list_c{1, IndexOf(*panel, kC)};
  RecordingPage page(*panel, *user);
  // Calling drop_entry directly passes by the classification. decide_pick refuses one list item
  // over another with se003, but here the selection simply moves to the target, the hover is
  // cleared and no slot changes.
  EXPECT_TRUE(drop_entry(page, list_a, *panel->find_entry(list_c)));
  EXPECT_EQ(page.sounds, std::vector<std::string>{"se001"});
  EXPECT_EQ(panel->selection_ref, list_c);
  EXPECT_EQ(panel->hover_ref, kNoEntry);
  EXPECT_EQ(page.changes, 0);

  // The picked list entry is gone: the move stops and the pick keeps running.
  RecordingPage stopped(*panel, *user);
  // Index 40 lies far beyond the list, so the source cannot be found. The call returns false
  // without a sound or an end, and slot 0 stays empty.
  EXPECT_FALSE(drop_entry(stopped, {1, 40}, *panel->slots[0]));
  EXPECT_TRUE(stopped.sounds.empty());
  EXPECT_EQ(stopped.ends, 0);
  EXPECT_EQ(user->itemslots[0], kNone);
}

TEST_F(SlotMovesTest, APickHidesItsIconCarriesACopyAndMarksWhatReleasingWouldDo) {
  if (IsSkipped()) return;
  // The slots are filled before the panel is made, so that its first drawn frame already has item
  // A in slot 2.
  user->itemslots = {kNone, kNone, kA, kNone, kB};
  auto panel = Shown();
  slot_pick_t pick(*panel, *panel->slots[2], 1.0f);
  EXPECT_EQ(panel->selection_ref, (entry_ref{0, 2}));
  ASSERT_NE(pick.carried_icon, nullptr);
  EXPECT_EQ(orvane::id_of(pick.carried_icon->item), kA);
  // The key counts as held from the start and the button does not. A key still down from making
  // the pick therefore cannot decide it, and the button must be seen down before its release
  // counts.
  EXPECT_FALSE(pick.watch.button_held);
  EXPECT_TRUE(pick.watch.key_held);
  struct row_t {
    entry_ref over;
    float no_drop, remove;
  };
  const entry_ref list_b{1, IndexOf(*panel, kB)};
  // An alpha of 1 shows a mark and 0 hides it. Releasing slot A over nothing would empty it, so
  // only the remove mark shows; over slot B or list item B a move is possible and neither shows.
  for (const row_t& row : {row_t{kNoEntry, 0, 1}, row_t{{0, 4}, 0, 0}, row_t{list_b, 0, 0}}) {
    pick.update_marks(row.over, panel->find_entry(row.over));
    EXPECT_EQ(pick.no_drop_mark->alpha, row.no_drop) << row.over.kind << row.over.index;
    EXPECT_EQ(pick.remove_mark->alpha, row.remove) << row.over.kind << row.over.index;
  }
  pick.follow({300, 200});
  EXPECT_EQ(pick.carried_icon->offset_x, 300);
  EXPECT_EQ(pick.remove_mark->offset_y, 200);

  // A grid entry over another shows the no-drop mark; the closing entry carries the remove picture.
  slot_pick_t from_list(*panel, *panel->find_entry({1, IndexOf(*panel, kA)}), 1.0f);
  from_list.update_marks(list_b, panel->find_entry(list_b));
  EXPECT_EQ(from_list.no_drop_mark->alpha, 1);
  slot_pick_t closing(*panel, *panel->find_entry(panel->empty_entry), 1.0f);
  ASSERT_NE(closing.carried_icon, nullptr);
  EXPECT_TRUE(orvane::is_no_item(closing.carried_icon->item));
}

// poll takes the button and key state of one frame and returns whether the pick is decided in it.
// Only changes of state decide, so a steady state gives false.
TEST(DecideWatch, ReleaseAfterHoldAndKeysPressedAfterThePickDecide) {
  struct step_t {
    bool button, key, decides;
  };
  struct row_t {
    const char* what;
    std::vector<step_t> steps;
  };
  // In the first row the key is down for two polls, up in the third and down again in the fourth,
  // which decides; the fifth finds it still held and does not. In the second row the release in
  // the third poll decides once.
  const row_t rows[] = {
      {"a key held at the pick decides only when pressed again",
       {{false, true, false},
        {false, true, false},
        {false, false, false},
        {false, true, true},
        {false, true, false}}},
      {"the button decides when let go after being held",
       {{true, false, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
      {"a button up from the start never decides", {{false, false, false}, {false, false, false}}},
  };
  for (const row_t& row : rows) {
    // The watch remembers the last state between polls, so each row needs a fresh one.
    decide_watch_t watch;
    for (size_t i = 0; i < row.steps.size(); ++i)
      EXPECT_EQ(watch.poll(row.steps[i].button, row.steps[i].key), row.steps[i].decides)
          << row.what << ", step " << i;
  }
}

}  // namespace
}  // namespace screens_test

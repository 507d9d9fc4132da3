// A battle's events on the headless device: records fire on entry only, suppressed on arrival;
// cell events and split rectangles; the script functions queued with their own "BtlArg" values;
// enemies waiting on an event number released by removal and at the start; a box's marker gone
// with the box.
#include <gtest/gtest.h>

#include <climits>

#include "battle/mode/battle_system.h"
#include "battle/mode/event.h"
#include "battle/units/unit_step_driver.h"
#include "script/script_vars.h"
#include "tests/battle/battle_system_fixture.h"

namespace {

using orvane::point_t;
using orvane::battle::cell_rect_t;
using orvane::battle::event_t;
using orvane::battle::system_t;
using orvane::battle::unit_t;

// An enemy controller that waits for one event key until it is released.
class waiting_controller_t : public orvane::battle::manipulator_t {
 public:
  explicit waiting_controller_t(int32_t key) : key(key) {}
  // The controller gives its unit nothing to do, so the key is the only state a test sees change.
  void hold(double) override {}
  void update(double) override {}
  void delay(double) override {}
  void step(double, orvane::battle::change_t) override {}
  // A key of 0 means released. A number that does not match leaves the key alone, which lets a
  // test tell a waiter that was passed over from one let go.
  void release_wait(int32_t released) override {
    if (released == key) key = 0;
  }
  int32_t key;
};

class BattleEventsTest : public battle_test::BattleWithPlayerTest {
 protected:
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    if (IsSkipped()) return;
    // The battle scans through this pointer, so records that tests push into the field's own list
    // are the ones it sees.
    battle_->current_events = &field_->events;
    // Leaves room for the 3 points a cell event adds, so the maximum does not hide the gain.
    player_->gauge_max = 20;
  }

  std::shared_ptr<orvane::field::field_t> current_field() const { return battle_->current_field; }

  // The player steps onto the cell and the battle scans.
  void StepTo(point_t cell, bool suppress = false) {
    // Sets the cell directly instead of walking: cells in between are never entered, and nothing
    // fires until the scan on the next line.
    player_->cell = cell;
    battle_->scan_events(suppress);
  }

  // The reference is taken before the pointer is moved into the enemy; moving a unique_ptr leaves
  // the object where it is. It stays valid only while that enemy keeps this controller.
  waiting_controller_t& Waiting(point_t cell, int32_t key) {
    auto enemy = Enemy(*field_, cell);
    auto controller = std::make_unique<waiting_controller_t>(key);
    waiting_controller_t& held = *controller;
    enemy->controller = std::move(controller);
    return held;
  }

  size_t QueuedLabels() const { return battle_->script_requests.labels.size(); }
};

TEST_F(BattleEventsTest, BuildersNormaliseTheirRectanglesAndSpanThem) {
  const auto link =
      orvane::battle::make_link_event(*current_field(), {4, 5}, 2, {INT_MIN, 3}, 6, 3.0f);
  // The link's cell (4, 5) with one cell on every side: x from 3 to 5, y from 4 to 6.
  EXPECT_EQ(link.bounds, (cell_rect_t{3, 4, 5, 6}));
  EXPECT_EQ(link.link_cell, (std::array<int32_t, 2>{4, 5}));
  EXPECT_FLOAT_EQ(link.marker_point[1], 0.1f);
  // A new record counts the player as already inside, so it cannot fire before a scan has found
  // him outside.
  EXPECT_TRUE(link.inside);
  // The corners are given the wrong way round, (6, 6) to (2, 3), and come out with the smaller x
  // and y first.
  auto rect = orvane::battle::make_enter_rect_event({{6, 6, 2, 3}}, 7);
  EXPECT_EQ(rect.bounds, (cell_rect_t{2, 3, 6, 6}));
  rect.add_component({9, 1, 8, 1});
  EXPECT_EQ(rect.components.back(), (cell_rect_t{8, 1, 9, 1}));
  // The added rectangle is put in order as 8, 1, 9, 1 and then widens the bounds: the least y
  // falls from 3 to 1 and the greatest x rises from 6 to 9.
  EXPECT_EQ(rect.bounds, (cell_rect_t{2, 1, 9, 6}));
  const auto cell = orvane::battle::make_cell_event(*current_field(), {5, 5}, 1, 4, 1.6f);
  // A column and a row that cross at (5, 5): six cells listed, five distinct, in the shape of a
  // plus.
  EXPECT_EQ(cell.components, (std::vector<cell_rect_t>{{5, 4, 5, 6}, {4, 5, 6, 5}}));
}

TEST_F(BattleEventsTest, ARecordFiresOnlyOnEntryAndNotOnArrival) {
  // Made under the player: it waits until the player has left and come back.
  field_->events.push_back(orvane::battle::make_enter_rect_event({{1, 1, 2, 2}}, 5));
  StepTo({2, 2});
  EXPECT_EQ(QueuedLabels(), 0u);
  StepTo({4, 4});
  // Arriving on it with suppression marks it without firing.
  StepTo({1, 2}, true);
  EXPECT_EQ(QueuedLabels(), 0u);
  // The suppressed arrival left the record marked as entered, so the player must step off it
  // before (1, 1) can count as an entry.
  StepTo({5, 5});
  StepTo({1, 1});
  ASSERT_EQ(QueuedLabels(), 1u);
  EXPECT_EQ(battle_->script_requests.labels[0].name, "battle_enter_rect");
  EXPECT_TRUE(battle_->script_requests.hold) << "input waits for the script";
  EXPECT_TRUE(field_->events.empty()) << "fired and removed";
}

TEST_F(BattleEventsTest, ACellEventFiresOnAnyOfItsFiveCellsOnce) {
  for (point_t entry : {point_t{5, 4}, {4, 5}, {5, 5}, {6, 5}, {5, 6}}) {
    // Assigns a new list each time round, as the record before it was removed when it fired.
    field_->events = {orvane::battle::make_cell_event(*current_field(), {5, 5}, 1, 3, 1.6f)};
    player_->gauge = 0;
    // A scan from outside comes first; without it the new record would still hold the player as
    // inside and the next step would not fire.
    StepTo({1, 1});
    StepTo(entry);
    EXPECT_EQ(player_->gauge, 3) << entry.x << "," << entry.y;
    EXPECT_TRUE(field_->events.empty());
  }
  // Corners of the plus are outside.
  field_->events = {orvane::battle::make_cell_event(*current_field(), {5, 5}, 1, 3, 1.6f)};
  StepTo({1, 1});
  // (4, 4) lies within the bounds of 4 to 6 but on neither the column nor the row, so the record
  // has to stay.
  StepTo({4, 4});
  EXPECT_EQ(field_->events.size(), 1u);
}

TEST_F(BattleEventsTest, TwoRectanglesDoNotFireInTheGapBetweenThem) {
  field_->events.push_back(orvane::battle::make_enter_rect_event({{1, 3, 2, 4}, {6, 3, 7, 4}}, 9));
  StepTo({1, 1});
  // The bounds run from (1, 3) to (7, 4) and contain (4, 3), so a scan that tested them alone
  // would fire here.
  StepTo({4, 3});
  EXPECT_EQ(QueuedLabels(), 0u) << "inside the bounds, between the rectangles";
  StepTo({7, 4});
  EXPECT_EQ(QueuedLabels(), 1u);
}

TEST_F(BattleEventsTest, EachRequestSetsItsOwnArgumentsWhenCalled) {
  field_->events.push_back(orvane::battle::make_enter_rect_event({{3, 5, 4, 6}}, 11));
  field_->events.push_back(orvane::battle::make_enter_rect_event({{8, 8, 9, 9}}, 12));
  // One scan outside both rectangles readies both; they then fire in turn, which puts 11, 12 and
  // 13 at labels 0, 1 and 2.
  StepTo({1, 1});
  StepTo({3, 5});
  StepTo({8, 9});
  battle_->queue_script_event(13, "battle_clear", {script_value_t::from_double(2.5)});
  ASSERT_EQ(QueuedLabels(), 3u);
  auto& labels = battle_->script_requests.labels;
  // The labels are called in the order 0, 2, 1, so values shared between requests, or set when
  // they were queued, would show up as the wrong numbers.
  labels[0].set_arguments();
  EXPECT_EQ(GetScriptVar("BtlArg0"), 0) << "no quest";
  EXPECT_EQ(GetScriptVar("BtlArg1"), 11);
  EXPECT_EQ(GetScriptVar("BtlArg2"), 1) << "the field's id";
  // The rectangle's first corner packed into one number, y in the high 16 bits: (5 << 16) | 3 is
  // 327680 + 3.
  EXPECT_EQ(GetScriptVar("BtlArg3"), 327683);
  EXPECT_EQ(GetScriptVar("BtlArg4"), (6 << 16) | 4);
  EXPECT_EQ(GetScriptVar("BtlArg5"), 0);
  labels[2].set_arguments();
  EXPECT_EQ(GetScriptVar("BtlArg1"), 13);
  EXPECT_DOUBLE_EQ(GetScriptVarF("BtlArg2"), 2.5) << "a real stays real";
  // The first label left 327683 here; a request with fewer arguments has to clear the rest.
  EXPECT_EQ(GetScriptVar("BtlArg3"), 0);
  labels[1].set_arguments();
  EXPECT_EQ(GetScriptVar("BtlArg1"), 12);
  EXPECT_EQ(GetScriptVar("BtlArg3"), (8 << 16) | 8);
  // Each request's task releases the enemies waiting on its number once the script returned.
  EXPECT_EQ(battle_->script_requests.tasks.size(), 3u);
  // This enemy starts waiting after the request was queued, so the task must look for waiters when
  // it runs.
  waiting_controller_t& waiting = Waiting({6, 6}, 12);
  battle_->script_requests.tasks[1]();
  EXPECT_EQ(waiting.key, 0);
}

TEST_F(BattleEventsTest, RemovingARectangleReleasesItsWaitersAndQueriesFollow) {
  auto& second = AddField(*battle_, 2);
  second.events.push_back(orvane::battle::make_enter_rect_event({{1, 1, 1, 1}}, 4));
  field_->events.push_back(orvane::battle::make_enter_rect_event({{2, 2, 3, 3}}, 4));
  field_->events.push_back(orvane::battle::make_cell_event(*current_field(), {8, 8}, 1, 1, 1.6f));
  waiting_controller_t& waiting = Waiting({5, 5}, 4);
  waiting_controller_t& other = Waiting({6, 5}, 5);
  // The two calls take their arguments in opposite orders: has_event the number and then the
  // field, remove_event the field and then the number.
  EXPECT_TRUE(battle_->has_event(4, 2));
  EXPECT_FALSE(battle_->has_event(4, 3)) << "no field 3";
  EXPECT_TRUE(battle_->has_event_all_fields(4));
  // Nothing on field 1 has number 5, so the call answers false and the enemy waiting on 5 is not
  // released.
  EXPECT_FALSE(battle_->remove_event(1, 5));
  EXPECT_TRUE(battle_->remove_event(1, 4));
  EXPECT_EQ(waiting.key, 0) << "released though the rectangle never fired";
  EXPECT_EQ(other.key, 5);
  EXPECT_EQ(field_->events.size(), 1u) << "the cell event stays";
  // Field 2 still holds its own record numbered 4, as the removal above touched field 1 alone; the
  // second call finds none left.
  EXPECT_TRUE(battle_->remove_event_all_fields(4));
  EXPECT_FALSE(battle_->has_event_all_fields(4));
  EXPECT_FALSE(battle_->remove_event_all_fields(4));
}

TEST_F(BattleEventsTest, ABossWaitsAtTheStartOnlyForItsOwnRectangle) {
  constexpr int32_t kBossKey = INT32_MAX;
  waiting_controller_t& boss = Waiting({5, 5}, kBossKey);
  field_->events.push_back(orvane::battle::make_enter_rect_event({{2, 2, 3, 3}}, kBossKey));
  // A record with the boss's number is still on the field, so the boss goes on waiting; once the
  // list is emptied, start lets it go.
  battle_->release_start_waiters();
  EXPECT_EQ(boss.key, kBossKey);
  field_->events.clear();
  battle_->start();
  EXPECT_EQ(boss.key, 0) << "released as the battle starts";
}

TEST_F(BattleEventsTest, FinishingTheSetUpMarksTheRecordsUnderThePlayerWithoutFiring) {
  field_->events.push_back(orvane::battle::make_enter_rect_event({{1, 1, 2, 2}}, 3));
  // The builder marks the record as entered, so the mark is taken off first; otherwise the check
  // below would pass without end_init doing anything.
  field_->events[0].inside = false;
  battle_->end_init();
  EXPECT_TRUE(field_->events[0].inside);
  EXPECT_EQ(QueuedLabels(), 0u);
}

TEST_F(BattleEventsTest, ABoxLeavingTakesItsMarkerAndAsksForTheEndTest) {
  auto box = Enemy(*field_, {4, 4});
  box->race = battle_test::Race(orvane::battle::RACE_TreasureBox);
  box->system = battle_;
  auto other = Enemy(*field_, {6, 6});
  // The other box's marker goes in first, so removing simply the front record would take the wrong
  // one.
  field_->events.push_back(
      orvane::battle::make_box_marker_event(*current_field(), *other, {6, 6}, 1.6f));
  field_->events.push_back(
      orvane::battle::make_box_marker_event(*current_field(), *box, {4, 4}, 1.6f));
  box->kill();
  // The box leaves its list some frames after kill, so it is stepped until its list pointer is
  // null, for 120 frames or two seconds at most.
  for (int frame = 0; frame < 120 && box->list != nullptr; ++frame)
    orvane::battle::update_unit(*box, 1.0 / 60);
  ASSERT_EQ(field_->events.size(), 1u);
  EXPECT_EQ(field_->events[0].marked, other.get());
  EXPECT_EQ(battle_->end_check_request, 1);
}

TEST_F(BattleEventsTest, ALinkWalksThePlayerToItsCellAndStays) {
  field_->events.push_back(
      orvane::battle::make_link_event(*current_field(), {6, 6}, 2, {3, 3}, 0, 3.0f));
  StepTo({1, 1});
  // (5, 5) is one cell from the link's cell, which is near enough to enter its rectangle; the
  // player is then ordered on to (6, 6) itself.
  StepTo({5, 5});
  EXPECT_EQ(player_->get_order_cell(), (point_t{6, 6}));
  EXPECT_EQ(player_->path.mode, 7);
  EXPECT_EQ(field_->events.size(), 1u);
  // The link is not removed when it fires; the mark is what keeps it from firing again on every
  // scan while he stands there.
  EXPECT_TRUE(field_->events[0].inside);
}

}  // namespace

// Treasure boxes and stashes on a battle's fields: boxes joining on one cell, reserved boxes, the
// random boxes of a spot key with their fallback, counts from the file kept bounded, and stashes
// spread over the fields that allow them, apart from each other.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

#include "tests/battle/placement_fixture.h"

namespace {

using battle_test::Document;
using battle_test::Numbers;
using orvane::battle::event_t;
using orvane::battle::treasure_contents_t;
using placement_test::point_t;
using placement_test::system_t;

// Places treasure boxes and stashes on small fields and checks where they end up. On the current
// field they appear at once as units and events, while on other fields they wait in reserved_boxes
// and reserved_stashes, so the tests look in both places. The spot, open-cell and stash lists
// belong to the caller and carry what is already taken from one call to the next. Random choices
// draw on the global generator, and warnings are read from the fixture's log.
treasure_contents_t Contents(uint8_t first) {
  treasure_contents_t contents{};
  contents[0] = first;
  return contents;
}

class TreasurePlacementTest : public placement_test::PlacementTest {
 protected:
  // The pointers refer to the field's own events, so the tests gather them only after the last
  // addition to that field.
  static std::vector<const event_t*> EventsOf(const orvane::battle::field_t& field, int32_t type) {
    std::vector<const event_t*> events;
    for (const event_t& event : field.events)
      if (event.type == type) events.push_back(&event);
    return events;
  }
  // Counts placed boxes, which are units of race 800, together with reserved ones, so the total
  // holds whether or not the field is the current one.
  static size_t Boxes(const orvane::battle::field_t& field) {
    size_t boxes = 0;
    for (const auto& unit : field.units.units()) boxes += unit->race_id() == 800;
    return boxes + field.reserved_boxes.size();
  }
};

TEST_F(TreasurePlacementTest, TwoBoxesOnOneCellAreOneBoxWithBothContents) {
  auto& field = AddCurrentField(1);
  battle->add_abditory(1, {3, 4}, Contents(1));
  battle->add_abditory(1, {3, 4}, Contents(2));
  ASSERT_EQ(field.units.units().size(), 1u);
  const auto& box = field.units.units().front();
  EXPECT_EQ(box->race_id(), 800);
  EXPECT_EQ(box->cell, (point_t{3, 4}));
  EXPECT_EQ(box->facing, 0);
  auto* treasure = dynamic_cast<system_t::abditory_t*>(box->additional.get());
  ASSERT_NE(treasure, nullptr);
  ASSERT_EQ(treasure->contents.size(), 2u);
  // The contents keep the order in which they were added, the first call's at index 0 and the
  // second's at index 1.
  EXPECT_EQ(treasure->contents[1][0], 2);
  const auto markers = EventsOf(field, orvane::battle::event_box_marker);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0]->marked, box.get());
  EXPECT_FLOAT_EQ(markers[0]->marker_size, 1.6f);

  // Field 2 is not the current one, so its boxes are only reserved: no unit is made, and joining
  // on a cell does not happen at this stage.
  auto& other = AddField(2);
  battle->add_abditory(2, {5, 5}, Contents(3));
  battle->add_abditory(2, {5, 5}, Contents(4));
  EXPECT_EQ(other.reserved_boxes.size(), 2u) << "a second reservation on the cell is kept";
  EXPECT_TRUE(other.units.units().empty());
}

TEST_F(TreasurePlacementTest, AFractionOfABoxIsItsChance) {
  AddCurrentField(1);
  auto& spots = AddField(2, 10, {{"abditory", Document({{"gold", Document({})}})}});
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    spots.reserved_boxes.clear();
    orvane::battle::spot_lists_t lists;
    // Three spots are supplied so that the third box, when the chance grants it, still has a
    // listed spot to take.
    for (int32_t x = 1; x <= 3; ++x) lists["gold"].push_back({2, {x, 2}});
    GetRandomState() = {seed, 2, 3, 4};
    // The draw is made here first and the state set again, so the call sees the same number. Of
    // 2.5 boxes two are certain and the third comes when 0.5 exceeds the draw; this works only
    // while the chance is the call's first draw.
    const bool third = 0.5f > RandomFloat();
    GetRandomState() = {seed, 2, 3, 4};
    orvane::battle::open_cell_lists_t open_cells;
    battle->add_random_abditories("gold", 2.5f, Contents(1), lists, open_cells);
    EXPECT_EQ(spots.reserved_boxes.size(), third ? 3u : 2u) << seed;
  }
  orvane::battle::spot_lists_t lists;
  orvane::battle::open_cell_lists_t open_cells;
  const RandomState before = GetRandomState();
  // A count of 0 or NaN ends the call before it touches the generator or adds even an empty entry
  // for the key to the lists.
  battle->add_random_abditories("gold", 0.0f, Contents(1), lists, open_cells);
  battle->add_random_abditories("gold", NAN, Contents(1), lists, open_cells);
  EXPECT_EQ(GetRandomState().x, before.x) << "nothing drawn";
  EXPECT_TRUE(lists.empty());
}

TEST_F(TreasurePlacementTest, AKeyNoFieldDeclaresFallsBackOnOpenCellsWithAWarningPerBox) {
  auto& closed = AddCurrentField(1);
  closed.no_random_treasure = true;
  auto& open = AddField(2);
  orvane::battle::spot_lists_t lists;
  orvane::battle::open_cell_lists_t open_cells;
  log_.clear();
  battle->add_random_abditories("silver", 3.0f, Contents(1), lists, open_cells);
  // The warning comes once for each box, not once for the key, so three boxes log it three times.
  // All three land on field 2, as the current field refuses random treasure.
  EXPECT_EQ(TimesLogged("warning: The silver is not already installed."), 3u) << log_;
  EXPECT_EQ(Boxes(closed), 0u);
  EXPECT_EQ(Boxes(open), 3u);
  for (const auto& [cell, contents] : open.reserved_boxes)
    EXPECT_TRUE(open.entry_grid()->is_open(cell));
}

TEST_F(TreasurePlacementTest, SpotsOfFieldsFromAnEarlierLoadAreFoundAndTakenOnce) {
  const auto gold =
      Document({{"1", Numbers({2, 3})}, {"2", Numbers({4, 5})}, {"3", Numbers({6, 7})}});
  auto& current = AddCurrentField(1, 10, {{"abditory", Document({{"gold", gold}})}});
  auto& quiet = AddField(2, 10, {{"abditory", Document({{"gold", gold}})}});
  quiet.no_random_treasure = true;
  orvane::battle::spot_lists_t lists;
  orvane::battle::open_cell_lists_t open_cells;
  std::set<std::pair<int32_t, int32_t>> taken;
  // The same lists go into each call, which is how a taken spot is kept from being picked again:
  // three calls empty the three spots, and three different cells in the set prove it.
  for (int i = 0; i < 3; ++i) {
    const auto spot = battle->pick_abditory_spot("gold", lists, open_cells);
    EXPECT_EQ(spot.field, 1) << "the field without random treasure is passed over";
    taken.insert({spot.cell.x, spot.cell.y});
  }
  EXPECT_EQ(taken.size(), 3u);
  log_.clear();
  // With the spots used up, the key counts as not installed: the fourth pick logs the warning and
  // falls back on an open cell of the one field that allows treasure.
  const auto fallback = battle->pick_abditory_spot("gold", lists, open_cells);
  EXPECT_EQ(fallback.field, 1);
  EXPECT_TRUE(current.entry_grid()->is_open(fallback.cell));
  EXPECT_TRUE(Logged("warning: The gold is not already installed.")) << log_;

  // With neither fields nor a current field there is nowhere to fall back on, and the pick reports
  // this as field -1 instead of throwing.
  battle->fields.clear();
  battle->current_field.reset();
  EXPECT_EQ(battle->pick_abditory_spot("gold", lists, open_cells).field, -1);
}

TEST_F(TreasurePlacementTest, FiveStashesOverTwoFieldsAreThreeAndTwoApart) {
  auto& current = AddCurrentField(1);
  auto& other = AddField(2);
  AddField(3).excluded_stashes.insert(9);
  orvane::battle::stash_cell_lists_t lists;
  battle->add_stashes(5.0f, 9, 2, lists);
  const auto stashes = EventsOf(current, orvane::battle::event_cell);
  const size_t here = stashes.size(), there = other.reserved_stashes.size();
  EXPECT_EQ(here + there, 5u) << "none on the field that excludes the id";
  // Which field gets the odd stash is left open; a larger share of 3 out of 5 is enough to show
  // the even spread.
  EXPECT_EQ(std::max(here, there), 3u);
  for (const auto& reserved : other.reserved_stashes) {
    EXPECT_EQ(reserved.id, 9);
    EXPECT_EQ(reserved.amount, 2);
  }
  std::vector<point_t> cells;
  for (const event_t* stash : stashes) {
    EXPECT_EQ(stash->data1, 9);
    EXPECT_EQ(stash->data2, 2);
    // A stash event stores its bounds, so its cell is recovered as the middle of them before the
    // distances are measured.
    cells.push_back(
        {(stash->bounds.x0 + stash->bounds.x1) / 2, (stash->bounds.y0 + stash->bounds.y1) / 2});
  }
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      EXPECT_GT(std::hypot(cells[i].x - cells[j].x, cells[i].y - cells[j].y), 1.8);
}

TEST_F(TreasurePlacementTest, StashCountsAndFieldsThatRefuseThem) {
  auto& current = AddCurrentField(1, 4);
  auto& other = AddField(2);
  orvane::battle::stash_cell_lists_t lists;
  battle->add_stashes(NAN, 1, 1, lists);
  EXPECT_TRUE(current.events.empty());
  log_.clear();
  battle->add_stashes(1e9f, 1, 1, lists);
  EXPECT_TRUE(Logged("is cut to 4096.")) << log_;
  // The cut count of 4096 is shared evenly, 2048 to each field. The current field is only 4 cells
  // wide and can place at most 16, and its surplus is not passed on to field 2.
  EXPECT_EQ(other.reserved_stashes.size(), 2048u);
  EXPECT_LE(current.events.size(), 16u) << "until the cells run out";

  // add_stash called directly on a field that excludes the id throws with the id in its text,
  // whereas add_stashes passes over such a field.
  current.excluded_stashes.insert(5);
  EXPECT_EQ(battle_test::DomainErrorText([&] { battle->add_stash(current, 5, 1, lists); }),
            "not set stash. 5");
  auto& closed = AddField(3, 0);
  ASSERT_EQ(closed.entry_grid()->open_count(), 0);
  ASSERT_TRUE(battle->switch_field(battle->fields.find(3)));
  // A field without open cells gives a runtime_error rather than a domain error. Returning
  // normally is reported by ADD_FAILURE, and an exception of another type escapes the catch and
  // fails the test too.
  try {
    battle->add_stash(closed, 1, 1, lists);
    ADD_FAILURE() << "a field without cells";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "empty.");
  }
}

}  // namespace

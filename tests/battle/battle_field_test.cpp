// A battle field: the entrances, exits and treasure spots of its side document, their errors and
// the numbers passed over; the walk debug draw of a field left; candidate cells and the circles
// that keep placements away from links, events, exits, warps and boxes.
#include "battle/mode/battle_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/mode/field_exclusions.h"
#include "modes/debug_draw_registry.h"
#include "tests/battle/battle_units_fixture.h"

namespace {

using battle_test::Document;
using battle_test::Lists;
using battle_test::Numbers;
using battle_test::value_t;
using orvane::point_t;
using orvane::battle::cell_rect_t;
using orvane::battle::event_t;

// Gives the braced pairs a declared type, so that objects can be nested inline in the documents
// below.
value_t Object(std::initializer_list<std::pair<std::string, value_t>> members) {
  return Document(members);
}

class BattleFieldTest : public battle_test::BattleUnitsTest {
 protected:
  // Builds a field whose side document has this one section and returns the text of the domain
  // error, so each malformed value is tried alone.
  std::string Failure(const std::string& name, const std::string& section, const value_t& value) {
    return battle_test::DomainErrorText([&] { MakeField(name, {{section, value}}); });
  }
};

TEST_F(BattleFieldTest, EntrancesExitsAndTreasureSpotsAreRead) {
  const auto field = MakeField(
      "sections",
      {{"entrance", Object({{"1", Numbers({5, 6})}, {"2abc", Numbers({3, 4, 7})}})},
       {"exit", Object({{"1", Lists({{3, 4}, {1, 2, 5, 6}})}, {"4", Lists({{9, 9}})}})},
       {"abditory", Object({{"gold", Object({{"1", Numbers({2, 3})}, {"2", Numbers({4, 5})}})}})}});
  // Entrance 1 gives two numbers, its cell; entrance 2 gives a third, the facing 7.
  const auto entrance = field->find_entrance(1);
  EXPECT_EQ(entrance.cell, (point_t{5, 6}));
  EXPECT_EQ(entrance.facing, 0) << "no facing given";
  EXPECT_EQ(field->find_entrance(2).facing, 7) << "named by its leading number";
  // A number without an entrance answers with a marker cell and facing -1 and does not throw, so
  // callers have to test for it.
  EXPECT_EQ(field->find_entrance(3).cell, (point_t{INT_MIN, INT_MIN}));
  EXPECT_EQ(field->find_entrance(3).facing, -1);
  // One exit number can own several rectangles. They come back in the order the document lists
  // them, since a multimap keeps equal keys in insertion order.
  const auto [first, last] = field->exits.equal_range(1);
  ASSERT_EQ(std::distance(first, last), 2);
  EXPECT_EQ(first->second, (cell_rect_t{3, 4, 3, 4})) << "[3, 4] is the single cell";
  EXPECT_EQ(std::next(first)->second, (cell_rect_t{1, 2, 5, 6}));
  EXPECT_EQ(field->exits.count(4), 1u);
  const auto& gold = field->treasure_spots.at("gold");
  EXPECT_EQ(gold.at(2), (point_t{4, 5}));
  EXPECT_TRUE(field->named_group("none").empty());
  // Without an override the value is NaN, which compares unequal even to itself, so it has to be
  // tested with isnan.
  EXPECT_TRUE(std::isnan(field->camera_override[0]));
}

TEST_F(BattleFieldTest, AMalformedSectionMakesNoField) {
  struct Case {
    const char* section;
    value_t value;
    const char* message;
  };
  // An entrance needs at least two numbers, and an exit is a list of rectangles with two or four
  // numbers each; three get past the two-number form and fail on the missing fourth.
  const Case cases[] = {
      {"entrance", Object({{"1", Object({})}}), "entrance unknown entrance type."},
      {"entrance", Object({{"1", Numbers({5})}}), "entrance invalid vector<T> subscript"},
      {"exit", Object({{"1", Numbers({3, 4})}}), "exit unknown exit type."},
      {"exit", Object({{"1", Lists({{1, 2, 3}})}}), "exit invalid vector<T> subscript"},
      {"abditory", Object({{"gold", Numbers({1, 2})}}), "abditory unknown abditories type."},
      {"abditory", Object({{"gold", Object({{"1", Object({})}})}}),
       "abditory unknown abditory type."},
  };
  for (const Case& c : cases) {
    // The field's name and the section's message are wrapped in one text, so the first case ends
    // in: malformed "entrance unknown entrance type."
    EXPECT_EQ(Failure("malformed", c.section, c.value),
              std::string("field system additional construction failure. malformed \"") +
                  c.message + "\"")
        << c.message;
  }
}

TEST_F(BattleFieldTest, NumbersBeyondTheGridsReachArePassedOverWithAWarning) {
  const auto field =
      MakeField("far", {{"entrance", Object({{"1", Numbers({NAN, 2})}, {"2", Numbers({1, 2})}})},
                        {"exit", Object({{"1", Lists({{1e12, 2}, {1, 2}})}})}});
  EXPECT_EQ(field->entrances.size(), 1u);
  EXPECT_EQ(field->find_entrance(2).cell, (point_t{1, 2}));
  EXPECT_EQ(field->exits.size(), 1u);
  const std::string lines = LogLines();
  EXPECT_NE(lines.find("warning: field side document number passed over. entrance 1"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("warning: field side document number passed over. exit 1"),
            std::string::npos);
}

TEST_F(BattleFieldTest, LeavingAFieldTakesItsWalkDrawAndKeepsWhetherItWasShown) {
  // The side document has to be written first, as this test calls create itself instead of going
  // through MakeField.
  battle_test::WriteSideDocument("walked", Numbers({}));
  orvane::system::debug_draw_registry_t registry;
  const auto field =
      orvane::battle::field_t::create(nullptr, nullptr, &registry, 1, "walked", {}, false);
  field->units.register_debug_draw(registry);
  registry.set_shown('w', true);
  // Unloading has two effects, checked in turn: the entry leaves the registry, and whether it was
  // shown is kept in a global for the next field to read.
  field->unload_model();
  EXPECT_FALSE(registry.has_walk_entry());
  EXPECT_TRUE(orvane::battle::g_walk_debug_shown);
  field->units.register_debug_draw(registry);
  EXPECT_TRUE(registry.is_walk_shown()) << "the next field's draw starts as the last one was";
  // The global outlives this test, so it is put back for the ones that follow.
  orvane::battle::g_walk_debug_shown = false;
}

// Sets the type and one component and leaves the bounds at their default, so the circles have to
// be worked out from the components.
event_t Event(int32_t type, cell_rect_t rect) {
  event_t event;
  event.type = type;
  event.components = {rect};
  return event;
}

// Answers 0 when no circle is centred on the cell, so an expected radius of 0 means that there is
// none.
float RadiusAt(const std::vector<orvane::battle::exclusion_circle_t>& circles, point_t cell) {
  for (const auto& c : circles)
    if (c.cell == cell) return c.radius;
  return 0;
}

TEST_F(BattleFieldTest, CandidatesAreTheOpenCellsAndCirclesKeepThemAway) {
  // The exit's row runs from column -50 to 50, far past both sides of the grid, to show that it is
  // clipped.
  const auto field = MakeField("spread", {{"exit", Object({{"3", Lists({{-50, 8, 50, 8}})}})}});
  field->events.push_back(Event(orvane::battle::event_link, {5, 5, 5, 5}));
  field->events.push_back(Event(orvane::battle::event_cell, {5, 5, 6, 5}));
  field->events.push_back(Event(orvane::battle::event_enter_rect, {1, 1, 2, 2}));
  // Names exit 3, whose rectangle then gets circles; the exit is tied to the link by this number
  // alone.
  field->hidden_links.push_back({3, 0, 0});
  field->hidden_warps.push_back({{2, 9}, 0, {0, 0}, 0});
  field->reserved_boxes.emplace(point_t{9, 1}, orvane::battle::treasure_contents_t{});
  const auto exclusions = orvane::battle::field_exclusions(*field);
  EXPECT_EQ(exclusions.candidates.size(), 100u);
  // The link and the cell event both cover (5, 5), with radii 3.8 and 1.8. The larger is kept,
  // while (6, 5), which only the cell event covers, gets 1.8.
  EXPECT_FLOAT_EQ(RadiusAt(exclusions.circles, {5, 5}), 3.8f) << "one circle, the larger radius";
  EXPECT_FLOAT_EQ(RadiusAt(exclusions.circles, {6, 5}), 1.8f);
  EXPECT_FLOAT_EQ(RadiusAt(exclusions.circles, {1, 1}), 0.0f) << "enter rectangles keep nothing";
  EXPECT_FLOAT_EQ(RadiusAt(exclusions.circles, {2, 9}), 2.0f);
  EXPECT_FLOAT_EQ(RadiusAt(exclusions.circles, {9, 1}), 1.8f);
  // The hidden link's exit row, clipped to the grid's 12 columns.
  EXPECT_FLOAT_EQ(RadiusAt(exclusions.circles, {0, 8}), 2.0f);
  EXPECT_FLOAT_EQ(RadiusAt(exclusions.circles, {11, 8}), 2.0f);
  // One circle for each column from 0 to 11; unclipped, the row would give 101.
  EXPECT_EQ(std::count_if(exclusions.circles.begin(), exclusions.circles.end(),
                          [](const auto& c) { return c.cell.y == 8; }),
            12);
  // The order by cell is part of the result, and the comparison uses the cell alone, not the
  // radius.
  EXPECT_TRUE(std::is_sorted(exclusions.circles.begin(), exclusions.circles.end(),
                             [](const auto& a, const auto& b) { return a.cell < b.cell; }));
  // 3 cells straight from the link is inside its 3.8; 4 cells is free.
  std::vector<orvane::battle::exclusion_circle_t> link{{{5, 5}, 3.8f}};
  EXPECT_FALSE(orvane::battle::is_free_candidate({5, 2}, link));
  // The distance is exactly 4, just outside the radius of 3.8, so the cell is free.
  EXPECT_TRUE(orvane::battle::is_free_candidate({1, 5}, link));
}

TEST(SortedRaces, InsertKeepsOrderWithoutDuplicates) {
  std::vector<int32_t> races;
  // The list grows as 5, then 2 5, then 2 5 9, then 2 5 7 9; the second 5 and the second 2 change
  // nothing.
  for (int32_t race : {5, 2, 5, 9, 2, 7}) orvane::battle::insert_sorted_unique(race, races);
  EXPECT_EQ(races, (std::vector<int32_t>{2, 5, 7, 9}));
}

}  // namespace

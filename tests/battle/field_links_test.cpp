// Links, warps and events that stages and scripts put on battle fields: a link at an exit's first
// rectangle growing by its further ones, an exit the field lacks, hidden links and warps queued,
// the enter rectangle of field 0, and the stage's cell event in a plus shape.
#include <gtest/gtest.h>

#include <climits>

#include "tests/battle/stage_fixture.h"

namespace {

using battle_test::Document;
using battle_test::Lists;
using orvane::battle::cell_rect_t;
using orvane::battle::event_t;
using stage_test::Record;
using stage_test::StageFixture;
using stage_test::WriteField;
using stage_test::WriteStage;

// The answer when no event was made, either because the exit is missing or because the link or
// warp was only queued.
constexpr cell_rect_t kNoRect{INT_MIN, INT_MIN, INT_MIN, INT_MIN};

class FieldLinks : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    if (IsSkipped()) return;
    WriteField("links", {{"exit", Document({{"1", Lists({{3, 4, 5, 6}, {8, 8}})}})}});
    WriteField("other");
    // Field 1 is the current field in these tests, and field 2 is loaded beside it.
    battle_->load_field(1, "links", false);
    battle_->load_field(2, "other", true);
  }
  orvane::battle::field_t& Field(int32_t id) { return battle_->loaded_field(id); }
};

TEST_F(FieldLinks, ALinkStandsAtTheExitsFirstRectangleAndTakesInTheFurtherOnes) {
  // The returned rectangle covers the first one alone, while the event's bounds also take in the
  // single cell (8, 8) and so reach from (3, 4) to (8, 8).
  EXPECT_EQ(battle_->link_exit(1, 1, 2, 5, false), (cell_rect_t{3, 4, 5, 6}))
      << "the 3 x 3 cells around (4, 5), before the further rectangle";
  ASSERT_EQ(Field(1).events.size(), 1u);
  const event_t& link = Field(1).events[0];
  EXPECT_EQ(link.type, orvane::battle::event_link);
  EXPECT_EQ(link.components.size(), 2u);
  EXPECT_EQ(link.bounds, (cell_rect_t{3, 4, 8, 8}));
  EXPECT_EQ(link.data1, 2);
  // INT_MIN in data2 marks data3 as an entrance number. In a warp the same two values hold the
  // target cell.
  EXPECT_EQ(link.data2, INT_MIN) << "to an entrance";
  EXPECT_EQ(link.data3, 5);
  EXPECT_EQ(link.marker_size, 3.0f);
  EXPECT_EQ(link.link_cell, (std::array<int32_t, 2>{4, 5}));
  EXPECT_EQ(battle_->current_events, &Field(1).events) << "the current field's scan sees it";

  // The missing exit is reported through the return value and leaves the event list as it was,
  // whereas a field that is not loaded throws.
  EXPECT_EQ(battle_->link_exit(1, 7, 2, 1, false), kNoRect) << "an exit the field lacks";
  EXPECT_EQ(Field(1).events.size(), 1u);
  EXPECT_THROW(battle_->link_exit(9, 1, 2, 1, false), std::domain_error);
}

TEST_F(FieldLinks, HiddenLinksAndWarpsAreQueuedAndMakeNoEvent) {
  EXPECT_EQ(battle_->link_exit(1, 1, 2, 5, true), kNoRect);
  EXPECT_EQ(battle_->add_warp(2, {6, 6, 8, 9}, 1, {3, 3}, 2, true), kNoRect);
  EXPECT_TRUE(Field(1).events.empty());
  EXPECT_TRUE(Field(2).events.empty());
  ASSERT_EQ(Field(1).hidden_links.size(), 1u);
  EXPECT_EQ(Field(1).hidden_links[0].target_entrance, 5);
  ASSERT_EQ(Field(2).hidden_warps.size(), 1u);
  // The middle of 6 and 8 is 7, and the middle of 6 and 9 is 7.5, which is rounded up to 8.
  EXPECT_EQ(Field(2).hidden_warps[0].cell, (orvane::point_t{7, 8})) << "the rectangle's centre";
  EXPECT_EQ(battle_->current_events, nullptr);

  // The warp covers the 3 x 3 cells around that centre and not the rectangle it was given, so y
  // runs from 7 to 9 instead of from 6.
  EXPECT_EQ(battle_->add_warp(2, {6, 6, 8, 9}, 1, {3, 3}, 2, false), (cell_rect_t{6, 7, 8, 9}));
  ASSERT_EQ(Field(2).events.size(), 1u);
  EXPECT_EQ(Field(2).events[0].data4, 2) << "the warp's facing";
  EXPECT_EQ(battle_->current_events, nullptr) << "not the current field";
}

TEST_F(FieldLinks, EnterRectanglesOfFieldZeroGoToTheCurrentField) {
  battle_->add_enter_rect_event(0, {9, 9, 2, 3}, 7);
  battle_->add_enter_rect_event(2, {1, 1, 1, 1}, 8);
  ASSERT_EQ(Field(1).events.size(), 1u);
  // The corners were given in reverse, (9, 9) before (2, 3), and are put in order.
  EXPECT_EQ(Field(1).events[0].bounds, (cell_rect_t{2, 3, 9, 9}));
  EXPECT_EQ(Field(1).events[0].number, 7);
  EXPECT_EQ(Field(2).events.size(), 1u);
}

TEST_F(FieldLinks, StageCommandsPlaceLinksWarpsAndEventsOnTheCurrentField) {
  auto warp = Record(6, {INT_MIN, INT_MAX, 1, 2, 2, 0});
  // The first record makes field 2 current, and the records after it act on that field. Their
  // order in the stage matters.
  WriteStage(1, {Record(1, {2, 0}), Record(5, {1, 1, 0, 0}), Record(5, {INT_MIN, 1, 0, 0}),
                 Record(17, {4, 5, 6}), Record(19, {1, 2, 3, 4, 9}), warp});
  ASSERT_EQ(Load(1), "");
  auto& events = Field(2).events;
  ASSERT_EQ(events.size(), 3u) << "field 2 has no exit 1, and INT_MIN links nothing";
  EXPECT_EQ(events[0].type, orvane::battle::event_cell);
  EXPECT_EQ(events[0].data1, 4);
  EXPECT_EQ(events[0].data2, 1);
  // Around (5, 6) the column runs over y 5 to 7 and the row over x 4 to 6, so the two rectangles
  // overlap on the centre cell.
  EXPECT_EQ(events[0].components, (std::vector<cell_rect_t>{{5, 5, 5, 7}, {4, 6, 6, 6}}))
      << "a plus shape";
  EXPECT_EQ(events[1].number, 9);
  EXPECT_EQ(events[2].link_cell, (std::array<int32_t, 2>{INT_MIN, INT_MAX}))
      << "a warp cell beyond any grid is kept as given";
  // The 3 x 3 cells around the warp are cut off at the limits of the integers instead of wrapping
  // round, which leaves two columns and two rows.
  EXPECT_EQ(events[2].bounds, (cell_rect_t{INT_MIN, INT_MAX - 1, INT_MIN + 1, INT_MAX}));

  // No record selects a field before the event here. A direct call takes field 0 as the current
  // field, but a stage that has chosen none fails.
  WriteStage(2, {Record(19, {1, 2, 3, 4, 9})});
  EXPECT_EQ(Load(2), "field is not loaded. 0") << "a stage's field 0 is none";
}

}  // namespace

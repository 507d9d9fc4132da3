// Status entries: immunity refuses ailments, invincibility clears them with their side records, a
// weaker application runs without lowering the shown value, clearing an inactive status changes
// nothing; and the group picks that thin an effect set.
#include <gtest/gtest.h>

#include "battle/units/group_picks.h"
#include "battle/units/status_entries.h"
#include "gamedata/ability_records.h"
#include "gamedata/item_effect_type.h"
#include "tests/battle/units/units_fixture.h"

namespace {

using orvane::item_effect_type;
using units_test::unit_t;

// Each test builds a fresh unit, applies statuses through add_status and reads back its answer or
// the entry it left. The entries are made only when needed, one per status type, each with a list
// of timed applications behind the values it shows. Poison, paralysis and confusion also have side
// records that must go when their status goes. The group test stands apart: it fills a list of row
// pointers and lets select_random_per_group shorten it in place.
class StatusEntriesTest : public units_test::UnitsTest {};

// The loops count through the type numbers, so the ailments have to stay one unbroken run from
// poison to speed_down.
TEST_F(StatusEntriesTest, AnImmuneUnitRefusesAilments) {
  struct Case {
    const char* name;
    void (*make_immune)(unit_t&);
  } cases[] = {
      {"invincibility status",
       [](unit_t& u) { u.add_status(item_effect_type::invincibility, 0, 0, 1, 5); }},
      {"resurrecting",
       [](unit_t& u) {
         // No status entry exists in this case, so the refusal has to come from these two fields.
         u.acting = true;
         u.action_kind = 1;
       }},
  };
  for (const Case& c : cases) {
    const auto unit = Enemy();
    c.make_immune(*unit);
    for (int32_t ailment = item_effect_type::poison; ailment <= item_effect_type::speed_down;
         ++ailment) {
      EXPECT_FALSE(unit->add_status(ailment, 1, 0, 1, 5)) << c.name << " " << ailment;
      EXPECT_FALSE(unit->status_active(ailment)) << c.name;
    }
    EXPECT_TRUE(unit->add_status(item_effect_type::offence, 1, 0, 1, 5)) << "not an ailment";
  }
  const auto player = unit_t::construct_player(nullptr, nullptr, Character(), 0);
  // No invincibility status was added to this player, so the bonus alone must refuse the poison.
  player->player->bonus_table[item_effect_type::invincibility].present = true;
  EXPECT_FALSE(player->add_status(item_effect_type::poison, 1, 0, 1, 5)) << "the bonus";
}

TEST_F(StatusEntriesTest, InvincibilityClearsAilmentsAndTheirSideRecords) {
  const auto unit = Enemy();
  for (int32_t ailment : {item_effect_type::poison, item_effect_type::confuse,
                          item_effect_type::paralyze, item_effect_type::speed_down})
    ASSERT_TRUE(unit->add_status(ailment, 1, 0, 1, 5));
  // The side records are touched first, so that the null checks below prove a removal and not that
  // they were never made.
  orvane::battle::poison_accumulator(*unit) = 2.0;
  orvane::battle::paralysis_record(*unit);
  orvane::battle::confusion_record(*unit);
  ASSERT_TRUE(unit->add_status(item_effect_type::invincibility, 0, 0, 1, 5));
  for (int32_t ailment = item_effect_type::poison; ailment <= item_effect_type::speed_down;
       ++ailment)
    EXPECT_FALSE(unit->status_active(ailment)) << ailment;
  EXPECT_EQ(unit->status.poison_clock, nullptr);
  EXPECT_EQ(unit->status.paralysis, nullptr);
  EXPECT_EQ(unit->status.confusion, nullptr);
  EXPECT_TRUE(unit->is_status_immune());
}

TEST_F(StatusEntriesTest, AWeakerApplicationRunsWithoutLoweringTheShownValue) {
  const auto unit = Enemy();
  // An end time is the clock plus the duration: 10 + 4 = 14, 10 + 8 = 18 and 10 + 1 = 11, so the
  // application added last sorts first.
  unit->status.clock = 10;
  ASSERT_TRUE(unit->add_status(item_effect_type::offence, 0.5f, 0.1f, 2, 4));
  ASSERT_TRUE(unit->add_status(item_effect_type::offence, 0.3f, 0.0f, 3, 8));
  ASSERT_TRUE(unit->add_status(item_effect_type::offence, 0.4f, 0.0f, 4, 1));
  const unit_t::status_entry_t& entry = (*unit->status.entries)[item_effect_type::offence];
  EXPECT_FLOAT_EQ(entry.value0, 0.5f);
  EXPECT_FLOAT_EQ(entry.value2, 2);
  ASSERT_EQ(entry.applications.size(), 3u);
  EXPECT_DOUBLE_EQ(entry.applications[0].end_time, 11) << "in end-time order";
  EXPECT_DOUBLE_EQ(entry.applications[1].end_time, 14);
  EXPECT_DOUBLE_EQ(entry.applications[2].end_time, 18);
  // 0.1 is below the shown 0.5, but the second value 0.2 beats the shown 0.1. That is enough to
  // replace both, so the first value drops.
  ASSERT_TRUE(unit->add_status(item_effect_type::offence, 0.1f, 0.2f, 5, 1));
  EXPECT_FLOAT_EQ(entry.value0, 0.1f) << "stronger in its second value";
  EXPECT_FLOAT_EQ(entry.value1, 0.2f);
}

TEST_F(StatusEntriesTest, ClearingAnInactiveStatusChangesNothing) {
  const auto unit = Enemy();
  unit->clear_status(item_effect_type::poison);
  EXPECT_EQ(unit->status.entries, nullptr) << "no entries made";
  ASSERT_TRUE(unit->add_status(item_effect_type::poison, 1, 0, 1, 5));
  orvane::battle::poison_accumulator(*unit) = 1.0;
  // Confusion is not active here, so clearing it must leave poison's record alone.
  unit->clear_status(item_effect_type::confuse);
  EXPECT_NE(unit->status.poison_clock, nullptr) << "poison still on";
  unit->clear_status(item_effect_type::poison);
  EXPECT_FALSE(unit->status_active(item_effect_type::poison));
  EXPECT_EQ(unit->status.poison_clock, nullptr);
  unit->reset_statuses();
  EXPECT_EQ(unit->status.entries, nullptr);
}

// Group 2 gives flags of 0x32, so a pick that read the whole word would see group 50.
orvane::availinf_t Row(int32_t id, uint32_t group) {
  orvane::availinf_t row{};
  row.id = id;
  row.flags = group | 0x30;  // the high bits are not the group
  return row;
}

TEST(GroupPicks, EachGroupGivesAsManyRowsAsItsNumber) {
  GetRandomState() = {1, 2, 3, 4};
  const uint32_t groups[] = {0, 0, 2, 2, 2, 1, 1};
  std::vector<orvane::availinf_t> rows;
  for (int32_t i = 0; i < 7; ++i) rows.push_back(Row(i, groups[i]));
  for (int round = 0; round < 20; ++round) {
    std::vector<const orvane::availinf_t*> list;
    for (const auto& row : rows) list.push_back(&row);
    orvane::battle::select_random_per_group(list);
    // Both rows of group 0, one of group 1 and two of group 2 make 5. The result runs by group
    // number, so group 1 comes before group 2 although its rows were added later.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0]->id, 0);
    EXPECT_EQ(list[1]->id, 1);
    EXPECT_TRUE(list[2]->id == 5 || list[2]->id == 6) << "one of group 1";
    for (size_t i : {3u, 4u}) {
      EXPECT_GE(list[i]->id, 2) << "two of group 2";
      EXPECT_LE(list[i]->id, 4);
    }
    EXPECT_NE(list[3], list[4]);
  }
  // With group 0 alone nothing is dropped, and the order given is kept, not sorted by id.
  std::vector<const orvane::availinf_t*> plain{&rows[1], &rows[0]};
  orvane::battle::select_random_per_group(plain);
  EXPECT_EQ(plain, (std::vector<const orvane::availinf_t*>{&rows[1], &rows[0]}));
}

}  // namespace

// The best match of the item tables: scores 4, 2 and 1, the three race rules, number 0.
#include "gamedata/item_best_match.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvane::item_id;

struct raced_row {
  item_id id;
  int race;
};
struct plain_row {
  item_id id;
};

template <typename Row>
const Row* Match(const std::vector<Row>& rows, item_id key, auto rule) {
  return orvane::best_match(rows.data(), rows.data() + rows.size(), key, rule);
}

TEST(ItemBestMatchTest, RowsWithoutRaceMatchOnlyRaceMinusOne) {
  const std::vector<plain_row> rows = {{{4, 1, 0}}, {{5, 0, 0}}, {{5, 1, 2}}, {{6, 1, 0}}};
  struct Case {
    item_id key;
    int race;
    int expected;  // index, -1 for none
  } cases[] = {
      {{5, 1, 0}, -1, 2},  // score 1 beats 2
      {{5, 1, 0}, 10, 2},  // score 5 beats 6
      {{5, 0, 0}, -1, 1},  // exact
      {{5, 0, 2}, -1, 1},  // scores 1 and 2 (rows 1, 2): the lower
      {{7, 0, 0}, -1, -1},
      {{0, 1, 0}, -1, 0},  // number 0: every row is a candidate; the first of score 0
      {{0, 3, 3}, -1, 0},  // all score 3: the earliest
  };
  for (const Case& c : cases) {
    const plain_row* row = Match(rows, c.key, orvane::no_race_field_rule{c.race});
    EXPECT_EQ(row ? row - rows.data() : -1, c.expected) << c.key.bits() << " race " << c.race;
  }
}

TEST(ItemBestMatchTest, WeaponRowsMatchOnTheirRace) {
  const std::vector<raced_row> rows = {{{7, 0, 0}, 20}, {{7, 0, 0}, 10}, {{7, 1, 0}, 10}};
  EXPECT_EQ(Match(rows, {7, 0, 0}, orvane::race_field_rule{10}), &rows[1]);
  EXPECT_EQ(Match(rows, {7, 1, 1}, orvane::race_field_rule{10}), &rows[2]) << "score 1";
  EXPECT_EQ(Match(rows, {7, 1, 1}, orvane::race_field_rule{30}), &rows[2]) << "score 5";
}

TEST(ItemBestMatchTest, RowsThatNeverMatchScoreFourToSeven) {
  const std::vector<plain_row> rows = {{{3, 1, 1}}, {{3, 0, 1}}};
  EXPECT_EQ(Match(rows, {3, 0, 0}, orvane::never_race_rule{}), &rows[1]);
  EXPECT_EQ(Match(rows, {3, 1, 1}, orvane::never_race_rule{}), &rows[0]);
  EXPECT_EQ(Match(std::vector<plain_row>{}, {3, 0, 0}, orvane::never_race_rule{}), nullptr);
}

}  // namespace

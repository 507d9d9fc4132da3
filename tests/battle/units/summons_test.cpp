// Summons and splitting over the sample game's enemy rows on a square field: the summon level and
// count, the summon limit, a summoner with no free cell around it, bad numbers, and splits and
// clones with their ratios, hit points and limits, also on a crowded field.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/units/summons.h"
#include "tests/battle/placement_fixture.h"

namespace {

using orvane::availinf_t;
using orvane::enemyinf_t;
using placement_test::kSlime;
using placement_test::point_t;
using placement_test::unit_t;

// Each test places enemies on a small field, calls summon_from_avail or split_damaged_enemy, and
// judges the result by the units then on the field. Every placed enemy gets a private copy of its
// row, so a test can set flags and limits without touching the shared game data. Others picks out
// the units a call made by leaving out those the test already knows. Tests that loop over cases
// clear the field after each one, because the counts start from an empty field.
constexpr uint32_t kSplit = 1u << 4, kClone = 1u << 5, kSplitAgain = 1u << 8;

class Summons : public placement_test::PlacementTest {
 protected:
  // A skip or a fatal failure in the base set-up returns only from that function, so it is checked
  // here before the battle is used. The base level of 10 is the number that the expected levels
  // are worked out from.
  void SetUp() override {
    PlacementTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    field_ = &AddCurrentField(1, cells_);
    battle->summon_base_level = 10;
  }

  // An enemy at the cell whose row is the test's own copy of the slime's.
  std::shared_ptr<unit_t> Place(point_t cell, uint32_t flags = 0, int32_t level = 4) {
    std::shared_ptr<unit_t> unit;
    battle->add_enemy(kSlime, level, false, 1, {}, {cell, false}, 0, &unit);
    EXPECT_TRUE(unit);
    // Each copy has its own allocation, so the row pointers held by units stay good when rows_
    // grows.
    rows_.push_back(std::make_unique<enemyinf_t>(*unit->enemy->row));
    rows_.back()->flags = flags;
    unit->enemy->row = rows_.back().get();
    return unit;
  }
  // Casting away const is allowed because Place pointed the unit at a copy that was not made
  // const. Use it only on units that came from Place.
  enemyinf_t& RowOf(const unit_t& unit) { return *const_cast<enemyinf_t*>(unit.enemy->row); }

  // p1 sets the level and p2 and p3 the count. Where a test expects a definite finite count the
  // two are equal, so the result does not hang on a random draw.
  static availinf_t Summon(double p1, double p2, double p3) {
    availinf_t avail{};
    avail.kind = 7;
    const double values[] = {p1, p2, p3, 100, 100, 100};
    std::copy(std::begin(values), std::end(values), avail.values);
    return avail;
  }
  // The units of the field other than those given.
  std::vector<std::shared_ptr<unit_t>> Others(std::initializer_list<const unit_t*> known) const {
    std::vector<std::shared_ptr<unit_t>> others;
    for (const auto& unit : field_->units.units())
      if (std::find(known.begin(), known.end(), unit.get()) == known.end()) others.push_back(unit);
    return others;
  }
  size_t Count() const { return field_->units.units().size(); }

  int32_t cells_ = 10;
  orvane::battle::field_t* field_ = nullptr;
  std::vector<std::unique_ptr<enemyinf_t>> rows_;
};

TEST_F(Summons, TheLevelComesFromTheOffsetOrTheSummoner) {
  struct Case {
    double p1;
    int32_t level;
  };
  // An offset of 0 takes the summoner's own level, 4. Others are added to the base of 10 and
  // halves round to the even number: 12.5 gives 12 and 13.5 gives 14. 10 - 30 would be -20, so the
  // level stops at 1.
  const Case cases[] = {{0, 4}, {2.5, 12}, {3.5, 14}, {-30, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p1);
    const auto summoner = Place({5, 5});
    orvane::battle::summon_from_avail(*summoner, *summoner, Summon(c.p1, 1, 1));
    const auto made = Others({summoner.get()});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->level, c.level);
    EXPECT_FLOAT_EQ(made[0]->ratio_a, 0.5f);
    EXPECT_FLOAT_EQ(made[0]->ratio_b, 0.5f);
    EXPECT_NE(made[0]->cell, summoner->cell);
    EXPECT_LE(std::abs(made[0]->cell.x - 5), 4);
    EXPECT_LE(std::abs(made[0]->cell.y - 5), 4);
    EXPECT_EQ(summoner->skill.summon_count, 1);
    field_->units.clear();
  }
}

TEST_F(Summons, TheLimitStopsTheSummoningAndBadNumbersSummonNothing) {
  struct Case {
    const char* what;
    bool limit_on;
    float limit;
    availinf_t avail;
    size_t made;
  };
  // The huge count ends at 49 because the summoner is itself one of the 50 units the field then
  // holds. A number that is not finite summons nothing at all, even when the other count is good.
  const Case cases[] = {
      {"limit 3", true, 3, Summon(0, 6, 6), 3},
      {"switch off", false, 3, Summon(0, 6, 6), 6},
      {"limit 0 is none", true, 0, Summon(0, 5, 5), 5},
      {"count 0", false, 0, Summon(0, 0, 0), 0},
      {"huge count: the field's population", false, 0, Summon(0, 1e30, 1e30), 49},
      {"level not a number", false, 0, Summon(NAN, 2, 2), 0},
      {"count not a number", false, 0, Summon(0, NAN, 2), 0},
      {"count infinite", false, 0, Summon(0, 1, INFINITY), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto summoner = Place({5, 5});
    // The limit works only with this switch on; with it off, a stored limit of 3 still lets all 6
    // appear.
    RowOf(*summoner).controller_kind = c.limit_on ? 1 : 0;
    RowOf(*summoner).sight_range = c.limit;  // the float the summon limit is read from
    orvane::battle::summon_from_avail(*summoner, *summoner, c.avail);
    EXPECT_EQ(Count() - 1, c.made);
    // The second call shows that the limit covers earlier summons too and does not start afresh
    // with each call.
    if (c.limit_on && c.limit == 3) {
      orvane::battle::summon_from_avail(*summoner, *summoner, c.avail);
      EXPECT_EQ(Count() - 1, 3u) << "no more after the third";
    }
    field_->units.clear();
  }
}

class SurroundedSummoner : public Summons {
 protected:
  void SetUp() override {
    cells_ = 1;  // one open cell inside a closed border
    // This has to follow the change to cells_, since the base set-up builds the field from it.
    Summons::SetUp();
  }
};

TEST_F(SurroundedSummoner, SummonsOnItsOwnCell) {
  // Cells count from 1, so this is the single open cell and no neighbour can take the summoned
  // unit.
  const auto summoner = Place({1, 1});
  orvane::battle::summon_from_avail(*summoner, *summoner, Summon(0, 1, 1));
  const auto made = Others({summoner.get()});
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->cell, summoner->cell);
}

TEST_F(Summons, ASplitHalvesTheRatioAndOnlyRowsWithBit8SplitTheHalvesAgain) {
  // Each flag is tried alone: either one permits the first split, so kSplitAgain does not need
  // kSplit beside it.
  for (const uint32_t flags : {kSplit, kSplitAgain}) {
    SCOPED_TRACE(flags);
    const auto target = Place({5, 5}, flags);
    target->set_hp(40);
    orvane::battle::split_damaged_enemy(*target, *target);
    auto halves = Others({target.get()});
    ASSERT_EQ(halves.size(), 1u);
    const auto half = halves[0];
    // The target and its new half must match: 40 hit points become 20 and 20.
    for (const unit_t* unit : {target.get(), half.get()}) {
      EXPECT_FLOAT_EQ(unit->ratio_a, 0.5f);
      EXPECT_FLOAT_EQ(unit->ratio_b, 0.5f);
      EXPECT_FLOAT_EQ(unit->hp, 20);
      EXPECT_EQ(unit->step_mark, 1);
    }
    // The target now has a ratio of 0.5. Under kSplit it is refused and 2 units remain; under
    // kSplitAgain it halves to 0.25 and a third appears.
    orvane::battle::split_damaged_enemy(*target, *target);
    EXPECT_EQ(Count(), flags == kSplitAgain ? 3u : 2u);
    if (flags == kSplitAgain) {
      EXPECT_FLOAT_EQ(target->ratio_a, 0.25f);
    }
    field_->units.clear();
  }
}

TEST_F(Summons, AClonesHasOneHitPointAndTheTwoHundredthIsTheLast) {
  const auto target = Place({5, 5}, kClone);
  // Starting at 198 leaves room for two clones, so of the three calls below the last must make
  // nothing.
  target->step_count = 198;
  for (int i = 0; i < 3; ++i) orvane::battle::split_damaged_enemy(*target, *target);
  const auto clones = Others({target.get()});
  ASSERT_EQ(clones.size(), 2u);
  EXPECT_EQ(target->step_count, 200);
  for (const auto& clone : clones) {
    EXPECT_FLOAT_EQ(clone->hp, 1);
    EXPECT_FLOAT_EQ(clone->ratio_a, 0);
    EXPECT_TRUE(clone->hp_dirty) << "its defeat gives no reward";
    EXPECT_EQ(clone->level, 10) << "the summon base";
  }
}

TEST_F(Summons, ACrowdedFieldStillSplitsWhileFewerThanFiftyEnemiesLive) {
  struct Case {
    int32_t living;  // of the 50 other units
    bool splits;
  };
  // The target counts as well: 48 others make 49 living and it splits, 49 others make 50 and it
  // does not. With 0 living, the 50 defeated units still on the field must not block it.
  const Case cases[] = {{0, true}, {48, true}, {49, false}, {50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.living);
    for (int32_t i = 0; i < 50; ++i) {
      // The 50 units fill rows 1 to 5 of the field, which leaves the target's corner cell free.
      const auto other = Place({1 + i % 10, 1 + i / 10});
      if (i >= c.living) other->hp = 0;
    }
    const auto target = Place({10, 10}, kSplit);
    const size_t before = Count();
    orvane::battle::split_damaged_enemy(*target, *target);
    EXPECT_EQ(Count() > before, c.splits);
    field_->units.clear();
  }
}

}  // namespace

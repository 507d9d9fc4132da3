// Hit records closing: the one number they show (its sign, rounding and limits), the voice they
// keep for the end, and the drains they gather with the share each pays when several are pending.
#include "battle/units/hit_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/units/post_actions.h"
#include "battle/units/revivals.h"
#include "gamedata/item_effect_type.h"
#include "services/battle_units.h"
#include "tests/battle/recorded_popups.h"
#include "tests/battle/units/units_fixture.h"

namespace {

using namespace units_test;
using orvane::battle::hit_record_t;
using orvane::battle::open_hit_record;
using popup_test::Popup;
using popup_test::Popups;

// Each test opens records through open_hit_record or hit_record_for, feeds them and closes them,
// either with close() or by releasing the post actions that hold them. The numbers they show are
// collected by the PopupRecorder member and read back through Popups(). BattleUnitsServices() is
// state shared with other tests, and one test here replaces its play_voice, so the fixture copies
// the services in SetUp and puts them back in TearDown.
class HitRecordTest : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    saved_units_ = BattleUnitsServices();
  }
  void TearDown() override {
    BattleUnitsServices() = saved_units_;
    UnitsTest::TearDown();
  }

 private:
  popup_test::PopupRecorder popups_;
  battle_units_services saved_units_{};
};

// Kind -1 shows as damage whatever the sign and kind 1 does not, while kind 0 goes by the sign of
// its total. Damage shows the negated total, so -7.5 becomes 8 and a total of 3 under kind -1
// becomes -3. Ties round to the even number: 12.5 gives 12 and 13.5 gives 14. A zero total shows
// only under kind -1, and a total that is not finite shows nothing.
TEST_F(HitRecordTest, OneNumberBySignRoundedToEvenWithinTenDigits) {
  const auto unit = Enemy();
  struct Case {
    int32_t kind;
    float total;
    std::vector<Popup> shown;
  } cases[] = {
      {0, NAN, {}},
      {0, INFINITY, {}},
      {0, 0.0f, {}},
      {-1, 0.0f, {{true, -0.0}}},
      {0, 12.5f, {{false, 12.0}}},
      {0, 13.5f, {{false, 14.0}}},
      {0, -7.5f, {{true, 8.0}}},
      {-1, 3.0f, {{true, -3.0}}},
      {1, -2.0f, {{false, -2.0}}},
      {0, -3e12f, {{true, 9999999999.0}}},
      {0, -2147483648.0f, {{true, 2147483648.0}}},
  };
  for (const Case& c : cases) {
    // The list is shared by all cases, so it is emptied for Popups()[0] to belong to the current
    // one.
    Popups().clear();
    hit_record_t record = open_hit_record(*unit, *unit, c.kind);
    record.total = c.total;
    record.close();
    ASSERT_EQ(Popups().size(), c.shown.size()) << c.kind << " " << c.total;
    if (c.shown.empty()) continue;
    EXPECT_EQ(Popups()[0].damage, c.shown[0].damage) << c.total;
    // Under == the values -0.0 and 0.0 are equal, so for a zero total the damage flag is what
    // tells the two kinds apart.
    EXPECT_EQ(Popups()[0].amount, c.shown[0].amount) << c.total;
  }
}

TEST_F(HitRecordTest, ARecordOpensEmptyAndShowsOnlyWhatItTotalled) {
  const auto attacker = Enemy();
  const auto target = Enemy();
  hit_record_t record = open_hit_record(*attacker, *target, 0);
  EXPECT_TRUE(std::isnan(record.total)) << "nothing recorded";
  // The first add has to replace the NaN, since NaN + 2.5 would stay NaN; the four adds then give
  // 10.
  for (int hit = 0; hit < 4; ++hit) record.add_damage(2.5f);
  record.close();
  ASSERT_EQ(Popups().size(), 1u) << "four hits, one number";
  EXPECT_EQ(Popups()[0].amount, 10.0);
}

// A self-hit opens the record of kind 0; a damaging hit of the same action asks with the kind flag,
// so a zero total still shows its "0".
TEST_F(HitRecordTest, AnOpenRecordAskedWithTheKindFlagBecomesADamageRecord) {
  const auto unit = Enemy();
  orvane::battle::unit_t::action_event_t event;
  hit_record_t& record = orvane::battle::hit_record_for(event, *unit, *unit, false, false);
  EXPECT_EQ(record.kind, 0);
  // The same event and pair of units give back the record already open, so a later hit adds to it
  // instead of opening a second one.
  EXPECT_EQ(&orvane::battle::hit_record_for(event, *unit, *unit, true, false), &record);
  EXPECT_EQ(record.kind, -1);
  record.total = 0.0f;
  // Letting the post actions go closes the record and shows its number; the reference must not be
  // read after this.
  event.post_actions.reset();
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_TRUE(Popups()[0].damage);
  EXPECT_EQ(Popups()[0].amount, -0.0);
}

TEST_F(HitRecordTest, ThePendingVoiceIsSpokenOnceByTheShownUnit) {
  // Static, so that the lambda can reach it without a capture; it outlives the test, hence the
  // clear before use.
  static std::vector<std::pair<int32_t, float>> spoken;
  spoken.clear();
  BattleUnitsServices().play_voice = [](unit_t&, int32_t category, float, float pan) {
    spoken.emplace_back(category, pan);
    return true;
  };
  const auto target = Enemy();
  hit_record_t record = open_hit_record(*target, *target, 0);
  record.voice_category = 6;
  record.voice_pan = 0.5f;
  // Speaking the voice uses it up, so the close that follows adds no second entry to the list.
  record.play_pending_voice();
  record.close();
  EXPECT_EQ(spoken, (std::vector<std::pair<int32_t, float>>{{6, 0.5f}}));
}

// The share falls as more drains are pending, yet together they still pay more: two equal drains
// pay 2 x 0.75 = 1.5 times one of them, three pay 3 x 7/12 = 1.75 times.
TEST_F(HitRecordTest, AbsorbsShareOneCounterAndPayTheirShare) {
  EXPECT_FLOAT_EQ(orvane::battle::absorb_share(1), 1.0f);
  EXPECT_FLOAT_EQ(orvane::battle::absorb_share(2), 0.75f);
  EXPECT_FLOAT_EQ(orvane::battle::absorb_share(3), 7.0f / 12.0f) << "(1 + 0.5 x 1.5) / 3";

  const auto drainer = Enemy();
  // Starts null; the first drain that takes something creates the counter, and the later records
  // point to the same one.
  std::shared_ptr<int32_t> pending;
  std::vector<hit_record_t> records;
  for (int i = 0; i < 3; ++i) {
    const auto drained = Enemy();
    records.push_back(open_hit_record(*drainer, *drained, 0));
    ASSERT_TRUE(orvane::battle::add_absorb(pending, records.back(), 4.0f));
    EXPECT_FALSE(orvane::battle::add_absorb(pending, records.back(), 0.0f)) << "nothing taken";
  }
  ASSERT_TRUE(pending);
  EXPECT_EQ(*pending, 3);
  EXPECT_EQ(records[1].absorbs->pending, pending);

  // A second amount joins the drain the record already has, 4 + 1 = 5, but the counter still rises
  // from 3 to 4: it counts the amounts added, not the records.
  ASSERT_TRUE(orvane::battle::add_absorb(pending, records[0], 1.0f)) << "to its drain";
  EXPECT_FLOAT_EQ(records[0].absorbs->total, 5.0f);
  EXPECT_EQ(*pending, 4);

  hit_record_t gone;
  {
    // The inner scope holds the only owner of this unit, so the record outlives the unit it was
    // opened for.
    const auto drained = Enemy();
    gone = open_hit_record(*drainer, *drained, 0);
  }
  EXPECT_FALSE(orvane::battle::add_absorb(pending, gone, 1.0f)) << "the drained unit is gone";
  EXPECT_TRUE(records[2].start_drain());
  EXPECT_FALSE(records[2].start_drain()) << "paid once";
}

TEST_F(HitRecordTest, ARevivalByBonusSpendsItAndAnItemRevivalLeavesOnePoint) {
  auto bonus = unit_t::construct_player(nullptr, nullptr, Character(), 0);
  // The bonus is put in the player's own table while the checks below read the unit's bonuses. It
  // is the only one, so once it is spent has_bonuses must turn false as well.
  bonus->player->bonus_table[orvane::item_effect_type::rebirth].present = true;
  bonus->has_bonuses = true;
  bonus->hp = 0.0f;
  orvane::battle::revive_by_bonus_done(*bonus);
  EXPECT_EQ(bonus->hp, bonus->max_hp);
  EXPECT_TRUE(bonus->player->rebirth_spent);
  EXPECT_FALSE(bonus->bonuses[orvane::item_effect_type::rebirth].present);
  EXPECT_FALSE(bonus->has_bonuses);

  auto item = unit_t::construct_player(nullptr, nullptr, Character(), 0);
  item->hp = 0.0f;
  orvane::battle::revive_by_item_done(*item, 0);
  EXPECT_EQ(item->hp, 1.0f);
}

}  // namespace

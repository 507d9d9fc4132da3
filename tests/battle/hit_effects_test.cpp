// What a hit shows in a running battle: the effect codes that start an action effect and those
// that show nothing, and a drain that no drain visual carries, paid at once and only once.
#include <gtest/gtest.h>

#include <memory>

#include "battle/units/hit_reactions.h"
#include "battle/units/hit_record.h"
#include "gamedata/btl_config.h"
#include "tests/battle/battle_system_fixture.h"
#include "tests/battle/recording_skill_effects.h"

namespace {

using skill_effects_test::RecordedEffects;

class HitEffectsTest : public battle_test::BattleWithPlayerTest {
 protected:
  std::shared_ptr<orvane::battle::unit_t> EnemyAt(orvane::point_t cell) {
    return Enemy(*field_, cell);
  }
};

TEST_F(HitEffectsTest, OnlyHitCodesStartAnActionEffect) {
  if (IsSkipped()) return;
  skill_effects_test::RecordingSkillEffects effects;
  const auto enemy = EnemyAt({3, 3});
  // The table brackets the codes that show something: 65537 and 65615 (65537 + 78) are the two
  // ends, 65536 and 65616 their outer neighbours.
  struct Case {
    int32_t code;
    bool shown;
  } cases[] = {{0, false},    {5, false},         {65536, false},
               {65537, true}, {65537 + 78, true}, {65537 + 79, false}};
  for (const Case& c : cases) {
    // Recorded effects pile up, so the list is emptied before each code; otherwise the one shown
    // for 65537 would still be there when 65616 is checked.
    RecordedEffects().clear();
    orvane::battle::spawn_hit_effect({10, 0, 10}, {12, 0, 10}, *player_, c.code, *enemy, 1.0f);
    EXPECT_EQ(!RecordedEffects().empty(), c.shown) << c.code;
  }
  RecordedEffects().clear();
  orvane::battle::spawn_hit_effect({10, 0, 10}, {12, 0, 10}, *player_, 65537 + 78, *enemy, 1.0f);
  // An assertion, because the next line reads element 0. The creator's number is the code less
  // 65537, here 78.
  ASSERT_FALSE(RecordedEffects().empty());
  EXPECT_EQ(RecordedEffects()[0].creator, "CreateDownerCode78");
}

TEST_F(HitEffectsTest, ADrainWithoutItsVisualIsPaidAtOnceAndOnce) {
  if (IsSkipped()) return;
  skill_effects_test::RecordingSkillEffects effects;
  // With creators that make nothing, no visual can carry the drain, which leaves the payment to
  // close().
  skill_effects_test::CreatorsMake() = false;
  const auto enemy = EnemyAt({3, 3});
  // Half-full health leaves room below the maximum, so a cap cannot hide a second payment: at a
  // factor of 1 one payment gives 60 and two would give 70.
  player_->max_hp = 100.0f;
  player_->hp = 50.0f;
  std::shared_ptr<int32_t> pending;
  orvane::battle::hit_record_t record = orvane::battle::open_hit_record(*player_, *enemy, 0);
  ASSERT_TRUE(orvane::battle::add_absorb(pending, record, 10.0f));
  record.close();
  const float paid = 10.0f * orvane::btl_config_float(81, 1.0f);
  EXPECT_FLOAT_EQ(player_->hp, 50.0f + paid);
  record.close();
  EXPECT_FLOAT_EQ(player_->hp, 50.0f + paid) << "nothing left to pay";
  EXPECT_TRUE(battle_->drain_queue.empty());
  skill_effects_test::CreatorsMake() = true;
}

}  // namespace

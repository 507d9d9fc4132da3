// Conditions as the player sees them in the whole program on a virtual display: once the sample
// fight's units stand on the field, the player is given conditions 9 to 14 and the enemy 1 to 8;
// a second later what the player sees is kept in artefacts/ (status_conditions.png: bubbles, marks,
// sparks, smoke and streaks round the player, colour rings round the enemy), then the player heals
// with an item and, a third of a second later, status_heal.png shows its spiral of crosses.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "battle/mode/battle_system.h"
#include "battle/units.h"
#include "core/process.h"
#include "gamedata/ability_records.h"
#include "gamedata/item_effect_type.h"
#include "services/battle_units.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kStartFight, kConditionsPicture, kHealPicture, kDone };

constexpr int32_t kFightRace = 101;
constexpr int kOneSecond = 60, kThirdOfASecond = 20;  // frames

std::shared_ptr<orvane::battle::unit_t> Enemy(const orvane::battle::system_t& battle) {
  if (battle.current_units == nullptr) return nullptr;
  for (const auto& unit : battle.current_units->units())
    if (unit->race_id() == kFightRace && unit->body.shadow_alpha > 0) return unit;
  return nullptr;
}

// A certain heal of 30 shown as the healing of variant 3.
orvane::availinf_t HealAvail() {
  orvane::availinf_t heal{};
  heal.kind = 12;
  heal.values[0] = 30;
  heal.values[2] = 3;
  heal.values[3] = 1;
  return heal;
}

class Player : public display_test::FightPlayer<StepId> {
 public:
  Player() : FightPlayer(kStartFight, kDone, std::chrono::seconds(150)) {}

  bool conditions_picture = false, heal_picture = false, healed = false;
  size_t attached = 0;

 private:
  void Step() override {
    switch (step_) {
      case kStartFight: {
        if (!FightStarted()) return;
        orvane::battle::system_t* battle = display_test::RunningBattle();
        enemy_ = Enemy(*battle);
        player_ = battle->player_control.unit();
        if (!enemy_ || !player_) return;
        for (int32_t s = orvane::item_effect_type::poison;
             s <= orvane::item_effect_type::quick_down; ++s)
          player_->add_status(s, 0.0001f, 0.0f, 1.5f, 60.0);
        for (int32_t s = orvane::item_effect_type::offence;
             s <= orvane::item_effect_type::invincibility; ++s)
          enemy_->add_status(s, 1.0f, 0.0f, 1.5f, 60.0);
        WaitFrames(kOneSecond);
        step_ = kConditionsPicture;
        return;
      }
      case kConditionsPicture:
        conditions_picture =
            display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "status_conditions.png");
        player_->hp = player_->max_hp / 2;
        healed = BattleUnitsServices().use_item(*player_, {&heal_}, false);
        attached = player_->body.attached_effects.size();
        WaitFrames(kThirdOfASecond);
        step_ = kHealPicture;
        return;
      case kHealPicture:
        heal_picture = display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, "status_heal.png");
        enemy_.reset();
        player_.reset();
        step_ = kDone;
        return;
      case kDone: return;
    }
  }

  const orvane::availinf_t heal_ = HealAvail();
  std::shared_ptr<orvane::battle::unit_t> enemy_, player_;
};

TEST(StatusOnDisplayTest, ConditionsShowRoundTheirUnitsAndAHealSpiralsUp) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_TRUE(player.conditions_picture);
  EXPECT_TRUE(player.healed);
  EXPECT_GE(player.attached, 1u) << "the healing follows the player";
  EXPECT_TRUE(player.heal_picture);
}

}  // namespace

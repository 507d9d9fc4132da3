// The smoke, fire, spark, combo and ice effects in the whole program on a virtual display: in the
// sample's "fight" battle the dispatcher makes codes 51, 54, 57, 58, 60 and 68 at the enemy one
// second apart (the breath of 60 from the player), and what the player sees four frames after
// each is kept in artefacts/ (family_effect_<code>.png); typing "xwon" then ends the battle.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "script/script_vars.h"
#include "services/scenario.h"
#include "tests/battle/battle_on_display.h"
#include "tests/scenario/program_on_display.h"

namespace {

enum StepId { kLeaveTitle, kBattleShown, kEffect, kPicture, kTypeWord, kEnded, kDone };

constexpr int kOneSecond = 60;  // frames
constexpr int kPictureDelay = 4;
constexpr std::array<int32_t, 6> kCodes = {51, 54, 57, 58, 60, 68};

using display_test::FirstEnemy;
using display_test::RunningBattle;

// The player's unit: the first of the party.
std::shared_ptr<orvane::battle::unit_t> PartyUnit(const orvane::battle::system_t& battle) {
  if (battle.current_units == nullptr) return nullptr;
  for (const auto& unit : battle.current_units->units())
    if (unit != nullptr && unit->is_party) return unit;
  return nullptr;
}

orvane::field::field_location_t Above(const orvane::battle::unit_t& unit) {
  const D3DXVECTOR3 at = unit.get_overlay_position(0.0f);
  return {1, at.x, at.y, at.z};
}

class Player : public display_test::StepPlayer<StepId> {
 public:
  Player() : StepPlayer(kLeaveTitle, kDone, std::chrono::seconds(150)) {}

  size_t next = 0;
  int made = 0;
  int pictures = 0;

 private:
  void Step() override {
    switch (step_) {
      case kLeaveTitle:
        if (!LeaveTitleForScript()) return;
        ScenarioServices().ExecScript("battle", "fight");
        step_ = kBattleShown;
        return;
      case kBattleShown: {
        const orvane::battle::system_t* battle = RunningBattle();
        if (battle == nullptr || battle->battle_state != orvane::battle::system_t::state_running)
          return;
        WaitFrames(kOneSecond);
        step_ = kEffect;
        return;
      }
      case kEffect: {
        orvane::battle::system_t* battle = RunningBattle();
        const auto enemy = battle != nullptr ? FirstEnemy(*battle) : nullptr;
        const auto player = battle != nullptr ? PartyUnit(*battle) : nullptr;
        if (enemy == nullptr || player == nullptr) return;
        made +=
            battle->create_action_effect(Above(*enemy), Above(*player), 8.0f, 0.5, kCodes[next]);
        WaitFrames(kPictureDelay);
        step_ = kPicture;
        return;
      }
      case kPicture: {
        const std::string name = "family_effect_" + std::to_string(kCodes[next]) + ".png";
        pictures += display_test::SaveScreenshotAs(CORVALIS_ARTEFACT_DIR, name.c_str());
        WaitFrames(kOneSecond - kPictureDelay);
        step_ = ++next < kCodes.size() ? kEffect : kTypeWord;
        return;
      }
      case kTypeWord: Act("type xwon", kEnded); return;
      case kEnded:
        if (RunningBattle() != nullptr || GetScriptVar("BattleRunning") != 0) return;
        step_ = kDone;
        return;
      case kDone: return;
    }
  }
};

TEST(FamilyEffectsOnDisplayTest, EachCodeShowsOverTheSampleBattle) {
  SKIP_WITHOUT_DISPLAY();
  Player player;
  display_test::PlayToTheEnd(player);
  EXPECT_EQ(player.made, int(kCodes.size()));
  EXPECT_EQ(player.pictures, int(kCodes.size()));
}

}  // namespace

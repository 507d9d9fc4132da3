// The effects that reach back into the battle on the game's main road: the sample's "fight" with
// the real modes, the player data, the installed skill effects and the built sample pack, frame by
// frame. The kobold splits once under the player's blows and calls a slime; the player's drain
// heals him when its beam arrives, not when it hits; the box's drop flies to the item box; his
// finishing skill starts a last bomb that the battle keeps as its last attack.
#include <gtest/gtest.h>
#include <bit>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "battle/facing.h"
#include "battle/hud/hud.h"
#include "battle/mode/battle_system.h"
#include "battle/units/hit_point_ratios.h"
#include "core/random.h"
#include "efEffect/drain_beam.h"
#include "efEffect/install_skill_effects.h"
#include "efEffect/last_attacks.h"
#include "gamedata/drop_items.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/vertex_manager.h"
#include "script/running_battle.h"
#include "services/skill_effects.h"
#include "tests/battle/battle_road_fixture.h"

namespace {

using orvane::battle::system_t;
using orvane::battle::unit_t;

constexpr int32_t kKobold = 101;
constexpr int32_t kSlime = 100;
constexpr int32_t kDrainAction = 10;
constexpr int32_t kFinishingSkill = 11;
constexpr int32_t kCallAction = 12;
constexpr int16_t kPotion = 42;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

class HookEffectsRoad : public battle_test::BattleRoadFixture {
 protected:
  void SetUp() override {
    SetUpRoad("fight");
    if (IsSkipped() || HasFatalFailure()) return;
    saved_effects_ = SkillEffectsServices();
    InstallSkillEffectServices();
    battle_ = StartBattle();
    ASSERT_NE(battle_, nullptr);
    player_ = battle_->player_control.unit();
    kobold_ = UnitOfRace(*battle_, kKobold);
    ASSERT_TRUE(player_ && kobold_);
  }
  void TearDown() override {
    player_.reset();  // the units and their sprites go with the battle, before the device
    kobold_.reset();
    if (!IsSkipped()) SkillEffectsServices() = saved_effects_;
    BattleRoadFixture::TearDown();
  }

  size_t CountOfRace(int32_t race) const {
    size_t n = 0;
    for (const auto& unit : battle_->current_units->units())
      n += unit && unit->race_id() == race && unit->is_alive() ? 1 : 0;
    return n;
  }
  // The player walks up to the kobold, which stands still, and begins his first attack on it.
  void Approach() {
    kobold_->controller.reset();
    player_->order_attack(kobold_, nullptr, 0);
    for (int frame = 0; frame < 1200 && player_->skill.action == nullptr; ++frame) {
      Frame();
      walked_ = walked_ || player_->path.walking;
      if (walked_ && !player_->is_moving()) battle_->player_control.command(1, false);
    }
    ASSERT_NE(player_->skill.action, nullptr) << "he never attacked";
  }
  // One frame with the player draining the kobold again whenever he is free, turned to it.
  void FrameAttacking() {
    Frame();
    if (player_->skill.action != nullptr || player_->is_moving()) return;
    FaceTheKobold();
    player_->start_action(kDrainAction, 0);
  }
  // A hit strikes the way its unit faces, which an approach leaves as it was.
  static void Face(unit_t& unit, const unit_t& other) {
    const float angle =
        std::atan2(float(other.cell.y - unit.cell.y), float(other.cell.x - unit.cell.x));
    unit.set_facing(orvane::battle::round_direction((kHalfPi - angle) / (kHalfPi / 2)), true);
  }
  void FaceTheKobold() { Face(*player_, *kobold_); }
  // One frame as the frame loop runs it, drawn: the battle's camera places the screen points the
  // lights and drains fly to.
  void DrawnFrame() {
    Frame();
    if (CProcess* top = FindProcess(nullptr)) top->Draw();
  }
  // The unit begins the action as soon as it is free; whether it did within two seconds.
  bool Begin(unit_t& unit, int32_t action) {
    for (int frame = 0; frame < 120; ++frame) {
      if (unit.skill.action == nullptr && unit.start_action(action, 0)) return true;
      Frame();
    }
    return false;
  }

  system_t* battle_ = nullptr;
  std::shared_ptr<unit_t> player_, kobold_;
  bool walked_ = false;
  skill_effects_services saved_effects_{};
};

TEST_F(HookEffectsRoad, TheKoboldSplitsOnceUnderTheBlowsAndCallsASlime) {
  Approach();
  size_t most = 1;
  for (int frame = 0; frame < 1200 && most < 2; ++frame) {
    FrameAttacking();
    most = std::max(most, CountOfRace(kKobold));
  }
  EXPECT_EQ(most, 2u) << "the first blow that leaves it standing splits it";
  EXPECT_FLOAT_EQ(kobold_->ratio_a, 0.5f);
  // The halves stand still, as the kobold did: their bites would throw the player out of the
  // call's reach.
  for (const auto& unit : battle_->current_units->units())
    if (unit && unit->race_id() == kKobold) unit->controller.reset();
  for (int frame = 0; frame < 300; ++frame) {
    Frame();
    most = std::max(most, CountOfRace(kKobold));
  }
  EXPECT_EQ(most, 2u) << "halves split no more";

  ASSERT_TRUE(kobold_->is_alive());
  for (int frame = 0; frame < 120 && kobold_->skill.action != nullptr; ++frame) Frame();
  Face(*kobold_, *player_);
  ASSERT_TRUE(Begin(*kobold_, kCallAction));
  for (int frame = 0; frame < 120 && CountOfRace(kSlime) == 0; ++frame) Frame();
  EXPECT_EQ(CountOfRace(kSlime), 1u) << "one slime beside it";
  EXPECT_EQ(kobold_->skill.summon_count, 1);
}

TEST_F(HookEffectsRoad, TheDrainHealsThePlayerWhenItsBeamArrives) {
  Approach();
  player_->set_hp(player_->max_hp * 0.5f);
  for (int frame = 0; frame < 120 && player_->skill.action != nullptr; ++frame) Frame();
  FaceTheKobold();
  ASSERT_TRUE(Begin(*player_, kDrainAction));
  bool queued = false, healed_on_arrival = false;
  for (int frame = 0; frame < 300 && !healed_on_arrival; ++frame) {
    const float before = player_->hp;
    const bool waiting = !battle_->drain_queue.empty();
    DrawnFrame();
    queued = queued || !battle_->drain_queue.empty();
    if (waiting && battle_->drain_queue.empty()) healed_on_arrival = player_->hp > before;
    if (!waiting) {
      EXPECT_LE(player_->hp, before) << "no heal before the beam arrives";
    }
  }
  EXPECT_TRUE(queued) << "the hit queued the drain";
  EXPECT_TRUE(healed_on_arrival);
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
}

// The sample's stages place no box: the test puts one holding a potion beside the party.
TEST_F(HookEffectsRoad, TheBoxsDropFliesToTheItemBox) {
  orvane::drop_items_t potion{};
  potion.items[0] = {kPotion, 0, 0};
  potion.rates[0] = 1.0f;
  potion.smallest = potion.largest = 1.0f;
  battle_->add_abditory(1, {25, 30}, std::bit_cast<orvane::battle::treasure_contents_t>(potion));
  const auto box = UnitOfRace(*battle_, orvane::battle::RACE_TreasureBox);
  ASSERT_TRUE(box);
  ASSERT_NE(battle_->hud, nullptr);
  for (int frame = 0; frame < 5; ++frame) DrawnFrame();
  orvane::battle::damage_by_ratio(*box, 1.0f);
  int in_flight = 0;  // frames with a drop on its way
  for (int frame = 0; frame < 600; ++frame) {
    DrawnFrame();
    if (battle_->hud->item_box.pending > 0)
      ++in_flight;
    else if (in_flight > 0)
      break;
  }
  EXPECT_GT(in_flight, 5) << "the drop's light flew for a while";
  EXPECT_EQ(battle_->hud->item_box.pending, 0) << "and arrived";
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
}

TEST_F(HookEffectsRoad, TheFinishingSkillsLastBombIsTheBattlesLastAttack) {
  Approach();
  for (int frame = 0; frame < 120 && player_->skill.action != nullptr; ++frame) Frame();
  FaceTheKobold();
  ASSERT_TRUE(Begin(*player_, kFinishingSkill));
  for (int frame = 0; frame < 60 && battle_->last_attack == nullptr; ++frame) Frame();
  ASSERT_NE(battle_->last_attack, nullptr);
  EXPECT_NE(dynamic_cast<efEffect::CLastBomb*>(FindEffect(battle_->last_attack->effect)), nullptr);
  EXPECT_EQ(player_->guard.lock(), battle_->last_attack) << "the acting unit guards it";
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
}

// Every code of the dispatcher fired once at a point on the road from another: each makes its effect,
// and twenty seconds of effect steps later every task and quad has ended without an error line.
TEST_F(HookEffectsRoad, EveryCodeMakesItsEffectAndAllHaveEndedTwentySecondsLater) {
  const auto held = [] {
    size_t n = 0;
    for (CVertexMgr* manager : g_billboardManagers)
      if (manager != nullptr)
        for (const CBillboard* b : manager->billboards) n += b != nullptr;
    return n;
  };
  const auto tasks = [] { return EffectTableCount() - FreeEffectIndexCount(); };
  const int32_t tasksBefore = tasks();
  const size_t quadsBefore = held();
  const orvane::field::field_location_t target{1, 6, 0, 6}, source{1, 2, 0, 2};
  output_.clear();
  GetRandomState() = SeedStateFrom(0x01D9'0000'0000'0000, 11);
  for (int32_t code = 0; code <= 78; ++code)
    EXPECT_TRUE(battle_->create_action_effect(target, source, 6, 0.5, code)) << "code " << code;
  EXPECT_GT(tasks(), tasksBefore + 70);
  // Broken and huge powers make nothing or what their caps allow, and end like the rest.
  for (const float power : {NAN, INFINITY, 1e30f})
    for (int32_t code = 0; code <= 78; ++code)
      battle_->create_action_effect(target, source, power, 0.5, code);
  UpdateEffects(0);
  for (int frame = 0; frame < 20 * 60; ++frame) UpdateEffects(1.0 / 60);
  EXPECT_EQ(tasks(), tasksBefore);
  EXPECT_EQ(held(), quadsBefore);
  EXPECT_EQ(output_.find("error"), std::string::npos) << output_;
  EXPECT_EQ(output_.find("not found"), std::string::npos) << output_;
}

}  // namespace

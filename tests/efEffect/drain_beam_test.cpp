// Item-box lights and drain beams over a running battle on the headless device: when the head
// arrives, the points the beam gets on the way, a head that chases a moving camera, drains paying
// their own drainers once whatever the order they land in, after a field change or a lost beam,
// and a drain that lands after the battle ended.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "battle/mode/battle_system.h"
#include "core/log.h"
#include "efEffect/drain_beam.h"
#include "efEffect/effect_beam.h"
#include "efEffect/install_skill_effects.h"
#include "media/device/d3d_application.h"
#include "modes/install_game_modes.h"
#include "platform/win32/debug_output.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/vertex_manager.h"
#include "services/game_modes.h"
#include "services/skill_effects.h"
#include "tests/battle/battle_system_fixture.h"

namespace battle_test {
namespace {

constexpr char kNoBattle[] = "error: Battle doesn't do boot.";

class DrainBeams : public BattleWithPlayerTest {
 protected:
  void SetUp() override {
    BattleWithPlayerTest::SetUp();
    if (IsSkipped()) return;
    saved_effects_ = SkillEffectsServices();
    saved_modes_ = GameModesServices();
    InstallGameModeServices();
    InstallSkillEffectServices();
    LogEnabled = 1;
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    LookFrom({0, 20, -20});
  }
  void TearDown() override {
    if (!IsSkipped()) {
      ClearAllEffects();
      SetDebugOutputSink({});
      GameModesServices() = saved_modes_;
      SkillEffectsServices() = saved_effects_;
    }
    BattleWithPlayerTest::TearDown();
  }

  // The camera at `eye` looking at the origin over the whole back buffer, as the battle last drew.
  void LookFrom(const D3DXVECTOR3& eye) {
    D3DApplication& app = *TheD3DApplication;
    app.viewport = {0, 0, kWidth, kHeight, 0, 1};
    const D3DXVECTOR3 at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&app.view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&app.projection, 0.8f, float(kWidth) / kHeight, 1, 500);
    battle_->captured_viewport = app.viewport;
    battle_->captured_view = app.view;
    battle_->captured_projection = app.projection;
  }

  // A queued heal of the unit, as the hit records queue them.
  int64_t Queue(unit_t& unit, float amount) {
    const int64_t id = ++battle_->last_drain_id;
    battle_->drain_queue.push_back({id, Shared(unit), amount});
    return id;
  }
  static std::shared_ptr<unit_t> Shared(unit_t& unit) {
    return std::static_pointer_cast<unit_t>(unit.shared_from_this());
  }
  static size_t ParticlesHeld() {
    size_t n = 0;
    if (g_billboardManagers[3] != nullptr)
      for (CBillboard* b : g_billboardManagers[3]->billboards) n += b != nullptr ? 1 : 0;
    return n;
  }

  // A drain to the screen's centre whose head starts `away` units from its target, straight up.
  efEffect::CDrain* DrainFrom(float away, int64_t id) {
    auto* drain = new efEffect::CDrain({0, 0, 0}, kWidth / 2.0f, kHeight / 2.0f, 0.18f, id);
    drain->head = drain->Target() + D3DXVECTOR3(0, away, 0);
    return drain;
  }

  std::string log_;
  skill_effects_services saved_effects_{};
  game_modes_services saved_modes_{};
};

TEST_F(DrainBeams, TheHeadArrivesInTheFirstSteppedUpdateWithinReachNeverInTheFirstUpdate) {
  struct Case {
    float away;
    bool after_first, after_second;
  };
  const Case cases[] = {
      {0.0f, true, true},    // the start is the target itself
      {0.5f, false, true},   // within 60 x dt of the target
      {5.0f, false, false},  // beyond reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    player_->hp = 1;
    efEffect::CDrain* drain = DrainFrom(c.away, Queue(*player_, 4));
    const effect_handle_t handle = EffectHandleOf(*drain);
    UpdateEffects(0);
    EXPECT_EQ(FindEffect(handle) == nullptr, c.after_first);
    EXPECT_FLOAT_EQ(player_->hp, c.after_first ? 5 : 1);
    UpdateEffects(1.0 / 60);
    EXPECT_EQ(FindEffect(handle) == nullptr, c.after_second);
    EXPECT_FLOAT_EQ(player_->hp, c.after_second ? 5 : 1) << "paid once, on arrival";
    ClearAllEffects();
    battle_->drain_queue.clear();
  }
}

TEST_F(DrainBeams, TheBeamTakesAPointEverySixtiethOfASecondAlsoInTheArrivalUpdate) {
  efEffect::CDrain* drain = DrainFrom(0.5f, 0);
  const effect_handle_t handle = EffectHandleOf(*drain);
  CEffectBeam* beam = drain->Beam();
  ASSERT_NE(beam, nullptr);
  const effect_handle_t beam_handle = drain->beam;
  EXPECT_EQ(beam->lastIndex, 0) << "the start";
  EXPECT_EQ(beam->uSide, 0.0f);
  EXPECT_EQ(beam->uOtherSide, 0.25f);
  ASSERT_EQ(beam->billboards.size(), 1u) << "the halo";
  const D3DXVECTOR3 target = drain->Target();
  UpdateEffects(0);
  UpdateEffects(1.0 / 60);
  ASSERT_EQ(FindEffect(handle), nullptr) << "the drain ended on arrival";
  ASSERT_EQ(beam->lastIndex, 1);
  EXPECT_NEAR(beam->points[1].y, target.y, 1e-4);
  // The halo fades out over 0.13 s after the arrival; the beam lives on until then.
  EXPECT_NEAR(beam->billboards[0]->duration, 1.0 / 60 + 0.13, 1e-9);
  for (int i = 0; i < 12; ++i) UpdateEffects(1.0 / 60);
  EXPECT_EQ(FindEffect(beam_handle), nullptr);

  // A long flight: one point per 1/60 s of the light's time, particles falling behind it.
  auto* light = new efEffect::CItemBoxLight({0, 0, 0}, kWidth / 2.0f, kHeight / 2.0f, 0.18f);
  light->head = light->Target() + D3DXVECTOR3(30, 0, 0);
  CEffectBeam* ribbon = light->Beam();
  ASSERT_NE(ribbon, nullptr);
  EXPECT_EQ(ribbon->uSide, 0.75f);
  UpdateEffects(0);
  UpdateEffects(0.1);
  EXPECT_EQ(ribbon->lastIndex, 6);
  EXPECT_GE(ParticlesHeld(), 4u) << "every 1/45 s a particle";
}

TEST_F(DrainBeams, AMovingCameraMovesTheTargetTheHeadChases) {
  auto* light = new efEffect::CItemBoxLight({0, 0, 0}, kWidth / 2.0f, kHeight / 2.0f, 0.18f);
  const D3DXVECTOR3 before = light->Target();
  EXPECT_NEAR(before.y, 5 * std::sqrt(0.5f), 1e-3) << "5 units in front of the ground";
  EXPECT_NEAR(before.x, 0, 1e-3);
  LookFrom({10, 20, -20});
  const D3DXVECTOR3 after = light->Target();
  EXPECT_GT(after.x, before.x + 1) << "the screen's centre now shows a point further right";
}

TEST_F(DrainBeams, TwoDrainsInFlightPayTheirOwnDrainersWhicheverLandsFirst) {
  auto other = std::make_shared<unit_t>(battle_, 1);
  other->max_hp = 100;
  other->hp = 20;
  player_->hp = 1;
  DrainFrom(20, Queue(*player_, 3));  // queued first, lands second
  DrainFrom(0.5f, Queue(*other, 7));  // queued second, lands first
  UpdateEffects(0);
  UpdateEffects(1.0 / 60);
  EXPECT_FLOAT_EQ(other->hp, 27);
  EXPECT_FLOAT_EQ(player_->hp, 1);
  for (int i = 0; i < 120; ++i) UpdateEffects(1.0 / 60);
  EXPECT_FLOAT_EQ(player_->hp, 4);
  EXPECT_FLOAT_EQ(other->hp, 27);
  EXPECT_TRUE(battle_->drain_queue.empty());
}

TEST_F(DrainBeams, ADrainOrLightClearedByAFieldChangeIsSettledOnceAndALostBeamPaysAtOnce) {
  player_->hp = 1;
  DrainFrom(20, Queue(*player_, 3));
  battle_->spawn_box_lights(*player_, 2);
  EXPECT_EQ(battle_->box_lights_in_flight, 2);
  UpdateEffects(0);
  ClearAllEffects();  // as the field changes
  battle_->settle_cleared_effects();
  EXPECT_FLOAT_EQ(player_->hp, 4);
  EXPECT_EQ(battle_->box_lights_in_flight, 0) << "delivered";
  battle_->settle_cleared_effects();
  EXPECT_FLOAT_EQ(player_->hp, 4) << "once";

  // A beam that ended under its light is never touched again: the drain lands at once.
  efEffect::CDrain* drain = DrainFrom(20, Queue(*player_, 2));
  delete drain->Beam();
  UpdateEffects(0);
  EXPECT_FLOAT_EQ(player_->hp, 6);
  EXPECT_TRUE(battle_->drain_queue.empty());
}

TEST_F(DrainBeams, TheDispatcherQueuesTheDrainItsBeamPaysAndALightDeliversItsItem) {
  player_->hp = 1;
  const orvane::field::field_location_t at{1, 10, 0, 10};
  ASSERT_TRUE(battle_->queue_drain(at, at, Shared(*player_), 5));
  ASSERT_EQ(battle_->drain_queue.size(), 1u);
  for (int i = 0; i < 180 && !battle_->drain_queue.empty(); ++i) UpdateEffects(1.0 / 60);
  EXPECT_FLOAT_EQ(player_->hp, 6);
  EXPECT_EQ(log_.find("error"), std::string::npos) << log_;

  for (const float broken : {NAN, INFINITY}) {
    EXPECT_FALSE(SkillEffectsServices().CreateDrain({0, 0, 0}, 1, 1, broken, 0));
    EXPECT_FALSE(SkillEffectsServices().CreateItemBoxLight({{broken, 0, 0}, 1, 1, 0.18f}));
  }
  EXPECT_TRUE(SkillEffectsServices().CreateItemBoxLight({{0, 0, 0}, 1, 1, 0.18f}));

  // The battle's own lights count as in flight until they arrive.
  ClearAllEffects();
  battle_->spawn_box_lights(*player_, 1);
  EXPECT_EQ(battle_->box_lights_in_flight, 1);
  for (int i = 0; i < 180 && battle_->box_lights_in_flight > 0; ++i) UpdateEffects(1.0 / 60);
  EXPECT_EQ(battle_->box_lights_in_flight, 0);
}

TEST_F(DrainBeams, ADrainLandingAfterTheBattleEndedSaysSoAndHealsNobody) {
  const int64_t id = Queue(*player_, 3);
  delete battle_;  // its effects and its queue go with it
  battle_ = nullptr;
  auto* late = DrainFrom(0.5f, id);
  const effect_handle_t handle = EffectHandleOf(*late);
  UpdateEffects(0);
  UpdateEffects(1.0 / 60);
  EXPECT_EQ(FindEffect(handle), nullptr) << "it landed";
  EXPECT_NE(log_.find(kNoBattle), std::string::npos) << log_;
}

}  // namespace
}  // namespace battle_test

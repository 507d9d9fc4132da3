// The rotate attack, the sword sweeps, the light pillar and the burst hit by what they make: the
// rotate attack's life, flashes and cones, the sweeps and bolts of short and long steps, the
// pillar's cones however the steps fall, the burst's smoke and rings by its flags, and the smoke
// spiral lying in the screen plane.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "efEffect/burst_hit.h"
#include "efEffect/effect_thunder.h"
#include "efEffect/light_pillar.h"
#include "efEffect/rotate_attack.h"
#include "efEffect/rotate_hit.h"
#include "efEffect/sword_skill.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_model.h"
#include "tests/efEffect/skill_effect_fixture.h"

namespace {

using skill_effect_test::SkillEffects;
using Blades = SkillEffects;

// Counts the objects of a list that were not in it at the last call: what the steps between made.
// An address alone does not tell: a new object may take the block of one that ended. One found at a
// known address is new when it is younger than the object last seen there.
class Fresh {
 public:
  template <typename T>
  int operator()(const std::vector<T*>& now) {
    int fresh = 0;
    std::map<const void*, double> kept;
    for (const T* item : now) {
      kept[item] = item->localTime;
      const auto last = seen_.find(item);
      fresh += last == seen_.end() || item->localTime < last->second;
    }
    seen_ = std::move(kept);
    return fresh;
  }

 private:
  std::map<const void*, double> seen_;
};

// The hit flashes' streaks: world quads turned toward the camera about their flight.
std::vector<CBillboard*> FlashStreaks(const std::vector<CBillboard*>& held) {
  std::vector<CBillboard*> streaks;
  for (CBillboard* b : held) {
    const auto* quad = dynamic_cast<const CPrimitive*>(b);
    if (quad != nullptr && quad->faceCamera != 0 && quad->alignToAxis == 0) streaks.push_back(b);
  }
  return streaks;
}

TEST_F(Blades, RotateAttackFlashesTenTimesInItsSecondWhileItsConesTurnTheFullDuration) {
  const uint32_t mark = Mark();
  ASSERT_TRUE(CreateRotateAttack({0, 0, 0}, 3));
  for (const char* sound : {"ef060", "ef073", "ef704", "ef810", "ef933"})
    EXPECT_TRUE(Played(sound)) << sound;
  const auto rings = Held(3);
  ASSERT_EQ(rings.size(), 3u);  // two rings, one glow, lying flat
  EXPECT_DOUBLE_EQ(rings[1]->localTime, -0.08);
  EXPECT_FLOAT_EQ(rings[2]->sizeTrack.data1[0], 12);
  const auto cones = TasksSince<CEffectModel>(mark);
  ASSERT_EQ(cones.size(), 4u);  // two cones, then the rotate hit's two bands
  EXPECT_DOUBLE_EQ(cones[0]->duration, 1.3);
  EXPECT_FLOAT_EQ(cones[0]->start.scale[1], 1.5f);
  EXPECT_FLOAT_EQ(cones[1]->start.scale[0], 1.5f);
  EXPECT_LT(cones[1]->angleTrack.data1[0], 0);
  ASSERT_EQ(TasksSince<efEffect::CRotateHit>(mark).at(0)->duration, 1.0);
  const effect_handle_t attack = EffectHandleOf(*TasksSince<efEffect::CRotateAttack>(mark).at(0));

  Fresh fresh;
  fresh(FlashStreaks(Held(3)));
  UpdateEffects(0);
  int streaks = 0, frames = 0;
  while (Alive(attack) && frames < 200) {
    UpdateEffects(1.0 / 60);
    streaks += fresh(FlashStreaks(Held(3)));
    ++frames;
  }
  EXPECT_EQ(frames, 60);
  EXPECT_EQ(streaks, 10 * 12);  // twelve streaks a flash
  EXPECT_TRUE(Alive(EffectHandleOf(*cones[0])));
}

TEST_F(Blades, SwordSkillSweepsThreeTimesAndStrikesOnceWhateverTheSteps) {
  struct Case {
    const char* name;
    bool (*create)(const D3DXVECTOR3&, float, float);
    double firstStep;  // then frames
    int sweepsAfterFirst;
    size_t volts;  // in all
  };
  const Case cases[] = {
      {"long, frames", CreateSwordSkill, 1.0 / 60, 0, 3},
      {"long, one step over 0.1 and 0.2", CreateSwordSkill, 0.25, 2, 3},
      {"short", CreateSwordSkillShort, 0.25, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetSounds();
    const uint32_t mark = Mark();
    const float angle = 0.5f;
    ASSERT_TRUE(c.create({1, 0, 2}, 4, angle));
    EXPECT_TRUE(Played("se908"));
    auto* sword = TasksSince<efEffect::CSwordSkill>(mark).at(0);
    const effect_handle_t handle = EffectHandleOf(*sword);
    UpdateEffects(0);
    UpdateEffects(c.firstStep);
    Fresh fresh;
    const auto sweeps = TasksSince<CEffectModel>(mark);
    int made = fresh(sweeps);
    EXPECT_EQ(made, c.sweepsAfterFirst);
    if (!sweeps.empty()) {  // four units out toward the angle, turned to it
      EXPECT_NEAR(sweeps[0]->start.position[0], 1 + 4 * std::sin(angle), 1e-5);
      EXPECT_NEAR(sweeps[0]->start.position[2], 2 + 4 * std::cos(angle), 1e-5);
      EXPECT_FLOAT_EQ(sweeps[0]->start.angle, angle);
      EXPECT_FLOAT_EQ(sweeps[0]->start.scale[2], 2);  // the power less two
    }
    if (c.firstStep > 0.1) {
      EXPECT_EQ(TasksSince<CLightningVolt>(mark).size(), c.volts);
    }
    double t = c.firstStep;
    while (Alive(handle) && t < 2) {
      UpdateEffects(1.0 / 60);
      t += 1.0 / 60;
      made += fresh(TasksSince<CEffectModel>(mark));
    }
    EXPECT_NEAR(t, 0.6, 1.0 / 60 + 1e-9);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(TasksSince<CLightningVolt>(mark).size(), c.volts);  // they live 0.5 s
    ClearAllEffects();
  }
  EXPECT_FALSE(CreateSwordSkill({0, 0, 0}, NAN, 0));
  EXPECT_FALSE(CreateSwordSkillShort({0, 0, 0}, 1, INFINITY));
  EXPECT_EQ(AllHeld(), 0u);
}

TEST_F(Blades, LightPillarEndsWithItsSixthConeAndItsPiecesLiveOn) {
  for (const double step : {1.0 / 60, 0.65}) {
    SCOPED_TRACE(step);
    const uint32_t mark = Mark();
    ASSERT_TRUE(CreateQuennaSkill7({0, 0, 0}, 2));
    EXPECT_TRUE(Played("ef930b"));
    const auto pieces = Held(3);
    ASSERT_EQ(pieces.size(), 3u + 4u);  // the opening rings, then the beam and three discs
    const auto* beam = dynamic_cast<const CPrimitive*>(pieces[3]);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->faceCamera, 1);
    EXPECT_FLOAT_EQ(beam->start.pivot[1], 1);
    EXPECT_FLOAT_EQ(beam->start.uvRect[3], 10);
    EXPECT_FLOAT_EQ(pieces[6]->sizeTrack.data1[0], 2 * 1.44f);
    EXPECT_EQ(TasksSince<CLightningVolt>(mark).size(), 4u);
    const effect_handle_t pillar = EffectHandleOf(*TasksSince<efEffect::CQuennaSkill7>(mark).at(0));
    UpdateEffects(0);
    Fresh fresh;
    int cones = 0;
    double t = 0;
    while (Alive(pillar) && t < 2) {
      UpdateEffects(step);
      t += step;
      cones += fresh(TasksSince<CEffectModel>(mark));
    }
    EXPECT_NEAR(t, step < 0.1 ? 0.6 : 0.65, step < 0.1 ? 1.0 / 60 : 1e-9);
    EXPECT_EQ(cones, 6);
    EXPECT_EQ(HeldCount(3), 4u);  // the beam and discs live their second
    ClearAllEffects();
    ForgetSounds();
  }
}

TEST_F(Blades, BurstHitMakesSmokeOnlyWithARadiusAndRingsOnlyWithItsFlag) {
  g_effectView.forward = {0, 0, 1};
  g_effectView.right = {1, 0, 0};
  struct Case {
    const char* name;
    float angle, stretch, smoke;
    bool fire, ring;
    size_t quads;
  };
  constexpr float kPi = 3.14159265f;
  const Case cases[] = {
      {"code 28", -kPi / 10, 1, 0, false, false, 3 + 2 + 12},
      {"code 29", -kPi / 10, 1.4f, 3, true, false, 3 + 2 + 12 + 160},
      {"code 30", kPi, 3, 4, true, true, 3 + 2 + 12 + 160 + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetSounds();
    const uint32_t mark = Mark();
    ASSERT_TRUE(CreateBurstHit({0, 1, 0}, 2, c.angle, c.stretch, c.smoke, c.fire, c.ring));
    EXPECT_EQ(HeldCount(3), c.quads);
    const auto rings = TasksSince<CEffectModel>(mark);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_DOUBLE_EQ(rings[1]->localTime, -0.17);
    EXPECT_EQ(Played("ef933"), c.fire);
    EXPECT_EQ(Played("ef082"), c.ring);
    // The streaks run across the screen through the target, stretched.
    const CBillboard* streak = Held(3).at(0);
    EXPECT_NEAR(streak->start.position[2], 0, 1e-5);
    EXPECT_NEAR(std::hypot(streak->start.position[0], streak->start.position[1] - 1), 3 * c.stretch,
                1e-4);
    ClearAllEffects();
  }
  EXPECT_FALSE(CreateBurstHit({0, 0, 0}, NAN, 0, 1, 0, false, false));
  EXPECT_EQ(AllHeld(), 0u);
}

TEST_F(Blades, SmokeSpiralLiesInTheScreenPlaneOfATiltedCamera) {
  const float yaw = 0.3f, pitch = 0.4f;
  g_effectView.yaw = yaw;
  g_effectView.pitch = pitch;
  g_effectView.forward = {std::sin(yaw) * std::cos(pitch), -std::sin(pitch),
                          std::cos(yaw) * std::cos(pitch)};
  g_effectView.right = {std::cos(yaw), 0, -std::sin(yaw)};
  const D3DXVECTOR3 centre(1, 2, 3);
  ASSERT_TRUE(SpawnScreenSmokeSpiral(centre, 1, 0xC8DC4669, 4, 1));
  const auto puffs = Held(3);
  ASSERT_EQ(puffs.size(), 160u);
  float farthest = 0;
  for (const CBillboard* puff : puffs) {
    const D3DXVECTOR3 offset(puff->start.position[0] - centre.x, puff->start.position[1] - centre.y,
                             puff->start.position[2] - centre.z);
    EXPECT_NEAR(D3DXVec3Dot(&offset, &g_effectView.forward), 0, 1e-4);
    farthest = std::max(farthest, D3DXVec3Length(&offset));
  }
  EXPECT_NEAR(farthest, 4 * 39.0f / 40, 1e-4);
  EXPECT_NEAR(puffs.back()->localTime, -(0.1 + 0.5 * 39.0 / 40), 1e-6);
}

}  // namespace

// The action-effect dispatcher with a recording skill-effect table: every code's creator, point,
// size and turn against the code table, the shared size pairs, the sword's two sides, effects
// along the way from coinciding points, and the drain's heal paid per arriving visual or at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "battle/mode/effect_placement.h"
#include "battle/unit.h"
#include "core/path_table.h"
#include "core/random.h"
#include "gamedata/btl_config.h"
#include "tests/battle/battle_system_fixture.h"
#include "tests/battle/recording_skill_effects.h"
#include "tests/battle/way_files.h"

namespace battle_test {
namespace {

using orvane::field::field_location_t;
using skill_effects_test::RecordedEffect;
using skill_effects_test::RecordedEffects;

constexpr float kPi = std::numbers::pi_v<float>;
// A power other than 1 keeps the two halves of a size pair apart, and shows whether a creator got
// the power as it is or scaled.
constexpr float kPower = 2;
constexpr double kFactor = 0.5;
// The target lies 6 along x and -8 along z from the source, so the two are exactly 10 apart and
// placements along the line come out in round numbers.
const D3DXVECTOR3 kTarget(10, 1, 4), kSource(4, 1, 12);

// The leading 1 is the same number that SetUp passes to AddField and that the units below are made
// with.
field_location_t Spot(const D3DXVECTOR3& p) { return {1, p.x, p.y, p.z}; }

// Every configuration entry holds its own index (NaN at the group markers), so a size names its
// pair: btlConfig[a] x power + btlConfig[b] = a x power + b.
void WriteIndexedConfig() {
  std::vector<float> entries;
  for (uint32_t i = 0; i < orvane::btl_config_t::kExpectedCount; ++i) entries.push_back(float(i));
  // With NaN at the markers, a size that wrongly reads one becomes NaN and fails any comparison.
  for (const uint32_t marker : orvane::btl_config_t::kMarkers) entries[marker] = std::nanf("");
  std::string bytes(entries.size() * sizeof(float), '\0');
  std::memcpy(bytes.data(), entries.data(), bytes.size());
  WriteGameFile("data\\btlConfig.dat", bytes);
}

// For the pair 102 and 103 at power 2 this is 102 x 2 + 103 = 307. Another pair of neighbours
// gives another number, so a wrong index is seen.
float Size(uint32_t a, uint32_t b) { return float(a) * kPower + float(b); }

// The point fills numbers 0 to 2, so the creator's further arguments start at index 3. Tests that
// pick out single numbers rely on this.
RecordedEffect Call(const char* creator, const D3DXVECTOR3& point, std::vector<double> rest = {}) {
  RecordedEffect call{creator, {point.x, point.y, point.z}};
  call.numbers.insert(call.numbers.end(), rest.begin(), rest.end());
  return call;
}

class ActionEffects : public BattleSystemTest {
 protected:
  // The numbers are read once a run, by the first player record a fixture makes: they are written
  // before any test sets up.
  static void SetUpTestSuite() {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    WriteIndexedConfig();
  }

  void SetUp() override {
    BattleSystemTest::SetUp();
    // The base may skip the test, and a skip does not leave this function by itself. Returning
    // here leaves battle_ null, which TearDown can delete without harm.
    if (IsSkipped()) return;
    battle_ = new system_t("battle_test");
    AddField(*battle_, 1);
    ASSERT_TRUE(battle_->switch_field(battle_->fields.begin()));
    // Checks that the configuration in memory is the indexed one, expecting 307. If other numbers
    // had been read first, every size in the tests would be off, so it stops here.
    ASSERT_FLOAT_EQ(orvane::btl_config_linear(102, kPower, 103), Size(102, 103));
    // The drain's creator is given the target's place on the screen, so the viewport, projection
    // and view must be fixed. TargetOnScreen projects through these same three.
    battle_->captured_viewport = {0, 0, 640, 360, 0, 1};
    D3DXMatrixPerspectiveFovLH(&battle_->captured_projection, kPi / 3, 640.0f / 360, 1, 100);
    const D3DXVECTOR3 eye(0, 20, -20), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&battle_->captured_view, &eye, &at, &up);
  }

  // The calls one code made from a fixed random state.
  std::vector<RecordedEffect> Make(int32_t code, const D3DXVECTOR3& target = kTarget,
                                   const D3DXVECTOR3& source = kSource) {
    RecordedEffects().clear();
    // Seeding before each call makes the result independent of which codes ran earlier and how
    // many numbers they drew.
    GetRandomState() = kSeed;
    battle_->create_action_effect(Spot(target), Spot(source), kPower, kFactor, code);
    return RecordedEffects();
  }
  // The turn a random-yaw code draws from that state.
  static float RandomYaw() {
    GetRandomState() = kSeed;
    // A draw of 0.5 gives no turn and a draw of 0 gives minus an eighth of a circle. It matches a
    // code's turn as long as that turn is the code's first draw from the seed.
    return (RandomFloat() - 0.5f) * kPi / 2;
  }
  D3DXVECTOR3 TargetOnScreen() const {
    D3DXVECTOR3 screen;
    D3DXMATRIX world;
    // The target is already in world coordinates, so the world matrix is the identity.
    D3DXMatrixIdentity(&world);
    D3DXVec3Project(&screen, &kTarget, &battle_->captured_viewport, &battle_->captured_projection,
                    &battle_->captured_view, &world);
    return screen;
  }

  void TearDown() override {
    // The battle is deleted before the base tears down, the reverse of the order in SetUp.
    delete battle_;
    BattleSystemTest::TearDown();
  }

  // Make and RandomYaw must start from this same state, or the expected turns would not match the
  // recorded ones.
  static constexpr RandomState kSeed{123456789, 362436069, 521288629, 88675123};
  system_t* battle_ = nullptr;
  skill_effects_test::RecordingSkillEffects recording_;
};

void ExpectSame(const std::vector<RecordedEffect>& made, const std::vector<RecordedEffect>& want,
                int32_t code) {
  // The counts are asserted because the loop indexes both lists. A fatal failure returns from this
  // helper alone, so the caller's loop still goes on to the next code.
  ASSERT_EQ(made.size(), want.size()) << "code " << code;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(made[i].creator, want[i].creator) << "code " << code;
    ASSERT_EQ(made[i].numbers.size(), want[i].numbers.size()) << "code " << code;
    // The allowed error grows with the expected number: 0.0001 around 0, and about 0.03 for a size
    // of 307.
    for (size_t k = 0; k < want[i].numbers.size(); ++k)
      EXPECT_NEAR(made[i].numbers[k], want[i].numbers[k], 1e-4 * (1 + std::abs(want[i].numbers[k])))
          << "code " << code << ", " << want[i].creator << " number " << k;
  }
}

TEST_F(ActionEffects, EveryCodeCallsItsCreatorWithItsPointSizeAndTurn) {
  const D3DXVECTOR3 T = kTarget, S = kSource;
  // With the target 6 along x and -8 along z from the source, this is atan2(8, 6) + pi/2, about
  // 2.498 radians.
  const double p = kPower, yaw = std::atan2(-(T.z - S.z), T.x - S.x) + kPi / 2;
  // One value serves every randomly turned row, since Make seeds again before each code.
  const double r = RandomYaw();
  // At d = 0.5 the point is 1.25 of the 10 units from the source toward the target, at x 4.75 and
  // z 11.
  const auto along = [&](float d) { return orvane::battle::place_along(T, S, d); };
  const D3DXVECTOR3 screen = TargetOnScreen();
  // Takes the first index of a pair and uses the next as the second, so 104 stands for 104 x 2 +
  // 105 = 313.
  const auto sized = [&](const char* name, uint32_t a) { return Call(name, T, {Size(a, a + 1)}); };
  const auto turned = [&](const char* name, uint32_t a) {
    return Call(name, T, {Size(a, a + 1), r});
  };
  const auto powered = [&](const char* name) { return Call(name, T, {p}); };
  // The row's position is its code, so a row put in the middle shifts every code after it. Code 0
  // makes two effects, the first sized 307 x 1.5 = 460.5. Code 16 uses a single entry without an
  // offset, 132 x 2 = 264. The fire breaths start at the target and carry the factor and the
  // source, while the drain starts at the source and carries the target's screen position and 2 x
  // 0.18 = 0.36.
  const std::vector<std::vector<RecordedEffect>> table = {
      {Call("CreateBallBillboard", T, {Size(102, 103) * 1.5}),
       Call("CreateCircleRings", T, {Size(102, 103), double(0xF0C85032), 1, 1.4})},
      {sized("CreateActionEffect01", 102)},
      {sized("CreateActionEffect02", 104)},
      {sized("CreateActionEffect03", 106)},
      {Call("CreateHitFlash", T, {0.15, Size(108, 109) * 1.4, double(0xC8C86432), 0.6, 0}),
       Call("CreateCircleRings", T, {Size(108, 109), double(0xF0C85032), 1, 1.0})},
      {sized("CreateActionEffect05", 110)},
      {turned("CreateActionEffect06", 112)},
      {turned("CreateActionEffect07", 114)},
      {turned("CreateActionEffect08", 116)},
      {turned("CreateActionEffect09", 118)},
      {turned("CreateActionEffect10", 120)},
      {turned("CreateActionEffect11", 122)},
      {turned("CreateActionEffect12", 124)},
      {turned("CreateActionEffect13", 126)},
      {sized("CreateBloodSplash", 128)},
      {sized("CreateBloodSplashLarge", 130)},
      {Call("CreateBallFlash", T, {132 * p})},
      {powered("CreateCircleModelEffect")},
      {powered("CreateSkillHit10")},
      {powered("CreateRotateAttack")},
      {powered("CreateSmokeBurst")},
      {powered("CreateSkillHit10Sound")},
      {Call("CreateSwordSkillShort", S, {p, yaw})},
      {Call("CreateSwordSkill", S, {p, yaw - 0.34906584})},
      {Call("CreateSwordSkill", S, {p, yaw + 0.34906584})},
      {powered("CreateQuennaSkill7")},
      {powered("CreateSwordSkill04")},
      {powered("CreateSwordSkill05")},
      {Call("CreateBurstHit", T, {p, -kPi / 10, 1, 0, 0, 0})},
      {Call("CreateBurstHit", T, {p, -kPi / 10, 1.4, p * 1.5, 1, 0})},
      {Call("CreateBurstHit", T, {p, kPi, 3, p * 2, 1, 1})},
      {powered("CreateThunderStrike")},
      {powered("CreateKnifeSkill")},
      {powered("CreateKnifeSkillRings")},
      {powered("CreateRotateBlow")},
      {Call("CreateWindBlade", T, {p, r})},
      {powered("CreateKnifeHit")},
      {powered("CreateSkillHit1")},
      {powered("CreateShearHit")},
      {powered("CreateConcentrate")},
      {powered("CreateRotateBlowBall")},
      {Call("CreateHitThrust2", along(0.5f), {p, yaw})},
      {Call("CreateIceNeedle", along(1.5f), {p, yaw})},
      {Call("CreateIceThrust", along(0.5f), {p, yaw})},
      {Call("CreateStoneThrust", along(0.5f), {p, yaw})},
      {Call("CreateGodPower", along(0.5f), {p, yaw})},
      {Call("CreateQuibStrike", T, {p, yaw})},
      {powered("CreateSakura")},
      {Call("CreatePirouBomb", T)},
      {Call("CreateVessaBomb", T)},
      {Call("CreateHitSpark", T, {p, double(0xC8FFFFFF)})},
      {Call("CreateHitSpark", T, {p, double(0xFAFF4040)})},
      {Call("CreateHitSpark", T, {p, double(0xFA40FF40)})},
      {Call("CreateHitSpark", T, {p, double(0xFA4040FF)})},
      {powered("CreateExplode")},
      {powered("CreateSmokePuff")},
      {powered("CreateSmoke")},
      {powered("CreateCombo")},
      {powered("CreateFire")},
      {powered("CreateFireBlue")},
      {Call("CreateFireBreath60", T, {kFactor, S.x, S.y, S.z, p})},
      {Call("CreateFireBreath61", T, {kFactor, S.x, S.y, S.z, p})},
      {Call("CreateFireBreath62", T, {kFactor, S.x, S.y, S.z, p})},
      {Call("CreateFireBreath63", T, {kFactor, S.x, S.y, S.z, p})},
      {Call("CreateLaser", S, {p, yaw})},
      {powered("CreateLastBomb")},
      {powered("CreateLastCurse")},
      {Call("CreateDrain", S, {screen.x, screen.y, p * 0.18, 0})},
      {Call("CreateGlaciation", T, {p / 9})},
      {Call("CreateThunderAttack", T, {p, 0.0})},
      {powered("CreateTornado")},
      {Call("CreateFireStorm", T, {p / 5})},
      {Call("CreateThunderAttack", T, {p, 1.0})},
      {powered("CreateBatPoison")},
      {powered("CreateRisingSparks")},
      {powered("CreateThunderBall")},
      {powered("CreateBatFailItem")},
      {powered("CreateDowner")},
      {powered("CreateDownerCode78")},
  };
  // Guards the indexing in the loop below and catches a row added or lost before it shows up as a
  // run of wrong codes.
  ASSERT_EQ(table.size(), 79u);
  for (int32_t code = 0; code < 79; ++code) ExpectSame(Make(code), table[size_t(code)], code);
  // 79 is the first code past the table and -1 lies below it; codes outside the range make
  // nothing.
  EXPECT_TRUE(Make(79).empty());
  EXPECT_TRUE(Make(-1).empty());
}

TEST_F(ActionEffects, PlacementFollowsTheLineFromTheSourceToTheTarget) {
  // Codes 0 and 1 share a size pair but make different effects.
  EXPECT_EQ(Make(0)[1].numbers[3], Make(1)[0].numbers[3]);
  EXPECT_NE(Make(0)[0].creator, Make(1)[0].creator);
  // The sword turns 20 degrees to either side of the line.
  const double left = Make(23)[0].numbers[4], right = Make(24)[0].numbers[4];
  // Number 4 is the turn, after the three of the point and the power. The two sides differ by 40
  // degrees, about 0.698 radians, and their middle is the plain angle of the line.
  EXPECT_NEAR(right - left, 2 * 0.34906584, 1e-5);
  EXPECT_NEAR((left + right) / 2, orvane::battle::effect_angle(kTarget, kSource), 1e-5);
  // A target straight along +x from the source: the effect faces a quarter turn.
  EXPECT_NEAR(orvane::battle::effect_angle({5, 0, 0}, {0, 0, 0}), kPi / 2, 1e-6);
  // Along the way: 2.5 d toward the target, never behind the source.
  const D3DXVECTOR3 ahead = orvane::battle::place_along({10, 0, 0}, {0, 0, 0}, 1.5f);
  // 2.5 x 1.5 = 3.75 units from the source, on the way to x = 10.
  EXPECT_FLOAT_EQ(ahead.x, 3.75f);
  // A negative distance is held at the source instead of going to x = -2.5.
  EXPECT_FLOAT_EQ(orvane::battle::place_along({10, 0, 0}, {0, 0, 0}, -1).x, 0);
  // Coinciding points put codes 41 to 45 on the source.
  for (int32_t code = 41; code <= 45; ++code) {
    // With target and source at one point the line has no direction. A division by its zero length
    // would give NaN, which fails the equality checks below.
    const std::vector<RecordedEffect> made = Make(code, kSource, kSource);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].numbers[0], kSource.x) << code;
    EXPECT_EQ(made[0].numbers[2], kSource.z) << code;
  }
}

TEST_F(ActionEffects, DrainsHealInTheOrderQueuedOneForEachArrivingVisual) {
  auto healer = std::make_shared<unit_t>(battle_, 1);
  healer->max_hp = 100, healer->hp = 10;
  // True means that a visual was made and the heal waits in the queue, so the healer's 10 points
  // do not change yet.
  EXPECT_TRUE(battle_->queue_drain(Spot(kTarget), Spot(kSource), healer, 5));
  auto other = std::make_shared<unit_t>(battle_, 1);
  other->max_hp = 100, other->hp = 20;
  EXPECT_TRUE(battle_->queue_drain(Spot(kTarget), Spot(kSource), other, 7));
  EXPECT_FALSE(battle_->queue_drain(Spot(kTarget), Spot(kSource), other, 0)) << "nothing to heal";
  // Two entries and two visuals for three calls: the call with nothing to heal added neither.
  EXPECT_EQ(battle_->drain_queue.size(), 2u);
  EXPECT_EQ(RecordedEffects().size(), 2u);
  EXPECT_EQ(RecordedEffects()[0].creator, "CreateDrain");
  // Number 5 follows the point and the two screen coordinates. At power 1 it is 0.18, against 0.36
  // for the power 2 of the code table.
  EXPECT_FLOAT_EQ(RecordedEffects()[0].numbers[5], 0.18f) << "power 1";

  // Each call pays the oldest entry alone: the first unit goes from 10 to 15, while the second
  // stays at 20 until its own visual arrives.
  battle_->apply_queued_drain();
  EXPECT_FLOAT_EQ(healer->hp, 15);
  EXPECT_FLOAT_EQ(other->hp, 20);
  other->hp = 0.5f;  // fell before its drain arrived: the heal is lost
  battle_->apply_queued_drain();
  // A paid heal would have made this 7.5. The entry is not kept for later either, as the queue is
  // empty at the end.
  EXPECT_FLOAT_EQ(other->hp, 0.5f);
  battle_->apply_queued_drain();  // an empty queue pays nothing
  EXPECT_TRUE(battle_->drain_queue.empty());
}

TEST_F(ActionEffects, DrainWithoutAVisualHealsAtOnce) {
  // From here the recording creators make no visual, so no arrival could ever trigger the queued
  // heal.
  skill_effects_test::CreatorsMake() = false;
  auto healer = std::make_shared<unit_t>(battle_, 1);
  healer->max_hp = 100, healer->hp = 10;
  // False here does not mean that nothing was healed: the 5 points are paid within the call,
  // taking the unit from 10 to 15.
  EXPECT_FALSE(battle_->queue_drain(Spot(kTarget), Spot(kSource), healer, 5));
  EXPECT_FLOAT_EQ(healer->hp, 15);
  EXPECT_TRUE(battle_->drain_queue.empty()) << "nothing waits for a visual that never comes";
  // The immediate heal follows the same rule as the queued one: a unit at 0 stays at 0 instead of
  // rising to 5.
  healer->hp = 0;
  battle_->queue_drain(Spot(kTarget), Spot(kSource), healer, 5);
  EXPECT_FLOAT_EQ(healer->hp, 0) << "a fallen unit is not raised";
}

}  // namespace
}  // namespace battle_test

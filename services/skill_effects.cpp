// Interim bodies of the skill effects' services: the effect light list and the camera key track
// are empty and no creator makes an effect.
#include "services/skill_effects.h"

namespace {

// Supplies a complete table of effect calls that draw nothing and keep no state. A few shared
// stubs stand behind the creator and spawner slots: one group answers false, another an empty
// handle, the last returns nothing. Being templates, most of them take whatever parameter list the
// slot they are assigned to declares. The accessor builds the table at its first call and then
// hands out the same object.
template <typename... Arguments>
bool MadeNothing(Arguments...) {
  // False means no effect was made, and callers may act on it: after a false from
  // `CreateItemBoxLight` the caller delivers the item itself.
  return false;
}
// Not a template, so it fits only slots taking a point and one float. The empty braces give index
// 0 and serial 0; the serial of 0 is what marks "none", since an index of 0 alone could be a table
// place.
effect_handle_t MadeNoEffect(const D3DXVECTOR3&, float) { return {}; }

// The same empty handle for slots of differing parameter lists, such as the four parameters of
// `CreateHealing` and the three of `CreateUpper`.
template <typename... Arguments>
effect_handle_t NoEffect(Arguments...) {
  return {};
}

// For the streams that report no result; a slot returning bool or a handle would not accept it.
template <typename... Arguments>
void SpawnNothing(Arguments...) {}

}  // namespace

skill_effects_services& SkillEffectsServices() {
  // The parameter pack is deduced from each member's pointer type: for `CreatePopup` it becomes
  // one `const D3DXVECTOR3&`, for `CreateHitSpark` that reference, a float and a uint32_t.
  // Designated initializers must keep the header's declaration order, and a member left out here
  // would be a null pointer, so a new slot needs its line in the matching place.
  static skill_effects_services table{
      .ApplyEffectLights = [] {},
      .StepCameraTrack = [](double) {},
      .ClearCameraTrack = [] {},
      .CreateBatFailItem = MadeNothing,
      .CreateBatPoison = MadeNothing,
      .CreateCircleModelEffect = MadeNothing,
      .CreateCombo = MadeNothing,
      .CreateConcentrate = MadeNothing,
      .CreateDowner = MadeNothing,
      .CreateDownerCode78 = MadeNothing,
      .CreateExplode = MadeNothing,
      .CreateFire = MadeNothing,
      .CreateFireBlue = MadeNothing,
      .CreateKnifeHit = MadeNothing,
      .CreateKnifeSkill = MadeNothing,
      .CreateKnifeSkillRings = MadeNothing,
      .CreateLastBomb = MadeNoEffect,
      .CreateLastCurse = MadeNoEffect,
      .CreateQuennaSkill7 = MadeNothing,
      .CreateRisingSparks = MadeNothing,
      .CreateRotateAttack = MadeNothing,
      .CreateRotateBlow = MadeNothing,
      .CreateRotateBlowBall = MadeNothing,
      .CreateSakura = MadeNothing,
      .CreateShearHit = MadeNothing,
      .CreateSkillHit1 = MadeNothing,
      .CreateSkillHit10 = MadeNothing,
      .CreateSkillHit10Sound = MadeNothing,
      .CreateSmoke = MadeNothing,
      .CreateSmokeBurst = MadeNothing,
      .CreateSmokePuff = MadeNothing,
      .CreateSwordSkill04 = MadeNothing,
      .CreateSwordSkill05 = MadeNothing,
      .CreateThunderBall = MadeNothing,
      .CreateThunderStrike = MadeNothing,
      .CreateTornado = MadeNothing,
      .CreateActionEffect01 = MadeNothing,
      .CreateActionEffect02 = MadeNothing,
      .CreateActionEffect03 = MadeNothing,
      .CreateActionEffect05 = MadeNothing,
      .CreateBallBillboard = MadeNothing,
      .CreateBallFlash = MadeNothing,
      .CreateBallSpray = MadeNothing,
      .CreateBloodSplash = MadeNothing,
      .CreateBloodSplashLarge = MadeNothing,
      .CreateCure = MadeNothing,
      .CreateFireStorm = MadeNothing,
      .CreateGlaciation = MadeNothing,
      .CreateActionEffect06 = MadeNothing,
      .CreateActionEffect07 = MadeNothing,
      .CreateActionEffect08 = MadeNothing,
      .CreateActionEffect09 = MadeNothing,
      .CreateActionEffect10 = MadeNothing,
      .CreateActionEffect11 = MadeNothing,
      .CreateActionEffect12 = MadeNothing,
      .CreateActionEffect13 = MadeNothing,
      .CreateGodPower = MadeNothing,
      .CreateHitThrust2 = MadeNothing,
      .CreateIceNeedle = MadeNothing,
      .CreateIceThrust = MadeNothing,
      .CreateLaser = MadeNothing,
      .CreateQuibStrike = MadeNothing,
      .CreateStoneThrust = MadeNothing,
      .CreateSwordSkill = MadeNothing,
      .CreateSwordSkillShort = MadeNothing,
      .CreateWindBlade = MadeNothing,
      .CreatePirouBomb = MadeNothing,
      .CreateVessaBomb = MadeNothing,
      .CreateFireBreath60 = MadeNothing,
      .CreateFireBreath61 = MadeNothing,
      .CreateFireBreath62 = MadeNothing,
      .CreateFireBreath63 = MadeNothing,
      .CreateBurstHit = MadeNothing,
      .CreateCircleRings = MadeNothing,
      .CreateHitFlash = MadeNothing,
      .CreateHitSpark = MadeNothing,
      .CreateThunderAttack = MadeNothing,
      .CreateDrain = MadeNothing,
      .CreateItemBoxLight = MadeNothing,
      .CreatePopup = MadeNothing,
      .CreateDamagePopup = MadeNothing,
      .CreateHealPopup = MadeNothing,
      .CreateHealing = NoEffect,
      .CreateHealingVariant = NoEffect,
      .CreateUpper = NoEffect,
      .CreateCureEffect = NoEffect,
      .CreateCureBadStatus = NoEffect,
      .CreateDownerEffect = NoEffect,
      .CreateBatPoisonEffect = NoEffect,
      .CreateBatFailItemEffect = NoEffect,
      .SpawnPoisonBubbles = SpawnNothing,
      .SpawnConfusionMarks = SpawnNothing,
      .SpawnParalysisSparks = SpawnNothing,
      .SpawnStatusSmoke = SpawnNothing,
      .SpawnStatDownStreaks = SpawnNothing,
      .SpawnStatusSparkle = SpawnNothing,
      .CreateRingPulse = MadeNothing,
      .CreateRingTrail = MadeNothing,
      .SpawnEmberRing = MadeNothing,
  };
  // A reference to the static table, not a copy: an entry replaced through it stays replaced for
  // later callers.
  return table;
}

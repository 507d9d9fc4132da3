/*
 * Fills the skill-effect service table with the functions that build the effects, so that callers
 * can reach them through the table without including the effect headers.
 * InstallSkillEffectServices takes the table by reference, assigns its entries and passes the same
 * table on to InstallUnitStatusEffects for the status, heal and gauge ones. Most entries are plain
 * function assignments; small lambdas without captures stand where the arguments or the result
 * need adapting. Each assignment replaces what the entry held before, so an installer that runs
 * later and sets the same entry wins.
 */
#include "efEffect/install_skill_effects.h"

#include "efEffect/action_effects.h"
#include "efEffect/battle_status_effects.h"
#include "efEffect/bombs.h"
#include "efEffect/burst_hit.h"
#include "efEffect/camera_track.h"
#include "efEffect/combo.h"
#include "efEffect/concentrate.h"
#include "efEffect/cure_bad_status.h"
#include "efEffect/cure_upper.h"
#include "efEffect/drain_beam.h"
#include "efEffect/effect_lights.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/event_effects.h"
#include "efEffect/explode.h"
#include "efEffect/fire.h"
#include "efEffect/fire_breath.h"
#include "efEffect/glaciation.h"
#include "efEffect/god_power_sakura.h"
#include "efEffect/healing.h"
#include "efEffect/hit_parts.h"
#include "efEffect/hit_spark.h"
#include "efEffect/ice_needle.h"
#include "efEffect/knife_combos.h"
#include "efEffect/knife_skill.h"
#include "efEffect/last_attacks.h"
#include "efEffect/light_pillar.h"
#include "efEffect/popup.h"
#include "efEffect/quib_strike.h"
#include "efEffect/ring_pulse.h"
#include "efEffect/rotate_attack.h"
#include "efEffect/rotate_blow.h"
#include "efEffect/shear_hit.h"
#include "efEffect/skill_hit1.h"
#include "efEffect/skill_hit10.h"
#include "efEffect/smoke.h"
#include "efEffect/status_visuals.h"
#include "efEffect/sword_combos.h"
#include "efEffect/sword_skill.h"
#include "efEffect/thrust.h"
#include "efEffect/thunder_attack.h"
#include "efEffect/tornado.h"
#include "scene/effects/effect_table.h"
#include "services/skill_effects.h"

namespace {

// The handle the units keep of a task they attach; none when it was not made.
effect_handle_t InstallSkillEffectsHandleOf(const CEffect* task) {
  // The null test must come first because EffectHandleOf is given the task by reference. A failed
  // start thus reaches the unit as a value-initialised handle, and the Start functions can simply
  // return null.
  return task != nullptr ? EffectHandleOf(*task) : effect_handle_t{};
}

// The status, heal and gauge effects a unit shows of what it was given.
void InstallUnitStatusEffects(skill_effects_services& table) {
  // Cure, downer, poison and failed item each have two entries: the plain creator assigned here
  // and an entry ending in Effect below, which returns a handle to the started task. They are
  // separate slots, so changing one leaves the other as it was.
  table.CreateBatPoison = CreateBatPoison;
  table.CreateRisingSparks = CreateRisingSparks;
  table.CreateThunderBall = CreateThunderBall;
  table.CreateBatFailItem = CreateBatFailItem;
  table.CreateDowner = CreateDowner;
  table.CreateCure = CreateCure;
  // StartHealing returns the task itself, while the entry promises a handle, so the lambda
  // converts the result. The other handle entries below follow the same pattern, and a new one
  // should too, or the null case is lost.
  table.CreateHealing = [](const D3DXVECTOR3& point, float radius, float height, float scale,
                           int32_t ticks, float flash) {
    return InstallSkillEffectsHandleOf(StartHealing(point, radius, height, scale, ticks, flash));
  };
  // Takes one variant number in place of the scale, ticks and flash of CreateHealing, and hands it
  // on as given; what the number selects is settled in StartHealingVariant.
  table.CreateHealingVariant = [](const D3DXVECTOR3& point, float radius, float height,
                                  int32_t variant) {
    return InstallSkillEffectsHandleOf(StartHealingVariant(point, radius, height, variant));
  };
  table.CreateUpper = [](const D3DXVECTOR3& point, float size, uint32_t colour) {
    return InstallSkillEffectsHandleOf(StartUpper(point, size, colour));
  };
  // Passes `finish` through untouched; the plain CreateCure entry above is assigned separately and
  // does not go through StartCure here.
  table.CreateCureEffect = [](const D3DXVECTOR3& point, float size, uint32_t colour, bool finish) {
    return InstallSkillEffectsHandleOf(StartCure(point, size, colour, finish));
  };
  table.CreateCureBadStatus = [](const D3DXVECTOR3& point, float strength, uint32_t colour) {
    return InstallSkillEffectsHandleOf(StartCureBadStatus(point, strength, colour));
  };
  table.CreateDownerEffect = [](const D3DXVECTOR3& point, float size, uint32_t colour) {
    return InstallSkillEffectsHandleOf(StartDowner(point, size, colour));
  };
  table.CreateBatPoisonEffect = [](const D3DXVECTOR3& point, float size) {
    return InstallSkillEffectsHandleOf(StartBatPoison(point, size));
  };
  table.CreateBatFailItemEffect = [](const D3DXVECTOR3& point, float size) {
    return InstallSkillEffectsHandleOf(StartBatFailItem(point, size));
  };
  // These spawners are assigned as they are, without the handle conversion, so a unit gets no
  // handle from this function's helper for what they spawn.
  table.SpawnPoisonBubbles = SpawnPoisonBubbles;
  table.SpawnConfusionMarks = SpawnConfusionMarks;
  table.SpawnParalysisSparks = SpawnParalysisSparks;
  table.SpawnStatusSmoke = SpawnStatusSmoke;
  table.SpawnStatDownStreaks = SpawnStatDownStreaks;
  table.SpawnStatusSparkle = SpawnStatusSparkle;
}

}  // namespace

void InstallSkillEffectServices() {
  // Must stay a reference: with a copy, the assignments below would be lost when the function
  // returns.
  skill_effects_services& table = SkillEffectsServices();
  table.ApplyEffectLights = ApplyEffectLights;
  // A direct assignment builds only while the creator's signature fits the entry, so a changed
  // parameter list shows up here at compile time. Where the two must differ, add a lambda like the
  // one for CreateHitFlash.
  table.CreateActionEffect01 = CreateActionEffect01;
  table.CreateActionEffect02 = CreateActionEffect02;
  table.CreateActionEffect03 = CreateActionEffect03;
  table.CreateActionEffect05 = CreateActionEffect05;
  table.CreateActionEffect06 = CreateActionEffect06;
  table.CreateActionEffect07 = CreateActionEffect07;
  table.CreateActionEffect08 = CreateActionEffect08;
  table.CreateActionEffect09 = CreateActionEffect09;
  table.CreateActionEffect10 = CreateActionEffect10;
  table.CreateActionEffect11 = CreateActionEffect11;
  table.CreateBloodSplash = CreateBloodSplash;
  table.CreateBloodSplashLarge = CreateBloodSplashLarge;
  table.CreateBallBillboard = CreateBallBillboard;
  table.CreateBallFlash = CreateBallFlash;
  table.CreateCircleRings = CreateCircleRings;
  // Gives the entry its own parameter list, with life and delay as floats. The arguments are
  // passed in the same order and convert at the call if CreateHitFlash takes another number type.
  table.CreateHitFlash = [](const D3DXVECTOR3& point, float width, float length, uint32_t colour,
                            float life, float delay) {
    return CreateHitFlash(point, width, length, colour, life, delay);
  };
  table.CreateExplode = CreateExplode;
  table.CreateSmokePuff = CreateSmokePuff;
  table.CreateSmoke = CreateSmoke;
  table.CreateFire = CreateFire;
  table.CreateFireBlue = CreateFireBlue;
  table.CreateFireBreath60 = CreateFireBreath60;
  table.CreateFireBreath61 = CreateFireBreath61;
  table.CreateFireBreath62 = CreateFireBreath62;
  table.CreateFireBreath63 = CreateFireBreath63;
  table.CreateHitSpark = CreateHitSpark;
  table.CreateCombo = CreateCombo;
  table.CreateRingPulse = CreateRingPulse;
  table.CreateBallSpray = CreateBallSpray;
  table.CreateGlaciation = CreateGlaciation;
  // Returns whether the row was started; a power or facing that is not usable is turned down
  // inside the creator, so the entry needs no check of its own.
  table.CreateIceNeedle = CreateIceNeedle;
  table.CreatePirouBomb = CreatePirouBomb;
  table.CreateVessaBomb = CreateVessaBomb;
  table.SpawnEmberRing = SpawnEmberRing;
  table.CreateTornado = CreateTornado;
  table.CreateFireStorm = CreateFireStorm;
  table.CreateThunderAttack = CreateThunderAttack;
  table.CreateThunderStrike = CreateThunderStrike;
  table.CreateActionEffect12 = CreateActionEffect12;
  table.CreateActionEffect13 = CreateActionEffect13;
  table.CreateSmokeBurst = CreateSmokeBurst;
  table.CreateSkillHit10Sound = CreateSkillHit10Sound;
  table.CreateSwordSkill04 = CreateSwordSkill04;
  table.CreateSwordSkill05 = CreateSwordSkill05;
  table.CreateWindBlade = CreateWindBlade;
  table.CreateKnifeHit = CreateKnifeHit;
  table.CreateRotateBlowBall = CreateRotateBlowBall;
  table.CreateGodPower = CreateGodPower;
  table.CreateSakura = CreateSakura;
  table.CreateDownerCode78 = CreateDownerCode78;
  table.StepCameraTrack = StepCameraTrack;
  table.ClearCameraTrack = ClearCameraTrack;
  table.CreatePopup = CreatePopup;
  table.CreateDamagePopup = CreateDamagePopup;
  table.CreateHealPopup = CreateHealPopup;
  table.CreateRotateAttack = CreateRotateAttack;
  table.CreateSwordSkillShort = CreateSwordSkillShort;
  table.CreateSwordSkill = CreateSwordSkill;
  table.CreateQuennaSkill7 = CreateQuennaSkill7;
  table.CreateBurstHit = CreateBurstHit;
  // The plain knife skill starts a single slash task, while the entry below adds rings and the
  // burst before its slash. CreateKnifeSkillRings calls CreateKnifeSkillBurst itself, so the burst
  // gets no entry in this function.
  table.CreateKnifeSkill = CreateKnifeSkill;
  table.CreateKnifeSkillRings = CreateKnifeSkillRings;
  table.CreateRotateBlow = CreateRotateBlow;
  table.CreateSkillHit1 = CreateSkillHit1;
  table.CreateShearHit = CreateShearHit;
  table.CreateConcentrate = CreateConcentrate;
  table.CreateCircleModelEffect = CreateCircleModelEffect;
  table.CreateSkillHit10 = CreateSkillHit10;
  table.CreateQuibStrike = CreateQuibStrike;
  table.CreateHitThrust2 = CreateHitThrust2;
  table.CreateIceThrust = CreateIceThrust;
  table.CreateStoneThrust = CreateStoneThrust;
  table.CreateLaser = CreateLaser;
  table.CreateLastBomb = CreateLastBomb;
  table.CreateLastCurse = CreateLastCurse;
  table.CreateRingTrail = CreateRingTrail;
  table.CreateDrain = CreateDrain;
  // The service passes one struct and the creator takes separate values, so the fields are
  // unpacked here. A field added to the struct reaches the effect only once it is also passed on
  // in this call.
  table.CreateItemBoxLight = [](const item_box_light_t& light) {
    return CreateItemBoxLight(light.start, light.target_x, light.target_y, light.size);
  };
  // Sets entries that none of the lines above touch, so it makes no difference whether this call
  // comes first or last.
  InstallUnitStatusEffects(table);
}

// A skill-effect table whose every creator records its name and its numbers (a point as three) and
// answers as told, installed for the life of the guard and the original table put back after it.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "services/skill_effects.h"

namespace skill_effects_test {

// One call of a creator. The numbers stand in the order of the arguments, and a point takes three
// places, so in a call with a point and then a size the size is at index 3.
struct RecordedEffect {
  std::string creator;
  std::vector<double> numbers;
};

// The calls in the order they were made. The recorders are plain functions put into the table and
// can carry no state of their own, so they all write to this one shared list.
inline std::vector<RecordedEffect>& RecordedEffects() {
  static std::vector<RecordedEffect> calls;
  return calls;
}
// What every creator answers: whether it made its task.
inline bool& CreatorsMake() {
  // To see how code copes with a failed effect, set this to false after the guard is made, since
  // the guard's constructor sets it back to true.
  static bool make = true;
  return make;
}

namespace detail {

inline void Append(std::vector<double>& numbers, const D3DXVECTOR3& v) {
  numbers.insert(numbers.end(), {v.x, v.y, v.z});
}
// Of a light only its start point is recorded, as three numbers.
inline void Append(std::vector<double>& numbers, const item_box_light_t& light) {
  Append(numbers, light.start);
}
// Takes integers, floats and bools, a bool being recorded as 1 or 0. An argument type that none of
// these overloads accepts needs one of its own before its creator can be installed.
template <typename T>
requires std::is_arithmetic_v<T>
void Append(std::vector<double>& numbers, T x) { numbers.push_back(static_cast<double>(x)); }

template <int I>
const char*& CreatorName() {
  static const char* name = nullptr;
  return name;
}
// The recorder behind the slots of all three kinds. The fold appends the arguments from left to
// right, which keeps the numbers in argument order, and a creator without arguments leaves the
// list empty. The call is recorded even when the answer is that no task was made.
template <int I, typename... A>
bool Record(A... arguments) {
  RecordedEffect call{CreatorName<I>(), {}};
  (Append(call.numbers, arguments), ...);
  RecordedEffects().push_back(std::move(call));
  return CreatorsMake();
}
// A is deduced from the slot's own type, so the recorder always has the signature its caller
// expects, and a changed signature needs no change here. The slot's return type picks among the
// three Install overloads: bool, handle or nothing.
template <int I, typename... A>
void Install(bool (*&slot)(A...), const char* name) {
  // The name is set before the slot, because Record builds a string from it and a null name would
  // be undefined behaviour.
  CreatorName<I>() = name;
  slot = &Record<I, A...>;
}
// Makers answer a handle of index 1 when they make their task; spawners answer nothing.
template <int I, typename... A>
effect_handle_t RecordMaker(A... arguments) {
  // Every maker that succeeds returns the same handle, so effects can be told apart by their
  // recorded calls but not by their handles.
  return Record<I>(arguments...) ? effect_handle_t{1, 1} : effect_handle_t{};
}
template <int I, typename... A>
void Install(effect_handle_t (*&slot)(A...), const char* name) {
  CreatorName<I>() = name;
  slot = &RecordMaker<I, A...>;
}
template <int I, typename... A>
void RecordSpawner(A... arguments) {
  // The answer is dropped, so CreatorsMake has no influence on a spawner.
  Record<I>(arguments...);
}
template <int I, typename... A>
void Install(void (*&slot)(A...), const char* name) {
  CreatorName<I>() = name;
  slot = &RecordSpawner<I, A...>;
}

}  // namespace detail

// Make the guard before the code under test uses the table, and let it live until that code is
// done. A guard inside another puts the outer one's recorders back at its end, but both share the
// one list of calls, which the inner one clears when it is made.
class RecordingSkillEffects {
 public:
  // The table is copied before the first Install, while it still holds the functions to be put
  // back.
  RecordingSkillEffects() : saved_(SkillEffectsServices()) {
    skill_effects_services& t = SkillEffectsServices();
    // Each slot needs a number of its own. Two slots with the same number would share one
    // CreatorName, and the calls of both would be recorded under the name installed last. Beyond
    // that the numbers carry no meaning.
    detail::Install<0>(t.CreateBatFailItem, "CreateBatFailItem");
    detail::Install<1>(t.CreateBatPoison, "CreateBatPoison");
    detail::Install<2>(t.CreateCircleModelEffect, "CreateCircleModelEffect");
    detail::Install<3>(t.CreateCombo, "CreateCombo");
    detail::Install<4>(t.CreateConcentrate, "CreateConcentrate");
    detail::Install<5>(t.CreateDowner, "CreateDowner");
    detail::Install<6>(t.CreateDownerCode78, "CreateDownerCode78");
    detail::Install<7>(t.CreateExplode, "CreateExplode");
    detail::Install<8>(t.CreateFire, "CreateFire");
    detail::Install<9>(t.CreateFireBlue, "CreateFireBlue");
    detail::Install<10>(t.CreateKnifeHit, "CreateKnifeHit");
    detail::Install<11>(t.CreateKnifeSkill, "CreateKnifeSkill");
    detail::Install<12>(t.CreateKnifeSkillRings, "CreateKnifeSkillRings");
    detail::Install<13>(t.CreateLastBomb, "CreateLastBomb");
    detail::Install<14>(t.CreateLastCurse, "CreateLastCurse");
    detail::Install<15>(t.CreateQuennaSkill7, "CreateQuennaSkill7");
    detail::Install<16>(t.CreateRisingSparks, "CreateRisingSparks");
    detail::Install<17>(t.CreateRotateAttack, "CreateRotateAttack");
    detail::Install<18>(t.CreateRotateBlow, "CreateRotateBlow");
    detail::Install<19>(t.CreateRotateBlowBall, "CreateRotateBlowBall");
    detail::Install<20>(t.CreateSakura, "CreateSakura");
    detail::Install<21>(t.CreateShearHit, "CreateShearHit");
    detail::Install<22>(t.CreateSkillHit1, "CreateSkillHit1");
    detail::Install<23>(t.CreateSkillHit10, "CreateSkillHit10");
    detail::Install<24>(t.CreateSkillHit10Sound, "CreateSkillHit10Sound");
    detail::Install<25>(t.CreateSmoke, "CreateSmoke");
    detail::Install<26>(t.CreateSmokeBurst, "CreateSmokeBurst");
    detail::Install<27>(t.CreateSmokePuff, "CreateSmokePuff");
    detail::Install<28>(t.CreateSwordSkill04, "CreateSwordSkill04");
    detail::Install<29>(t.CreateSwordSkill05, "CreateSwordSkill05");
    detail::Install<30>(t.CreateThunderBall, "CreateThunderBall");
    detail::Install<31>(t.CreateThunderStrike, "CreateThunderStrike");
    detail::Install<32>(t.CreateTornado, "CreateTornado");
    detail::Install<33>(t.CreateActionEffect01, "CreateActionEffect01");
    detail::Install<34>(t.CreateActionEffect02, "CreateActionEffect02");
    detail::Install<35>(t.CreateActionEffect03, "CreateActionEffect03");
    detail::Install<36>(t.CreateActionEffect05, "CreateActionEffect05");
    detail::Install<37>(t.CreateBallBillboard, "CreateBallBillboard");
    detail::Install<38>(t.CreateBallFlash, "CreateBallFlash");
    detail::Install<39>(t.CreateBallSpray, "CreateBallSpray");
    detail::Install<40>(t.CreateBloodSplash, "CreateBloodSplash");
    detail::Install<41>(t.CreateBloodSplashLarge, "CreateBloodSplashLarge");
    detail::Install<42>(t.CreateCure, "CreateCure");
    detail::Install<43>(t.CreateFireStorm, "CreateFireStorm");
    detail::Install<44>(t.CreateGlaciation, "CreateGlaciation");
    detail::Install<45>(t.CreateActionEffect06, "CreateActionEffect06");
    detail::Install<46>(t.CreateActionEffect07, "CreateActionEffect07");
    detail::Install<47>(t.CreateActionEffect08, "CreateActionEffect08");
    detail::Install<48>(t.CreateActionEffect09, "CreateActionEffect09");
    detail::Install<49>(t.CreateActionEffect10, "CreateActionEffect10");
    detail::Install<50>(t.CreateActionEffect11, "CreateActionEffect11");
    detail::Install<51>(t.CreateActionEffect12, "CreateActionEffect12");
    detail::Install<52>(t.CreateActionEffect13, "CreateActionEffect13");
    detail::Install<53>(t.CreateGodPower, "CreateGodPower");
    detail::Install<54>(t.CreateHitThrust2, "CreateHitThrust2");
    detail::Install<55>(t.CreateIceNeedle, "CreateIceNeedle");
    detail::Install<56>(t.CreateIceThrust, "CreateIceThrust");
    detail::Install<57>(t.CreateLaser, "CreateLaser");
    detail::Install<58>(t.CreateQuibStrike, "CreateQuibStrike");
    detail::Install<59>(t.CreateStoneThrust, "CreateStoneThrust");
    detail::Install<60>(t.CreateSwordSkill, "CreateSwordSkill");
    detail::Install<61>(t.CreateSwordSkillShort, "CreateSwordSkillShort");
    detail::Install<62>(t.CreateWindBlade, "CreateWindBlade");
    detail::Install<63>(t.CreatePirouBomb, "CreatePirouBomb");
    detail::Install<64>(t.CreateVessaBomb, "CreateVessaBomb");
    detail::Install<65>(t.CreateFireBreath60, "CreateFireBreath60");
    detail::Install<66>(t.CreateFireBreath61, "CreateFireBreath61");
    detail::Install<67>(t.CreateFireBreath62, "CreateFireBreath62");
    detail::Install<68>(t.CreateFireBreath63, "CreateFireBreath63");
    detail::Install<69>(t.CreateBurstHit, "CreateBurstHit");
    detail::Install<70>(t.CreateCircleRings, "CreateCircleRings");
    detail::Install<71>(t.CreateHitFlash, "CreateHitFlash");
    detail::Install<72>(t.CreateHitSpark, "CreateHitSpark");
    detail::Install<73>(t.CreateThunderAttack, "CreateThunderAttack");
    detail::Install<74>(t.CreateDrain, "CreateDrain");
    detail::Install<75>(t.CreateItemBoxLight, "CreateItemBoxLight");
    detail::Install<76>(t.CreatePopup, "CreatePopup");
    detail::Install<77>(t.CreateRingPulse, "CreateRingPulse");
    detail::Install<78>(t.CreateRingTrail, "CreateRingTrail");
    detail::Install<79>(t.SpawnEmberRing, "SpawnEmberRing");
    detail::Install<80>(t.CreateHealing, "CreateHealing");
    detail::Install<81>(t.CreateHealingVariant, "CreateHealingVariant");
    detail::Install<82>(t.CreateUpper, "CreateUpper");
    detail::Install<83>(t.CreateCureEffect, "CreateCureEffect");
    detail::Install<84>(t.CreateCureBadStatus, "CreateCureBadStatus");
    detail::Install<85>(t.CreateDownerEffect, "CreateDownerEffect");
    detail::Install<86>(t.CreateBatPoisonEffect, "CreateBatPoisonEffect");
    detail::Install<87>(t.CreateBatFailItemEffect, "CreateBatFailItemEffect");
    detail::Install<88>(t.SpawnPoisonBubbles, "SpawnPoisonBubbles");
    detail::Install<89>(t.SpawnConfusionMarks, "SpawnConfusionMarks");
    detail::Install<90>(t.SpawnParalysisSparks, "SpawnParalysisSparks");
    detail::Install<91>(t.SpawnStatusSmoke, "SpawnStatusSmoke");
    detail::Install<92>(t.SpawnStatDownStreaks, "SpawnStatDownStreaks");
    // The numbers 0 to 93 are taken, so another slot goes on from 94. A slot without an Install
    // line keeps its original function, and calls to it are not recorded.
    detail::Install<93>(t.SpawnStatusSparkle, "SpawnStatusSparkle");
    // Calls and an answer left over from an earlier guard must not reach this one's test.
    RecordedEffects().clear();
    CreatorsMake() = true;
  }
  // Only the table is put back. The recorded calls stay and can still be read until the next guard
  // is made.
  ~RecordingSkillEffects() { SkillEffectsServices() = saved_; }
  // A copy would put the table back at its own end, while the first guard was still meant to be
  // recording.
  RecordingSkillEffects(const RecordingSkillEffects&) = delete;
  RecordingSkillEffects& operator=(const RecordingSkillEffects&) = delete;

 private:
  // A whole copy of the table, not a reference, since the Install calls overwrite the shared one
  // in place.
  skill_effects_services saved_;
};

}  // namespace skill_effects_test

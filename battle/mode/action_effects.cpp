// The action-effect dispatcher: each of the 79 effect codes of a battle action made by its skill
// effect at the target or the source, sized from the action's power.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "battle/mode/battle_system.h"
#include "battle/mode/effect_placement.h"
#include "core/random.h"
#include "gamedata/btl_config.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// 20 x pi / 180, the turn to either side in codes 23 and 24.
constexpr float kTwentyDegrees = 0.34906584f;

// One action effect as its maker sees it: both world points, the power and the factor, and the
// battle's view for a screen point.
struct action_effect_call_t {
  // Both points are already in world space when a maker runs; create_action_effect converts them
  // from field locations.
  D3DXVECTOR3 target;
  D3DXVECTOR3 source;
  float power = 0;
  double factor = 0;
  // Read by code 67 alone, through target_on_screen, and never null when create_action_effect
  // builds the call.
  const field::system_t* view = nullptr;
  int64_t drain_id = 0;  // the queued drain a code-67 visual pays; 0 none

  // btlConfig[a] x power + btlConfig[b].
  float size(uint32_t a, uint32_t b) const { return btl_config_linear(a, power, b); }
  float yaw() const { return effect_angle(target, source); }
  D3DXVECTOR3 along(float d) const { return place_along(target, source, d); }
  // Within a quarter turn around 0.
  static float random_yaw() { return (RandomFloat() - 0.5f) * kPi / 2; }
  // The target's point on the screen the field was last drawn to.
  D3DXVECTOR3 target_on_screen() const {
    D3DXVECTOR3 screen;
    D3DXMATRIX world;
    // The target is already a world point, so the world matrix must be identity or it would be
    // transformed twice.
    D3DXMatrixIdentity(&world);
    // Uses the viewport and matrices captured when the field was drawn, not the device's present
    // ones, which other drawing may have changed since.
    D3DXVec3Project(&screen, &target, &view->captured_viewport, &view->captured_projection,
                    &view->captured_view, &world);
    return screen;
  }
};

using action_effect_maker_t = bool (*)(const action_effect_call_t& c);

// Asked for at each use rather than kept, so makers work with whatever the table holds when the
// effect is made.
skill_effects_services& fx() { return SkillEffectsServices(); }

constexpr uint32_t kRingColour = 0xF0C85032;

// A creator at a point of the given power.
using at_point_t = bool (*skill_effects_services::*)(const D3DXVECTOR3&, float);
using turned_t = bool (*skill_effects_services::*)(const D3DXVECTOR3&, float, float);

// The creator is a template argument, so each instance is a plain function without state and fits
// the table of function pointers.
template <at_point_t creator>
bool at_target(const action_effect_call_t& c) {
  return (fx().*creator)(c.target, c.power);
}
template <turned_t creator>
bool turned_at_target(const action_effect_call_t& c) {
  return (fx().*creator)(c.target, c.power, c.yaw());
}
// Codes 41 to 45: a few cells from the source toward the target.
template <turned_t creator, int tenths>
bool along_the_way(const action_effect_call_t& c) {
  // Tenths are whole numbers because the distance is a template argument: 5 becomes 0.5, which
  // place_along turns into 1.25 world units, and 15 becomes 3.75.
  return (fx().*creator)(c.along(tenths / 10.0f), c.power, c.yaw());
}
// Codes 1 to 15: the size of the pair (a, a + 1) at the target, some turned at random.
template <at_point_t creator, uint32_t a>
bool sized(const action_effect_call_t& c) {
  // The pair starts at 100 + 2 x code: code 5 scales the power by entry 110 and adds entry 111.
  // Code 0 breaks the pattern and shares 102 and 103 with code 1.
  return (fx().*creator)(c.target, c.size(a, a + 1));
}
template <turned_t creator, uint32_t a>
bool sized_at_random(const action_effect_call_t& c) {
  // The turn is drawn anew for each effect and ignores where the source stands, unlike
  // turned_at_target.
  return (fx().*creator)(c.target, c.size(a, a + 1), c.random_yaw());
}
template <uint32_t colour>
bool hit_spark(const action_effect_call_t& c) {
  return fx().CreateHitSpark(c.target, c.power, colour);
}
using breath_t = bool (*skill_effects_services::*)(const D3DXVECTOR3&, double, const D3DXVECTOR3&,
                                                   float);
template <breath_t creator>
bool breath(const action_effect_call_t& c) {
  // Needs both ends: the target goes first and the source third, with the factor between them as a
  // double.
  return (fx().*creator)(c.target, c.factor, c.source, c.power);
}

using S = skill_effects_services;

// By code: 0 to 15 sized from the configuration, the rest from the power.
const std::array<action_effect_maker_t, 79> kActionEffects = {
    [](const action_effect_call_t& c) {
      const float s = c.size(102, 103);
      // Made first and its result kept, so that the rings below are always tried too. With the
      // ball on the left of the ||, its success would skip the rings.
      const bool ball = fx().CreateBallBillboard(c.target, s * 1.5f);
      return fx().CreateCircleRings(c.target, s, kRingColour, 1, 1.4f) || ball;
    },
    sized<&S::CreateActionEffect01, 102>,
    sized<&S::CreateActionEffect02, 104>,
    sized<&S::CreateActionEffect03, 106>,
    [](const action_effect_call_t& c) {
      // Like code 0, two effects share one size and the call succeeds if either was made; the
      // flash is 1.4 times the size of the rings.
      const float s = c.size(108, 109);
      const bool flash = fx().CreateHitFlash(c.target, 0.15f, s * 1.4f, 0xC8C86432, 0.6f, 0);
      return fx().CreateCircleRings(c.target, s, kRingColour, 1, 1.0f) || flash;
    },
    sized<&S::CreateActionEffect05, 110>,
    sized_at_random<&S::CreateActionEffect06, 112>,
    sized_at_random<&S::CreateActionEffect07, 114>,
    sized_at_random<&S::CreateActionEffect08, 116>,
    sized_at_random<&S::CreateActionEffect09, 118>,
    sized_at_random<&S::CreateActionEffect10, 120>,
    sized_at_random<&S::CreateActionEffect11, 122>,
    sized_at_random<&S::CreateActionEffect12, 124>,
    sized_at_random<&S::CreateActionEffect13, 126>,
    sized<&S::CreateBloodSplash, 128>,
    sized<&S::CreateBloodSplashLarge, 130>,
    [](const action_effect_call_t& c) {
      // Takes one configuration entry as a plain multiplier of the power, with no added offset as
      // in the codes before it.
      return fx().CreateBallFlash(c.target, btl_config_float(132, 1.0f) * c.power);
    },
    at_target<&S::CreateCircleModelEffect>,
    at_target<&S::CreateSkillHit10>,
    at_target<&S::CreateRotateAttack>,
    at_target<&S::CreateSmokeBurst>,
    at_target<&S::CreateSkillHit10Sound>,
    [](const action_effect_call_t& c) {
      // Sword codes 22 to 24 start at the source and face the target, so here the target matters
      // only for the angle.
      return fx().CreateSwordSkillShort(c.source, c.power, c.yaw());
    },
    [](const action_effect_call_t& c) {
      return fx().CreateSwordSkill(c.source, c.power, c.yaw() - kTwentyDegrees);
    },
    [](const action_effect_call_t& c) {
      return fx().CreateSwordSkill(c.source, c.power, c.yaw() + kTwentyDegrees);
    },
    at_target<&S::CreateQuennaSkill7>,
    at_target<&S::CreateSwordSkill04>,
    at_target<&S::CreateSwordSkill05>,
    [](const action_effect_call_t& c) {
      return fx().CreateBurstHit(c.target, c.power, -kPi / 10, 1, 0, false, false);
    },
    [](const action_effect_call_t& c) {
      return fx().CreateBurstHit(c.target, c.power, -kPi / 10, 1.4f, c.power * 1.5f, true, false);
    },
    [](const action_effect_call_t& c) {
      return fx().CreateBurstHit(c.target, c.power, kPi, 3, c.power * 2, true, true);
    },
    at_target<&S::CreateThunderStrike>,
    at_target<&S::CreateKnifeSkill>,
    at_target<&S::CreateKnifeSkillRings>,
    at_target<&S::CreateRotateBlow>,
    [](const action_effect_call_t& c) {
      // Turned at random, so repeated hits from the same place do not all lie the same way.
      return fx().CreateWindBlade(c.target, c.power, c.random_yaw());
    },
    at_target<&S::CreateKnifeHit>,
    at_target<&S::CreateSkillHit1>,
    at_target<&S::CreateShearHit>,
    at_target<&S::CreateConcentrate>,
    at_target<&S::CreateRotateBlowBall>,
    along_the_way<&S::CreateHitThrust2, 5>,
    along_the_way<&S::CreateIceNeedle, 15>,
    along_the_way<&S::CreateIceThrust, 5>,
    along_the_way<&S::CreateStoneThrust, 5>,
    along_the_way<&S::CreateGodPower, 5>,
    turned_at_target<&S::CreateQuibStrike>,
    at_target<&S::CreateSakura>,
    [](const action_effect_call_t& c) { return fx().CreatePirouBomb(c.target); },
    [](const action_effect_call_t& c) { return fx().CreateVessaBomb(c.target); },
    hit_spark<0xC8FFFFFF>,
    hit_spark<0xFAFF4040>,
    hit_spark<0xFA40FF40>,
    hit_spark<0xFA4040FF>,
    at_target<&S::CreateExplode>,
    at_target<&S::CreateSmokePuff>,
    at_target<&S::CreateSmoke>,
    at_target<&S::CreateCombo>,
    at_target<&S::CreateFire>,
    at_target<&S::CreateFireBlue>,
    breath<&S::CreateFireBreath60>,
    breath<&S::CreateFireBreath61>,
    breath<&S::CreateFireBreath62>,
    breath<&S::CreateFireBreath63>,
    [](const action_effect_call_t& c) { return fx().CreateLaser(c.source, c.power, c.yaw()); },
    [](const action_effect_call_t& c) {
      // This creator returns a record instead of a bool; a serial of 0 is reported as no effect
      // made.
      return fx().CreateLastBomb(c.target, c.power).serial != 0;
    },
    [](const action_effect_call_t& c) {
      return fx().CreateLastCurse(c.target, c.power).serial != 0;
    },
    [](const action_effect_call_t& c) {
      // The drain starts at a world point but ends at a screen point, so the target is projected
      // once here, when the effect is made. A power of 10 gives a size of 1.8.
      const D3DXVECTOR3 screen = c.target_on_screen();
      return fx().CreateDrain(c.source, screen.x, screen.y, c.power * 0.18f, c.drain_id);
    },
    [](const action_effect_call_t& c) { return fx().CreateGlaciation(c.target, c.power / 9); },
    [](const action_effect_call_t& c) { return fx().CreateThunderAttack(c.target, c.power, 0.0); },
    at_target<&S::CreateTornado>,
    [](const action_effect_call_t& c) { return fx().CreateFireStorm(c.target, c.power / 5); },
    [](const action_effect_call_t& c) { return fx().CreateThunderAttack(c.target, c.power, 1.0); },
    at_target<&S::CreateBatPoison>,
    at_target<&S::CreateRisingSparks>,
    at_target<&S::CreateThunderBall>,
    at_target<&S::CreateBatFailItem>,
    at_target<&S::CreateDowner>,
    at_target<&S::CreateDownerCode78>,
};

// Signed, so that it compares directly with the signed code; 78 is the last one accepted.
constexpr int32_t kCodeCount = int32_t(kActionEffects.size());

}  // namespace

// The angle on the ground plane from source to target, ignoring height. A target straight along +z
// gives 0 and one along +x gives pi / 2; z is negated, so angles grow from +z toward +x.
// Coinciding points give pi / 2.
float effect_angle(const D3DXVECTOR3& target, const D3DXVECTOR3& source) {
  return std::atan2(-(target.z - source.z), target.x - source.x) + kPi / 2;
}

D3DXVECTOR3 place_along(const D3DXVECTOR3& target, const D3DXVECTOR3& source, float d) {
  const D3DXVECTOR3 way = target - source;
  const float length = D3DXVec3Length(&way);
  // Without a direction the division below would be by zero, so coinciding points yield the source
  // itself.
  if (length == 0) return source;
  // A step of d is 2.5 world units, measured from the source. The distance to the target is no
  // limit, so a close target can be passed; a negative d stays at the source.
  return source + way * (std::max(2.5f * d, 0.0f) / length);
}

bool system_t::create_action_effect(const field::field_location_t& target,
                                    const field::field_location_t& source, float power,
                                    double factor, int32_t code) {
  // The range test must precede the table lookup, where a negative code cast to size_t would index
  // far outside.
  if (current_field == nullptr || code < 0 || code >= kCodeCount) return false;
  // Filled by position, so the order must follow the fields of action_effect_call_t. The drain id
  // is read at this moment, so it has to be set before the dispatch.
  const action_effect_call_t call{field::to_world(*current_field, target),
                                  field::to_world(*current_field, source),
                                  power,
                                  factor,
                                  this,
                                  drain_in_dispatch};
  // The position in the table is the code, so inserting or removing an entry shifts the meaning of
  // each code after it.
  return kActionEffects[size_t(code)](call);
}

}  // namespace orvane::battle

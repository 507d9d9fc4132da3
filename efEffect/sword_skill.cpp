// The sword skill.
#include "efEffect/sword_skill.h"

#include <cmath>

#include "core/random.h"
#include "efEffect/axis_streak.h"
#include "efEffect/band_rings.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_thunder.h"
#include "efEffect/effect_values.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {

// Runs a strike along one horizontal direction as a task of 0.6 s: sweeps come from an emitter,
// sparks rise once the clock has reached 0.1 s, and the long form adds lightning a single time.
// Distances along the ground are taken from the power and heights mostly from the reach. The two
// creators differ only in that reach, 1.5 or 2.5 times the power, and in the lightning flag.
constexpr int32_t kSwordSkillEffectLayer = 3;
constexpr uint32_t kSweepColour = 0x786464C8;
const D3DXVECTOR3 kSwordSkillUp(0, 1, 0);

}  // namespace

namespace efEffect {

CSwordSkill::CSwordSkill(const D3DXVECTOR3& anchor, float power, float reach, float angle,
                         bool lightning)
    : CEffect(kNeverDrawnLayer),
      anchor(anchor),
      power(power),
      reach(reach),
      angle(angle),
      lightning(lightning ? 1 : 0) {
  PlaySoundEffect(0, 100, "se908");
  PlaySoundEffect(0, 100, "ef933");
  PlaySoundEffect(0, 100, "ef060");
}

// A unit vector on the ground, so its multiples are distances: angle 0 faces +z and a quarter turn
// faces +x.
D3DXVECTOR3 CSwordSkill::direction() const { return {std::sin(angle), 0, std::cos(angle)}; }

bool CSwordSkill::Update(double step) {
  // The emitter holds its own count and stops after three sweeps, so it has to be stepped on every
  // update.
  sweeps.step(localTime, step, [this](double) { Sweep(); });
  if (localTime >= 0.1) {
    const int32_t sparks = ticks_crossed(localTime, step, 0.02);
    for (int32_t i = 0; i < sparks; ++i) RaiseSpark();
  }
  // The clock passes 0.1 in one step only, which is what keeps the bolts and their sounds from
  // repeating.
  if (lightning != 0 && crosses(localTime, step, 0.1)) StrikeLightning();
  return localTime < 0.6;
}

// The power less two, not a multiple of it: small powers give a negative length, used as it is.
void CSwordSkill::Sweep() const {
  // At power 5 the sweep is centred 5 ahead of the anchor with a length of 3.
  const D3DXVECTOR3 centre = anchor + direction() * power;
  const float length = power - 2;
  // The band keeps its length while its width shrinks to a tenth and its height grows from a tenth
  // of the power to the full reach.
  BandRingAt(kSwordSkillEffectLayer, 0.4,
             {.segments = 12,
              .top = 1.5f,
              .bottom = 1,
              .repeat = 3,
              .colour = kSweepColour,
              .alphaScale = 1,
              .turn = 0},
             angle)
      .at(centre)
      .scale(1, 0.1f * power, length)
      .scale_to(0.1f, reach, length, t_rsin)
      .scroll_uv(0.5f, 0, 0.5f, 0, t_lerp)
      .fade(0.2f, 0.8f)
      .spawn();
  BillboardBuilder(kSwordSkillEffectLayer, 0.4)
      .at(centre)
      .size(1.5f, 1.5f * length)
      .angle(angle)
      .colour(kSweepColour)
      .texture("ball_02")
      .fade(0.2f, 0.8f)
      .spawn_primitive(kSwordSkillUp);
  // Starts with no width and opens to 1.4, spreading over the ground while the glow above it
  // fades.
  BillboardBuilder(kSwordSkillEffectLayer, 0.4)
      .at(centre)
      .size(0, length)
      .angle(angle)
      .colour(kSweepColour)
      .texture("circle_11")
      .grow_to(1.4f, 1.2f * length, t_sqrt)
      .fade(0, 0.8f)
      .spawn_primitive(kSwordSkillUp);
}

void CSwordSkill::RaiseSpark() const {
  // Dividing by 2.5 makes the factor equal the power in the long form, whose reach is 2.5 powers;
  // in the short form it is 0.6 of the power.
  const float w = (0.02f + 0.04f * RandomFloatClosed()) * reach / 2.5f;
  const float h = (0.4f + 0.4f * RandomFloatClosed()) * reach / 2.5f;
  const float along = 0.7f + 0.2f * RandomFloatClosed();
  // Runs from -1 to 1, so sparks rise behind the anchor as well as in front. At power 10 with side
  // 0.5 and along 0.8, one starts 4 out and ends 4.8 out, leaning away as it climbs.
  const float side = 2 * RandomFloatClosed() - 1;
  const D3DXVECTOR3 u = direction();
  const D3DXVECTOR3 from = anchor + u * (side * along * power);
  const D3DXVECTOR3 to = anchor + u * (side * 1.2f * along * power) +
                         D3DXVECTOR3(0, (0.6f + 0.3f * RandomFloatClosed()) * reach, 0);
  BillboardBuilder look(kSwordSkillEffectLayer, 0.2 + 0.1 * RandomDouble01());
  look.size(w, h).colour(0x646464C8).texture("effect06").fade(0.2f, 0.8f);
  SpawnAxisStreak(look, from, to, t_lerp);
}

void CSwordSkill::StrikeLightning() const {
  const D3DXVECTOR3 u = direction();
  // The ends at 0.3 and 1.7 powers put the middle at exactly one power, over the centre of the
  // sweeps.
  const D3DXVECTOR3 a = anchor + u * (0.3f * power);
  const D3DXVECTOR3 b = anchor + u * (1.7f * power);
  const D3DXVECTOR3 middle = (a + b) * 0.5f;
  // Three arches between the same ends: with a reach of 25 their middles are raised by 7.5, 15 and
  // 22.5.
  for (const float k : {0.3f, 0.6f, 0.9f}) {
    CLightningVolt* volt = CreateLightningVoltBetween(a, middle + D3DXVECTOR3(0, k * reach, 0),
                                                      0.1f * power, 0.4f * power, 0, 0.5, b);
    if (volt != nullptr) volt->endCaps = 1;
  }
  PlaySoundEffect(0, 100, "ef153");
  PlaySoundEffect(0, 100, "ef931");
}

}  // namespace efEffect

bool CreateSwordSkillShort(const D3DXVECTOR3& point, float power, float angle) {
  // Checked before the task is started, because its constructor already plays the sounds.
  if (!UsablePower(power) || !std::isfinite(angle)) return false;
  return StartTask<efEffect::CSwordSkill>(point, power, 1.5f * power, angle, false) != nullptr;
}

bool CreateSwordSkill(const D3DXVECTOR3& point, float power, float angle) {
  if (!UsablePower(power) || !std::isfinite(angle)) return false;
  return StartTask<efEffect::CSwordSkill>(point, power, 2.5f * power, angle, true) != nullptr;
}

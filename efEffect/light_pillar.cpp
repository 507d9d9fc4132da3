// The light pillar.
#include "efEffect/light_pillar.h"

#include <numbers>

#include "efEffect/band_rings.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_curves.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_thunder.h"
#include "efEffect/effect_values.h"
#include "efEffect/prelude_rings.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {

// Builds a light pillar from separate effects that end by themselves: a beam, flat discs, four
// lightning volts and repeated cones. The free functions each make one part from an anchor and a
// size `x` that scales their widths. The skill task makes the beam, discs and volts in its
// constructor, then its update only emits cones until their limit. The creator checks the power,
// spawns the opening rings and starts the task.
constexpr int32_t kLightPillarEffectLayer = 3;
constexpr double kPillarLife = 1.0;
constexpr float kPillarHeight = 40;
const D3DXVECTOR3 kLightPillarUp(0, 1, 0);

}  // namespace

// `x` must not be zero because the texture range divides by it. For x = 10 the texture repeats 20
// / 10 = 2 times along the beam, and the width grows from 0 to 2.5.
CPrimitive* SpawnPillarBeam(const D3DXVECTOR3& anchor, float x, const char* texture) {
  return BillboardBuilder(kLightPillarEffectLayer, kPillarLife)
      .at(anchor)
      .size(0, kPillarHeight)
      .pivot(0, 1)
      .colour(0xA0FFFFFF)
      .uv(0.25f, 0, 0.5f, 20 / x)
      .texture(texture)
      .grow_to(0.25f * x, kPillarHeight, QuickEnvelopeCurve)
      .scroll_uv(0, -5, 0, -5, t_lerp)
      .spawn_primitive(kLightPillarUp, false, true);
}

bool SpawnPillarDiscs(const D3DXVECTOR3& anchor, float x, uint32_t colour) {
  bool made = true;
  for (const float g : {x, 1.2f * x, 1.44f * x})
    made &= BillboardBuilder(kLightPillarEffectLayer, kPillarLife)
                .at(anchor)
                .colour(colour)
                .texture("ball_02")
                .grow_to(g, g, QuickEnvelopeCurve)
                .spawn_primitive(kLightPillarUp) != nullptr;
  return made;
}

bool SpawnPillarDiscsAndVolts(const D3DXVECTOR3& anchor, float x) {
  bool made = SpawnPillarDiscs(anchor, x, 0xA06464C8);
  const float r = 0.25f * x;
  for (const D3DXVECTOR3 side :
       {D3DXVECTOR3(r, 0, 0), D3DXVECTOR3(-r, 0, 0), D3DXVECTOR3(0, 0, r), D3DXVECTOR3(0, 0, -r)}) {
    CLightningVolt* volt =
        CreateLightningVolt(anchor + side, kPillarHeight, 0.0875f * x, kPillarLife);
    // The volt may be null, so it is tested before its field is set; the failure then shows in the
    // result.
    if (volt != nullptr) volt->endCaps = 1;
    made &= volt != nullptr;
  }
  return made;
}

CEffectModel* SpawnPillarCone(const D3DXVECTOR3& anchor, float x, uint32_t colour) {
  // For x = 10 the cone goes from 3 wide and 12 high to 10 wide and 3 high.
  return BandRing(kLightPillarEffectLayer, 0.4,
                  {.segments = 12,
                   .top = 1.5f,
                   .bottom = 1,
                   .repeat = 2,
                   .colour = colour,
                   .alphaScale = 1,
                   .turn = std::numbers::pi_v<float> / 10})
      .at(anchor)
      .scale(0.3f * x, 1.2f * x, 0.3f * x)
      .scale_to(x, 0.3f * x, x, t_lerp)
      .fade(0.2f, 0.8f)
      .spawn();
}

namespace efEffect {

CQuennaSkill7::CQuennaSkill7(const D3DXVECTOR3& anchor, float x)
    : CEffect(kNeverDrawnLayer), anchor(anchor), size(x) {
  SpawnPillarBeam(anchor, x, "beam_00");
  SpawnPillarDiscsAndVolts(anchor, x);
  for (const char* sound : {"se909", "ef077", "ef153", "ef933", "ef931", "ef930b", "ef803"})
    PlaySoundEffect(0, 100, sound);
}

bool CQuennaSkill7::Update(double step) {
  // A cone lives 0.4 s and they come 0.1 s apart, so several overlap and read as one pulse.
  cones.step(localTime, step, [this](double) { SpawnPillarCone(anchor, size); });
  // The end depends on the cones alone; beam, discs and volts live out their own second.
  return !cones.exhausted();
}

}  // namespace efEffect

bool CreateQuennaSkill7(const D3DXVECTOR3& target, float power) {
  if (!UsablePower(power)) return false;
  SpawnPreludeBillboards(target,
                         {.ringSize = 2 * power, .ringColour = 0x646464C8, .glowSize = 4 * power});
  return StartTask<efEffect::CQuennaSkill7>(target, power) != nullptr;
}

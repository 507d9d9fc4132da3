// The shear hit.
#include "efEffect/shear_hit.h"

#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_values.h"
#include "efEffect/explode.h"
#include "efEffect/hit_parts.h"
#include "efEffect/thrown_sparks.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"

namespace {

// One glyph of the flash: a quarter of "recite_0" growing over its life.
struct Glyph {
  int32_t layer;
  double life;
  // 0 takes the left half of the texture and 0.5 the right; v always covers the lower half.
  float u0;  // the quarter's left edge
  uint32_t colour;
  // Multiplied by the effect's size, which is 0.2 of the power: at power 10 the size is 2, so 7.5
  // grows to 15.
  float grow;  // sizes it grows to
};
constexpr Glyph kGlyphs[] = {
    {3, 0.4, 0.5f, 0xA0C83232, 7.5f}, {3, 0.28, 0, 0xA0C83232, 12}, {4, 0.4, 0.5f, 0x3CFFFFFF, 12}};

}  // namespace

namespace efEffect {

CShearHit::CShearHit(const D3DXVECTOR3& anchor, float size)
    : CEffect(kNeverDrawnLayer), anchor(anchor), size(size) {
  for (const char* sound : {"ef073", "ef060", "ef061", "ef704", "ef803"})
    PlaySoundEffect(0, 100, sound);
}

bool CShearHit::Update(double) {
  // Each glyph is a billboard with its own life of 0.28 to 0.4 s, so it is not tied to this
  // effect, which ends with this very update.
  for (const Glyph& glyph : kGlyphs)
    BillboardBuilder(glyph.layer, glyph.life)
        .at(anchor)
        .uv(glyph.u0, 0.5f, glyph.u0 + 0.5f, 1)
        .colour(glyph.colour)
        .texture("recite_0")
        .depth_test(false)
        .grow_to(glyph.grow * size, glyph.grow * size, t_sqrt)
        .fade(0, 0.7f)
        .spawn();
  SpawnShearSparks(anchor, 8 * size);
  return false;
}

}  // namespace efEffect

bool CreateShearHit(const D3DXVECTOR3& target, float power) {
  // An unusable power leaves before anything is spawned or heard.
  if (!UsablePower(power)) return false;
  SpawnRingModelFacing(target, 1.8f * power, 0xFFC86432, 0x3C6464C8, 1, 0.5);
  // The second range starts where the first ends, so the two explosions adjoin: at power 10 they
  // span 0 to 3 and 3 to 5.
  const float radii[][2] = {{0, 0.3f * power}, {0.3f * power, 0.5f * power}};
  for (const auto& [from, to] : radii)
    StartTask<efEffect::CExplode>(target, 0.3f * power, from, to, true, 0x8CC85032u, 1u, false,
                                  0.4);
  SpawnThrustSparkRing(power, target);
  CreateHitFlash(target, 0.3f, 1.2f * power, 0xC8C86432, 1, 0);
  // Only this task decides the result; the ring, explosions, streaks and flash above are already
  // started even if it fails.
  return StartTask<efEffect::CShearHit>(target, 0.2f * power) != nullptr;
}

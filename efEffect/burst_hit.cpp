// The burst hit.
#include "efEffect/burst_hit.h"

#include <cmath>
#include <numbers>

#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_values.h"
#include "efEffect/hit_parts.h"
#include "efEffect/prelude_rings.h"
#include "efEffect/smoke_particles.h"
#include "scene/effects/effect_capture.h"
#include "scene/effects/effect_model.h"
#include "scene/effects/effect_sound.h"

namespace {

// Builds a one-shot hit from short-lived billboards, ring models, smoke and sounds, all started in
// one call with delays, so nothing here keeps state or is updated later. CreateBurstHit turns the
// angle into a direction in the screen plane and scales it by the power. It hands that vector to
// the streaks as their line of travel, and uses its height to choose which way the smoke spiral
// turns. The streak and spiral helpers report success only if every piece was made, while the
// whole hit reports success if any part was.
constexpr int32_t kBurstHitEffectLayer = 3;
constexpr uint32_t kBurstColour = 0xC8DC4669;

// (sin angle, cos angle, 0) turned from the z axis onto the viewing direction: a direction in the
// screen plane.
D3DXVECTOR3 ScreenDirection(float angle) {
  const D3DXVECTOR3 z(0, 0, 1);
  D3DXMATRIX turn;
  MatrixRotationFromTo(&turn, &z, &g_effectView.forward, &z, &g_effectView.forward);
  // The angle is measured from +y towards +x: 0 gives (0, 1, 0) and pi / 2 gives (1, 0, 0) before
  // the turn.
  const D3DXVECTOR3 flat(std::sin(angle), std::cos(angle), 0);
  D3DXVECTOR3 out;
  D3DXVec3TransformNormal(&out, &flat, &turn);
  return out;
}

// The camera's turn: its yaw about up, then its pitch about its right vector.
D3DXMATRIX CameraTurn() {
  D3DXMATRIX yaw, pitch, turn;
  D3DXMatrixRotationY(&yaw, g_effectView.yaw);
  D3DXMatrixRotationAxis(&pitch, &g_effectView.right, g_effectView.pitch);
  // D3DX uses row vectors, so the left factor, the yaw, acts first; swapping the two would give a
  // different turn.
  return *D3DXMatrixMultiply(&turn, &yaw, &pitch);
}

bool BurstHitSpawnStreaks(const D3DXVECTOR3& target, float power, float angle, float stretch,
                          const D3DXVECTOR3& v) {
  bool made = true;
  // Copies start at 0, 0.05 and 0.1 s. For power 1 and stretch 2, v is 1.5 long, so each runs from
  // 3 units before the target to 3 beyond it, growing from 0.06 by 0.12 to 0.4 by 4.
  for (int32_t i = 0; i < 3; ++i)
    made &= BillboardBuilder(kBurstHitEffectLayer, 0.2)
                .delay(0.05 * i)
                .at(target - v * stretch)
                .size(0.06f * power, 0.06f * power * stretch)
                .angle(angle)
                .colour(kBurstColour)
                .texture("spark_ball")
                .depth_test(false)
                .move_to(target + v * stretch, t_lerp)
                .grow_to(0.4f * power, 2 * power * stretch, t_lerp)
                .fade(0.1f, 0.7f)
                .spawn() != nullptr;
  return made;
}

void PlayBurstSounds(bool fire, bool ring) {
  PlaySoundEffect(0, 100, "se909");
  PlaySoundEffect(0.1, 100, "ef060");
  PlaySoundEffect(0.1, 100, "ef061");
  if (fire) {
    PlaySoundEffect(0, 100, "ef933");
    PlaySoundEffect(0.1, 100, "ef063");
    PlaySoundEffect(0.1, 100, "ef064");
  }
  if (ring) {
    PlaySoundEffect(0, 100, "ef082");
    PlaySoundEffect(0.1, 100, "ef703");
    PlaySoundEffect(0.1, 100, "ef704");
  }
}

}  // namespace

bool SpawnScreenSmokeSpiral(const D3DXVECTOR3& centre, float size, uint32_t colour, float radius,
                            float sense) {
  const D3DXMATRIX turn = CameraTurn();
  bool made = true;
  for (int32_t i = 0; i < 40; ++i) {
    // l runs from 0 to 39/40, so the arms stop just short of `radius`.
    const float l = float(i) / 40;
    for (int32_t j = 0; j < 4; ++j) {
      // The arms are a quarter turn apart. With sense 1, i = 20 and j = 1, phi is pi / 2 + pi / 2
      // = pi, at half the radius.
      const float phi =
          sense * l * std::numbers::pi_v<float> + float(j) * std::numbers::pi_v<float> / 2;
      const D3DXVECTOR3 arm(std::sin(phi), std::cos(phi), 0);
      D3DXVECTOR3 offset;
      D3DXVec3TransformNormal(&offset, &arm, &turn);
      // The last argument is a clock start: -0.1 at the centre down to -0.5875 at the tips, which
      // is what makes the outer puffs come later.
      made &= SpawnSmokeParticle(centre + offset * (l * radius), size, colour, nullptr, false, 5,
                                 kBurstHitEffectLayer, 0.3, -(0.1 + 0.5 * l)) != nullptr;
    }
  }
  return made;
}

bool CreateBurstHit(const D3DXVECTOR3& target, float power, float angle, float stretch,
                    float smokeRadius, bool fire, bool ring) {
  // A NaN or infinity in any of these would spread into the positions and sizes, so the call stops
  // before anything is spawned or heard.
  if (!UsablePower(power) || !std::isfinite(angle) || !std::isfinite(stretch) ||
      !std::isfinite(smokeRadius))
    return false;
  const D3DXVECTOR3 v = ScreenDirection(angle) * (1.5f * power);
  // The |= below evaluates its right side even when `made` is already true, so an early success
  // skips no later part.
  bool made = BurstHitSpawnStreaks(target, power, angle, stretch, v);
  for (const double delay : {0.1, 0.17})
    made |= Delayed(SpawnRingModelFlat(target, 2 * power, 0x506464C8, 0x64C85032, 1, 0.4), delay) !=
            nullptr;
  made |= SpawnHitFlashPair(target, 1.4f * power, kBurstColour, 0.1);
  made |= CreateHitFlash(target, 0.1f, 0.7f * power, 0xC8C86432, 1, 0.1);
  // The spiral's sense comes from the world height of the turned direction: below 0 gives +1,
  // otherwise -1.
  if (smokeRadius > 0)
    made |= SpawnScreenSmokeSpiral(target, 0.3f * power, kBurstColour, smokeRadius,
                                   v.y < 0 ? 1.0f : -1.0f);
  if (ring)
    made |= SpawnPreludeBillboards(target, {.ringSize = 2.8f * power,
                                            .ringColour = 0x64C85032,
                                            .glowSize = 4 * power,
                                            .ringDelays = {0.1, 0.18},
                                            .glowDelay = 0.1});
  PlayBurstSounds(fire, ring);
  return made;
}

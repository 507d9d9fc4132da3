// The spreading flames.
#include "efEffect/explode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/random_vectors.h"
#include "scene/effects/effect_table.h"

namespace {

// Spreads an explosion as batches of four flames while drawing nothing itself. On each crossed
// interval Update picks points either inside the start radius or on a ring or shell whose radius
// follows the elapsed share of the life. The points go one by one to SpawnExplodeBillboard, which
// varies a flame at random and counts it on the effect. That count flows back into Update, which
// needs it to decide when the effect may end.
constexpr float kExplodeTwoPi = 2 * std::numbers::pi_v<float>;

D3DXVECTOR3 ExplodeFlat(float angle) { return {std::cos(angle), 0, std::sin(angle)}; }

}  // namespace

namespace efEffect {

CExplode::CExplode(const D3DXVECTOR3& position, float flameSize, float startRadius, float endRadius,
                   bool ball, uint32_t colour, uint32_t mask, bool depthTest, double life)
    : CEffect(kNeverDrawnLayer),
      life(life),
      position(position),
      flameSize(flameSize),
      startRadius(startRadius),
      endRadius(endRadius),
      ball(ball ? 1 : 0),
      colour(colour),
      mask(mask),
      interval(ball ? 0.05 : 0.1),
      depthTest(depthTest ? 1 : 0) {
  resources_.AddTexture("explo_00");
}

// The flat case draws its length from 1.2 down to 0.8, the same bounds the shell case passes, so
// both shapes scatter flames about a fifth either side of the current radius.
D3DXVECTOR3 CExplode::RingDirection() const {
  D3DXVECTOR3 d;
  if (ball != 0) return RandomVectorInShell(d, 0.8f, 1.2f);
  const float length = 1.2f - 0.4f * RandomFloat();
  return ExplodeFlat(RandomFloat() * kExplodeTwoPi) * length;
}

D3DXVECTOR3 CExplode::FillDirection() const {
  D3DXVECTOR3 d;
  if (ball != 0) return RandomDirection(d);
  return ExplodeFlat(RandomFloat() * kExplodeTwoPi);
}

bool CExplode::Update(double step) {
  // A zero life must leave here, because the ring branch below divides by it.
  if (life == 0) return false;
  const int32_t n = ticks_crossed(localTime, step, interval);
  for (int32_t e = 0; e < n; ++e) {
    if (fills()) {
      for (int k = 0; k < 4; ++k) {
        const D3DXVECTOR3 d = FillDirection();
        // The square root evens out a disc: half of the flames land beyond about 0.71 of the
        // radius, where half of the area lies. Without it they would crowd the centre.
        SpawnExplodeBillboard(*this, position + d * (std::sqrt(RandomFloatClosed()) * startRadius));
      }
      continue;
    }
    // Times the batch from the start of the step, so one long step still leaves separate rings.
    // With life 0.5, a step starting at 0.2, interval 0.05 and e = 2, g is 0.6; radii 0 to 3 then
    // give r = 1.8.
    const double g = (localTime - step + interval * e) / life;
    const auto r = static_cast<float>(startRadius + (endRadius - startRadius) * g);
    for (int k = 0; k < 4; ++k) SpawnExplodeBillboard(*this, position + RingDirection() * r);
  }
  // A life shorter than one interval still yields a batch, since the effect stays until the count
  // has moved.
  return flamesEmitted == 0 || life > localTime;
}

}  // namespace efEffect

CBillboard* SpawnExplodeBillboard(efEffect::CExplode& explode, const D3DXVECTOR3& position) {
  // The factor runs from 100 to 199 over 255, so the result stays below 200 and fits its byte. An
  // alpha of 0x8C (140) becomes 54 to 109.
  const uint32_t alpha = (explode.colour >> 24) * (100 + NextRandom() % 100) / 255;
  const float rotation = RandomFloatClosed() * kExplodeTwoPi;
  const double life = 0.6 + 0.3 * RandomFloatClosed();
  const float rise = RandomFloatClosed() * 0.4f * explode.flameSize;
  const float g = explode.flameSize * (0.7f + 0.7f * RandomFloatClosed());
  CBillboard* flame = BillboardBuilder(3, life)
                          .at(position)
                          .angle(rotation)
                          .colour((explode.colour & 0x00FFFFFF) | alpha << 24)
                          .texture("explo_00")
                          .drift({0, rise, 0}, t_lerp)
                          .grow_to(g, g, t_sqrt2)
                          .fade(0, 0.6f)
                          .masks(explode.mask, explode.mask)
                          .depth_test(explode.depthTest != 0)
                          .spawn();
  // Counted before the null test, so flames that could not be made still let Update finish.
  ++explode.flamesEmitted;
  if (flame != nullptr) flame->color &= 0x00FFFFFF;  // unseen until its first step
  return flame;
}

// Power 10 gives flames of 3; below about 4.33 the floor of 1.3 takes over. With a start radius of
// 0 and an end radius equal to the power, the ball opens from its centre within half a second.
bool CreateExplode(const D3DXVECTOR3& position, float power) {
  if (!UsablePower(power)) return false;
  return StartTask<efEffect::CExplode>(position, std::max(0.3f * power, 1.3f), 0.0f, power, true,
                                       0x8CC85032u, 1u, false, 0.5) != nullptr;
}

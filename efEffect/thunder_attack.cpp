// The thunder attack and the thunder strike.
#include "efEffect/thunder_attack.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_spawners.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_thunder.h"
#include "efEffect/effect_values.h"
#include "efEffect/prelude_rings.h"
#include "efEffect/random_vectors.h"
#include "efEffect/rotate_attack.h"
#include "efEffect/thunder_ball.h"
#include "scene/effects/billboard_shapes.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/effect_texture.h"

namespace {
// Spawns lightning from volts, bolts, billboards and thunder balls that then run on their own. The
// attack is a waiting task: its constructor sets the clock below zero by the delay, and Update
// does nothing until the clock reaches zero, then makes its strikes in one step and ends. The
// strike has no task of its own: its parts are spawned in one call and RunBolt staggers the bolts.
constexpr int32_t kStrikeBolts = 30;

// One bolt of the strike running from P out to a random point 2 x away, up to 0.8 s late.
void RunBolt(const D3DXVECTOR3& P, float x) {
  const double life = 0.2 + 0.15 * RandomFloatClosed();
  const float jitter = (0.1f + 0.1f * RandomFloatClosed()) * x;
  const float width = (0.03f + 0.03f * RandomFloatClosed()) * x;
  const float a = 2 * std::numbers::pi_v<float> * RandomFloat();
  const float e = 2 * std::numbers::pi_v<float> * RandomFloat();
  // The direction has length 1, so E lies 2 x from P. As e is drawn evenly over a full turn, bolts
  // crowd towards straight up and straight down.
  const D3DXVECTOR3 E =
      P + D3DXVECTOR3(std::cos(a) * std::cos(e), std::sin(e), std::sin(a) * std::cos(e)) * (2 * x);
  D3DXVECTOR3 bend;
  RandomVectorInShell(bend, x / 3, x / 4);
  const D3DXVECTOR3 C = (P + E) * 0.5f + bend;
  auto* bolt = new (std::nothrow) CLightningRun(E, P, C, width, jitter, 0.03f);
  if (bolt == nullptr) return;
  // An index of -1 means that no manager took the bolt, so it is still owned here and must be
  // deleted.
  if (bolt->index == -1) {
    delete bolt;
    return;
  }
  bolt->lifetime = life;
  bolt->runLength = 0.4f;
  if (jitter == 0) {
    const D3DXVECTOR3 first = P - C, second = E - C;
    bolt->jitter = (D3DXVec3Length(&first) + D3DXVec3Length(&second)) * width / 10;
  }
  bolt->segmentCount = 20;
  bolt->last = 20;
  bolt->Rebuild();
  LoadEffectTexture("thunder_00", &bolt->texture);
  bolt->endCaps = 1;
  bolt->depthTest = 0;
  bolt->localTime = -0.8 * RandomDouble01();
}

}  // namespace

namespace efEffect {

CThunderAttack::CThunderAttack(const D3DXVECTOR3& position, float power, double delay)
    : CEffect(kNeverDrawnLayer), position(position), power(power), radius(4 * power) {
  if (index == -1 || delay <= 0) return;
  const double b = delay;
  // The fade marks fall 0.7 b and b seconds into the life: a delay of 2 gives a life of 3 s with
  // marks at 1.4 s and 2 s, the second at the strikes.
  BillboardBuilder(3, b + 1)
      .texture("circle_02")
      .at(position)
      .size(6.4f * power)
      .colour(0xC86464C8)
      .fade(float(0.7 * b / (b + 1)), float(b / (b + 1)))
      .spawn_primitive();
  localTime = -b;
}

bool CThunderAttack::Update(double step) {
  if (localTime < 0) return true;
  // Rounds -2 and -1 hit the centre, 0 to 4 hit points 72 degrees apart. The cast of count
  // matters: compared as unsigned, -2 would become huge and the loop would never start.
  for (int32_t i = -2; i < int32_t(count); ++i) {
    D3DXVECTOR3 at = position;
    if (i >= 0) {
      const float a = 2 * std::numbers::pi_v<float> * float(i) / float(count);
      at += D3DXVECTOR3(std::cos(a), 0, std::sin(a)) * radius;
    }
    Strike(at);
  }
  PlaySoundEffect(0, 100, "ef153");
  PlaySoundEffect(0, 100, "ef931");
  return false;
}

void CThunderAttack::Strike(const D3DXVECTOR3& at) const {
  const float p = power;
  for (const float width : {0.8f * p, 0.4f * p, 0.4f * p})
    if (CLightningVolt* volt = CreateLightningVolt(at, 40, width, 1.0)) volt->endCaps = 1;
  SpawnGrowBillboardSqrt(at, "circle_11", 6.5f * p * p, 0x806464C8, 0.7);
  StartTask<CThunderBall>(at, 2.5f * p * p, 0.7f, true, 1.0);
}

}  // namespace efEffect

bool CreateThunderAttack(const D3DXVECTOR3& target, float power, double delay) {
  // An infinite delay would put the clock at minus infinity, which no step brings up to zero, so
  // the task would wait for ever.
  if (!UsablePower(power) || !std::isfinite(delay)) return false;
  return StartTask<efEffect::CThunderAttack>(target, power / 5, delay) != nullptr;
}

bool CreateThunderStrike(const D3DXVECTOR3& point, float power) {
  if (!UsablePower(power)) return false;
  const float x = power;
  SpawnPreludePrimitives(point, {.ringSize = 2 * x, .ringColour = 0x646464C8, .glowSize = 4 * x},
                         nullptr);
  StartTask<efEffect::CRotateAttack>(x / 3, x, 0xC83232C8u, 0xC83241C8u, 0xC83232C8u, 1.3, point);
  const bool made = StartTask<CThunderBall>(point, 0.9f * x, 0.7f, true, 1.5) != nullptr;
  for (int32_t k = 0; k < kStrikeBolts; ++k) RunBolt(point, x);
  for (const char* name : {"ef060", "ef073", "ef704", "ef810"}) PlaySoundEffect(0, 100, name);
  PlaySoundEffect(0.3, 100, "ef810");
  PlaySoundEffect(0.6, 100, "ef810");
  for (const char* name : {"ef933", "ef153", "ef930b"}) PlaySoundEffect(0, 100, name);
  return made;
}

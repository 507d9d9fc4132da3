// The item-box light and the drain beam.
#include "efEffect/drain_beam.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>

#include "battle/ai/effect_calls.h"
#include "core/random.h"
#include "efEffect/billboard_builder.h"
#include "efEffect/effect_beam.h"
#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/motion_tracks.h"
#include "media/device/d3d_application.h"
#include "scene/effects/effect_table.h"
#include "scene/effects/effect_texture.h"

namespace efEffect {

namespace {

// Flies a glowing head from a field point to a screen point and tells the battle when it lands.
// CBeamLight draws nothing itself: MakeBeam starts a separate ribbon task with a halo riding on
// it, then Update steers the head, feeds it to the ribbon as points and drops particles. The
// target is worked out again during flight, since it depends on the current camera. Landing goes
// through ArriveNow, which fades the halo and calls the subclass's TellBattle once. The ribbon can
// end first, so it is looked up by handle, and losing it means landing at once.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kHeadSpeed = 60;  // units a second
constexpr double kPointPeriod = 1.0 / 60;
constexpr double kParticlePeriod = 1.0 / 45;
constexpr float kGroundOffset = 5;

// CBeamLight keeps a reference to its look, so both looks have to outlive the tasks, as
// namespace-scope constants do.
constexpr BeamLook kItemLight{0xFF2864B4, 0.75f,      1.0f,     0x78283CFF,
                              1.0f,       "cross_00", 0x787878, true};
constexpr BeamLook kDrainLook{0xC828B428, 0.0f,      0.25f,    0x7828FF3C,
                              0.6f,       "ball_02", 0x50B450, false};

bool Finite(const D3DXVECTOR3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Leaning upward: a random direction with its y replaced by |y| + 2.
D3DXVECTOR3 UpwardDirection() {
  D3DXVECTOR3 d;
  RandomDirection(d);
  // The large y makes the start steep whatever was drawn and keeps the vector from being zero:
  // (0.6, -0.8, 0) becomes (0.6, 2.8, 0), normalized to about (0.21, 0.98, 0).
  d.y = std::abs(d.y) + 2;
  D3DXVec3Normalize(&d, &d);
  return d;
}

}  // namespace

CBeamLight::CBeamLight(const BeamLook& look, const D3DXVECTOR3& start, float screenX, float screenY,
                       float size)
    : CEffect(kNeverDrawnLayer),
      head(start),
      initialDirection(UpwardDirection()),
      screenX(screenX),
      screenY(screenY),
      size(size),
      look_(look),
      lastTarget_(start) {
  if (index != -1) MakeBeam(start);
}

void CBeamLight::MakeBeam(const D3DXVECTOR3& start) {
  auto* ribbon = new CEffectBeam(look_.beamColour, 0.7f * size, 1.0f, haloFade);
  // A ribbon with index -1 is not running as a task, so it is deleted here; beam then stays empty
  // and StartLight lands the light.
  if (ribbon->index == -1) {
    delete ribbon;
    return;
  }
  LoadEffectTexture("beam_00", &ribbon->texture);
  ribbon->uSide = look_.bandFrom;
  ribbon->uOtherSide = look_.bandTo;
  ribbon->AddPoint(start);
  BillboardSpawn spawn;
  std::copy_n(&start.x, 3, spawn.position);
  spawn.halfSize[0] = spawn.halfSize[1] = 4.2f * size;
  spawn.color = look_.haloColour;
  const float uv[4] = {0, 0.5f, 0.5f, 1};
  std::copy_n(uv, 4, spawn.uvRect);
  // FLT_MAX keeps the halo, and through it the ribbon, from ending in flight; FadeHalo sets a real
  // duration on landing and expects the halo in slot 0.
  auto halo = std::make_unique<CBillboard>(spawn, FLT_MAX, 3);
  LoadEffectTexture("par01", &halo->texture);
  ribbon->billboards.push_back(std::move(halo));
  beam = EffectHandleOf(*ribbon);
}

CEffectBeam* CBeamLight::Beam() const { return dynamic_cast<CEffectBeam*>(FindEffect(beam)); }

D3DXVECTOR3 CBeamLight::Target() {
  const D3DApplication* app = TheD3DApplication;
  if (app == nullptr) return lastTarget_;
  D3DXMATRIX world;
  D3DXMatrixIdentity(&world);
  const D3DVIEWPORT9& viewport = app->viewport;
  auto unproject = [&](float z) {
    D3DXVECTOR3 out;
    const D3DXVECTOR3 screen(screenX, screenY, z);
    if (D3DXVec3Unproject(&out, &screen, &viewport, &app->projection, &app->view, &world) ==
        nullptr)
      out = {NAN, NAN, NAN};
    return out;
  };
  // The ray through the screen point, cut with the ground.
  const D3DXVECTOR3 nearPoint = unproject(0);
  const D3DXVECTOR3 ray = unproject(1) - nearPoint;
  if (!Finite(nearPoint) || !Finite(ray) || ray.y == 0) return lastTarget_;
  // The ground is the plane y = 0: a near point at y = 30 with ray.y = -60 gives 0.5. A result of
  // 0 or less puts the ground behind the near point, and the last target is kept.
  const float along = -nearPoint.y / ray.y;
  if (!(along > 0)) return lastTarget_;
  const D3DXVECTOR3 ground = nearPoint + ray * along;
  // The depth of a point in front of the ground along the viewing direction.
  const D3DXVECTOR3 forward(app->view._13, app->view._23, app->view._33);
  const D3DXVECTOR3 before = ground - forward * kGroundOffset;
  D3DXVECTOR3 depth;
  // Of the projection just the depth is used. Unprojecting the original screen point at that depth
  // keeps the target at (screenX, screenY), which moving along the viewing direction alone would
  // not.
  D3DXVec3Project(&depth, &before, &viewport, &app->projection, &app->view, &world);
  const D3DXVECTOR3 target = unproject(depth.z);
  if (Finite(target)) lastTarget_ = target;
  return lastTarget_;
}

bool CBeamLight::Update(double step) {
  if (arrived != 0) return false;
  CEffectBeam* ribbon = Beam();
  if (ribbon == nullptr) {  // a beam that ended is never touched again: the light lands at once
    ArriveNow();
    return false;
  }
  const double t = localTime;
  const D3DXVECTOR3 target = Target();
  const D3DXVECTOR3 way = target - head;
  const float distance = D3DXVec3Length(&way);
  const D3DXVECTOR3 towards = distance > 0 ? way / distance : D3DXVECTOR3(0, 0, 0);
  // Over the first second the weight passes from the initial direction to the target: at t = 0.5
  // the item light mixes 0.5 and 0.5, the drain 0.3 and 0.5. From t = 1 the head flies straight at
  // the target.
  const float k = static_cast<float>(std::min(t, 1.0));
  const D3DXVECTOR3 velocity = initialDirection * (look_.startWeight * (1 - k)) + towards * k;
  const float reach = static_cast<float>(kHeadSpeed * step);
  if (reach < distance) {
    head += velocity * reach;
  } else {
    // Snapping when one step covers the remaining distance prevents overshooting: a step of 0.05 s
    // reaches 3 units, so a head 2 units away lands.
    head = target;
    ArriveNow();
  }
  // Runs after a landing too, so the ribbon can still get its end point on the target. Several
  // ticks in one update add the same position.
  for (int32_t i = ticks_crossed(t, step, kPointPeriod); i > 0; --i) ribbon->AddPoint(head);
  for (int32_t i = ticks_crossed(t, step, kParticlePeriod); i > 0; --i) EmitParticle();
  return arrived == 0;
}

void CBeamLight::ArriveNow() {
  if (arrived != 0) return;
  FadeHalo();
  // Set before TellBattle, so a call coming back into ArriveNow stops at the guard and the battle
  // is not told twice.
  arrived = 1;
  TellBattle();
}

void CBeamLight::FadeHalo() {
  CEffectBeam* ribbon = Beam();
  if (ribbon == nullptr || ribbon->billboards.empty() || ribbon->billboards[0] == nullptr) return;
  CBillboard& halo = *ribbon->billboards[0];
  const double t = std::max(localTime, 0.0);
  // The halo's clock is the ribbon's, counted from its start, so the duration is the time flown
  // plus the fade: landing at t = 0.87 gives 1.0, with 0.87 as the fraction already used.
  halo.duration = t + haloFade;
  halo.alphaTrack =
      MotionTrack(EnvelopeFloat, t_lerp, {0}, {static_cast<float>(t / (t + haloFade))});
}

void CBeamLight::EmitParticle() const {
  const float k = (2 * RandomFloatClosed() + 1) * size;
  const float beta = kTwoPi * RandomFloatClosed();
  const float spread = 3 * RandomFloatClosed() * size;
  const D3DXVECTOR3 at = head + D3DXVECTOR3(std::cos(beta), 0, std::sin(beta)) * spread;
  BillboardBuilder particle(3, 0.4 + 0.2 * RandomDouble01());
  particle.at(at).size(k, k);
  if (look_.particleSpin) {
    const float psi = kTwoPi * RandomFloatClosed();
    // The end angle lies between one full turn back and one full turn forward; a draw of 0.75 adds
    // half a turn.
    particle.angle(psi).turn_to(psi + 2 * kTwoPi * RandomFloatClosed() - kTwoPi, t_lerp);
  }
  // Gives an alpha of 100 to 159. It is joined to particleRgb with a bitwise or, so the look's top
  // byte has to be 0.
  const uint32_t alpha = 100 + NextRandom() % 60;
  particle.colour(alpha << 24 | look_.particleRgb).texture(look_.particleTexture);
  const float drop = (8 + 4 * RandomFloatClosed()) * size;
  particle.move_to(at - D3DXVECTOR3(0, drop, 0), t_pow2);
  particle.spawn();
}

CItemBoxLight::CItemBoxLight(const D3DXVECTOR3& start, float screenX, float screenY, float size)
    : CBeamLight(kItemLight, start, screenX, screenY, size) {}

void CItemBoxLight::TellBattle() { orvane::battle::battle_effect_command(0); }

CDrain::CDrain(const D3DXVECTOR3& start, float screenX, float screenY, float size, int64_t drainId)
    : CBeamLight(kDrainLook, start, screenX, screenY, size), drainId(drainId) {}

void CDrain::TellBattle() {
  // With an id of 0 the beam is just a show and the battle is not called.
  if (drainId != 0) orvane::battle::battle_pay_drain(drainId);
}

}  // namespace efEffect

namespace {

bool Usable(const D3DXVECTOR3& start, float screenX, float screenY, float size) {
  return std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(start.z) &&
         std::isfinite(screenX) && std::isfinite(screenY) && std::isfinite(size);
}

template <typename Light>
bool StartLight(Light* light) {
  if (light == nullptr) return false;
  // This cannot be done in the base constructor, where TellBattle is still pure virtual. The task
  // was made all the same, so the result is true and the caller must not deliver or pay again.
  if (light->Beam() == nullptr) light->ArriveNow();
  return true;
}

}  // namespace

bool CreateItemBoxLight(const D3DXVECTOR3& start, float screenX, float screenY, float size) {
  if (!Usable(start, screenX, screenY, size)) return false;
  return StartLight(StartTask<efEffect::CItemBoxLight>(start, screenX, screenY, size));
}

bool CreateDrain(const D3DXVECTOR3& start, float screenX, float screenY, float size,
                 int64_t drainId) {
  if (!Usable(start, screenX, screenY, size)) return false;
  return StartLight(StartTask<efEffect::CDrain>(start, screenX, screenY, size, drainId));
}

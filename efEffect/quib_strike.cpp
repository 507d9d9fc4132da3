// The mesh strike.
#include "efEffect/quib_strike.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "efEffect/effect_task.h"
#include "efEffect/effect_timing.h"
#include "efEffect/effect_values.h"
#include "efEffect/ground_burst.h"
#include "scene/effects/effect_sound.h"
#include "scene/effects/effect_table.h"
#include "scene/field/field_map.h"

namespace {}  // namespace

namespace efEffect {

// Moves one mesh through a fall, a hold and a fade, all worked out from the local time. The
// constructor loads the mesh and places it at zero scale above the anchor, so nothing shows before
// the first update. Each update rebuilds the world matrix, lowers the alpha in the last phase and
// triggers the landing burst once. The destructor releases the mesh.
CQuibStrike::CQuibStrike(const D3DXVECTOR3& anchor, float power, float angle, double fallTime,
                         double holdTime, double fadeTime)
    : CEffect(kNeverDrawnLayer),
      fallTime(fallTime),
      holdTime(holdTime),
      fadeTime(fadeTime),
      scale(power / 7),
      power(power),
      anchor(anchor),
      angle(angle) {
  if (mesh.Load()) Place({0, 0, 0}, angle, anchor + D3DXVECTOR3(0, height, 0));
  PlaySoundEffect(0, 100, "ef70z");
}

CQuibStrike::~CQuibStrike() { mesh.Release(); }

// Needs a loaded mesh, since it reads through `mesh.model`. The order is scale, turn, move; moving
// earlier would scale and turn the offset too.
void CQuibStrike::Place(const D3DXVECTOR3& scales, float turn, const D3DXVECTOR3& point) {
  D3DXMATRIX scaling, rotation, translation, world;
  D3DXMatrixScaling(&scaling, scales.x, scales.y, scales.z);
  D3DXMatrixRotationY(&rotation, turn);
  D3DXMatrixTranslation(&translation, point.x, point.y, point.z);
  D3DXMatrixMultiply(&world, &scaling, &rotation);
  D3DXMatrixMultiply(&world, &world, &translation);
  CModel::SetWorld(mesh.model->model, world);
}

D3DXVECTOR3 CQuibStrike::ScalesAt(double t) const {
  const double squash = 0.7 * holdTime;
  if (t < fallTime || t >= fallTime + squash) return {scale, scale, scale};
  // `h` rises from 0 to 1 and returns, so the shape joins the even scale at both ends. With a hold
  // of 0.5 s the squash lasts 0.35 s, and at its middle the mesh is twice as wide and half as
  // high.
  const auto h = static_cast<float>(std::sin((t - fallTime) / squash * std::numbers::pi_v<float>));
  return {scale * (1 + h), scale * (0.5f + 0.5f * (1 - h)), scale * (1 + h)};
}

bool CQuibStrike::Update(double step) {
  if (mesh.model == nullptr) return false;
  const double t = localTime;
  if (t >= fallTime + holdTime + fadeTime) return false;
  // Capped at 1 so the mesh rests on the anchor after the fall. Halfway through the fall it is
  // 12.5 units up.
  const auto f = static_cast<float>(std::min(t / fallTime, 1.0));
  Place(ScalesAt(t), angle + spin * f, anchor + D3DXVECTOR3(0, (1 - f) * height, 0));
  if (t >= fallTime + holdTime)
    mesh.SetAlpha(
        std::clamp(static_cast<float>(1 - (t - fallTime - holdTime) / fadeTime), 0.0f, 1.0f));
  // True just in the step that passes the landing moment, so burst and sounds happen once.
  if (crosses(t, step, fallTime)) Land();
  return true;
}

void CQuibStrike::Land() const {
  SpawnGroundBurst(anchor, 2 * power, 0.175f * power, 0.7f * power, 0xA0F0F0F0, 0.015, 0.4);
  for (const char* sound : {"ef060", "ef061", "ef803"}) PlaySoundEffect(0, 100, sound);
}

}  // namespace efEffect

bool CreateQuibStrike(const D3DXVECTOR3& target, float power, float angle) {
  if (!UsablePower(power) || !std::isfinite(angle)) return false;
  return StartTask<efEffect::CQuibStrike>(target, power, angle + std::numbers::pi_v<float>, 0.5,
                                          0.5, 0.5) != nullptr;
}

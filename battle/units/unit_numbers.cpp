/*
 * Stateless arithmetic on angles, wrapped ranges and D3DX matrices; only the random turn draws on
 * anything beyond its arguments. The orbit offset is read out of the orbit matrix, so the two
 * cannot disagree.
 */
#include "battle/units/unit_numbers.h"

#include <cmath>
#include <numbers>

#include "core/random.h"
#include "core/utilities.h"

namespace orvane::battle {

float direction_angle(int32_t direction) {
  if (direction < 0 || direction > 7) return NAN;
  constexpr float kPi = std::numbers::pi_v<float>;
  return kPi / 2 - static_cast<float>(direction) * (kPi / 4);
}

float wrap_difference(float low, float high, float a, float b) {
  const float period = high - low;
  const float from = wrap_mod(a - low, period);
  const float to = wrap_mod(b - low, period);
  const float half = period / 2;
  // Adding half before the wrap and taking it off after puts the cut on the far side of the
  // circle. On [0, 8) from 7 to 1: 1 - 7 + 4 = -2 wraps to 6, less 4 gives 2, the short way up.
  return wrap_mod(to - from + half, period) - half;
}

D3DXVECTOR2 polar_point(float angle, float radius) {
  return {std::cos(angle) * radius, radius * std::sin(angle)};
}

D3DXMATRIX orbit_matrix(float distance, float yaw, float pitch) {
  D3DXMATRIX matrix, rotation;
  if (distance == 0.0f) {
    D3DXMatrixIdentity(&matrix);
  } else {
    D3DXMatrixTranslation(&matrix, 0.0f, 0.0f, -distance);
  }
  // D3DX transforms row vectors, so the left factor acts first.
  D3DXMatrixMultiply(&matrix, &matrix, D3DXMatrixRotationX(&rotation, pitch));
  D3DXMatrixMultiply(&matrix, &matrix, D3DXMatrixRotationY(&rotation, yaw));
  return matrix;
}

D3DXVECTOR3 orbit_offset(float distance, float yaw, float pitch) {
  const D3DXMATRIX matrix = orbit_matrix(distance, yaw, pitch);
  const D3DXVECTOR3 origin(0, 0, 0);
  D3DXVECTOR3 offset;
  D3DXVec3TransformCoord(&offset, &origin, &matrix);
  return offset;
}

D3DXMATRIX rotation_from_angles(float yaw, float pitch, float roll) {
  D3DXMATRIX matrix;
  if (yaw == 0.0f && pitch == 0.0f && roll == 0.0f) return *D3DXMatrixIdentity(&matrix);
  return *D3DXMatrixRotationYawPitchRoll(&matrix, yaw, pitch, roll);
}

D3DXMATRIX mirror_matrix(const D3DXMATRIX& matrix) {
  D3DXMATRIX mirrored = matrix;
  mirrored._11 = -mirrored._11;
  return mirrored;
}

int32_t random_turn(int32_t direction) {
  const int32_t turn = 2 + random_uint31() % 5;
  // Direction 7 with a turn of 3 gives 10 mod 8 = 2. The added 8 and second mod bring a negative
  // remainder into 0..7, and the 64-bit sum cannot overflow.
  return static_cast<int32_t>((int64_t{direction} + turn) % 8 + 8) % 8;
}

}  // namespace orvane::battle

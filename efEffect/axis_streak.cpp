// The flying streak.
#include "efEffect/axis_streak.h"
#include <cmath>
#include <numbers>
#include "core/random.h"

// Sends a quad from one point to another with its axis along the flight, and builds on that a
// streak falling past a point from a random side. When both ends coincide there is no direction to
// normalise, so the axis stays straight up.
CPrimitive* SpawnAxisStreak(BillboardBuilder look, const D3DXVECTOR3& from, const D3DXVECTOR3& to,
                            TweenCurveFn curve) {
  const D3DXVECTOR3 way = to - from;
  D3DXVECTOR3 axis(0, 1, 0);
  if (D3DXVec3Length(&way) > 0) D3DXVec3Normalize(&axis, &way);
  return look.at(from).move_to(to, curve).spawn_primitive(axis, true, true);
}

CPrimitive* SpawnFallingStreak(const falling_streak_t& shape, const D3DXVECTOR3& point, float size,
                               uint32_t colour) {
  const float length = (0.4f + 0.4f * RandomFloatClosed()) * size;
  const float spread = (shape.spread_min + shape.spread_span * RandomFloatClosed()) * size;
  const float phi = 2 * std::numbers::pi_v<float> * RandomFloatClosed();
  const D3DXVECTOR3 out(std::cos(phi), 0, std::sin(phi));
  const D3DXVECTOR3 from =
      point + out * spread + D3DXVECTOR3(0, (shape.top + 0.5f * RandomFloatClosed()) * size, 0);
  // The end keeps the same side but only 0.75 of the spread, so the streak leans inward as it
  // falls.
  const D3DXVECTOR3 end = point + out * (0.75f * spread) -
                          D3DXVECTOR3(0, (shape.bottom + 0.5f * RandomFloatClosed()) * size, 0);
  BillboardBuilder look(1, 0.8);
  look.size(0.4f * length, 2 * length)
      .colour(colour)
      .texture("ball_02")
      .fade(shape.fade_in, shape.fade_out);
  // Overshoot lengthens the flight along its own line: 0.5 would add half the way again, and 0
  // stops at the end point.
  return SpawnAxisStreak(look, from, end + (end - from) * shape.overshoot, t_lerp);
}

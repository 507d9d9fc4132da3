// The flying streak.
#include "efEffect/axis_streak.h"

CPrimitive* SpawnAxisStreak(BillboardBuilder look, const D3DXVECTOR3& from, const D3DXVECTOR3& to,
                            TweenCurveFn curve) {
  const D3DXVECTOR3 way = to - from;
  D3DXVECTOR3 axis(0, 1, 0);
  if (D3DXVec3Length(&way) > 0) D3DXVec3Normalize(&axis, &way);
  return look.at(from).move_to(to, curve).spawn_primitive(axis, true, true);
}

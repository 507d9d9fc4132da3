// The player's hold on the guild hall's orbit camera (dragging with the mouse, zooming with the
// wheel, turning with the keys) and the ground-plane directions that walking takes from the
// camera and the pointer.
#pragma once

#include "platform/d3dx/d3dx_math.h"

namespace pellix {

// Mouse drags and wheel zoom; true when any of the six camera values changed.
bool OrbitCameraByMouse(double step);
// The arrows turn the camera only with `rotate`; Page Up and Page Down always zoom. True when a
// value changed or the look-at point is not a number.
bool OrbitCameraByKeys(bool rotate, double step);
// Ends a drag and drops the pending zoom (a new scene starts without either).
void ForgetCameraDrag();

// The direction input (x right, y down) as a flat unit vector in the world, seen from the camera.
D3DXVECTOR3 MoveInputToWorld(const D3DXVECTOR2& input);
// The flat unit direction from the point's place on the screen toward the pointer; 0 without a
// pointer or a projection.
D3DXVECTOR3 CursorToWorldDirection(const D3DXVECTOR3& point);
// The ray through the pointer in world space; false without a pointer or a device.
bool CursorToWorldRay(D3DXVECTOR3* origin, D3DXVECTOR3* direction);

}  // namespace pellix

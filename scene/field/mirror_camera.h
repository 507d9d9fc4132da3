// The camera of the reflection pass, mirrored in the water's plane, and the sky quad drawn on that
// plane so that the sky shows in the water.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_math.h"
#include "scene/text/field_environment.h"

class D3DTexture;

struct SMirrorCamera {
  D3DXVECTOR3 eye;
  D3DXVECTOR3 lookAt;
  D3DXVECTOR3 up;
  // The turn from straight up to the mirror's normal: the up vector turns by twice it, the sky quad
  // by it once.
  D3DXVECTOR3 axis;
  float angle = 0;
};

// The eye and the look-at point reflected in the plane, and the up vector turned with the normal.
SMirrorCamera MirrorCamera(const D3DXPLANE& plane, const D3DXVECTOR3& normal,
                           const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt);

// The point reflected in the plane: through the foot of its perpendicular, as far again.
D3DXVECTOR3 ReflectInPlane(const D3DXPLANE& plane, const D3DXVECTOR3& point);

// The sky image on a quad above the mirror's bottom point, lit by the average of the light and the
// ambient colour and scrolled with the time; under fog it is veiled by half the fog colour.
void DrawSkyQuad(const SFieldEnv& environment, const SMirrorCamera& camera, D3DTexture* sky,
                 D3DCOLOR lightColour, double time);

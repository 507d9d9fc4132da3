// World triangles and world quads of the billboard managers.
#include "scene/effects/billboard_shapes.h"

#include "media/device/d3d_application.h"
#include "media/planes/tween.h"
#include "scene/effects/billboard_vertices.h"

// Builds the vertices of shapes that are placed in the world by a matrix. The triangle projects
// its corners itself and writes screen vertices, while the quad writes world positions and leaves
// the projection to the device. Drawn alone, the triangle goes out as a list of one primitive,
// which uses only the first three of its four vertices.
bool CTriangle::DrawSingle() { return DrawBuilt(D3DPT_TRIANGLELIST, 1); }

uint32_t CTriangle::BuildVertices(uint8_t* buffer) {
  const D3DXMATRIX place = PlacementMatrix(position, angle, axis, alignToAxis != 0);
  const uint32_t alpha = color >> 24;
  auto* v = reinterpret_cast<ScreenVertex*>(buffer);
  for (int i = 0; i < 3; ++i) {
    D3DXVECTOR3 world;
    const D3DXVECTOR3 local(corners[i][0], corners[i][1], corners[i][2]);
    D3DXVec3TransformCoord(&world, &local, &place);
    ProjectedPoint p;
    // One corner that cannot be projected drops the whole triangle; it is not clipped.
    if (!ProjectEffectPoint(world, &p)) return 0;
    const uint32_t own = cornerColors[i];
    // The corner's alpha is scaled by the billboard's, so 128 and 128 give 64. Red, green and blue
    // come from the corner alone, so of the colour track only the alpha shows.
    const uint32_t diffuse = ((own >> 24) * alpha / 255) << 24 | (own & 0x00FFFFFF);
    v[i] = {p.x, p.y, p.z, p.rhw, diffuse, p.specular, cornerUV[i][0], cornerUV[i][1]};
  }
  // The third corner is repeated to fill four vertices like a quad; as a strip, the second
  // triangle then has no area.
  v[3] = v[2];
  return 4;
}

D3DXMATRIX CPrimitive::Orientation() const {
  if (faceCamera == 0) return PlacementMatrix(position, angle, axis, alignToAxis != 0);
  // The quad's length runs along the axis and its face turns toward the eye.
  D3DXVECTOR3 along(axis[0], axis[1], axis[2]);
  // Unit length keeps the axis from stretching the quad, because this vector becomes a row of the
  // matrix.
  D3DXVec3Normalize(&along, &along);
  const D3DXVECTOR3& eye = TheD3DApplication->eye;
  const D3DXVECTOR3 toEye(eye.x - position[0], eye.y - position[1], eye.z - position[2]);
  D3DXVECTOR3 facing, side;
  PerpendicularVector(&toEye, &facing, &along);
  D3DXVec3Cross(&side, &facing, &along);
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  // Points are row vectors, so the rows are the images of local x, y and z: width, normal and
  // length. The angle plays no part in this branch.
  m._11 = side.x, m._12 = side.y, m._13 = side.z;
  m._21 = facing.x, m._22 = facing.y, m._23 = facing.z;
  m._31 = along.x, m._32 = along.y, m._33 = along.z;
  m._41 = position[0], m._42 = position[1], m._43 = position[2];
  return m;
}

uint32_t CPrimitive::BuildVertices(uint8_t* buffer) {
  const D3DXMATRIX place = Orientation();
  const float left = -(pivot[0] + 1) * halfSize[0], right = (1 - pivot[0]) * halfSize[0];
  // Top v belongs to the positive z side. Pivot 0 spans h to -h; pivot -1 spans 0 to -2h, so the
  // position sits on the top edge.
  const float nearRow = (pivot[1] + 1) * halfSize[1], farRow = -(1 - pivot[1]) * halfSize[1];
  float uv[4];
  SurfaceUV(uv);
  const float corners[4][4] = {{left, nearRow, uv[0], uv[1]},
                               {right, nearRow, uv[2], uv[1]},
                               {left, farRow, uv[0], uv[3]},
                               {right, farRow, uv[2], uv[3]}};
  const uint32_t diffuse = DrawnColor();
  auto* v = reinterpret_cast<WorldVertex*>(buffer);
  for (int i = 0; i < 4; ++i) {
    D3DXVECTOR3 world;
    const D3DXVECTOR3 local(corners[i][0], 0, corners[i][1]);
    D3DXVec3TransformCoord(&world, &local, &place);
    v[i] = {world.x, world.y, world.z, diffuse, 0, corners[i][2], corners[i][3]};
  }
  return 4;
}

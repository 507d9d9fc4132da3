// What the field materials add to a mesh container's vertices (a colour, a second set of texture
// coordinates, a tangent frame) and the vertex values they read and write.
#pragma once

#include <cstdint>
#include <vector>

#include "media/mesh/d3d_object_mesh_container.h"

// Gives the container's vertices a colour (where it is new, each face's material colour), with
// `multi` a second FLOAT2
// coordinate set, with `normalMap` a normal (computed when new), tangent and binormal. With shaders
// the declaration grows; without, the FVF gains a diffuse colour and a coordinate set. A failed
// clone keeps the old meshes.
HRESULT GrowSubsetVertexFormat(D3DObjMeshContainer* container, bool multi, bool normalMap);

// The tangent frame as the material effect reads it, from D3DX's tangents: binormal := -(normal x
// tangent), the tangent turned about the normal by atan2(-normal.z, normal.x), and the two swapped.
void ArrangeTangentFrame(D3DXVECTOR3* normal, D3DXVECTOR3* tangent, D3DXVECTOR3* binormal);

// The colours of every vertex of the source mesh; empty without a colour element.
std::vector<uint32_t> ReadVertexColours(D3DObjMeshContainer* container);

// Texture coordinate set 1 := set 0 scaled, for each listed vertex.
void ScaleSecondCoordinates(D3DObjMeshContainer* container, const std::vector<uint32_t>& vertices,
                            float scaleU, float scaleV);

// The alpha byte of each listed vertex's colour.
void SetVertexAlpha(D3DObjMeshContainer* container, const std::vector<uint32_t>& vertices,
                    uint8_t alpha);

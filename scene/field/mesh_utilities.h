// Small mesh and device helpers of the field passes: boxes of a mesh or of some of its vertices,
// the vertices a subset uses, whether the depth buffer has a stencil, and the viewport.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx_math.h"
#include "platform/d3dx/d3dx_mesh.h"

// Grows the box to hold the point.
void IncludeInBox(const D3DXVECTOR3& point, D3DXVECTOR3* minimum, D3DXVECTOR3* maximum);
// The box of the mesh's positions, each transformed by the matrix when one is given.
HRESULT ComputeMeshBox(ID3DXMesh* mesh, const D3DXMATRIX* matrix, D3DXVECTOR3* minimum,
                       D3DXVECTOR3* maximum);
// The distinct vertices used by the faces of every attribute range of the subset, ascending.
HRESULT CollectSubsetVertices(std::vector<uint32_t>* list, ID3DXMesh* mesh, uint32_t subset);
// The box of the listed vertices' positions.
HRESULT ComputeIndexedBox(ID3DXMesh* mesh, const std::vector<uint32_t>& list, D3DXVECTOR3* minimum,
                          D3DXVECTOR3* maximum);
// The normalised face normal of the subset's first triangle (its edges from the first vertex
// crossed); E_FAIL when the subset has no face.
HRESULT SubsetFirstFaceNormal(ID3DXMesh* mesh, uint32_t subset, D3DXVECTOR3* normal);
// Whether the device's automatic depth format is D15S1, D24S8 or D24X4S4.
bool DepthFormatHasStencil();
// The rectangle (left, top, right, bottom; null: the whole back buffer) with the depth range, set on
// the device and kept in the device record.
HRESULT SetDeviceViewport(const RECT* rect, float minZ, float maxZ);

// Focusing the shadow light: the camera's view frustum clipped by the box of the scene that
// receives shadows, and each remaining point carried back against the light to where it leaves the
// box, so that the light's projection covers exactly what can cast a shadow into view.
#pragma once

#include <vector>

#include "platform/d3dx/d3dx_math.h"

using ClipPolygon = std::vector<D3DXVECTOR3>;
using ClipBody = std::vector<ClipPolygon>;

// A point p is outside when normal . p - distance > 0.
struct SClipPlane {
  D3DXVECTOR3 normal;
  float distance;
};

// The polygon's part inside the plane, and the points where its boundary crosses the plane.
void ClipPolygonByPlane(const ClipPolygon& polygon, const SClipPlane& plane, ClipPolygon* inside,
                        ClipPolygon* crossings);
// Every polygon of the body clipped; a cut made through the body is closed by a new polygon.
void ClipBodyByPlane(ClipBody* body, const SClipPlane& plane);
// Closes a cut from the kept polygons' crossing points (an entry of two points is a pair).
void CloseClippedBody(std::vector<ClipPolygon>* entries, ClipBody* body);
// Whether the points are equal, each coordinate within a thousandth of the second's size (at least
// 0.001).
bool FindNearPoint(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
// Narrows the ray's parameter interval by one side of a slab (denominator q, numerator u); false
// when nothing of the ray is left.
bool ClipRayBySlab(double q, double u, double* start, double* end);
// Where the ray from p along r leaves the box (or, when it starts behind it, enters it); false when
// it misses.
bool IntersectRayWithBox(const D3DXVECTOR3& p, const D3DXVECTOR3& r, const D3DXVECTOR3& minimum,
                         const D3DXVECTOR3& maximum, D3DXVECTOR3* hit);
// The view frustum of the matrix (view x projection) inside the box, as points, with the points
// where each meets the box looking back along the light direction.
std::vector<D3DXVECTOR3> FocusLightVolume(const D3DXMATRIX& viewProjection,
                                          const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum,
                                          const D3DXVECTOR3& light);

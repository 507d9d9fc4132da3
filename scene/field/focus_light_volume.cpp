// Clipping the view frustum by the scene box and extending its points against the light.
#include "scene/field/focus_light_volume.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Collects the points a shadow light has to cover. FocusLightVolume turns the view frustum into a
// closed body of six faces, cuts it by the six sides of the scene box in turn, then adds for each
// remaining point the place where a ray against the light leaves the box. In every cut
// ClipPolygonByPlane trims the faces and notes where they cross the plane, and CloseClippedBody
// joins those crossings into a new face, so the next side again meets a closed body. Neighbouring
// faces compute a shared crossing separately, so points are matched with a tolerance.
float Outside(const SClipPlane& plane, const D3DXVECTOR3& p) {
  return D3DXVec3Dot(&plane.normal, &p) - plane.distance;
}

// The point of the edge a-b on the plane, when the edge reaches it.
bool Crossing(const SClipPlane& plane, const D3DXVECTOR3& a, const D3DXVECTOR3& b,
              D3DXVECTOR3* point) {
  const D3DXVECTOR3 edge = b - a;
  const float denominator = D3DXVec3Dot(&plane.normal, &edge);
  if (denominator == 0) return false;
  // Solves normal . (a + t * edge) = distance. For the plane y = 2 and an edge from y = 0 to y =
  // 8, t is 0.25. A t outside 0 to 1 lies beyond the edge's ends.
  const float t = (plane.distance - D3DXVec3Dot(&plane.normal, &a)) / denominator;
  if (t < 0 || t > 1) return false;
  *point = a + edge * t;
  return true;
}

bool NearCoordinate(float a, float b) {
  if (a == b) return true;
  // The margin follows the second value: 5 at 5000, but never less than 0.001. Swapping the
  // arguments can therefore change the answer near the limit.
  const float margin = std::max(std::fabs(b) * 0.001f, 0.001f);
  return a >= b - margin && a <= b + margin;
}

// The last pair holding the point, searched from the back; -1 when none.
int FindPairWith(const std::vector<ClipPolygon>& entries, const D3DXVECTOR3& point) {
  for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
    const ClipPolygon& entry = entries[static_cast<size_t>(i)];
    if (entry.size() == 2 && (FindNearPoint(entry[0], point) || FindNearPoint(entry[1], point)))
      return i;
  }
  return -1;
}

// The six quadrilaterals of the frustum whose eight corners are given (near face first).
ClipBody FrustumBody(const D3DXVECTOR3 (&c)[8]) {
  // Corner k: x = k & 1, y = (k >> 1) & 1, z = k >> 2.
  return ClipBody{{c[0], c[1], c[3], c[2]}, {c[4], c[6], c[7], c[5]}, {c[0], c[2], c[6], c[4]},
                  {c[1], c[5], c[7], c[3]}, {c[0], c[4], c[5], c[1]}, {c[2], c[3], c[7], c[6]}};
}

}  // namespace

void ClipPolygonByPlane(const ClipPolygon& polygon, const SClipPlane& plane, ClipPolygon* inside,
                        ClipPolygon* crossings) {
  inside->clear();
  crossings->clear();
  // Both outputs are already empty here, so ClipBodyByPlane drops such a polygon.
  if (polygon.size() < 3) return;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const D3DXVECTOR3& a = polygon[i];
    const D3DXVECTOR3& b = polygon[(i + 1) % polygon.size()];
    // A corner exactly on the plane counts as inside.
    const bool aOut = Outside(plane, a) > 0;
    const bool bOut = Outside(plane, b) > 0;
    D3DXVECTOR3 cross;
    // Each edge adds its crossing and then its end point if that is inside; its start was handled
    // by the edge before. This order keeps the outline's winding. A triangle with one corner
    // outside becomes four points with two crossings.
    if (aOut != bOut && Crossing(plane, a, b, &cross)) {
      inside->push_back(cross);
      crossings->push_back(cross);
    }
    if (!bOut) inside->push_back(b);
  }
}

void ClipBodyByPlane(ClipBody* body, const SClipPlane& plane) {
  ClipBody kept;
  std::vector<ClipPolygon> entries;
  for (const ClipPolygon& polygon : *body) {
    ClipPolygon inside, crossings;
    ClipPolygonByPlane(polygon, plane, &inside, &crossings);
    if (inside.empty()) continue;
    kept.push_back(std::move(inside));
    // A face wholly inside adds an empty entry, which is never matched as a pair when the cut is
    // closed.
    entries.push_back(std::move(crossings));
  }
  *body = std::move(kept);
  CloseClippedBody(&entries, body);
}

void CloseClippedBody(std::vector<ClipPolygon>* entries, ClipBody* body) {
  // Each entry gives at most one edge of the new face, and a face needs three.
  if (entries->size() < 3) return;
  while (!entries->empty() && entries->back().size() != 2) entries->pop_back();
  if (entries->size() < 3) return;
  ClipPolygon closing = entries->back();
  entries->pop_back();
  // Grows a chain end to end. From the pairs AB, BC and CA it starts with C, A, finds AB and adds
  // B, then finds BC and adds C; the repeated C is dropped after the loop.
  while (!entries->empty()) {
    const int found = FindPairWith(*entries, closing.back());
    if (found >= 0) {
      // Moving the match to the back lets the one pop below remove it. That pop also runs when
      // nothing matched, so the loop always ends.
      std::swap((*entries)[static_cast<size_t>(found)], entries->back());
      const ClipPolygon& pair = entries->back();
      closing.push_back(FindNearPoint(pair[0], closing.back()) ? pair[1] : pair[0]);
    }
    entries->pop_back();
  }
  closing.pop_back();  // it repeats the first point
  body->push_back(std::move(closing));
}

bool FindNearPoint(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return NearCoordinate(a.x, b.x) && NearCoordinate(a.y, b.y) && NearCoordinate(a.z, b.z);
}

bool ClipRayBySlab(double q, double u, double* start, double* end) {
  // Keeps the t for which q * t <= u. A negative q gives a lower limit and a positive q an upper
  // one; with q = 0 the ray runs parallel to the side and survives only if u is not negative.
  if (q < 0) {
    const double t = u / q;
    if (t > *end) return false;
    *start = std::max(*start, t);
  } else if (q > 0) {
    const double t = u / q;
    if (t < *start) return false;
    *end = std::min(*end, t);
  } else if (u < 0) {
    return false;
  }
  return true;
}

bool IntersectRayWithBox(const D3DXVECTOR3& p, const D3DXVECTOR3& r, const D3DXVECTOR3& minimum,
                         const D3DXVECTOR3& maximum, D3DXVECTOR3* hit) {
  double start = 0;
  double end = DBL_MAX;
  const float D3DXVECTOR3::*axes[3] = {&D3DXVECTOR3::z, &D3DXVECTOR3::y, &D3DXVECTOR3::x};
  for (const auto axis : axes) {
    // Each axis gives two limits. With p = 2, r = 1 and a box from 0 to 10, the first call gives t
    // >= -2, which leaves start at 0, and the second sets end to 8.
    if (!ClipRayBySlab(-double(r.*axis), double(p.*axis) - minimum.*axis, &start, &end) ||
        !ClipRayBySlab(double(r.*axis), double(maximum.*axis) - p.*axis, &start, &end))
      return false;
  }
  if (end >= 0 && end < DBL_MAX) {
    *hit = p + r * static_cast<float>(end);
    return true;
  }
  // Reached when no side limited the end, as with a zero direction. Start is then still 0, so a
  // point within the box yields itself.
  if (start >= 0) {
    *hit = p + r * static_cast<float>(start);
    return true;
  }
  return false;
}

std::vector<D3DXVECTOR3> FocusLightVolume(const D3DXMATRIX& viewProjection,
                                          const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum,
                                          const D3DXVECTOR3& light) {
  D3DXMATRIX toWorld;
  // A matrix with no inverse gives no points, so callers must accept an empty result.
  if (D3DXMatrixInverse(&toWorld, nullptr, &viewProjection) == nullptr) return {};
  D3DXVECTOR3 corners[8];
  for (int k = 0; k < 8; ++k) {
    // The bits of k choose the corner in Direct3D clip space, where z runs from 0 to 1: k = 5 is
    // (1, -1, 1). FrustumBody relies on this numbering.
    const D3DXVECTOR3 clip{(k & 1) != 0 ? 1.0f : -1.0f, (k & 2) != 0 ? 1.0f : -1.0f,
                           (k & 4) != 0 ? 1.0f : 0.0f};
    D3DXVec3TransformCoord(&corners[k], &clip, &toWorld);
  }
  ClipBody body = FrustumBody(corners);
  // Signed distances: a box beside the origin is clipped at its own sides, not their mirrors.
  const SClipPlane sides[6] = {{{0, -1, 0}, -minimum.y}, {{0, 1, 0}, maximum.y},
                               {{-1, 0, 0}, -minimum.x}, {{1, 0, 0}, maximum.x},
                               {{0, 0, 1}, maximum.z},   {{0, 0, -1}, -minimum.z}};
  // A frustum wholly outside the box loses all its faces here, and the result is then empty.
  for (const SClipPlane& side : sides) ClipBodyByPlane(&body, side);
  std::vector<D3DXVECTOR3> points;
  // Corners shared by faces are repeated: an uncut frustum gives 24 points, not 8.
  for (const ClipPolygon& polygon : body)
    points.insert(points.end(), polygon.begin(), polygon.end());
  // The count is taken before the loop because the loop appends to the same vector; without it the
  // added points would be carried back too. Indexing also stays valid when the vector reallocates.
  const size_t count = points.size();
  const D3DXVECTOR3 back = -light;
  for (size_t i = 0; i < count; ++i) {
    D3DXVECTOR3 hit;
    if (IntersectRayWithBox(points[i], back, minimum, maximum, &hit)) points.push_back(hit);
  }
  return points;
}

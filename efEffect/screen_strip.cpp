// Screen-space ribbons.
#include "efEffect/screen_strip.h"

#include <algorithm>
#include <cmath>

#include "media/device/d3d_application.h"
#include "scene/effects/billboard.h"
#include "scene/effects/effect_state_guards.h"

// Turns runs of world points into flat ribbons in screen space. Points are projected first, then
// added in order, each becoming a pair of vertices in room that the caller owns. A break draws the
// pairs gathered so far and empties the room for the next run, so a run that is not ended by a
// break is not drawn.
std::span<const StripPoint> ProjectStripPoints(const D3DXVECTOR3* points, size_t count,
                                               std::span<StripPoint> projected) {
  const size_t n = std::min(count, projected.size());
  for (size_t i = 0; i < n; ++i)
    projected[i].visible = ProjectEffectPoint(points[i], &projected[i].at);
  return projected.first(n);
}

void ScreenStrip::Add(const StripPoint& point, const StripPoint& before, const StripPoint& after,
                      float halfWidth, uint32_t colour, float uSide, float uOtherSide, float v) {
  // Room is checked for the whole pair, so used_ stays even and Break can halve it to count
  // points.
  if (used_ + 2 > vertices_.size()) return;
  // A hidden neighbour is replaced by the point itself, which leaves a one-sided direction, or a
  // zero one if both are hidden.
  const StripPoint& from = before.visible ? before : point;
  const StripPoint& to = after.visible ? after : point;
  float dx = to.at.x - from.at.x, dy = to.at.y - from.at.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length > 0) {
    dx /= length;
    dy /= length;
  } else {
    // Any unit direction will do here; it avoids a division by zero and puts the pair straight
    // above and below the point.
    dx = 1;
    dy = 0;
  }
  const ProjectedPoint& p = point.at;
  // Across the direction: (-dy, dx), one vertex each side.
  const auto put = [&](float across, float u) {
    vertices_[used_++] = {
        p.x - dy * across, p.y + dx * across, p.z, p.rhw, colour, p.specular, u, v};
  };
  put(halfWidth, uSide);
  put(-halfWidth, uOtherSide);
}

void ScreenStrip::AddTip(const StripPoint& point, uint32_t colour, float uSide, float uOtherSide,
                         float v) {
  // The point is its own neighbour, so Add takes its fallback direction, and with no width both
  // vertices coincide.
  Add(point, point, point, 0, colour, (uSide + uOtherSide) / 2, (uSide + uOtherSide) / 2, v);
}

void ScreenStrip::Break() {
  const size_t points = used_ / 2;
  if (points > 1) {
    IDirect3DDevice9* device = D3DDevice();
    // A ribbon turns as its points do: both faces of every triangle are drawn.
    RenderStateGuard cull;
    cull.Set(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetFVF(kScreenVertexFVF);
    // A strip of n vertices holds n - 2 triangles: 3 points give 6 vertices and 4 triangles.
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, static_cast<uint32_t>(2 * points - 2),
                            vertices_.data(), kScreenVertexStride);
    ++drawn_;
  }
  used_ = 0;
}

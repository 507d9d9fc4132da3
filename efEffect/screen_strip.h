// Ribbons drawn in screen space through a run of world points (lightning bolts and beams): two
// vertices a point, perpendicular to the screen direction between its neighbours, one triangle
// strip for each run of points in front of the camera, drawn from memory. The points and vertices
// live in fixed arrays sized for the longest ribbon, so a draw allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/billboard_vertices.h"

struct StripPoint {
  ProjectedPoint at{};
  bool visible = false;  // in front of the camera
};

// Room for one ribbon of at most N points: the projected points and two vertices a point.
template <size_t N>
struct StripRoom {
  std::array<StripPoint, N> points;
  std::array<ScreenVertex, 2 * N> vertices;
};

// Projects at most `projected.size()` points with the captured effect view; the projected ones.
std::span<const StripPoint> ProjectStripPoints(const D3DXVECTOR3* points, size_t count,
                                               std::span<StripPoint> projected);

class ScreenStrip {
 public:
  explicit ScreenStrip(std::span<ScreenVertex> room) : vertices_(room) {}

  // One point's pair of vertices, `halfWidth` pixels either side of it across the direction from
  // point `before` to point `after` (on screen). A point beyond the room is left out.
  void Add(const StripPoint& point, const StripPoint& before, const StripPoint& after,
           float halfWidth, uint32_t colour, float uSide, float uOtherSide, float v);
  // A point of no width (an end cap), u halfway.
  void AddTip(const StripPoint& point, uint32_t colour, float uSide, float uOtherSide, float v);
  // Draws the strip so far as one triangle strip (when it has two points or more) and starts anew.
  void Break();
  // How many strips were drawn.
  int32_t drawn() const { return drawn_; }

 private:
  std::span<ScreenVertex> vertices_;
  size_t used_ = 0;
  int32_t drawn_ = 0;
};

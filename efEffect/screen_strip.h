// Ribbons drawn in screen space through a run of world points (lightning bolts and beams): two
// vertices a point, perpendicular to the screen direction between its neighbours, one triangle
// strip for each run of points in front of the camera, drawn from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3dx/d3dx_math.h"
#include "scene/effects/billboard_vertices.h"

struct StripPoint {
  ProjectedPoint at{};
  bool visible = false;  // in front of the camera
};

// The points projected with the captured effect view.
std::vector<StripPoint> ProjectStripPoints(const D3DXVECTOR3* points, size_t count);

class ScreenStrip {
 public:
  // One point's pair of vertices, `halfWidth` pixels either side of it across the direction from
  // point `before` to point `after` (on screen).
  void Add(const StripPoint& point, const StripPoint& before, const StripPoint& after,
           float halfWidth, uint32_t colour, float uSide, float uOtherSide, float v);
  // A point of no width (an end cap), u halfway.
  void AddTip(const StripPoint& point, uint32_t colour, float uSide, float uOtherSide, float v);
  // Draws the strip so far as one triangle strip (when it has two points or more) and starts anew.
  void Break();
  // How many strips were drawn.
  int32_t drawn() const { return drawn_; }

 private:
  std::vector<ScreenVertex> vertices_;
  int32_t drawn_ = 0;
};

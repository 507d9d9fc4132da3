#include "battle/hud/panel_hit_test.h"

#include "menu2/widget_tree.h"

namespace orvane::battle {

bool panel_hit_test(image_quad_t& quad, screen_point_t point) {
  const auto [left, top, right, bottom] = quad.bounds();
  return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
}

// Token 0 would release any balloon, also one the battle never asked for.
void HideMenuBalloonFor(uint32_t token) {
  if (token != 0) menu2::GetMenuRoot()->ReleaseBalloon(token);
}

}  // namespace orvane::battle

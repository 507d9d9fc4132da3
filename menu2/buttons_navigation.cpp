// Where a button group sends the pointer: onto its button nearest the pointer when the tree asks,
// and to the best button in a pad direction.
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/utilities.h"
#include "menu2/buttons.h"
#include "menu2/widget_utilities.h"

namespace orvane {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct rect_t {
  float left, top, right, bottom;
};

// Right and left, within a quarter turn on either side; up and down are the rest.
bool is_horizontal(float direction) {
  return direction < kPi / 4 || (direction >= 3 * kPi / 4 && direction < 5 * kPi / 4) ||
         direction >= 7 * kPi / 4;
}

// One probe point seen from one origin point: near the direction it costs less than its distance
// times ten, off to the side ten thousand times; behind a button it is out of reach.
float pair_score(float ox, float oy, float px, float py, float direction, bool on_button) {
  const float dx = px - ox, dy = py - oy;
  const float distance = std::hypot(dx, dy);
  const float relative = wrap_mod(std::atan2(dy, dx) - direction + kPi, 2 * kPi) - kPi;
  const float a = std::fabs(relative) / kPi;
  if (a < 0.499f) return (11.0f - PowF(10.0f, 0.5f - a)) * distance;
  if (a < 0.9f || !on_button) return 10000.0f * distance;
  return INFINITY;
}

// Horizontal: the middle of the top edge against the origin's top-left, of the bottom edge against
// its bottom-right; vertical: the middles of the left and right edges likewise.
float candidate_score(const rect_t& origin, const rect_t& b, float direction, bool horizontal,
                      bool on_button) {
  const float cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  const float first_x = horizontal ? cx : b.left, first_y = horizontal ? b.top : cy;
  const float second_x = horizontal ? cx : b.right, second_y = horizontal ? b.bottom : cy;
  return pair_score(origin.left, origin.top, first_x, first_y, direction, on_button) +
         pair_score(origin.right, origin.bottom, second_x, second_y, direction, on_button);
}

rect_t rect_of(button_t& button) {
  const auto [left, top, right, bottom] = button.bounds();
  return {left, top, right, bottom};
}

}  // namespace

void buttons_t::move_pointer_by_direction(float direction) {
  direction = wrap_mod(direction, 2 * kPi);
  const bool horizontal = is_horizontal(direction);
  const POINT at = get_mouse_position();
  std::vector<button_t*> under;
  for (button_t& b : buttons) {
    if (b.hit(at)) under.push_back(&b);
  }
  const float x = static_cast<float>(at.x), y = static_cast<float>(at.y);
  const rect_t origin = under.size() == 1 ? rect_of(*under.front()) : rect_t{x, y, x, y};
  const bool on_button = !under.empty();
  button_t* best = nullptr;
  float best_score = INFINITY;
  for (button_t& b : buttons) {
    if (b.shown == 0 || (b.flags & kButtonNotNavigable) != 0 || b.hit(at)) continue;
    const float score = candidate_score(origin, rect_of(b), direction, horizontal, on_button);
    if (best == nullptr || score < best_score) {
      best = &b;
      best_score = score;
    }
  }
  if (best != nullptr && best_score < FLT_MAX) best->move_pointer_to(false, true);
}

bool buttons_t::MovePointer(bool warp, bool force) {
  const POINT at = get_mouse_position();
  button_t* nearest = nullptr;
  float nearest_distance = FLT_MAX;
  for (button_t& b : buttons) {
    if (b.shown == 0) continue;
    const float distance =
        b.nearest_point(static_cast<float>(at.x), static_cast<float>(at.y)).distance;
    if (distance < nearest_distance) {
      nearest = &b;
      nearest_distance = distance;
    }
  }
  if (nearest != nullptr) nearest->move_pointer_to(warp, force);
  return true;
}

}  // namespace orvane

/*
 * Counts outstanding item deliveries and shows the indicator picture that matches. expect_delivery
 * raises the count and lights the picture; deliver lowers it and sets light_timer, and advance
 * runs that timer down and brings the unlit picture back. A lit delivery also queues a burst,
 * which advance animates and draw paints additively over the indicator. Pointer input goes through
 * hit, which tests the unlit quad whichever picture is showing, as both share one anchor and
 * scale.
 */
#include "battle/hud/item_box_panel.h"

#include <limits>

#include "battle/hud/panel_hit_test.h"
#include "media/graphic/render_guards.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kFrameImage = 331;
constexpr uint32_t kUnlitImage = 332;
constexpr uint32_t kLitImage = 333;
constexpr double kAfterglow = 0.5;
constexpr int32_t kItemBoxPanelPointerCursor = 2;

// Lets one picture stand in for the other when its lookup gave null; both can still be null, which
// deliver checks before it makes a burst.
const imageinf_t* either(const imageinf_t* first, const imageinf_t* second) {
  return first != nullptr ? first : second;
}

}  // namespace

item_box_panel_t::item_box_panel_t(const hud_layout_t& layout, hud_host_t& host)
    : s(layout.s),
      host(host),
      anchor{layout.right - 44 * layout.s, layout.bottom - 49 * layout.s},
      lit_image(either(hud_image(kLitImage), hud_image(kUnlitImage))),
      unlit_image(either(hud_image(kUnlitImage), hud_image(kLitImage))),
      current_image(unlit_image),
      frame(hud_image(kFrameImage), anchor, layout.s),
      lit_quad(lit_image, anchor, layout.s),
      unlit_quad(unlit_image, anchor, layout.s),
      shown_quad(&unlit_quad) {}

bool item_box_panel_t::hit(screen_point_t point) { return panel_hit_test(unlit_quad, point); }

bool item_box_panel_t::hover(screen_point_t point, bool pointer_flag) {
  if (!shown || !pointer_flag || !host.takes_pointer() || !hit(point)) return false;
  if (pointer_flag != last_flag || point.x != last_pointer.x || point.y != last_pointer.y) {
    last_flag = pointer_flag;
    last_pointer = point;
  }
  cursor_request = kItemBoxPanelPointerCursor;
  host.request_cursor(cursor_request);
  return true;
}

hud_command_t item_box_panel_t::map_input(const input::input_event_t& event) {
  if (!shown) return {};
  const auto on_indicator = [this] { return hit(host.pointer()); };
  switch (event.command) {
    case hud_event_pointer:
    case hud_event_pointer_alt:
      return {on_indicator() ? hud_command_t::consumed : hud_command_t::unhandled, false};
    case hud_event_press:
      // A press off the indicator falls through to the commands below, which give the open-items
      // command only while the items panel is already open.
      if (on_indicator()) return {kOpenItemsCommand, event.repeat};
      [[fallthrough]];
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
    case 20:
      if (host.items_panel_open()) return {kOpenItemsCommand, event.repeat};
      return {};
    default: return {};
  }
}

void item_box_panel_t::expect_delivery() {
  ++pending;
  shown_quad = &lit_quad;
  current_image = lit_image;
  light_timer = 0.0;
}

void item_box_panel_t::deliver(bool lit) {
  --pending;
  if (!lit) {
    // The smallest positive double is a timer that the next positive step ends, so the unlit
    // picture returns through advance. Zero would mean no countdown and leave the picture lit.
    if (pending <= 0) light_timer = std::numeric_limits<double>::denorm_min();
    return;
  }
  // With more deliveries pending the timer stays at 0 and the light holds; after the last it runs
  // for 0.5.
  light_timer = pending <= 0 ? kAfterglow : 0.0;
  if (current_image == nullptr) return;
  animated_icon_t burst;
  burst.image = current_image;
  burst.position = anchor;
  burst.scale = make_tween(1.0, 1.75, 1.0);
  burst.alpha = make_tween(0.5, 0.0, 2.0);
  bursts.push_back(std::move(burst));
}

void item_box_panel_t::advance(double dt) {
  if (!shown || dt == 0.0) return;
  if (light_timer > 0.0) {
    light_timer -= dt;
    if (light_timer <= 0.0) {
      light_timer = 0.0;
      if (pending <= 0) {
        shown_quad = &unlit_quad;
        current_image = unlit_image;
      }
    }
  }
  // A burst is dropped once its scale tween stops, whatever its alpha.
  std::erase_if(bursts, [&](animated_icon_t& burst) { return !burst.advance(dt, s); });
}

void item_box_panel_t::draw() {
  if (!shown) return;
  frame.draw(true);
  shown_quad->draw(true);
  if (bursts.empty()) return;
  const graphic::render_state_guard_t cull(D3DRS_CULLMODE, static_cast<uint32_t>(D3DCULL_NONE));
  const graphic::blend_guard_t additive({D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD});
  for (animated_icon_t& burst : bursts) burst.quad.draw(true);
}

}  // namespace orvane::battle

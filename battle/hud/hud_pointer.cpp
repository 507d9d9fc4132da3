/*
 * Each hover either clears the state, when the pointer is unusable or outside both areas, or works
 * out what lies under a moved pointer. The balloon is replaced only when that item changes, while
 * the cursor is asked for again on every hover.
 */
#include "battle/hud/hud_pointer.h"

#include "battle/hud/panel_hit_test.h"

namespace orvane::battle {

namespace {

constexpr int32_t kHudPointerPointerCursor = 2;

}  // namespace

hud_pointer_t::hud_pointer_t(hud_host_t& host, command_bar_t& bar, status_icons_t& icons)
    : host(host), bar(bar), icons(icons) {}

// The balloon is held only by its number, so it has to be hidden here or it would outlast its
// owner.
hud_pointer_t::~hud_pointer_t() { HideMenuBalloonFor(balloon); }

void hud_pointer_t::clear() {
  kind = none;
  index = -1;
  HideMenuBalloonFor(balloon);
  balloon = 0;
}

bool hud_pointer_t::hover(screen_point_t point, bool pointer_flag) {
  if (!enabled || !pointer_flag || !host.takes_pointer() || host.script_holds_input()) {
    clear();
    return false;
  }
  const bool in_bar = bar.in_bar(point);
  const bool in_icons = icons.in_rectangle(point);
  if (!in_bar && !in_icons) {
    clear();
    return false;
  }
  // A resting pointer is not followed again, so it does not undo a slot selection made by other
  // means.
  if (pointer_flag != last_flag || point.x != last_point.x || point.y != last_point.y)
    follow(point, in_bar, in_icons);
  cursor_request = bar.cursor_for_slot(cursor_request);
  if (cursor_request != 0) host.request_cursor(cursor_request);
  return true;
}

void hud_pointer_t::follow(screen_point_t point, bool in_bar, bool in_icons) {
  last_flag = true;
  last_point = point;
  // Kept before the reset below, to tell whether the pointer has moved to another item.
  const int32_t old_kind = kind, old_index = index;
  cursor_request = 0;
  kind = none;
  index = -1;
  if (in_bar) {
    index = bar.slot_at(point);
    if (index >= 0) {
      kind = command_slot;
      host.select_slot(index);
      // The pointing cursor is asked for only over an item slot with stock left.
      if (index < command_bar_t::kItemSlots && bar.control.slot_count(index) > 0)
        cursor_request = kHudPointerPointerCursor;
    }
  } else if (in_icons) {
    index = icons.hit_test(point);
    if (index >= 0) kind = status_icon;
  }
  if (kind == old_kind && index == old_index) return;
  // The old balloon goes first, as its number is about to be overwritten.
  HideMenuBalloonFor(balloon);
  balloon = 0;
  if (kind == command_slot) balloon = bar.show_balloon(index);
  if (kind == status_icon) balloon = icons.show_balloon(index);
}

}  // namespace orvane::battle

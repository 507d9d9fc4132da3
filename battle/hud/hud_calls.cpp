/*
 * Free functions through which the battle reaches its display without handling the panels itself.
 * Nearly all go through one helper that runs the body only if a display exists, so a call during
 * teardown does nothing, and those with a result return a null handle, a zero point or false. Most
 * forward directly; a few first turn battle data into what a panel takes, such as the field's grid
 * or shared pointers to units.
 */
#include "battle/hud/hud_calls.h"

#include "battle/hud/hud.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "menu2/widget_utilities.h"

namespace orvane::battle {

namespace {

// Every call finds the display through here; none while the battle is torn down.
template <typename Body>
void with_hud(system_t& battle, Body body) {
  // The body runs before this returns and is not kept, which is why the callers' lambdas may
  // capture their arguments and locals by reference.
  if (battle.hud != nullptr) body(*battle.hud);
}

}  // namespace

void show_player_on_hud(system_t& battle, const std::shared_ptr<unit_t>& player) {
  with_hud(battle, [&](hud_t& hud) {
    hud.status_panel.set_unit(player);
    hud.status_icons.unit = player;
    // Comes after the unit is stored, so the request is made with the new player in place.
    hud.status_icons.request(0);
    hud.command_bar.set_unit(player);
    hud.command_bar.refresh_blocked(0);
  });
}

void refresh_status_panel(system_t& battle, bool at_once) {
  with_hud(battle, [&](hud_t& hud) { hud.status_panel.refresh(at_once); });
}

// The status row and the overlay of status 12 follow the icons until the display rebuilds them.
void refresh_status_row(system_t&) {}
void refresh_status_overlay(system_t&) {}

void refresh_command_selection(system_t& battle) {
  with_hud(battle, [](hud_t& hud) { hud.command_bar.refresh_selection(); });
}

void refresh_command_covers(system_t& battle) {
  with_hud(battle, [](hud_t& hud) { hud.command_bar.refresh_blocked(0); });
}

void refresh_command_count(system_t& battle, int32_t slot) {
  with_hud(battle, [&](hud_t& hud) { hud.command_bar.refresh_count(slot); });
}

void set_command_slot_ready(system_t& battle, int32_t slot, bool ready) {
  with_hud(battle, [&](hud_t& hud) { hud.command_bar.set_slot_enabled(slot, ready); });
}

void refresh_status_icon(system_t& battle, int32_t status) {
  with_hud(battle, [&](hud_t& hud) {
    hud.status_icons.request(status);
    hud.command_bar.refresh_blocked(status);
  });
}

// The caller must hold on to the returned handle, since the message lasts only as long as it does;
// without a display the handle is null.
std::shared_ptr<int32_t> post_center_message(system_t& battle, const std::string& text) {
  std::shared_ptr<int32_t> handle;
  with_hud(battle, [&](hud_t& hud) { handle = hud.center_messages.add(text); });
  return handle;
}

void post_text_notice(system_t& battle, const std::string& text) {
  with_hud(battle, [&](hud_t& hud) { hud.notices.post_text(text); });
}

void post_notice_items(system_t& battle, const item_tally_t& items, const std::string& text) {
  with_hud(battle, [&](hud_t& hud) { hud.notices.post_items(items, text); });
}

void expect_item_box_lights(system_t& battle, int32_t count) {
  with_hud(battle, [&](hud_t& hud) {
    // One call for each light, so a count of 0 or less does nothing.
    for (int32_t i = 0; i < count; ++i) hud.item_box.expect_delivery();
  });
}

D3DXVECTOR2 item_box_light_target(const system_t& battle) {
  if (battle.hud == nullptr) return {0, 0};
  const screen_point_t anchor = battle.hud->item_box.anchor;
  return {anchor.x, anchor.y};
}

void deliver_item_box_light(system_t& battle, int32_t count) {
  with_hud(battle, [&](hud_t& hud) {
    for (int32_t i = 0; i < count; ++i) hud.item_box.deliver(true);
  });
}

void post_held_notice(system_t& battle) {
  with_hud(battle, [](hud_t& hud) { hud.notices.post_held(); });
}

void hide_hud_panels(system_t& battle) {
  with_hud(battle, [](hud_t& hud) { hud.hide(); });
}

void advance_hud(system_t& battle, double step) {
  with_hud(battle, [&](hud_t& hud) { hud.advance(step); });
}

void add_bomb_flash(system_t& battle, const D3DXVECTOR3& point, double seconds) {
  with_hud(battle, [&](hud_t& hud) { hud.bomb_points.add(seconds, point, 0); });
}

void add_ground_marks(system_t& battle, const field::bound_shape_t* shape,
                      field::direction_id direction, point_t cell, bool skip_centre,
                      double seconds) {
  // Cell positions come from the current field's grid, so without a field the request is dropped.
  if (battle.current_field == nullptr) return;
  const auto grid = battle.current_field->grid();
  with_hud(battle, [&](hud_t& hud) {
    hud.ground_marks.add(*grid, shape, direction, cell, skip_centre, seconds);
  });
}

bool follow_target_markers(system_t& battle, const std::vector<unit_t*>& picked) {
  std::vector<std::shared_ptr<unit_t>> units;
  units.reserve(picked.size());
  // The markers take shared pointers, so each raw one is turned back into its owner's; a picked
  // unit must therefore already be held by a shared_ptr. Null entries are skipped, and an empty
  // list is still passed on, so the markers learn that nothing is picked.
  for (unit_t* unit : picked)
    if (unit != nullptr)
      units.push_back(std::static_pointer_cast<unit_t>(unit->shared_from_this()));
  bool replaced = false;
  with_hud(battle, [&](hud_t& hud) { replaced = hud.markers.sync(units); });
  return replaced;
}

bool follow_hud_pointer(system_t& battle) {
  bool taken = false;
  with_hud(battle, [&](hud_t& hud) {
    const screen_point_t at = hud.host.pointer();
    // An inactive window is passed on as a flag instead of skipping the calls, because the pointer
    // tracker needs the call to clear its hover and hide its balloon.
    const bool usable = IsMainWindowActive();
    // The command bar and status icons come first: when they take the pointer, the item box is not
    // asked at all on that call.
    taken = hud.pointer.hover(at, usable) || hud.item_box.hover(at, usable);
  });
  return taken;
}

void open_items_pause_panel(system_t& battle) {
  with_hud(battle, [](hud_t& hud) { hud.open_items_panel(); });
}

}  // namespace orvane::battle

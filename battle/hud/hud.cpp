/*
 * Joins the panels to the battle: the host answers their questions from the battle's state, and
 * the display owns them, steps them and draws them. The layout is read once at construction and
 * handed to the panels that need it. The pause panel alone is made on demand, as the standard one
 * when a pause is first drawn or as the items one when it is asked for.
 */
#include "battle/hud/hud.h"

#include "battle/mode/battle_system.h"
#include "core/process.h"
#include "menu2/widget_utilities.h"

namespace orvane::battle {

namespace {

constexpr int32_t kCommandSlots = 7;

}  // namespace

bool battle_hud_host_t::takes_pointer() const {
  // A transition object that has reached its done state no longer holds the pointer back.
  const bool field_change_pending =
      battle.link_transition && battle.link_transition->state != link_transition_t::done;
  return IsTopProcess(battle.name().c_str()) && !field_change_pending;
}

bool battle_hud_host_t::script_holds_input() const {
  return !battle.running && IsTopProcess("Script");
}

screen_point_t battle_hud_host_t::pointer() const {
  const POINT at = get_mouse_position();
  return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

int32_t battle_hud_host_t::selected_slot() const { return battle.player_control.selected_slot; }

void battle_hud_host_t::select_slot(int32_t slot) {
  // The remainder keeps the sign of the slot, so 7 is added and the remainder taken again: -1
  // gives 6 and 7 gives 0.
  const int32_t wrapped = ((slot % kCommandSlots) + kCommandSlots) % kCommandSlots;
  if (wrapped == battle.player_control.selected_slot) return;
  battle.player_control.selected_slot = wrapped;
  battle.after_slot_selection();
}

void battle_hud_host_t::request_cursor(int32_t shape) { battle.cursor_shape = shape; }

bool battle_hud_host_t::items_panel_open() const {
  return battle.pause_open && battle.hud != nullptr &&
         dynamic_cast<items_pause_panel_t*>(battle.hud->pause_panel.get()) != nullptr;
}

// Members are built in the order the class declares them, so host and layout must stay declared
// above the panels that take them, and the command bar and status icons above the pointer.
hud_t::hud_t(system_t& battle)
    : battle(battle),
      host(battle),
      layout(hud_layout_t::current()),
      markers(layout),
      bomb_points(layout.s),
      status_panel(layout),
      status_icons(layout),
      notices(layout),
      center_messages(layout),
      command_bar(layout, host, battle.player_control),
      item_box(layout, host),
      pointer(host, command_bar, status_icons) {}

hud_t::~hud_t() = default;

void hud_t::advance(double dt) {
  markers.advance(dt);
  ground_marks.advance(dt);
  bomb_points.advance(dt);
  status_panel.advance(dt);
  status_icons.advance();
  notices.advance(dt);
  center_messages.advance(dt);
  item_box.advance(dt);
}

void hud_t::draw_layer() {
  if (notices.shown) notices.ticker.draw();
  item_box.draw();
  command_bar.draw();
  status_icons.draw();
  status_panel.draw();
  center_messages.draw();
}

void hud_t::draw_pause(float fade) {
  if (fade <= 0.0f) {
    // The standard panel is kept for the next pause; an items panel is dropped, so the next pause
    // drawn builds the standard one again.
    if (dynamic_cast<std_pause_panel_t*>(pause_panel.get()) == nullptr) pause_panel.reset();
    return;
  }
  if (!pause_panel) pause_panel = std::make_unique<std_pause_panel_t>(layout);
  pause_panel->draw(fade);
}

// Centred messages, target markers and the pause panel are left as they are.
void hud_t::hide() {
  status_panel.shown = false;
  status_icons.shown = false;
  notices.shown = false;
  command_bar.shown = false;
  item_box.shown = false;
  ground_marks.enabled = false;
  pointer.enabled = false;
  bomb_points.enabled = false;
}

void hud_t::open_items_panel() {
  // Destroys the old panel before the new one is constructed; the assignment alone would have both
  // alive for a moment.
  pause_panel.reset();
  pause_panel = std::make_unique<items_pause_panel_t>(
      layout, item_box,
      std::array<const item_tally_t*, 2>{&battle.rewards.normal, &battle.rewards.encounter});
}

}  // namespace orvane::battle

// The party moving to another field: a first entry may be redirected to the stage's redirect field,
// the reservations of the destination become units, boxes and stashes, encounters or an ambush are
// rolled, and the field's randomly placed units keep their distance from the player.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "battle/ai/unit_queries.h"
#include "battle/errors.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/link_transition.h"
#include "battle/random_shuffle.h"
#include "core/random.h"
#include "gamedata/btl_config.h"
#include "gamedata/btl_text.h"
#include "scene/effects/effect_table.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kRedirectMessage = 69;
constexpr uint32_t kScatterDistance = 19;
constexpr uint32_t kRedirectScatterDistance = 20;

// NaN stands for a value that was not given.
float given_or(float value, float fallback) { return std::isnan(value) ? fallback : value; }

// Each unit shows or hides itself by whether it stands on the current field.
void update_presence(units_t* units) {
  if (units == nullptr) return;
  units_iteration_t iteration(*units);
  for (const std::shared_ptr<unit_t>& unit : units->units()) unit->update_field_presence();
}

}  // namespace

// Moves the party in a fixed order: choose the destination, switch fields, place the player, make
// the reserved enemies, roll encounters, scatter, then items and events. Later steps read what
// earlier ones set, so they cannot be swapped freely.
void system_t::change_field(int32_t id, int32_t facing, int32_t x, int32_t y) {
  // The requested field counts as visited even when the party is redirected, so arriving there
  // afterwards is no first visit and rolls no encounter.
  const bool first_visit = visited_fields.insert(id).second;
  battle::field_t* leaving = current_battle_field();
  // Copied now because the flag is written again below, possibly on the same field.
  const bool leaving_redirect = leaving != nullptr && leaving->reached_by_redirect;
  const field_destination_t requested{id, {x, y}, facing};
  field_destination_t destination = requested;
  bool redirected = false;
  // The redirect is rolled last in the condition, so a repeated visit or a departure from a
  // redirect field makes no roll.
  if (first_visit && !leaving_redirect && roll_redirect()) {
    const std::vector<field_destination_t> candidates = redirect_candidates(requested);
    // Needs at least one candidate, since the list's size is the divisor.
    destination = candidates[NextRandom() % candidates.size()];
    redirected = true;
  }

  // Kept before the switch, which changes current_units, so the units left behind can be updated
  // at the end.
  units_t* old_units = current_units;
  if (!switch_field(fields.find(destination.field)))
    throw make_domain_error("field not found. field:%d", destination.field);
  battle::field_t& field = *current_battle_field();
  field.reached_by_redirect = redirected;

  // Precedes the spawning below, which measures its minimum distance from the player's cell on the
  // new field.
  player_control.move(destination.facing,
                      std::static_pointer_cast<battle::field_t>(field.shared_from_this()),
                      destination.cell);
  cancel_link_transition(*this);
  if (field_camera) {
    const SFieldCamera& own = field.environment.camera;
    // Yaw and pitch fall back to the field's own camera, but the distance falls back to the one in
    // use, so it carries over between fields.
    replace_camera_record(given_or(field.camera_override[0], own.yaw),
                          given_or(field.camera_override[1], own.pitch),
                          given_or(field.camera_override[2], field_camera->current->distance));
  }
  // Comes before the encounter roll because add_enemy enters the races that roll_encounter draws
  // from. On a redirect these units are then cleared by spawn_ambush.
  make_reserved_enemies(field);

  if (redirected) {
    spawn_ambush(field.number());
    post_center_message(*this, btl_text(kRedirectMessage, ""));
    record_redirect();
  } else if (first_visit) {
    roll_encounter(field.number());
  }
  // Runs after both reservations and encounters, so drawn units of either origin are moved in one
  // pass.
  if (const auto& player = player_control.unit()) scatter_random_units(field, player->cell);
  make_reserved_items(field);
  // Rewrites the field's events, so it comes ahead of take_current_events and scan_events.
  if (redirected) warp_back_after_redirect(field, requested);

  take_current_events();
  ClearAllEffects();
  settle_cleared_effects();
  // The enemies of a redirect field do not outlast the party's stay. The comparison spares the
  // field just entered when it is the same one.
  if (leaving_redirect && leaving != &field) clear_field_units(*leaving);
  field_cleared(false);
  if (current_events != nullptr) scan_events(true);
  release_start_waiters();
  update_presence(current_units);
  // Skipped when the list is the same, as it has just been updated.
  if (old_units != current_units) update_presence(old_units);
  sort_current_units();
}

// In deque order, the deque emptied.
void system_t::make_reserved_enemies(battle::field_t& field) {
  // Taken out before the loop, so add_enemy never works on the deque being walked.
  const std::deque<reserved_enemy_t> enemies = std::exchange(field.reserved_enemies, {});
  for (const reserved_enemy_t& enemy : enemies) {
    add_enemy(styled_race_id{enemy.race_key}, enemy.level, enemy.boss != 0, field.number(),
              enemy.wait, {enemy.cell, enemy.random_cell}, enemy.facing);
  }
}

// Boxes in cell order, then stashes in order with fresh stash cell lists, each list emptied.
void system_t::make_reserved_items(battle::field_t& field) {
  const auto boxes = std::exchange(field.reserved_boxes, {});
  for (const auto& [cell, contents] : boxes) add_abditory(field.number(), cell, contents);
  const std::vector<reserved_stash_t> stashes = std::exchange(field.reserved_stashes, {});
  stash_cell_lists_t fresh_lists;
  for (const reserved_stash_t& stash : stashes)
    add_stash(field, stash.id, stash.amount, fresh_lists);
}

// The redirect field keeps no link of its own: one warp, at the first of its exits -1 to -9 in a
// shuffled order, leads back to where the party was going.
void system_t::warp_back_after_redirect(battle::field_t& field,
                                        const field_destination_t& requested) {
  std::erase_if(field.events, [](const event_t& event) { return event.type == event_link; });
  // Holds 1 to 9; the lookup negates them to reach the exits numbered -1 to -9.
  std::vector<int32_t> exits(9);
  std::iota(exits.begin(), exits.end(), 1);
  random_shuffle_shared(exits.begin(), exits.end());
  for (const int32_t exit : exits) {
    const auto found = field.exits.find(-exit);
    if (found == field.exits.end()) continue;
    add_warp(field.number(), found->second, requested.field, requested.cell, requested.facing,
             false);
    return;
  }
}

// Moves the units placed on drawn cells to open cells farther from the player than the threshold.
// Units are taken from the newest back and cells in shuffled order.
void system_t::scatter_random_units(battle::field_t& field, point_t player_cell) {
  if (field.random_units.empty()) return;
  const float threshold = field.reached_by_redirect
                              ? btl_config_float(kRedirectScatterDistance, 8.0f)
                              : btl_config_float(kScatterDistance, 15.0f);
  std::vector<point_t> candidates;
  for (const point_t cell : open_cells(field)) {
    const double dx = static_cast<double>(cell.x) - player_cell.x;
    const double dy = static_cast<double>(cell.y) - player_cell.y;
    if (std::sqrt(dx * dx + dy * dy) > threshold) candidates.push_back(cell);
  }
  random_shuffle_shared(candidates.begin(), candidates.end());
  size_t next = 0;
  for (auto entry = field.random_units.rbegin();
       entry != field.random_units.rend() && !candidates.empty(); ++entry) {
    // An expired entry is skipped without using up a cell.
    const std::shared_ptr<unit_t> unit = entry->lock();
    if (!unit) continue;
    // Order, walk and wait keys belong to the old position, so they are dropped before the unit is
    // moved.
    unit->clear_order();
    unit->stop_walk();
    if (unit->controller) unit->controller->clear_wait_keys();
    // The index wraps when units outnumber cells: five units over three cells take 0, 1, 2, 0, 1.
    unit->warp_to(candidates[next++ % candidates.size()]);
  }
  // Emptied after a scatter, so these units are not moved again on a later entry. If no cell was
  // far enough, the living ones stay listed for the next entry.
  if (!candidates.empty()) field.random_units.clear();
  std::erase_if(field.random_units,
                [](const std::weak_ptr<unit_t>& unit) { return unit.expired(); });
}

void system_t::sort_current_units() {
  if (current_units == nullptr) return;
  units_iteration_t iteration(*current_units);
  auto& units = current_units->vector_in_use();
  // A stable sort keeps units that compare equal in their previous order. The comparator receives
  // the player's pointer, which is null when there is no player unit.
  std::stable_sort(units.begin(), units.end(), unit_sort_comparator_t{player_control.unit().get()});
}

}  // namespace orvane::battle

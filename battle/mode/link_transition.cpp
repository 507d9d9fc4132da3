// Links carried out: the player walks onto the link cell, a link out of the battle asks first, the
// marker bursts and the player fades, and the move goes to the script as "battle_link" (or the
// battle ends by escape).
#include "battle/mode/link_transition.h"

#include <algorithm>
#include <limits>

#include "battle/facing.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/player_unit.h"
#include "battle/mode/script_arguments.h"
#include "battle/unit.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

constexpr int32_t kWalkToLink = 7;
constexpr double kFadeEnd = 1.25;

point_t link_cell_of(const event_t& link) { return {link.link_cell[0], link.link_cell[1]}; }

// A switch rather than a ramp: the fade value falls from 1 at 0.25 to 0 at 0.625, but is cut at
// 0.4. At timer 0.4 it is 0.6, giving 0.99; at 0.5 it is about 0.33, giving 0. The change comes at
// about 0.475.
float player_opacity(double timer) {
  const double fade = std::clamp(1.0 - (timer - 0.25) / 0.375, 0.0, 1.0);
  return fade < 0.4 ? 0.0f : 0.99f;
}

// Counts bosses still waiting in the reserved list as well as those already standing on the field.
bool holds_boss(const battle::field_t& field) {
  const bool reserved = std::any_of(field.reserved_enemies.begin(), field.reserved_enemies.end(),
                                    [](const reserved_enemy_t& enemy) { return enemy.boss != 0; });
  const auto& units = field.units.units();
  return reserved || std::any_of(units.begin(), units.end(),
                                 [](const auto& unit) { return unit && unit->is_boss; });
}

}  // namespace

void start_link_transition(system_t& battle, const event_t& link) {
  // Must come first: the old record holds the id of the player's fade request, which could not be
  // removed once the record is replaced. The link passed in must not be the pending transition's
  // own, as that is destroyed here before the copy.
  cancel_link_transition(battle);
  battle.link_transition = std::make_unique<link_transition_t>();
  battle.link_transition->link = link;
}

void cancel_link_transition(system_t& battle) {
  if (!battle.link_transition) return;
  const auto player = player_unit(&battle);
  if (player && battle.link_transition->fade_request != 0)
    player->remove_fade_request(battle.link_transition->fade_request);
  battle.link_transition.reset();
}

// Needs a pending transition, as the pointer is not checked. One state is handled per call, so a
// change of state takes effect at the next step.
void system_t::run_link_transition(double step) {
  link_transition_t& transition = *link_transition;
  switch (transition.state) {
    case link_transition_t::walking: return walk_into_link(transition);
    case link_transition_t::fade_start: return start_link_fade(transition);
    case link_transition_t::fading: return fade_into_link(transition, step);
    default: return;
  }
}

void system_t::walk_into_link(link_transition_t& transition) {
  const point_t cell = link_cell_of(transition.link);
  if (const auto player = player_unit(this)) {
    // The order is repeated whenever the player has a target, has no active path or is heading for
    // another cell, so other commands do not divert the walk. Without a player the walk counts as
    // finished.
    if (player->get_target() || !player->path.active || player->get_order_cell() != cell)
      player->order_move(cell, kWalkToLink);
    if (player->is_moving()) return;
  }
  // INT_MIN in data1 marks a link out of the battle. While ask_exit returns true the state stays
  // walking, and it is called again next step.
  if (transition.link.data1 == INT_MIN && ask_exit()) return;
  transition.prompt.reset();
  transition.state = link_transition_t::fade_start;
}

void system_t::start_link_fade(link_transition_t& transition) {
  // The fade waits until the pending script request is gone.
  if (script_requests.pending) return;
  transition.state = link_transition_t::fading;
  const event_t& link = transition.link;
  if (link.marker_size > 0.0f) {
    const D3DXVECTOR3 point{link.marker_point[0], link.marker_point[1], link.marker_point[2]};
    SkillEffectsServices().CreateBallSpray(point, link.marker_size);
    // The smallest positive double: the timer is no longer zero, yet no measurable time has
    // passed.
    transition.fade_timer = std::numeric_limits<double>::denorm_min();
  } else {
    transition.fade_timer = kFadeEnd;  // no marker: the fade is skipped
  }
  transition.prompt.reset();
}

void system_t::fade_into_link(link_transition_t& transition, double step) {
  transition.fade_timer += step;
  if (transition.fade_timer < kFadeEnd) {
    const auto player = player_unit(this);
    if (!player) return;
    const float opacity = player_opacity(transition.fade_timer);
    if (transition.fade_request == 0) {
      transition.fade_request = player->add_fade_request(opacity);
    } else {
      player->set_fade_request(transition.fade_request, opacity);
    }
    return;
  }
  transition.state = link_transition_t::done;
  // Copied so that the link stays readable through the call even if the transition is reset during
  // it.
  const event_t link = transition.link;
  change_field_by_link(link);
}

void system_t::change_field_by_link(const event_t& link) {
  if (link.data1 == INT_MIN) {
    escape();
    return;
  }
  std::shared_ptr<battle::field_t> destination;
  point_t cell{INT_MIN, INT_MIN};
  int32_t facing = -1;
  const field_destination_t requested = odds.requested;
  // A requested destination takes precedence over the link's and is cleared on use, so it serves
  // one move. If its field is not found, the link's own data decides below.
  if (requested.field != 0 && requested.facing != -1) {
    odds.requested = field_destination_t{};
    destination = std::dynamic_pointer_cast<battle::field_t>(find_field(requested.field));
    cell = requested.cell;
    facing = requested.facing;
  }
  if (!destination) {
    destination = std::dynamic_pointer_cast<battle::field_t>(find_field(link.data1));
    // INT_MIN in data2 makes data3 an entrance number, the form link_exit passes; otherwise data2
    // and data3 are the cell and data4 the facing.
    if (destination && link.data2 == INT_MIN) {
      const battle::field_t::entrance_t entrance = destination->find_entrance(link.data3);
      cell = entrance.cell;
      facing = entrance.facing;
    } else {
      cell = {link.data2, link.data3};
      facing = link.data4;
    }
  }
  // A destination field or entrance that does not exist makes the link do nothing.
  if (!destination || cell.x == INT_MIN) return;
  const bool boss = boss_anywhere && holds_boss(*destination);
  const int32_t current = current_field ? current_field->number() : 0;
  // The cell is packed with y in the high 16 bits and x in the low: (5, 3) gives 3 * 65536 + 5 =
  // 196613. Masking x keeps a negative value from overwriting y. The last argument is packed
  // likewise, with the boss flag at bit 16 above the quest id's low 16 bits, so quest 7 with a
  // boss gives 65543.
  queue_battle_request(
      *this, "battle_link",
      {script_value_t::from_int(current), script_value_t::from_int(destination->number()),
       script_value_t::from_int(static_cast<int32_t>(static_cast<uint32_t>(cell.y) << 16 |
                                                     (static_cast<uint32_t>(cell.x) & 0xFFFF))),
       script_value_t::from_int(clamp_direction(facing)),
       script_value_t::from_int(destination->number()),
       script_value_t::from_int((boss ? 1 << 16 : 0) | (quest_id() & 0xFFFF))});
}

}  // namespace orvane::battle

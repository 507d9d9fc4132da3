/*
 * Gives a battle unit its operations and answers questions about its state. Orders, movement,
 * actions, health, gauges, statuses and models are passed, together with the unit, to the battle
 * unit services, so a change to their behaviour belongs there. What is worked out here is mostly
 * read-only: the tests that combine life, action and status flags, the cell a move leads to, and
 * the order snapshot. These tests build on one another, so changing a basic one such as can_act or
 * is_available also changes those that call it.
 */
#include "battle/unit.h"

#include <utility>

#include "battle/field/drawable.h"
#include "battle/mode/battle_system.h"
#include "battle/units.h"
#include "services/battle_units.h"

namespace orvane::battle {

namespace {
// The services are asked for on each call, so no reference to them is kept in this file.
battle_units_services& units() { return BattleUnitsServices(); }

// This index is used for both the status and the bonus table, so the two must keep the same
// numbering.
constexpr int32_t kInvincibility = 8;
constexpr int32_t kParalyze = 11;
constexpr uint32_t kDamagePausedAction = 0x1000000;
}  // namespace

// The bonuses pointer starts at the shared table of zeros, which lets is_status_immune index it
// without a null check.
unit_t::unit_t(system_t* battle, int32_t side_of_unit)
    : system(battle), team(side_of_unit), bonuses(zero_bonuses()) {
  side = side_of_unit;
}

// Off its list's markers and both layers of its grid before the members go, in reverse order of
// declaration, and the occupant base lets its footprint go.
unit_t::~unit_t() { units().leave_grid(*this); }

// Without a list, or with an index outside the marker slots, nothing happens. The old handle is
// passed in and replaced by the returned one, so the slot holds the handle to use next time.
void unit_t::set_marker(int32_t index, float x, float y, D3DCOLOR colour) {
  if (list == nullptr || index < 0 || index >= static_cast<int32_t>(markers.size())) return;
  markers[index] = list->update_marker(markers[index], x, y, colour);
}

// Every slot is handed over, used or not. The reset afterwards keeps an erased handle from being
// passed again, and it happens even when the unit has no list.
void unit_t::remove_markers() {
  if (list != nullptr) {
    for (const int32_t handle : markers) list->erase_marker(handle);
  }
  markers = {};
}

// One table serves all units that have no bonuses of their own. Writing through this pointer would
// give the bonus to every one of them.
unit_t::bonus_t* unit_t::zero_bonuses() {
  static bonus_table_t zeros{};
  return zeros.data();
}

std::shared_ptr<unit_t> unit_t::construct_player(system_t* battle, const unitinf_t* unit_row,
                                                 const std::shared_ptr<usual::unit_t>& record,
                                                 int32_t oracle) {
  return units().make_player_unit(battle, unit_row, record, oracle);
}

std::shared_ptr<unit_t> unit_t::construct_enemy(system_t* battle, const unitinf_t* unit_row,
                                                const raceinf_t* race_row,
                                                const enemyinf_t* enemy_record, int32_t unit_level,
                                                bool boss, bool variant2, bool tally) {
  return units().make_enemy_unit(battle, unit_row, race_row, enemy_record, unit_level, boss,
                                 variant2, tally);
}

void unit_t::set_cell(point_t to) { units().set_cell(*this, to); }
void unit_t::set_destination(point_t to) { units().set_destination(*this, to); }
void unit_t::move_to_field(const std::shared_ptr<field::field_t>& to, point_t at) {
  units().move_to_field(*this, to, at);
}
void unit_t::warp_to(point_t to) { units().warp_to(*this, to); }

bool unit_t::order_move(point_t to, int32_t kind) { return units().order_move(*this, to, kind); }
bool unit_t::order_attack(const std::shared_ptr<unit_t>& target, const actioninf_t* pending,
                          int32_t flags) {
  return units().order_attack(*this, target, pending, flags);
}
void unit_t::clear_order() { units().clear_order(*this); }
void unit_t::stop_walk() { units().stop_walk(*this); }
bool unit_t::start_action(int32_t action, int32_t flag) {
  return units().start_action(*this, action, flag);
}
void unit_t::cancel_action(bool full_reset) { units().cancel_action(*this, full_reset); }

// An order without a target whose cell is the unit's own is recorded as inactive, though its other
// fields are still copied. The target is held weakly, so keeping a snapshot does not keep the
// target alive.
order_record_t unit_t::snapshot_order() const {
  return {.active = path.active && (has_target() || path.cell != cell),
          .target = path.target,
          .cell = path.cell,
          .mode = path.mode,
          .pending_action = path.pending_action,
          .flags = path.attack_flags};
}

// Each call opens a sequence of its own holding one function, so its delay is set apart from those
// of other effects.
void unit_t::add_timed_effect(std::function<effect_handle_t(unit_t&)> function, double delay) {
  timed_sequence_t& sequence = body.timers.emplace_back();
  sequence.delay = delay;
  sequence.functions.push_back({.function = std::move(function)});
}

// A unit under forced_move can still pass this test. is_free asks for the same conditions and also
// rules that out.
bool unit_t::can_act() const {
  return is_alive() && !dying && !acting && skill.action == nullptr && !victory_pose;
}

// A running action does not matter here: a unit in the middle of a skill is available but not
// free.
bool unit_t::is_available() const { return is_alive() && !dying && !victory_pose && !forced_move; }

bool unit_t::is_free() const { return is_available() && !acting && skill.action == nullptr; }

bool unit_t::is_idle_alive() const { return can_act() && !is_moving(); }

// The range check must come first because the index goes straight into the flag table. A set
// visual flag is enough by itself, even when the status is not active; a unit without that table
// relies on the status alone.
bool unit_t::has_status(int32_t index) const {
  if (index < 0 || index >= status_count) return false;
  return (status_visual_flags && (*status_visual_flags)[index] != 0) || status_active(index);
}

// The paralysis record may exist while the unit is able to move, so both its own flag and the
// active status are required. No record means not paralysed.
bool unit_t::is_paralysed() const {
  return status.paralysis && status.paralysis->paralysed && status_active(kParalyze);
}

bool unit_t::is_focused() const {
  return is_party && system != nullptr && system->player_control.unit().get() == this;
}

// An action carrying the flag pauses damage for whichever unit performs it, while battle states 3
// and 14 do so only for the focused unit. is_focused has already checked that system is not null,
// so it must stay in front of the state reads.
bool unit_t::is_damage_paused() const {
  if (skill.action != nullptr && (skill.action->flags & kDamagePausedAction) != 0) return true;
  return is_focused() && (system->battle_state == 3 || system->battle_state == 14);
}

// Any one of the three is enough: the active status, the matching bonus, or a resurrection in
// progress.
bool unit_t::is_status_immune() const {
  return status_active(kInvincibility) || bonuses[kInvincibility].present || is_resurrecting();
}

bool unit_t::is_action_effective(const actioninf_t* action) const {
  return units().is_action_effective(action, *this);
}

std::shared_ptr<unit_t> unit_t::find_action_targets(const actioninf_t& action) {
  return units().find_action_targets(*this, action);
}

// A unit that is no longer alive still counts while its death is pending or its dying has not
// finished. With dying and death_finished both set and nothing pending, it stops counting.
bool unit_t::counts_as_living() const {
  return is_alive() || death_pending || (dying && !death_finished);
}

bool unit_t::is_special_race() const {
  const int32_t id = race_id();
  // Both ends of the range belong to it: 850 and 899 match, 849 and 900 do not.
  return id == 209 || id == RACE_TreasureBox || (id >= 850 && id <= 899);
}

// Sliding takes precedence over walking. A slide answers with its final destination, a walk only
// with the next cell, and a standing unit with its own cell.
point_t unit_t::get_move_cell() const {
  if (path.sliding) return path.slide_destination;
  if (path.walking) return path.walk_next;
  return cell;
}

void unit_t::refresh_derived(bool initial) { units().refresh_derived(*this, initial); }
bool unit_t::set_level(int32_t value) { return units().set_level(*this, value); }
void unit_t::set_hp(float value) { units().set_hp(*this, value); }
void unit_t::add_hp(float amount) { units().add_hp(*this, amount); }
void unit_t::add_hp_direct(float amount) { units().add_hp_direct(*this, amount); }
void unit_t::kill() { units().kill(*this); }
void unit_t::set_gauge(int32_t value) { units().set_gauge(*this, value); }
void unit_t::add_gauge(int32_t delta) { units().add_gauge(*this, delta); }
void unit_t::set_float_gauge(float value) { units().set_float_gauge(*this, value); }
void unit_t::add_float_gauge(float delta) { units().add_float_gauge(*this, delta); }

bool unit_t::add_status(int32_t index, float value0, float value1, float value2, double duration) {
  return units().add_status(*this, index, value0, value1, value2, duration);
}
void unit_t::clear_status(int32_t index) { units().clear_status(*this, index); }
void unit_t::reset_statuses() { units().reset_statuses(*this); }

void unit_t::set_facing(int32_t direction, bool immediate, bool clear_request) {
  units().set_facing(*this, direction, immediate, clear_request);
}
void unit_t::update_field_presence() { units().update_field_presence(*this); }
D3DXVECTOR3 unit_t::get_overlay_position(float offset) const {
  return units().overlay_position(*this, offset);
}
D3DXVECTOR3 unit_t::skin_position() const {
  const field::drawable_t* skin = units().skin_drawable(*this);
  // A unit without a skin answers with the origin, which a caller cannot tell from a skin that
  // really stands there.
  return skin != nullptr ? skin->position : D3DXVECTOR3(0, 0, 0);
}
bool unit_t::attach_equipment_model(int32_t slot, const weaponinf_t& row,
                                    const weaponinf_t* previous) {
  return units().attach_equipment_model(*this, slot, row, previous);
}
void unit_t::remove_appended_models() { units().remove_appended_models(*this); }
bool unit_t::hit_test(const float* point) { return units().hit_test(*this, point); }
std::shared_ptr<const field::drawable_t> unit_t::skin_drawable() const {
  const field::drawable_t* drawable = units().skin_drawable(*this);
  if (drawable == nullptr) return nullptr;
  // The returned pointer shares ownership with body.skin while pointing at the drawable, so
  // holding it keeps the skin from being destroyed. The drawable must therefore belong to that
  // skin.
  return {body.skin, drawable};
}
bool unit_t::play_voice(int32_t category, float volume, float pan) {
  return units().play_voice(*this, category, volume, pan);
}
bool unit_t::play_win_motion() { return units().play_win_motion(*this); }
// The returned number is the key by which set_fade_request and remove_fade_request address this
// request, so the caller has to keep it.
int32_t unit_t::add_fade_request(float opacity) { return units().add_fade_request(*this, opacity); }
bool unit_t::set_fade_request(int32_t key, float opacity) {
  return units().set_fade_request(*this, key, opacity);
}
void unit_t::remove_fade_request(int32_t key) { units().remove_fade_request(*this, key); }

}  // namespace orvane::battle

#include "battle/unit.h"

#include "services/battle_units.h"

namespace orvane::battle {

namespace {
battle_units_services& units() { return BattleUnitsServices(); }
}  // namespace

unit_t::unit_t(system_t* battle, int32_t side_of_unit) : system(battle) { side = side_of_unit; }

// Off both layers of its grid before the occupant base lets its footprint go.
unit_t::~unit_t() { units().leave_grid(*this); }

std::shared_ptr<unit_t> unit_t::construct_player(system_t* battle,
                                                 const std::shared_ptr<usual::unit_t>& record,
                                                 int32_t oracle) {
  return units().make_player_unit(battle, record, oracle);
}

std::shared_ptr<unit_t> unit_t::construct_enemy(system_t* battle, const raceinf_t* race_row,
                                                const enemyinf_t* enemy, int32_t unit_level,
                                                bool boss, bool variant2, bool tally_variant) {
  return units().make_enemy_unit(battle, race_row, enemy, unit_level, boss, variant2,
                                 tally_variant);
}

void unit_t::set_cell(point_t to) { units().set_cell(*this, to); }
void unit_t::set_destination(point_t to) { units().set_destination(*this, to); }
void unit_t::move_to_field(const std::shared_ptr<field::field_t>& to, point_t at) {
  units().move_to_field(*this, to, at);
}
void unit_t::warp_to(point_t to) { units().warp_to(*this, to); }

bool unit_t::order_move(point_t to, int32_t kind) { return units().order_move(*this, to, kind); }
void unit_t::order_attack(const std::shared_ptr<unit_t>& target, int32_t flag, int32_t start) {
  units().order_attack(*this, target, flag, start);
}
void unit_t::clear_order() { units().clear_order(*this); }
void unit_t::stop_walk() { units().stop_walk(*this); }
bool unit_t::start_action(int32_t action, int32_t flag) {
  return units().start_action(*this, action, flag);
}
void unit_t::cancel_action(bool full_reset) { units().cancel_action(*this, full_reset); }

bool unit_t::is_action_effective(const actioninf_t* action) const {
  return units().is_action_effective(action, *this);
}
bool unit_t::is_moving() const { return units().is_moving(*this); }
bool unit_t::in_forced_move() const { return units().in_forced_move(*this); }
bool unit_t::is_free() const { return units().is_free(*this); }
bool unit_t::can_act() const { return units().can_act(*this); }

bool unit_t::counts_as_living() const {
  return is_alive() || death_pending || (dying && !death_finished);
}

bool unit_t::is_special_race() const {
  const int32_t id = race_id();
  return id == 209 || id == RACE_TreasureBox || (id >= 850 && id <= 899);
}

void unit_t::set_hp(float value) { units().set_hp(*this, value); }
void unit_t::add_hp(float amount) { units().add_hp(*this, amount); }
void unit_t::set_gauge(int32_t value) { units().set_gauge(*this, value); }
void unit_t::add_gauge(int32_t delta) { units().add_gauge(*this, delta); }
void unit_t::set_float_gauge(float value) { units().set_float_gauge(*this, value); }
float unit_t::status_value(int32_t index, float fallback) const {
  return units().status_value(*this, index, fallback);
}
float unit_t::bonus_flat(int32_t index, float fallback) const {
  return units().bonus_flat(*this, index, fallback);
}
float unit_t::bonus_rate(int32_t index, float fallback) const {
  return units().bonus_rate(*this, index, fallback);
}

void unit_t::set_facing(int32_t direction, bool immediate) {
  units().set_facing(*this, direction, immediate);
}
void unit_t::update_field_presence() { units().update_field_presence(*this); }
D3DXVECTOR3 unit_t::get_overlay_position(float offset) const {
  return units().overlay_position(*this, offset);
}
bool unit_t::play_voice(int32_t category, float volume) {
  return units().play_voice(*this, category, volume);
}
void unit_t::play_win_motion() { units().play_win_motion(*this); }
int32_t unit_t::add_fade_request(float opacity) { return units().add_fade_request(*this, opacity); }
void unit_t::set_fade_request(int32_t key, float opacity) {
  units().set_fade_request(*this, key, opacity);
}
void unit_t::remove_fade_request(int32_t key) { units().remove_fade_request(*this, key); }

}  // namespace orvane::battle

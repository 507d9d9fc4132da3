// Until the battle installs its units, none is made: every placement and order does nothing, every
// question answers no, and the readers give their defaults.
#include "services/battle_units.h"

// Gives callers a modifiable table of function pointers, so a body assigned to a member serves
// each later call made through it. The bodies here touch no unit: the two makers return empty
// pointers, which a caller must test before use, and the status and bonus readers hand back the
// caller's own fallback, so a rate asked for with fallback 1.0 stays 1.0. is_action_effective is
// the exception among the questions and answers true. A fade request gets key 0, which the set and
// remove bodies then ignore.
battle_units_services& BattleUnitsServices() {
  using unit_t = orvane::battle::unit_t;
  using point_t = orvane::point_t;
  // Built on the first call, so code that runs during static initialization in another source file
  // can already use it. The lambdas capture nothing, which is what lets them convert to plain
  // function pointers; a body needing state must reach it some other way. Designated initializers
  // have to follow the order in which the struct declares its members.
  static battle_units_services table{
      .make_player_unit = [](orvane::battle::system_t*,
                             const std::shared_ptr<orvane::usual::unit_t>&,
                             int32_t) { return std::shared_ptr<unit_t>(); },
      .make_enemy_unit = [](orvane::battle::system_t*, const orvane::raceinf_t*,
                            const orvane::enemyinf_t*, int32_t, bool, bool,
                            bool) { return std::shared_ptr<unit_t>(); },
      .set_cell = [](unit_t&, const point_t&) {},
      .set_destination = [](unit_t&, const point_t&) {},
      .move_to_field = [](unit_t&, const std::shared_ptr<orvane::field::field_t>&,
                          const point_t&) {},
      .warp_to = [](unit_t&, const point_t&) {},
      .leave_grid = [](unit_t&) {},
      .order_move = [](unit_t&, const point_t&, int32_t) { return false; },
      .order_attack = [](unit_t&, const std::shared_ptr<unit_t>&, int32_t, int32_t) {},
      .clear_order = [](unit_t&) {},
      .stop_walk = [](unit_t&) {},
      .start_action = [](unit_t&, int32_t, int32_t) { return false; },
      .cancel_action = [](unit_t&, bool) {},
      .is_action_effective = [](const orvane::actioninf_t*, const unit_t&) { return true; },
      .refresh_derived = [](unit_t&, bool) {},
      .set_level = [](unit_t&, int32_t) { return false; },
      .set_hp = [](unit_t&, float) {},
      .add_hp = [](unit_t&, float) {},
      .add_hp_direct = [](unit_t&, float) {},
      .kill = [](unit_t&) {},
      .set_gauge = [](unit_t&, int32_t) {},
      .add_gauge = [](unit_t&, int32_t) {},
      .set_float_gauge = [](unit_t&, float) {},
      .add_float_gauge = [](unit_t&, float) {},
      .status_value = [](const unit_t&, int32_t, float fallback) { return fallback; },
      .bonus_flat = [](const unit_t&, int32_t, float fallback) { return fallback; },
      .bonus_rate = [](const unit_t&, int32_t, float fallback) { return fallback; },
      .add_status = [](unit_t&, int32_t, float, float, float, double) { return false; },
      .clear_status = [](unit_t&, int32_t) {},
      .reset_statuses = [](unit_t&) {},
      .set_facing = [](unit_t&, int32_t, bool) {},
      .update_field_presence = [](unit_t&) {},
      .overlay_position = [](const unit_t&, float) { return D3DXVECTOR3(0, 0, 0); },
      .play_voice = [](unit_t&, int32_t, float) { return false; },
      .play_win_motion = [](unit_t&) {},
      .add_fade_request = [](unit_t&, float) { return 0; },
      .set_fade_request = [](unit_t&, int32_t, float) {},
      .remove_fade_request = [](unit_t&, int32_t) {},
      .update_units = [](orvane::battle::units_t&, double) {},
      .play_voice_sample = [](const char*, int32_t, float, float) { return false; },
      .reset_unit_voices = [] {},
      .clear_unit_cache = [] {},
      .clear_skin_caches = [] {},
  };
  return table;
}

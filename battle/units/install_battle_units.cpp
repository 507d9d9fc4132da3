/*
 * Connects the battle unit functions to the shared service table, through which other code can
 * call them without including their headers. One function fills the table entry by entry, mostly
 * with plain functions and, where the table's form differs, with small lambdas that adapt the
 * call. It has to run before anything calls through these entries; running it again stores the
 * same functions.
 */
#include "battle/units/install_battle_units.h"

#include "battle/unit.h"
#include "battle/units/action_aim.h"
#include "battle/units/action_readers.h"
#include "battle/units/derived_values.h"
#include "battle/units/equipment_models.h"
#include "battle/units/fade_requests.h"
#include "battle/units/hit_points.h"
#include "battle/units/item_use.h"
#include "battle/units/skin/model_skin.h"
#include "battle/units/skin/skin.h"
#include "battle/units/skin/sprite_skin.h"
#include "battle/units/status_effects.h"
#include "battle/units/status_entries.h"
#include "battle/units/unit_actions.h"
#include "battle/units/unit_construction.h"
#include "battle/units/unit_orders.h"
#include "battle/units/unit_placement.h"
#include "battle/units/unit_reactions.h"
#include "battle/units/unit_screen.h"
#include "battle/units/unit_step_driver.h"
#include "battle/units/unit_voices.h"
#include "battle/units/voice_samples.h"
#include "gamedata/action_tables.h"
#include "services/battle_units.h"

void InstallBattleUnitServices() {
  using namespace orvane::battle;
  // Must stay a reference: a copy would be filled and then thrown away, leaving the shared table
  // as it was.
  battle_units_services& table = BattleUnitsServices();
  table.make_player_unit = make_player_unit;
  table.make_enemy_unit = make_enemy_unit;
  table.set_cell = set_cell;
  table.set_destination = set_destination;
  table.move_to_field = move_to_field;
  table.warp_to = warp_to;
  table.leave_grid = leave_grid;
  table.order_move = order_move;
  table.order_attack = order_attack;
  table.clear_order = clear_order;
  table.stop_walk = stop_walk;
  // Callers pass an action number, while start_action wants the action's record, so the lookup
  // happens here.
  table.start_action = [](unit_t& unit, int32_t action, int32_t flag) {
    return start_action(unit, orvane::find_actioninf(action), flag);
  };
  table.cancel_action = cancel_action;
  table.set_facing = set_facing;
  table.update_field_presence = update_field_presence;
  table.overlay_position = get_overlay_position;
  table.hit_test = hit_test;
  table.add_fade_request = add_fade_request;
  table.set_fade_request = set_fade_request;
  table.remove_fade_request = remove_fade_request;
  table.refresh_derived = refresh_unit_derived;
  table.set_level = set_unit_level;
  table.set_hp = set_unit_hp;
  table.add_hp = add_unit_hp;
  table.add_hp_direct = add_unit_hp_direct;
  table.kill = kill_unit;
  table.set_gauge = set_unit_gauge;
  table.add_gauge = add_unit_gauge;
  table.set_float_gauge = set_unit_float_gauge;
  table.add_float_gauge = add_unit_float_gauge;
  table.add_status = add_unit_status;
  table.clear_status = clear_unit_status;
  table.reset_statuses = reset_unit_statuses;
  table.is_action_effective = is_action_effective;
  table.find_action_targets = find_action_targets;
  table.use_item = use_item;
  table.action_voice_category = action_voice_category;
  table.action_sound_name = action_sound_name;
  table.action_cooldown = action_cooldown;
  table.attach_equipment_model = attach_equipment_model;
  table.remove_appended_models = remove_appended_models;
  // Hands out a bare pointer and leaves ownership with the unit, so it must not be kept beyond the
  // skin's life. It is null for a unit without a skin.
  table.skin_drawable = [](const unit_t& unit) -> orvane::field::drawable_t* {
    return unit.body.skin.get();
  };
  // Sprite and model skins keep separate caches, so one call has to clear both; a new kind of skin
  // with its own cache belongs here too.
  table.clear_skin_caches = [] {
    sprite_skin_t::clear_cache();
    model_skin_t::clear_cache();
  };
  table.play_win_motion = play_win_motion;
  table.update_units = update_units;
  table.play_voice = play_unit_voice;
  table.play_voice_sample = play_voice_sample;
  table.reset_unit_voices = voice_cache_clear;
}

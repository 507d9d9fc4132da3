/*
 * Carries out one due skill event by reading its row, refusing values that are not finite, holding
 * the numbers to their ranges and handing the row to the handler of its type. Handlers that touch
 * the camera, the fade, the battle's speed or the weapon note it in the record from skill_effects,
 * which the skill's end needs to undo them. Repeated events of one skill reuse what the record
 * holds, so changes don't pile up.
 */
#include "battle/units/skill_events.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/field/field.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/units/equipment_models.h"
#include "battle/units/skill_event_effect.h"
#include "battle/units/skill_event_holds.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/model_skin.h"
#include "battle/units/unit_movements.h"
#include "battle/units/voice_samples.h"
#include "core/log.h"
#include "core/log_once.h"

namespace orvane::battle {

namespace {

constexpr int32_t kResetRate = 0x40000000;
// Any one of these three low bits in an action's flags keeps the unit's own cell among the marks.
constexpr uint32_t kAreaWithOwnCell = 0x7;

bool values_finite(const action2_event_t& row) {
  return std::isfinite(row.value) && std::isfinite(row.value2) && std::isfinite(row.value3) &&
         std::isfinite(row.value4);
}

void change_camera(unit_t& unit, const action2_event_t& row) {
  system_t* battle = unit.system;
  if (battle == nullptr) return;
  unit_t::skill_effects_t& effects = skill_effects(unit);
  // Handled before the field camera is looked up, because a change of target goes through the
  // battle itself.
  if (row.arg == 0) {
    battle->set_camera_target(battle_camera_target(*battle), row.value2);
    effects.camera_target_changed = true;
    return;
  }
  if (!battle->field_camera) return;
  graphic::camera_t& camera = *battle->field_camera;
  const graphic::raw_camera_t& base = *camera.base;
  switch (row.arg) {
    case 1:
      camera.camera_set_yaw(base.yaw + row.value, row.value2);
      effects.yaw_changed = true;
      return;
    case 2:
      // The pitch is set to the value as given, while yaw is added to the base camera's and
      // distance multiplies it.
      camera.camera_set_pitch(row.value, row.value2);
      effects.pitch_changed = true;
      return;
    case 3:
      // The factor works through its root: 4 doubles the base distance and 0.25 halves it. It must
      // not be negative, which held_skill_event ensures.
      camera.camera_set_distance(base.distance * std::sqrt(row.value), row.value2);
      effects.distance_changed = true;
      return;
    default: return;
  }
}

// A fade to clear is removed when it ends and no longer the skill's; a fade toward darkness stays
// and is kept for the skill's end. A tween the skill keeps is turned from where it stands.
void fade(unit_t& unit, const action2_event_t& row) {
  if (unit.system == nullptr) return;
  system::fade_layer_t& layer = unit.system->fade;
  unit_t::skill_effects_t& effects = skill_effects(unit);
  // The one value serves as both level and duration: 0.4 fades to level 0.4 in 0.4 seconds, while
  // 2 fades to clear in 2 seconds.
  const bool to_clear = row.value >= 1.0f;
  const float level = to_clear ? 1.0f : row.value;
  // The id may outlive its tween; the lookup then gives null and a new fade is started.
  system::fade_tween_t* kept =
      effects.fade_tween != 0 ? layer.find_tween(effects.fade_tween) : nullptr;
  int32_t id = effects.fade_tween;
  if (kept != nullptr) {
    // Starting from the current level keeps the screen from jumping when a fade is turned halfway.
    kept->from = kept->current;
    kept->to = level;
    kept->elapsed = 0.0;
    kept->duration = row.value;
    kept->keep = !to_clear;
  } else {
    id = layer.fade_to(level, to_clear, row.value);
  }
  // A fade to clear is forgotten at once, so the next event starts a tween of its own.
  effects.fade_tween = to_clear ? 0 : id;
}

void slow_others(unit_t& unit, const action2_event_t& row) {
  if (unit.system == nullptr) return;
  system::speed_request_registry_t& requests = unit.system->speed_requests;
  unit_t::skill_effects_t& effects = skill_effects(unit);
  // A skill holds one speed request at a time. A later event changes its speed, and a new request
  // is added only when the old one is gone from the registry.
  if (effects.speed_request != 0 && requests.requests.contains(effects.speed_request)) {
    requests.set_speed(effects.speed_request, row.value);
    return;
  }
  effects.speed_request = requests.add(&unit, row.value);
}

void keep_rate(unit_t& unit, const action2_event_t& row) {
  // Called only to make sure the record exists; without the reset bit nothing else happens.
  skill_effects(unit);
  if ((row.arg & kResetRate) == 0) return;
  unit.body.rate_scale = 1.0f;
  unit.body.motion_rate = unit.body.rate_base;
}

void switch_trails(unit_t& unit, const action2_event_t& row) {
  skill_effects(unit);
  if (const auto skin = skin_cast_to_model(unit.body.skin)) skin->set_trails_enabled(row.arg != 0);
}

// The skill remembers the weapon it started with, to give it back at its end.
void swap_weapon(unit_t& unit, const action2_event_t& row) {
  if (!swap_weapon_model(unit, row.arg, row.code)) return;
  unit_t::skill_effects_t& effects = skill_effects(unit);
  // Only the first swap sets the start item: after 10 to 20 and 20 to 30 it is still 10, and the
  // current item is 30. A swap that fails has returned before this and records nothing.
  if (effects.start_item == 0) effects.start_item = row.code;
  effects.current_item = row.arg;
}

void play_action_voice(unit_t& unit) {
  const actioninf_t* action = unit.skill.action;
  if (action != nullptr && action->voice_category != 0)
    unit.play_voice(action->voice_category, 1.0f);
}

// The cells of the running action's area ahead of where it started, in red; the unit's own cell is
// left out unless the action may strike it.
void show_area(unit_t& unit, const action2_event_t& row) {
  const actioninf_t* action = unit.skill.action;
  if (!unit.is_party || unit.system == nullptr || action == nullptr) return;
  // Flags of 0x2 keep the unit's own cell, while flags of 0x8 leave it out.
  const bool skip_own = (action->flags & kAreaWithOwnCell) == 0;
  add_ground_marks(*unit.system, action_area_shape(unit, *action), unit.skill.facing,
                   unit.skill.start_cell, skip_own, row.value);
}

void dash(unit_t& unit, const action2_event_t& row) {
  // Only with code 0 is arg a number of cells, and only then does held_skill_event limit it.
  if (row.code != 0)
    settle_on_cell(unit, static_cast<float>(row.arg));
  else
    dash_cells(unit, row.arg);
}

void throw_unit(unit_t& unit, const action2_event_t& row) {
  // An arg from -1 to 1 moves the unit to the action's cell and is passed on; -2 lands it on its
  // own cell, and other values do nothing.
  if (row.arg >= -1 && row.arg <= 1)
    start_forced_move_to_action_cell(unit, row.value, row.value2, row.arg);
  else if (row.arg == -2)
    start_forced_move(unit, unit.cell, row.value, row.value2, 0);
}

}  // namespace

// Making the record is a side effect of asking for it, so call this only when the skill is to have
// one.
unit_t::skill_effects_t& skill_effects(unit_t& unit) {
  if (!unit.skill.effects) unit.skill.effects = std::make_unique<unit_t::skill_effects_t>();
  return *unit.skill.effects;
}

std::shared_ptr<skin_t> battle_camera_target(const system_t& battle) {
  const std::shared_ptr<unit_t>& focused = battle.player_control.unit();
  // Null when no unit is focused; change_camera passes that on as the target.
  return focused ? focused->body.skin : nullptr;
}

bool carry_out_skill_event(unit_t& unit, const unit_t::skill_event_t& event) {
  if (event.row == nullptr) return false;
  // A copy, so that holding the numbers leaves the stored row as it was.
  const action2_event_t read = event.row->event();
  // A value that is not a number would spread to the camera, the fade or every unit's clock.
  if (reads_values(read.type) && !values_finite(read)) {
    const int32_t action = unit.skill.action != nullptr ? unit.skill.action->id : 0;
    // The key joins type and action id, so a row that comes up again and again logs one line per
    // pair.
    if (FirstTimeOf("skill event not finite " + std::to_string(read.type) + " " +
                    std::to_string(action)))
      LogPrintf("error: skill event %d of action %d has a value that is not finite", read.type,
                action);
    return false;
  }
  const action2_event_t row = held_skill_event(read);
  switch (row.type) {
    case kEffect: show_skill_event_effect(unit, row); return false;
    case kSound:
      try_play_unit_voice(std::string(row.sound_text()).c_str(), 1.0f, 0.0f);
      return false;
    case kCamera: change_camera(unit, row); return false;
    case kFade: fade(unit, row); return false;
    case kShake:
      if (unit.system != nullptr)
        unit.system->shake_camera(row.value2, 1.0f, 1.0f, 1.0f, row.value);
      return false;
    case kSlowMotion: slow_others(unit, row); return false;
    case kKeepRate: keep_rate(unit, row); return false;
    case kJump: add_jump(unit, row.value, row.value2); return false;
    case kLunge:
      // Code and param are milliseconds, value is seconds: a code of 250 is passed as 0.25.
      move_point_ahead(unit, row.arg, row.value2, row.code / 1000.0, row.value, row.param / 1000.0);
      return false;
    // The one kind that returns true, which stops the unit's clock for the rest of the step.
    case kHitStop: unit.skill.freeze_time = row.value; return true;
    case kTrails: switch_trails(unit, row); return false;
    case kActionVoice: play_action_voice(unit); return false;
    case kVoice: unit.play_voice(row.arg, 1.0f); return false;
    case kShowArea: show_area(unit, row); return false;
    case kDash: dash(unit, row); return false;
    case kThrow: throw_unit(unit, row); return false;
    case kWeaponSwap: swap_weapon(unit, row); return false;
    case kSkillLock: unit.skill.lock_time = row.value; return false;
    default: return false;
  }
}

}  // namespace orvane::battle

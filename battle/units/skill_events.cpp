#include "battle/units/skill_events.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "battle/field/field.h"
#include "battle/field/grid_limits.h"
#include "battle/hud/hud_calls.h"
#include "battle/mode/battle_system.h"
#include "battle/units/equipment_models.h"
#include "battle/units/event_ranges.h"
#include "battle/units/skill_event_effect.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/model_skin.h"
#include "battle/units/unit_movements.h"
#include "battle/units/voice_samples.h"
#include "core/log.h"

namespace orvane::battle {

namespace {

enum event_kind : int32_t {
  kEffect = 6,
  kSound = 7,
  kCamera = 8,
  kFade = 9,
  kShake = 10,
  kSlowMotion = 11,
  kKeepRate = 12,
  kJump = 13,
  kLunge = 14,
  kHitStop = 15,
  kTrails = 16,
  kActionVoice = 17,
  kVoice = 18,
  kShowArea = 19,
  kDash = 20,
  kThrow = 21,
  kWeaponSwap = 22,
  kSkillLock = 23,
};

constexpr int32_t kResetRate = 0x40000000;
constexpr uint32_t kAreaWithOwnCell = 0x7;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// Kinds that read none of the four values run whatever they hold.
bool reads_values(int32_t kind) {
  return kind != kSound && kind != kActionVoice && kind != kVoice && kind != kDash &&
         kind != kWeaponSwap && kind != kKeepRate && kind != kTrails;
}

bool values_finite(const action2_event_t& row) {
  return std::isfinite(row.value) && std::isfinite(row.value2) && std::isfinite(row.value3) &&
         std::isfinite(row.value4);
}

// What the timeline rows may ask of the camera, the time scale and a dash: a distance factor below
// 0 would make the camera's distance NaN, a huge time-scale factor runs that many ticks a frame and
// a negative one stops every other unit, and a dash beyond the grid walks on for ever.
constexpr char kTimelineFile[] = "btlAction2";
constexpr usual::number_range_t kTimeScaleFactor{0.0, 8.0, 1.0};
constexpr usual::number_range_t kDashCells{0.0, field::kMostGridCells, 0.0};

float held(float value, const usual::number_range_t& range, const char* field) {
  return static_cast<float>(usual::held_number(value, range, kTimelineFile, field));
}

action2_event_t held_values(action2_event_t row) {
  switch (row.type) {
    case kCamera:
      if (row.arg == 3)
        row.value = held(row.value, kCameraDistanceFactor, "camera distance factor");
      row.value2 = held(row.value2, kEventSeconds, "camera time");
      break;
    case kSlowMotion: row.value = held(row.value, kTimeScaleFactor, "time scale factor"); break;
    case kDash:
      if (row.code == 0)
        row.arg = static_cast<int32_t>(
            usual::held_number(row.arg, kDashCells, kTimelineFile, "dash cells"));
      break;
    default: break;
  }
  return row;
}

void change_camera(unit_t& unit, const action2_event_t& row) {
  system_t* battle = unit.system;
  if (battle == nullptr) return;
  unit_t::skill_effects_t& effects = skill_effects(unit);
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
      camera.camera_set_pitch(std::clamp(row.value, -kHalfPi, kHalfPi), row.value2);
      effects.pitch_changed = true;
      return;
    case 3:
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
  const bool to_clear = row.value >= 1.0f;
  const float level = to_clear ? 1.0f : row.value;
  system::fade_tween_t* kept =
      effects.fade_tween != 0 ? layer.find_tween(effects.fade_tween) : nullptr;
  int32_t id = effects.fade_tween;
  if (kept != nullptr) {
    kept->from = kept->current;
    kept->to = level;
    kept->elapsed = 0.0;
    kept->duration = row.value;
    kept->keep = !to_clear;
  } else {
    id = layer.fade_to(level, to_clear, row.value);
  }
  effects.fade_tween = to_clear ? 0 : id;
}

void slow_others(unit_t& unit, const action2_event_t& row) {
  if (unit.system == nullptr) return;
  system::speed_request_registry_t& requests = unit.system->speed_requests;
  unit_t::skill_effects_t& effects = skill_effects(unit);
  if (effects.speed_request != 0 && requests.requests.contains(effects.speed_request)) {
    requests.set_speed(effects.speed_request, row.value);
    return;
  }
  effects.speed_request = requests.add(&unit, row.value);
}

void keep_rate(unit_t& unit, const action2_event_t& row) {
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
  const bool skip_own = (action->flags & kAreaWithOwnCell) == 0;
  add_ground_marks(*unit.system, action_area_shape(unit, *action), unit.skill.facing,
                   unit.skill.start_cell, skip_own, row.value);
}

void dash(unit_t& unit, const action2_event_t& row) {
  if (row.code != 0)
    settle_on_cell(unit, static_cast<float>(row.arg));
  else
    dash_cells(unit, row.arg);
}

void throw_unit(unit_t& unit, const action2_event_t& row) {
  if (row.arg >= -1 && row.arg <= 1)
    start_forced_move_to_action_cell(unit, row.value, row.value2, row.arg);
  else if (row.arg == -2)
    start_forced_move(unit, unit.cell, row.value, row.value2, 0);
}

}  // namespace

unit_t::skill_effects_t& skill_effects(unit_t& unit) {
  if (!unit.skill.effects) unit.skill.effects = std::make_unique<unit_t::skill_effects_t>();
  return *unit.skill.effects;
}

std::shared_ptr<skin_t> battle_camera_target(const system_t& battle) {
  const std::shared_ptr<unit_t>& focused = battle.player_control.unit();
  return focused ? focused->body.skin : nullptr;
}

bool carry_out_skill_event(unit_t& unit, const unit_t::skill_event_t& event) {
  if (event.row == nullptr) return false;
  const action2_event_t read = event.row->event();
  // A value that is not a number would spread to the camera, the fade or every unit's clock.
  if (reads_values(read.type) && !values_finite(read)) {
    LogPrintf("error: skill event %d of action %d has a value that is not finite", read.type,
              unit.skill.action != nullptr ? unit.skill.action->id : 0);
    return false;
  }
  const action2_event_t row = held_values(read);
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
      move_point_ahead(unit, row.arg, row.value2, row.code / 1000.0, row.value, row.param / 1000.0);
      return false;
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

// Cancelling a unit's action, and the end of a running skill's changes: camera, fade, speed
// request, weapon model, motion rate, weapon trails and linked object.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <utility>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/equipment_models.h"
#include "battle/units/skill_events.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/model_skin.h"
#include "battle/units/skin/skin.h"
#include "battle/units/unit_actions.h"
#include "battle/units/unit_movements.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kKeepsEvents = 0x2000;
constexpr int32_t kWalkMotion = 1;
constexpr int32_t kStandMotion = 0;
constexpr double kRestoreSeconds = 1.0;

void drop_waiting_events(unit_t& unit) {
  const unit_t::skill_state_t& skill = unit.skill;
  if (skill.serial == 0 || (skill.action != nullptr && (skill.action->flags & kKeepsEvents) != 0))
    return;
  std::erase_if(unit.queued_actions,
                [&](const unit_t::action_event_t& event) { return event.serial == skill.serial; });
}

void end_running_action(unit_t& unit) {
  if (unit.body.skin) unit.body.skin->restore_camera();
  unit.acting = false;
  unit.knocked = false;
  unit.stagger_pending = false;
  drop_waiting_events(unit);
  unit_t::skill_state_t& skill = unit.skill;
  skill.serial = 0;
  skill.lock_time = DBL_MAX;
  skill.action = nullptr;
  skill.chain_action = nullptr;
  skill.combo_done = 0;
  skill.events.clear();
  skill.post_actions.reset();
  release_skill_effects(unit);
  // A hit or an action that stops the slide sets the figure on the cell the unit stands on, where
  // its footprint and its ring are, rather than leaving it between cells.
  if (std::exchange(unit.path.sliding, false)) set_figure_on_cell(unit);
  unit.path.slide_destination = kNoCell;
  if (unit.body.idle_motion == kWalkMotion) unit.body.idle_motion = kStandMotion;
}

// The camera follows the battle's camera target again at once; a changed yaw, pitch or distance returns to
// the camera's base over a second.
void restore_camera(system_t& battle, unit_t::skill_effects_t& effects) {
  if (std::exchange(effects.camera_target_changed, false))
    battle.set_camera_target(battle_camera_target(battle), FLT_MAX);
  if (!battle.field_camera) return;
  graphic::camera_t& camera = *battle.field_camera;
  const graphic::raw_camera_t base = *camera.base;
  if (std::exchange(effects.yaw_changed, false)) camera.camera_set_yaw(base.yaw, kRestoreSeconds);
  if (std::exchange(effects.pitch_changed, false))
    camera.camera_set_pitch(base.pitch, kRestoreSeconds);
  if (std::exchange(effects.distance_changed, false))
    camera.camera_set_distance(base.distance, kRestoreSeconds);
}

// A fade the skill keeps goes back to clear over a second and is removed there; a fade that has
// already ended is not made again.
void restore_fade(system::fade_layer_t& fade, unit_t::skill_effects_t& effects) {
  const int32_t id = std::exchange(effects.fade_tween, 0);
  system::fade_tween_t* tween = id != 0 ? fade.find_tween(id) : nullptr;
  if (tween == nullptr) return;
  tween->from = tween->current;
  tween->to = 1.0f;
  tween->elapsed = 0.0;
  tween->duration = kRestoreSeconds;
  tween->keep = false;
}

}  // namespace

void halt_walk(unit_t& unit) {
  if (unit.path.walking) ++unit.path.walk_count;
  unit.path.walking = false;
  unit.path.walk_next = kNoCell;
  unit.remove_markers();
}

void cancel_action(unit_t& unit, bool full_reset) {
  unit.skill.combo_requests = 0;
  if (full_reset) end_running_action(unit);
  halt_walk(unit);
}

void restore_skill_effects(unit_t& unit) {
  if (!unit.skill.effects) return;
  unit_t::skill_effects_t& effects = *unit.skill.effects;
  if (unit.system != nullptr) {
    restore_camera(*unit.system, effects);
    restore_fade(unit.system->fade, effects);
    if (effects.speed_request != 0) unit.system->speed_requests.remove(effects.speed_request);
  }
  effects.speed_request = 0;
  if (effects.start_item != 0 && effects.current_item != 0)
    swap_weapon_model(unit, effects.start_item, effects.current_item);
  effects.start_item = effects.current_item = 0;
  unit.body.rate_scale = 1.0f;
  unit.body.motion_rate = unit.body.rate_base;
  if (const auto skin = skin_cast_to_model(unit.body.skin)) skin->set_trails_enabled(false);
  effects.linked_object.reset();
}

void release_skill_effects(unit_t& unit) {
  restore_skill_effects(unit);
  unit.skill.effects.reset();
}

}  // namespace orvane::battle

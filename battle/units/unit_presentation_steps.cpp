// The tick's presentation: walking with the idle motion it leaves, the skin following the position
// offsets and the camera focus, the skin's own step, and the effects kept at the skin.
#include <algorithm>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/skin/skin.h"
#include "battle/units/unit_tick.h"
#include "battle/units/unit_walk.h"
#include "scene/effects/effect.h"
#include "scene/effects/effect_table.h"

namespace orvane::battle {

namespace {

constexpr int32_t kUnitPresentationStepsStandMotion = 0, kUnitPresentationStepsWalkMotion = 1;

void sync_offset_point(unit_t& unit, const unit_step_t& step) {
  skin_t* skin = unit.body.skin.get();
  if (step.skin_placed || skin == nullptr) return;
  const D3DXVECTOR3 point = unit.body.offsets.point();
  if (skin->position != point) skin->position = point;
}

bool camera_follows(const unit_t& unit) {
  return unit.system != nullptr && unit.body.skin &&
         unit.system->camera_target().get() == unit.body.skin.get();
}

// The battle's camera focus follows the offsets' centre while the camera follows the unit.
void follow_offsets(unit_t& unit, const unit_step_t& step) {
  unit_t::body_t& body = unit.body;
  if (!body.offsets.entries.empty()) {
    sync_offset_point(unit, step);
    if (!camera_follows(unit)) return;
    body.camera_focus = true;
    const D3DXVECTOR3& centre = body.offsets.centre();
    unit.system->camera_focus = {{centre.x, centre.y, centre.z}, true};
    return;
  }
  if (!body.camera_focus) return;
  sync_offset_point(unit, step);
  body.camera_focus = false;
  if (unit.system != nullptr) unit.system->camera_focus.set = false;
}

void step_skin(unit_t& unit, unit_step_t& step) {
  skin_t* skin = unit.body.skin.get();
  if (skin == nullptr) return;
  skin->set_opacity(unit.body.opacity);
  if (!skin->update(step.motion_step()) || !skin->playing) step.owe_zero_step = true;
}

// Gone effects leave the ring: a handle whose task left the table names nothing any more.
void move_attached_effects(unit_t& unit) {
  auto& ring = unit.body.attached_effects;
  if (ring.empty()) return;
  D3DXVECTOR3 point = unit.body.skin ? unit.body.skin->position : unit.body.offsets.position;
  bool gone = false;
  for (const effect_handle_t handle : ring) {
    CEffect* effect = FindEffect(handle);
    if (effect != nullptr)
      effect->SetPosition(&point.x);
    else
      gone = true;
  }
  if (gone)
    std::erase_if(ring, [](effect_handle_t handle) { return FindEffect(handle) == nullptr; });
}

}  // namespace

void advance_walk(unit_t& unit, unit_step_t& step) {
  if (!unit.path.active || !unit.is_free()) return;
  walk_unit(unit, step.dt);
  step.walked = true;
  if (unit.path.sliding) {
    unit.body.idle_motion = kUnitPresentationStepsWalkMotion;
    unit.body.idle_motion_pending = true;
  } else if (!unit.path.walking) {
    unit.body.idle_motion = kUnitPresentationStepsStandMotion;
    unit.body.idle_motion_pending = true;
    step.owe_zero_step = true;
  }
}

void sync_presentation(unit_t& unit, unit_step_t& step) {
  follow_offsets(unit, step);
  step_skin(unit, step);
  move_attached_effects(unit);
}

}  // namespace orvane::battle

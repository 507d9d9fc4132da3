// The numbers of a battle that the game goes on to use, checked after a harness ran it: the field
// camera, the positions of what is drawn, and each unit's gauges and clocks.
#pragma once

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "tests/fuzz/finite.h"

namespace fuzz {

inline void require_finite_camera(const orvane::graphic::raw_camera_t& camera) {
  require_finite(camera.at, "camera look-at point");
  require_finite(camera.up, "camera up vector");
  require_finite(camera.yaw, "camera yaw");
  require_finite(camera.pitch, "camera pitch");
  require_finite(camera.distance, "camera distance");
}

inline void require_finite_unit(const orvane::battle::unit_t& unit) {
  require_finite(unit.hp, "unit hit points");
  require_finite(unit.max_hp, "unit most hit points");
  require_finite(unit.fgauge, "unit gauge");
  require_finite(unit.power, "unit power");
  require_finite(unit.skill.elapsed, "unit action clock");
  require_finite(unit.status.clock, "unit status clock");
  require_finite(unit.time_since_action, "unit time since its action");
  require_finite(unit.voice_clock, "unit voice clock");
}

inline void require_finite_battle(const orvane::battle::system_t& battle) {
  if (battle.field_camera) {
    for (const auto* record : {&battle.field_camera->current, &battle.field_camera->target})
      if (*record) require_finite_camera(**record);
  }
  for (const auto& entry : battle.drawables.entries)
    require_finite(entry.drawable->position, "drawn position");
  for (const auto& [number, field] : battle.fields) {
    const auto* battle_field = dynamic_cast<const orvane::battle::field_t*>(field.get());
    if (battle_field == nullptr) continue;
    for (const auto& unit : battle_field->units.units()) require_finite_unit(*unit);
  }
}

}  // namespace fuzz

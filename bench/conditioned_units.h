// Units with every condition from 1 to 14 on, for the benches of status visuals.
#pragma once

#include <memory>
#include <vector>

#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/skin/make_skin.h"
#include "battle/units/skin/skin.h"
#include "gamedata/item_effect_type.h"

// `count` units of the battle in rows of ten at height `y` from z = `z0`, every condition from 1 to
// 14 on for good (set directly: through the usual way invincibility would clear the ailments).
inline std::vector<std::shared_ptr<orvane::battle::unit_t>> MakeConditionedUnits(
    orvane::battle::system_t* battle, int count, float y, float z0) {
  using orvane::battle::unit_t;
  std::vector<std::shared_ptr<unit_t>> units;
  for (int i = 0; i < count; ++i) {
    auto unit = std::make_shared<unit_t>(battle, 2);
    unit->max_hp = unit->hp = 100;
    unit->body.skin = orvane::battle::make_null_skin(battle, nullptr);
    unit->body.skin->position = D3DXVECTOR3(float(i % 10) * 2 - 9, y, float(i / 10) * 2 + z0);
    for (int32_t condition = 1; condition <= orvane::item_effect_type::quick_down; ++condition) {
      unit_t::status_entry_t& entry = unit->status_entries()[condition];
      entry.active = true;
      entry.value0 = entry.value2 = 1.0f;
      entry.applications.push_back({1.0f, 0.0f, 1.0f, 1e9});
    }
    units.push_back(unit);
  }
  return units;
}

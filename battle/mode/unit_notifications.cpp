// What unit code reports to the battle: a defeat (tallied and rolled, a box opened), a unit leaving
// its field (its drops fly to the item box; the last boss of a battle quest calls the script), a
// request for the end test.
#include <algorithm>

#include "battle/mode/battle_system.h"
#include "battle/mode/script_arguments.h"
#include "battle/unit.h"
#include "gamedata/btl_text.h"
#include "gamedata/player/saturated.h"
#include "services/skill_effects.h"

namespace orvane::battle {

namespace {

constexpr int32_t kUnitNotificationsDefeated = 0, kLeft = 1, kEndTest = 2;
constexpr float kLightSize = 0.18f;

}  // namespace

void system_t::notify_unit(unit_t& unit, int32_t kind) {
  if (kind == kUnitNotificationsDefeated) {
    unit_defeated(unit);
  } else if (kind == kLeft) {
    unit_left(unit);
  } else if (kind == kEndTest && end_check_request == 0) {
    end_check_request = 1;
  }
}

void system_t::unit_defeated(unit_t& unit) {
  if (unit.is_party) return;
  int32_t dropped = 0;
  if (unit.race_id() != RACE_TreasureBox) {
    dropped = tally_unit_record(unit);
  } else {
    if (battle_totals != nullptr && battle_totals->total_pick != UINT32_MAX)
      ++battle_totals->total_pick;
    const item_tally_t rolled = open_box(unit, treasure_luck());
    add_to_tally(rewards.normal, rolled);
    post_item_notice(rolled, btl_text(kItemNoticeText, ""));
    for (const auto& [item, count] : rolled)
      dropped = usual::saturated_i32(int64_t{dropped} + count);
  }
  int32_t& tally = rewards.unit_drops[&unit];
  tally = usual::saturated_i32(int64_t{tally} + dropped);
}

void system_t::unit_left(unit_t& unit) {
  if (const auto found = rewards.unit_drops.find(&unit); found != rewards.unit_drops.end()) {
    const int32_t count = found->second;
    rewards.unit_drops.erase(found);
    spawn_box_lights(unit, count);
  }
  if (unit.race_id() == RACE_TreasureBox && current_events != nullptr) {
    std::erase_if(*current_events, [&unit](const event_t& event) {
      return event.type == event_box_marker && event.marked == &unit;
    });
  }
  if (boss_on_current && !boss_done && quest_kind_is_2() && stage_cleared_on_defeat()) {
    boss_done = true;
    script_requests.hold = true;
    queue_battle_request(*this, "battle_all_boss_kill", {script_value_t::from_int(quest_id())});
  }
}

// The indicator expects every light before any is made, and a light that could not be made is
// delivered at once: no notice stays held and the indicator does not stay lit. Each light counts as
// in flight until it is delivered.
void system_t::spawn_box_lights(unit_t& unit, int32_t count) {
  if (count <= 0) return;
  expect_item_box_lights(*this, count);
  const float half_height = unit.info != nullptr ? unit.info->height * 0.5f : 0.0f;
  item_box_light_t light;
  light.start = unit.get_overlay_position(-half_height);
  const D3DXVECTOR2 target = item_box_light_target(*this);
  light.target_x = target.x;
  light.target_y = target.y;
  light.size = kLightSize;
  for (int32_t i = 0; i < count; ++i) {
    ++box_lights_in_flight;
    if (!SkillEffectsServices().CreateItemBoxLight(light)) on_item_box_light();
  }
}

}  // namespace orvane::battle

// An action becomes the unit's running skill: its motion, its start recorded, its reach, its
// playback rate, its timeline scheduled as hit and skill events, its voice and its gauge costs.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "battle/field/bound_shape.h"
#include "battle/mode/battle_system.h"
#include "battle/unit.h"
#include "battle/units/action_timelines.h"
#include "battle/units/skill_events.h"
#include "battle/units/skin/skin.h"
#include "battle/units/unit_actions.h"
#include "battle/units/unit_motion.h"
#include "battle/units/unit_size.h"
#include "gamedata/item_effect_type.h"
#include "gamedata/multibyte_order.h"

namespace orvane::battle {

namespace {

constexpr uint32_t kGaugeCost = 0x3;  // in steps of 20 of the float gauge
constexpr uint32_t kGaugeUnit = 0x4;
constexpr uint32_t kAimedAtUser = 0x200;
constexpr uint32_t kPickUp = 0x800000;
constexpr uint32_t kMultiHit = 0x20000000;
constexpr float kGaugeStep = 20.0f;
constexpr int32_t kDefaultEffectCode = -1;
constexpr std::string_view kDefaultSound = "*";

int32_t next_serial(int32_t serial) { return serial >= INT32_MAX || serial < 0 ? 1 : serial + 1; }

void record_start(unit_t& unit, point_t cell, const actioninf_t& action, int32_t direction) {
  unit_t::skill_state_t& skill = unit.skill;
  skill.serial = next_serial(skill.serial);
  skill.start_cell = unit.cell;
  skill.start_point = unit.body.skin ? unit.body.skin->position : unit.body.offsets.position;
  skill.facing = unit.facing;
  skill.action = &action;
  skill.cell = cell;
  skill.direction = direction;
  skill.lock_time = DBL_MAX;
  skill.hit_landed = false;
  skill.events.clear();
  skill.post_actions = std::make_shared<unit_t::post_actions_t>();
  unit.time_since_action = -DBL_MAX;
}

// The cells a party unit's action reaches: its own footprint when aimed at itself, else the
// action's area, else the footprint's default area.
void store_reach_shape(unit_t& unit, const actioninf_t& action) {
  const int32_t radius = footprint_radius(unit);
  int32_t shape = action.reach_bound != 0 ? action.reach_bound : kDefaultAreaBase + radius;
  if ((action.flags & kAimedAtUser) != 0) shape = radius;
  unit.skill.range_shape.reset(field::find_bound(shape));
}

void set_playback_rate(unit_t& unit, const actioninf_t& action) {
  unit_t::body_t& body = unit.body;
  if ((action.flags & kPickUp) != 0) {
    body.rate_scale *= 1.0f + unit.bonus_flat(item_effect_type::pick_up, 0.0f);
  } else {
    const float quick = unit.status_value(item_effect_type::quick, 1.0f) -
                        unit.status_value(item_effect_type::quick_down, 0.0f);
    const float boost = 1.0f + unit.bonus_flat(item_effect_type::quick, 0.0f) -
                        unit.bonus_flat(item_effect_type::quick_down, 0.0f);
    body.rate_scale = quick * boost;
  }
  if (body.rate_scale != 1.0f) skill_effects(unit);
  body.motion_rate = body.rate_base * body.rate_scale;
}

// What every hit event of the action shares; without a head-up display record of the unit, a
// default effect code shows nothing and a default sound plays none.
unit_t::action_event_t first_event(const unit_t& unit, const actioninf_t& action,
                                   const action2inf_t::data_t& timeline) {
  unit_t::action_event_t event;
  event.serial = unit.skill.serial;
  event.action = &action;
  event.effect_code = action.effect_code == kDefaultEffectCode ? 0 : action.effect_code;
  const std::string_view sound = field_text(action.sound_name);
  event.sound = sound == kDefaultSound ? std::string() : std::string(sound);
  event.critical_effect_code = action.critical_effect_code;
  event.target_avails = action.ability;
  event.self_avails = action.self_ability;
  event.hit_count = timeline.hit_count;
  event.origin_cell = unit.skill.start_cell;
  event.origin_facing = unit.skill.facing;
  event.aim_cell = unit.skill.cell;
  event.aim_direction = unit.skill.direction;
  event.post_actions = unit.skill.post_actions;
  return event;
}

// A counted hit falls due at its time, a closing hit when the action ends; closing hits queue
// behind the counted ones, as the queue runs from its front.
void queue_hit(unit_t& unit, unit_t::action_event_t event, double time, double duration) {
  if (event.row->type == action2inf_t::kCountedHit) {
    event.time = event.delay = time;
    event.rest_time = duration - time;
    const auto closing = std::find_if(unit.queued_actions.begin(), unit.queued_actions.end(),
                                      [](const auto& queued) { return std::isinf(queued.delay); });
    unit.queued_actions.insert(closing, std::move(event));
    return;
  }
  event.time = event.delay = std::numeric_limits<double>::infinity();
  event.rest_time = std::numeric_limits<double>::quiet_NaN();
  unit.queued_actions.push_back(std::move(event));
}

// Only the first hit carries the action's effect sets, unless every hit of a multi-hit action
// does.
void schedule_timeline(unit_t& unit, const actioninf_t& action) {
  const action_timeline_ptr timeline = find_action_timeline(action.id, unit.race_id());
  const auto hits = std::count_if(timeline->entries.begin(), timeline->entries.end(),
                                  [](const auto& entry) { return entry.second->is_hit(); });
  unit_t::action_event_t next = first_event(unit, action, *timeline);
  int32_t counter = 0;
  for (const auto& [time, row] : timeline->entries) {
    if (!row->is_hit()) {
      unit.skill.events.push_back({.delay = time, .row = row});
      continue;
    }
    unit_t::action_event_t event = next;
    event.row = row;
    event.flags = row->hit().flags;
    event.hit_index = ++counter;
    queue_hit(unit, std::move(event), time, timeline->duration);
    if ((action.flags & kMultiHit) == 0 || counter >= hits)
      next.target_avails = next.self_avails = 0;
  }
}

void count_use(int32_t& counter) {
  if (counter != -1) ++counter;
}

void spend_gauges(unit_t& unit, const actioninf_t& action) {
  const bool counted = unit.is_party && unit.is_focused() && unit.system != nullptr;
  if ((action.flags & kGaugeUnit) != 0) {
    unit.add_gauge(-1);
    if (counted) count_use(unit.system->action_use_counts[0]);
  }
  const uint32_t steps = action.flags & kGaugeCost;
  if (steps == 0) return;
  unit.add_float_gauge(-kGaugeStep * static_cast<float>(steps));
  if (counted) count_use(unit.system->action_use_counts[1]);
}

}  // namespace

bool begin_action(unit_t& unit, point_t cell, const actioninf_t* action, int32_t direction) {
  if (!unit.is_alive() || action == nullptr || action->motion == -1 ||
      !play_motion(unit, action->motion, false))
    return false;
  record_start(unit, cell, *action, direction);
  if (unit.is_party) store_reach_shape(unit, *action);
  set_playback_rate(unit, *action);
  schedule_timeline(unit, *action);
  if (action->voice_category != 0) unit.play_voice(action->voice_category, 1.0f);
  spend_gauges(unit, *action);
  return true;
}

}  // namespace orvane::battle
